#pragma once
// Visual controls: their place, size, colour and font, and the parent that
// contains them. Each control is drawn by a Qt widget that it owns.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/graphics_types.h"

class QWidget;

namespace platform {

class TWinControl;
class TPopupMenu;

// A control's font as the layout gives it: a negative Height is the character
// height in pixels, internal leading excluded.
struct TControlFont {
  std::string Name = "ＭＳ Ｐゴシック";
  int Height = -12;
  TColor Color = clWindowText;
  bool Bold = false;
  friend bool operator==(const TControlFont&, const TControlFont&) = default;
};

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

  // The Qt widget that shows the control (for the platform and for tests).
  QWidget* Handle() const { return widget_; }

  // Besides the component properties, the layout may give AccessibleName:
  // what assistive technology reads out for a control that shows no text of
  // its own (labels and buttons are named by their captions, an edit by the
  // label whose FocusControl it is).
  bool SetProperty(const std::string& name, const TPropertyValue& value) override;
  void Loaded() override;

 protected:
  void SetWidget(QWidget* widget);
  // Called when the effective font or colour changed (own or inherited).
  virtual void FontChanged();
  virtual void ColorChanged();
  virtual void BoundsChanged() {}
  void SetParentColor(bool value);

 private:
  friend class TWinControl;
  void propagate();
  void applyAlign();

  QWidget* widget_ = nullptr;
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
  void SetTabStop(bool value);
  const std::vector<TControl*>& Controls() const { return controls_; }

  // Where children place their widgets, and the client rectangle that a
  // child aligned to the client fills (inside any bevels).
  virtual QWidget* ClientWidget() const { return Handle(); }
  virtual TRect ClientRect() const { return TRect{0, 0, Width(), Height()}; }

  // The controls that take the focus, in tab order through the whole tree.
  std::vector<TWinControl*> TabStops() const;

  bool SetProperty(const std::string& name, const TPropertyValue& value) override;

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
