#pragma once
// A form: a top-level window whose components come from a layout resource
// (see layout_build.h) and whose published fields and methods the layout
// binds by name.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/published.h"

namespace platform {

class TPopupMenu;

enum class TPosition { poDesigned, poScreenCenter };

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

  // The outer size that the layout gives, frame included, and where the
  // window goes when it is shown.
  int OuterWidth() const { return outerWidth_; }
  int OuterHeight() const { return outerHeight_; }
  TPosition Position() const { return position_; }

  // Shows the window: at its outer size (frame included), centred on the
  // screen when Position asks for it. Where the screen's work area is
  // smaller, the window starts at the work area's size, and the layout's
  // scroll bars show.
  void Show();
  void ShowMaximized();
  // Closes the window; closing the main form ends the message loop.
  void Close();
  bool Visible() const { return visible_; }
  // The binding reports a window that the system closed (its close button).
  void WindowClosed() { visible_ = false; }

  // The control with the keyboard focus, as the binding reports it.
  TWinControl* ActiveControl() const { return FocusedControl(); }
  // The window became active: the first time, the focus goes to the first
  // control in tab order, unless a control of the window has it already.
  void Activated();
  // Tab (or Shift+Tab) from the focused control: the next control in tab
  // order takes the focus, round the end; nullptr when none takes it. The
  // form's KeyDown moves it for a Tab that no control took; with Ctrl, Alt
  // or Meta held it takes the Tab and moves nothing.
  TWinControl* FocusNext(bool backwards);
  // A window inside a host page (the page in a frame) lets Tab leave it from
  // the last control in tab order and Shift+Tab from the first: the focus
  // goes on to the host page, which the window must not keep from the
  // keyboard. Any other window keeps its own cycle.
  void SetTabLeavesAtEnds(bool leaves) { tabLeavesAtEnds_ = leaves; }
  bool KeyDown(TKey key, unsigned shift) override;
  void OnActivate() override { Activated(); }
  void OnClose() override { WindowClosed(); }
  void OnContextMenu(int screenX, int screenY) override { OpenContextMenu(screenX, screenY); }

  // The form's own OnCreate, raised by the application after construction.
  void DoCreate();
  void SetOnDestroyed(std::function<void()> callback) { onDestroyed_ = std::move(callback); }
  // Opens the form's context menu at a point of the screen: a right click
  // that no control inside took for itself.
  void OpenContextMenu(int screenX, int screenY);

  // The size that the layout needs: the right and bottom edges of the
  // furthest controls. A smaller client area shows scroll bars.
  TPoint LayoutExtent() const;

  TPropertyResult SetProperty(const std::string& name, const TPropertyValue& value) override;
  bool BindEvent(const std::string& event, const std::string& method, const TPublishedMethods& methods) override;
  bool IsReference(const std::string& name) const override { return name == "PopupMenu"; }
  bool SetReference(const std::string& name, TComponent* component) override;
  void Loaded() override;

  // Published members, as the layout names them.
  template <class T>
  void PublishField(const std::string& name, T*& field) {
    fields_[name] = [&field](TComponent* c) {
      field = dynamic_cast<T*>(c);
      return field != nullptr;
    };
  }
  template <class Signature>
  void PublishMethod(const std::string& name, std::function<Signature> method) {
    methods_.Publish<Signature>(name, std::move(method));
  }
  template <class Signature>
  std::function<Signature> FindMethod(const std::string& name) const {
    return methods_.Find<Signature>(name);
  }
  const TPublishedMethods& Methods() const { return methods_; }
  // Binds a component to the published field of its name. Fields that no
  // component filled are listed by UnboundFields.
  enum class TFieldBinding { Bound, NotPublished, OtherClass };
  TFieldBinding BindField(const std::string& name, TComponent* component);
  std::vector<std::string> UnboundFields() const;

 private:
  std::string caption_;
  bool visible_ = false;
  bool activated_ = false;
  bool tabLeavesAtEnds_ = false;
  int outerWidth_ = 0;
  int outerHeight_ = 0;
  TPosition position_ = TPosition::poDesigned;
  TNotifyEvent onCreate_;
  std::function<void()> onDestroyed_;
  std::map<std::string, std::function<bool(TComponent*)>> fields_;
  std::map<std::string, bool> bound_;
  TPublishedMethods methods_;
};

}  // namespace platform
