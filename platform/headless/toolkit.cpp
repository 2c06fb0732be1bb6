// The headless binding's toolkit: the one object that fills the contract,
// with peers that record what they are asked to show.
#include <algorithm>
#include <cstdlib>
#include <list>

#include "platform/application.h"
#include "platform/button.h"
#include "platform/edit.h"
#include "platform/form.h"
#include "platform/headless/headless.h"
#include "platform/label.h"
#include "platform/popup_menu.h"
#include "platform/track_bar.h"
#include "platform/up_down.h"

namespace platform::headless {
namespace {

struct State {
  std::vector<TShowRecord> shown;
  std::vector<TErrorBoxRequest> boxes;
  TPopupMenu* menu = nullptr;
  TPoint menuAt{};
  bool terminated = false;
  std::string separator = ".";
  long long now = 0;
};
State& state() {
  static State s;
  return s;
}

struct Timer {
  std::function<void()> tick;
  bool active = false;
  int period = 0;
  long long due = 0;
};
std::list<Timer*>& timers() {
  static std::list<Timer*> all;
  return all;
}

class HeadlessTimer : public TTimerPeer {
 public:
  explicit HeadlessTimer(std::function<void()> tick) {
    timer_.tick = std::move(tick);
    timers().push_back(&timer_);
  }
  ~HeadlessTimer() override { timers().remove(&timer_); }
  bool Start(int intervalMs) override {
    timer_.active = true;
    timer_.period = std::max(1, intervalMs);
    timer_.due = state().now + timer_.period;
    return true;
  }
  void Stop() override { timer_.active = false; }

 private:
  Timer timer_;
};

std::string pressedText(TUDPressed pressed) {
  return pressed == TUDPressed::Next ? "next" : pressed == TUDPressed::Prev ? "prev" : "none";
}

// The state that a request to show a part of a control stands for.
std::string valueOf(const TControl& control, TShown what) {
  switch (what) {
    case TShown::Text:
      if (auto* edit = dynamic_cast<const TEdit*>(&control)) return edit->Text();
      if (auto* label = dynamic_cast<const TLabel*>(&control)) return label->Caption();
      if (auto* button = dynamic_cast<const TButton*>(&control)) return button->Caption();
      if (auto* form = dynamic_cast<const TForm*>(&control)) return form->Caption();
      return "";
    case TShown::Value:
      if (auto* bar = dynamic_cast<const TTrackBar*>(&control)) return std::to_string(bar->Position());
      return "";
    case TShown::Pressed:
      if (auto* upDown = dynamic_cast<const TUpDown*>(&control)) return pressedText(upDown->Pressed());
      return "";
    case TShown::ReadOnly:
      if (auto* edit = dynamic_cast<const TEdit*>(&control)) return edit->ReadOnly() ? "1" : "0";
      return "";
    case TShown::AccessibleName: return control.AccessibleName();
    case TShown::AccessibleDescription: return control.AccessibleDescription();
    case TShown::Announcement: return control.Announcement();
    case TShown::Visible:
      if (auto* form = dynamic_cast<const TForm*>(&control)) return form->Visible() ? "1" : "0";
      return "";
    default: return "";
  }
}

class HeadlessPeer : public TControlPeer {
 public:
  HeadlessPeer(TControl& control, TControlKind kind) : control_(control), kind_(kind) {}
  void Show(TShown what) override {
    state().shown.push_back({control_.Name(), what, valueOf(control_, what)});
    // The window is active as soon as it shows.
    if (kind_ == TControlKind::Form && what == TShown::Visible) {
      auto& form = static_cast<TForm&>(control_);
      if (form.Visible()) form.Activated();
    }
  }
  void TakeFocus(bool byKeyboard) override {
    auto& control = static_cast<TWinControl&>(control_);
    if (TWinControl* before = control.FocusedControl(); before && before != &control) before->FocusLeft();
    if (control.FocusedControl() != &control) control.FocusEntered(byKeyboard);
  }

