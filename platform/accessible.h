#pragma once
// What assistive technology is told about each control, decided once for
// every binding: a binding renders this description and announces what it
// marks as changed, and decides nothing of its own.
//
// The rules it keeps:
// - A label is a label; a status line is a label that announces each new
//   caption, politely, once (several captions set by one handler are one
//   announcement: the last).
// - A field is named and labelled by the label whose FocusControl it is. A
//   field that lends its keys to a spinner is the spin button it behaves as:
//   its value is its number, its value text the number with the unit, its
//   range and step those of the spinner, its actions Increase and Decrease.
//   Any other field is a read-only text; with a number it reads its text and
//   the unit.
// - The slider's value text is its position with its unit ("40 cm"), its
//   step its LineSize, its actions Increase and Decrease (a step of
//   LineSize, as its arrow keys) and SetValue.
// - A picture is named by its name and what it shows ("斜面とボール、ボー
//   ル: 40 cm"), which is also its description.
// - A group that only repeats the caption of a field inside it has no name
//   of its own: the field says it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/peer.h"

namespace platform {

class TControl;
class TLabel;
class TForm;

enum class TAccessibleRole { None, Frame, Group, Label, StatusLine, Text, SpinButton, Slider, Button, Image };
enum class TLivePoliteness { Off, Polite };

struct TAccessibleRange {
  double minimum = 0.0;
  double maximum = 0.0;
  double step = 0.0;
};

// How a control's number is read, told by the form that knows what the
// number is: the parse of the control's text (nullopt for a text that is no
// number), the unit that follows the number, and the range and step that
// its spinner covers (a field with a spinner only).
struct TAccessibleNumber {
  std::function<std::optional<double>(const std::string& text)> parse;
  std::string unit;
  std::optional<TAccessibleRange> range;
};

struct TAccessibleDescription {
  TAccessibleRole role = TAccessibleRole::None;
  // The control's accessible name (its caption, its label's caption or the
  // layout's AccessibleName); empty where another control says it.
  std::string name;
  // The text that may be read and walked; a field's with its unit.
  std::string text;
  std::optional<double> value;
  std::string valueText;  // the value with its unit: "2 秒", "40 cm"
  std::optional<TAccessibleRange> range;
  const TLabel* labelledBy = nullptr;
  TLivePoliteness live = TLivePoliteness::Off;
  std::vector<TAccessibleAction> actions;
  bool readOnly = false;
};

// The description of a control.
TAccessibleDescription DescribeAccessible(const TControl& control);

// What assistive technology says, unasked, as a window opens, in this
// order: the text of each panel that is read at open (its labels' captions
// from top to bottom, left to right on a line), then each status line's
// message. Each with the control that says it.
struct TOpeningWords {
  const TControl* control;
  std::string text;
};
std::vector<TOpeningWords> HeardAtOpen(const TForm& form);

// The text of a value with its unit: "2 秒", "40 cm"; the text alone without one.
std::string ValueTextWithUnit(const std::string& text, const std::string& unit);

// The name of an action as a screen reader lists it ("Increase").
const char* ActionName(TAccessibleAction action);

}  // namespace platform
