#pragma once
// Visual controls: their place, size, colour and font, and the parent that
// contains them. Each control is shown by a native control of the binding,
// which the control keeps as its peer (platform/peer.h).

#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/graphics_types.h"
#include "platform/peer.h"

namespace platform {

class TWinControl;
class TForm;
class TPopupMenu;
struct TAccessibleNumber;

enum class TAlign { alNone, alClient };

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);

  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const { return bounds_.width(); }
  int Height() const { return bounds_.height(); }
  TRect BoundsRect() const { return bounds_; }
  void SetBounds(int left, int top, int width, int height);

  TColor Color() const;  // the parent's when ParentColor
  void SetColor(TColor color);
  const TControlFont& Font() const;  // the parent's when ParentFont
  void SetFont(const TControlFont& font);
  bool ParentFont() const { return parentFont_; }

  TAlign Align() const { return align_; }
  void SetPopupMenu(TPopupMenu* menu) { popupMenu_ = menu; }
  TPopupMenu* PopupMenu() const { return popupMenu_; }

  // What assistive technology reads out for the control.
  const std::string& AccessibleName() const { return accessibleName_; }
  void SetAccessibleName(const std::string& name);
  // What assistive technology reads out as the control's description, and
  // announces as it changes.
  const std::string& AccessibleDescription() const { return accessibleDescription_; }
  void SetAccessibleDescription(const std::string& description);
  // Has assistive technology say a text once, unasked, in the control's
  // name, politely after what it is saying (a status line's new message
  // set before it included); nothing of the window changes. The last text
  // announced and how many have been, for the binding and the tests.
  void Announce(const std::string& text);
  const std::string& Announcement() const { return announcement_; }
  int Announcements() const { return announcements_; }
  // How assistive technology reads the number that the control shows
  // (accessible.h); none by default.
  void SetAccessibleNumber(TAccessibleNumber number);
  const TAccessibleNumber* AccessibleNumber() const { return accessibleNumber_.get(); }
  // Repaints the control at the next paint.
  void Invalidate() { ShowState(TShown::Repaint); }
  // The size of a one-line text in the control's font: its advance width
  // and the font's line height.
  TPoint TextExtent(const std::string& text) const;

  // The binding's peer, or nullptr before the control made one.
  TControlPeer* Peer() const { return peer_.get(); }

  // Besides the component properties, the layout may give AccessibleName:
  // what assistive technology reads out for a control that shows no text of
  // its own (labels and buttons are named by their captions, an edit by the
  // label whose FocusControl it is).
  TPropertyResult SetProperty(const std::string& name, const TPropertyValue& value) override;
  void Loaded() override;

 protected:
  // Asks the toolkit for this control's peer; the constructor of each kind
  // of control calls it.
  void MakePeer(TControlKind kind);
  // Has the peer show a part of the state (nothing before there is one).
  void ShowState(TShown what) const {
    if (peer_) peer_->Show(what);
  }
  // Called when the effective font or colour changed (own or inherited);
  // the base shows them on the peer.
  virtual void FontChanged() { ShowState(TShown::Font); }
  virtual void ColorChanged() { ShowState(TShown::Color); }
  virtual void BoundsChanged() {}
  void SetParentColor(bool value);

 private:
  friend class TWinControl;
  void propagate();
  void applyAlign();

  std::unique_ptr<TControlPeer> peer_;
  std::string accessibleName_;
  std::string accessibleDescription_;
  std::string announcement_;
  int announcements_ = 0;
  TWinControl* parent_ = nullptr;
  TRect bounds_{};
  TColor color_ = clBtnFace;
  bool parentColor_ = false;
  TControlFont font_{};
  bool parentFont_ = true;
  TAlign align_ = TAlign::alNone;
  TPopupMenu* popupMenu_ = nullptr;
  std::shared_ptr<const TAccessibleNumber> accessibleNumber_;
};

class TWinControl : public TControl, public TControlInput {
 public:
  explicit TWinControl(TComponent* owner);
  // Destroys the owned components while the list of child controls, which
  // they leave on their way, still exists.
  ~TWinControl() override;

  int TabOrder() const { return tabOrder_; }
  bool TabStop() const { return tabStop_; }
  // Whether the control takes the focus by Tab and by a click.
  void SetTabStop(bool value);
  // Gives the control the keyboard focus (byKeyboard: as Tab does).
  void SetFocus(bool byKeyboard = false);
  bool Focused() const;
  // The control of this window that has the keyboard focus, as the binding
  // reports it, or nullptr (asked of any control in the window).
  TWinControl* FocusedControl() const;

  // The control's own answer to a key while it has the focus: true for a
  // key that it takes. The door (OnKeyDown) gives a key that the control
  // does not take to its form; a key that neither takes goes on to the
  // binding's toolkit (the field's own editing keys, the system's shortcuts).
  virtual bool KeyDown(TKey, unsigned /*shift*/) { return false; }
  virtual bool KeyUp(TKey, unsigned /*shift*/) { return false; }
  // The focus came (byKeyboard: by Tab or Shift+Tab) or went.
  virtual void FocusEntered(bool byKeyboard);
  virtual void FocusLeft();

  // The door of the binding's input (peer.h). The keys and the focus are
  // the same for every control; a kind of control that answers the
  // pointer, an action, a text or a window's event overrides that call.
  bool OnKeyDown(TKey key, unsigned shift) final;
  bool OnKeyUp(TKey key, unsigned shift) final { return KeyUp(key, shift); }
  void OnFocus(bool byKeyboard) final { FocusEntered(byKeyboard); }
  void OnBlur() final { FocusLeft(); }
  void OnPointerDown(TPart, int) override {}
  void OnPointerMove(int) override {}
  void OnPointerUp() override {}
  void OnWheel(int) override {}
  bool OnAction(TAccessibleAction, double) override { return false; }
  void OnTextEdited(const std::string&) override {}
  void OnActivate() override {}
  void OnClose() override {}
  void OnContextMenu(int, int) override {}
  const std::vector<TControl*>& Controls() const { return controls_; }

  // The client rectangle that a child aligned to the client fills (inside
  // any bevels).
  virtual TRect ClientRect() const { return TRect{0, 0, Width(), Height()}; }

  // The controls that take the focus, in tab order through the whole tree.
  std::vector<TWinControl*> TabStops() const;

  TPropertyResult SetProperty(const std::string& name, const TPropertyValue& value) override;

 protected:
  void FontChanged() override;
  void ColorChanged() override;

 private:
  friend class TControl;
  TWinControl* root() const;
  // A control that leaves its window, or goes, no longer has its focus.
  void forgetFocus();

  std::vector<TControl*> controls_;
  TWinControl* focused_ = nullptr;  // kept by the window's root
  int tabOrder_ = -1;
  bool tabStop_ = false;
};

}  // namespace platform
