#pragma once
// The pupil's hands and assistive technology on the binding that a test
// program is linked with, for the key and pointer table: each binding's
// driver (key_driver_headless.cpp, key_driver_qt.cpp) delivers the input as
// that binding's toolkit would, so that it enters through the binding's own
// translation.

#include <functional>
#include <memory>
#include <string>

#include "platform/peer.h"
#include "ui/unit1.h"

namespace velmora_test {

class KeyDriver {
 public:
  virtual ~KeyDriver() = default;
  // Shows the window, as the shell does, and gives the control the focus.
  virtual void Start(platform::TWinControl& focus) = 0;
  // The name of the control with the focus, or "(none)".
  virtual std::string Focused() const = 0;
  // A key pressed and released with modifiers held.
  virtual void Key(platform::TKey key, unsigned shift) = 0;
  // A click on the spinner's upper or lower arrow.
  virtual void ClickArrow(bool upper) = 0;
  // The left button held on the slider's track where the thumb would stand
  // at a position, until done() holds (or a generous limit passes), then
  // let go.
  virtual void HoldTrack(int at, const std::function<bool()>& done) = 0;
  // An action of assistive technology on the slider.
  virtual void SliderAction(platform::TAccessibleAction action) = 0;
  // The driver's clock in milliseconds; VirtualClock when the test moves it
  // (Advance), rather than the system.
  virtual double Now() const = 0;
  virtual bool VirtualClock() const { return false; }
  virtual void Advance(int /*ms*/) {}
};

std::unique_ptr<KeyDriver> MakeKeyDriver(ui::TForm1& form);

}  // namespace velmora_test
