#pragma once
// The texts that the main window shows when it starts, read from its layout:
// where each one stands on the window, in which font and colour. The start-up
// yardstick paints these, so that it prices the same glyphs as the program.

#include <string>
#include <string_view>
#include <vector>

#include "platform/colors.h"

namespace bench {

struct LayoutFont {
  int pixelSize = 12;  // the character height without internal leading
  bool bold = false;
  platform::TColor color = platform::clWindowText;
};

enum class TextPlace {
  kTopLeft,     // a label: the first cell's top-left corner at the position
  kCentred,     // a button's caption, centred in its bounds
  kFieldStart,  // an edit field's text: inside the frame, vertically centred
};

struct PlacedText {
  std::string text;
  int left = 0, top = 0, width = 0, height = 0;  // on the form's client area
  LayoutFont font;
  TextPlace place = TextPlace::kTopLeft;
  bool fixedWidth = false;  // a label that does not size itself: cut at its right edge
};

struct PlacedFill {
  int left = 0, top = 0, width = 0, height = 0;
  platform::TColor color;
};

struct LayoutTexts {
  std::vector<PlacedFill> fills;  // panels with a colour of their own, in order
  std::vector<PlacedText> texts;
};

// Reads the layout's components, their positions nested in their parents,
// their fonts as inherited, their captions and edit texts; colours are
// decoded as the platform decodes them (a name it does not know reads as
// clWindowText). Components without
// a place on the window (timer, menu) are left out, and so are labels without
// a caption unless they have a fixed width (a text is written there later).
LayoutTexts ReadLayoutTexts(std::string_view layout);

}  // namespace bench
