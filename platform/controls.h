#pragma once
// Visual controls: their place, size, colour and font, and the parent that
// contains them. Each control is shown by a native control of the binding,
// which the control keeps as its peer.
//
// The members marked "binding" below are defined by the toolkit binding that
// the program is linked with; the rest is the same for every binding.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/graphics_types.h"

namespace platform {

class TWinControl;
class TPopupMenu;

// The binding's side of a control: its native control and whatever the
// binding keeps with it. Each binding defines it.
class TControlPeer;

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

  // What assistive technology reads out for the control (binding).
  void SetAccessibleName(const std::string& name);
  // What assistive technology reads out as the control's description, and
  // announces as it changes (binding).
  void SetAccessibleDescription(const std::string& description);
  // Repaints the control at the next paint (binding).
  void Invalidate();
  // The size of a one-line text in the control's font: its advance width
  // and the font's line height (binding).
  TPoint TextExtent(const std::string& text) const;

  // The binding's peer, or nullptr before the control made one.
  TControlPeer* Peer() const { return peer_; }

  // Besides the component properties, the layout may give AccessibleName:
  // what assistive technology reads out for a control that shows no text of
  // its own (labels and buttons are named by their captions, an edit by the
  // label whose FocusControl it is).
  TPropertyResult SetProperty(const std::string& name, const TPropertyValue& value) override;
  void Loaded() override;

 protected:
  // Takes the peer that the binding made for this control, and owns it.
  void SetPeer(TControlPeer* peer);
  // Called when the effective font or colour changed (own or inherited);
  // the base shows them on the peer (binding).
  virtual void FontChanged();
  virtual void ColorChanged();
  virtual void BoundsChanged() {}
  void SetParentColor(bool value);

 private:
  friend class TWinControl;
  void propagate();
  void applyAlign();
  // The peer follows a new parent, or new bounds (binding).
  void peerParentChanged();
  void peerBoundsChanged();
  // Deletes the peer (binding).
  void destroyPeer();

  TControlPeer* peer_ = nullptr;
  TWinControl* parent_ = nullptr;
  TRect bounds_{};
  TColor color_ = clBtnFace;
  bool parentColor_ = false;
  TControlFont font_{};
  bool parentFont_ = true;
  TAlign align_ = TAlign::alNone;
  TPopupMenu* popupMenu_ = nullptr;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  // Destroys the owned components while the list of child controls, which
  // they leave on their way, still exists.
  ~TWinControl() override;

  int TabOrder() const { return tabOrder_; }
  bool TabStop() const { return tabStop_; }
  // Whether the control takes the focus by Tab and by a click (binding).
  void SetTabStop(bool value);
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
  std::vector<TControl*> controls_;
  int tabOrder_ = -1;
  bool tabStop_ = false;
};

}  // namespace platform