 private:
  TControl& control_;
  TControlKind kind_;
};

int codePoints(const std::string& text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

class HeadlessToolkit final : public TToolkit {
 public:
  std::unique_ptr<TControlPeer> MakePeer(TControl& control, TControlKind kind) override {
    return std::make_unique<HeadlessPeer>(control, kind);
  }
  // Without fonts: every character half the font's height wide, a line one
  // height and a quarter high.
  TPoint TextExtent(const TControlFont& font, const std::string& text) override {
    const int height = std::abs(font.Height);
    return TPoint{codePoints(text) * height / 2, height + height / 4};
  }
  std::unique_ptr<TTimerPeer> MakeTimer(std::function<void()> tick) override {
    return std::make_unique<HeadlessTimer>(std::move(tick));
  }
  void ShowMenu(TPopupMenu& menu, int x, int y) override {
    state().menu = &menu;
    state().menuAt = TPoint{x, y};
  }
  bool ShowErrorBox(const TErrorBoxRequest& request, const TForm*) override {
    state().boxes.push_back(request);
    return true;
  }
  // Without fonts a text has no glyphs.
  TGlyphCoverage RenderText(const TGlyphFont&, const std::string&) override { return {}; }
  std::string SystemDecimalSeparator() override { return state().separator; }
  void Initialize(TApplication&, int&, char**) override {}
  // The test delivers the events: Run returns at once.
  void Terminate() override { state().terminated = true; }
};

TForm* formOf(TWinControl* control) {
  TControl* top = control;
  while (top && top->Parent()) top = top->Parent();
  return dynamic_cast<TForm*>(top);
}

void deliver(TKey key, unsigned shift, bool down) {
  TWinControl* focused = Focused();
  if (!focused) return;
  if (down ? focused->KeyDown(key, shift) : focused->KeyUp(key, shift)) return;
  if (!down) return;
  if (TForm* form = formOf(focused)) form->KeyDown(key, shift);
}

}  // namespace

}  // namespace platform::headless

namespace platform {

TToolkit& Toolkit() {
  static headless::HeadlessToolkit toolkit;
  return toolkit;
}

namespace headless {

const std::vector<TShowRecord>& Shown() { return state().shown; }

std::string LastShown(const std::string& control, TShown what) {
  const auto& all = state().shown;
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (it->control == control && it->what == what) return it->value;
  return "";
}

void ClearShown() { state().shown.clear(); }

TWinControl* Focused() {
  TApplication* app = Application();
  if (!app->MainForm()) return nullptr;
  return app->MainForm()->FocusedControl();
}

void Key(TKey key, unsigned shift) {
  KeyDown(key, shift);
  KeyUp(key, shift);
}
void KeyDown(TKey key, unsigned shift) { deliver(key, shift, true); }
void KeyUp(TKey key, unsigned shift) { deliver(key, shift, false); }

long long Now() { return state().now; }

void Advance(int ms) {
  const long long until = state().now + ms;
  for (;;) {
    Timer* next = nullptr;
    for (Timer* t : timers())
      if (t->active && t->due <= until && (!next || t->due < next->due)) next = t;
    if (!next) break;
    state().now = next->due;
    next->due += next->period;
    next->tick();
  }
  state().now = until;
}

TPopupMenu* OpenMenu() { return state().menu; }
TPoint OpenMenuAt() { return state().menuAt; }

void ChooseMenuItem(int index) {
  TPopupMenu* menu = state().menu;
  state().menu = nullptr;
  if (menu && index >= 0 && index < static_cast<int>(menu->Items().size()))
    menu->Items()[static_cast<std::size_t>(index)]->Click();
}

const std::vector<TErrorBoxRequest>& ErrorBoxes() { return state().boxes; }
bool Terminated() { return state().terminated; }
void SetSystemDecimalSeparator(std::string separator) { state().separator = std::move(separator); }

void Reset() {
  state().shown.clear();
  state().boxes.clear();
  state().menu = nullptr;
  state().terminated = false;
  state().separator = ".";
}

}  // namespace headless
}  // namespace platform
