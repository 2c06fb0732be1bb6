#pragma once
// The element behind a control: the web binding's peer.

#include "platform/controls.h"
#include "platform/peer.h"
#include "platform/web/dom.h"
#include "platform/web/toolkit.h"

namespace platform {

// A control's element on the page. The base shows what every control shows
// alike (parent, bounds, font, colour, names, tab stop) and translates every
// input event of the page into the control's door (peer.h); a kind of
// control shows the rest of its state in ShowOwn (true where it replaces the
// base). OnEvent takes the events that are no control's input (a timer's, a
// menu's).
class WebPeer : public TControlPeer {
 public:
  WebPeer(TControl& control, web::ElementKind kind);
  ~WebPeer() override { web::DestroyElement(handle_); }
  WebPeer(const WebPeer&) = delete;
  WebPeer& operator=(const WebPeer&) = delete;

  web::Handle Handle() const { return handle_; }
  TControl& Control() const { return control_; }

  void Show(TShown what) override;
  // The name, role and value that assistive technology reads, again.
  void ShowAccessible() {
    Show(TShown::AccessibleName);
    ShowAccessibleValue();
  }
  // The page knows whether the keyboard moved the focus (its Tab).
  void TakeFocus(bool) override { web::Focus(handle_); }

 protected:
  virtual bool ShowOwn(TShown) { return false; }
  // The role and value that assistive technology reads, as the accessible
  // model describes the control (a field that is a spin button).
  void ShowAccessibleValue();
  virtual bool OnEvent(web::EventKind, int, int) { return false; }

 private:
  bool event(web::EventKind kind, int a, int b);

  TControl& control_;
  web::Handle handle_;
};

inline web::Handle HandleOf(const TControl& control) {
  return control.Peer() ? static_cast<WebPeer*>(control.Peer())->Handle() : 0;
}

}  // namespace platform
