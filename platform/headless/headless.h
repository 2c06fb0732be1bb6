#pragma once
// The headless binding: a toolkit without a screen, for the lesson's tests.
// It records what the controls ask it to show, keeps the keyboard focus and
// a clock of its own, and lets a test deliver the pupil's input and advance
// the time. It needs no display and no toolkit, on every processor.

#include <string>
#include <vector>

#include "platform/peer.h"

namespace platform {
class TControl;
class TPopupMenu;
class TWinControl;
}  // namespace platform

namespace platform::headless {

// One request to show a part of a control's state, with the state that the
// control held then (its text, position, arrow, ... as text).
struct TShowRecord {
  std::string control;  // the control's name
  TShown what;
  std::string value;
};
const std::vector<TShowRecord>& Shown();
// The last value shown of a part of the named control, or "" when none.
std::string LastShown(const std::string& control, TShown what);
void ClearShown();

// The control that has the keyboard focus, or nullptr.
TWinControl* Focused();

// A key pressed and released (or only pressed, or only released) on the
// control with the focus, through its door (peer.h).
void Key(TKey key, unsigned shift = ssNone);
void KeyDown(TKey key, unsigned shift = ssNone);
void KeyUp(TKey key, unsigned shift = ssNone);

// The milliseconds since the binding started, and the time moving on:
// every timer that falls due ticks in its turn.
long long Now();
void Advance(int ms);

// The context menu that the toolkit was last asked to open, or nullptr, and
// where; choosing one of its items closes it.
TPopupMenu* OpenMenu();
TPoint OpenMenuAt();
void ChooseMenuItem(int index);

// The error boxes shown (when no test took them over), the run loop's end.
const std::vector<TErrorBoxRequest>& ErrorBoxes();
bool Terminated();
// The decimal separator that the system reports.
void SetSystemDecimalSeparator(std::string separator);

// Forgets the records, the boxes, the menu and the end (a new test).
void Reset();

}  // namespace platform::headless
