// The key table's driver on the headless binding: the input goes into the
// controls' door, as the binding's peers would deliver it, on the binding's
// own clock.
#include "platform/headless/headless.h"
#include "tests/support/key_driver.h"

namespace velmora_test {
namespace {

class HeadlessDriver : public KeyDriver {
 public:
  explicit HeadlessDriver(ui::TForm1& form) : form_(form) {}
  void Start(platform::TWinControl& focus) override { focus.SetFocus(); }
  std::string Focused() const override {
    platform::TWinControl* f = platform::headless::Focused();
    return f ? f->Name() : "(none)";
  }
  void Key(platform::TKey key, unsigned shift) override { platform::headless::Key(key, shift); }
  void ClickArrow(bool upper) override {
    form_.UpDown1->OnPointerDown(upper ? platform::TPart::UpperArrow : platform::TPart::LowerArrow, 0);
    form_.UpDown1->OnPointerUp();
  }
  void HoldTrack(int at, const std::function<bool()>& done) override {
    platform::TTrackBar& bar = *form_.TrackBar1;
    bar.OnPointerDown(at < bar.Position() ? platform::TPart::TrackBefore : platform::TPart::TrackAfter, at);
    for (int waited = 0; !done() && waited < 10000; waited += 10) platform::headless::Advance(10);
    bar.OnPointerUp();
  }
  void SliderAction(platform::TAccessibleAction action) override { form_.TrackBar1->OnAction(action, 0.0); }
  double Now() const override { return static_cast<double>(platform::headless::Now()); }
  bool VirtualClock() const override { return true; }
  void Advance(int ms) override { platform::headless::Advance(ms); }

 private:
  ui::TForm1& form_;
};

}  // namespace

std::unique_ptr<KeyDriver> MakeKeyDriver(ui::TForm1& form) { return std::make_unique<HeadlessDriver>(form); }

}  // namespace velmora_test
