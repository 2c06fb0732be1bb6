#pragma once
// A form: a top-level window whose components come from a layout resource
// and whose published fields and methods the layout binds by name.

#include <any>
#include <functional>
#include <map>
#include <string>

#include "platform/controls.h"

namespace platform {

class TPopupMenu;
class FormWindow;
class FormClient;

enum class TPosition { poDesigned, poScreenCenter };

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

  // Shows the window: at its outer size (frame included), centred on the
  // screen when Position asks for it.
  void Show();
  void ShowMaximized();
  void ShowMinimized();
  // Closes the window; closing the main form ends the message loop.
  void Close();
  bool Visible() const;

  // The form's own OnCreate, raised by the application after construction.
  void DoCreate();
  void SetOnDestroyed(std::function<void()> callback) { onDestroyed_ = std::move(callback); }

  // The size that the layout needs: the right and bottom edges of the
  // furthest controls. A smaller client area shows scroll bars.
  TPoint LayoutExtent() const;

  QWidget* ClientWidget() const override;

  bool SetProperty(const std::string& name, const TPropertyValue& value) override;
  bool BindEvent(const std::string& event, const std::string& method, TForm& form) override;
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
    methods_[name] = std::move(method);
  }
  template <class Signature>
  std::function<Signature> FindMethod(const std::string& name) const {
    auto it = methods_.find(name);
    if (it == methods_.end()) return {};
    auto* method = std::any_cast<std::function<Signature>>(&it->second);
    return method ? *method : std::function<Signature>{};
  }
  // Binds a component to the field of its name; false when the field is of
  // another class. Fields that no component filled are listed by UnboundFields.
  bool BindField(const std::string& name, TComponent* component);
  std::vector<std::string> UnboundFields() const;

 protected:
  // Builds the components from the named layout resource; EResNotFound
  // ("<class> リソースが見つかりません") when it is missing.
  void LoadLayout(const std::string& resourceName, const std::string& className);

 private:
  friend class FormWindow;
  friend class FormClient;
  void windowShown();
  void windowActivated();
  void adjustOuterSize();
  void openContextMenu(int globalX, int globalY);

  FormWindow* window_ = nullptr;
  FormClient* client_ = nullptr;
  std::string caption_;
  int outerWidth_ = 0;
  int outerHeight_ = 0;
  TPosition position_ = TPosition::poDesigned;
  TNotifyEvent onCreate_;
  std::function<void()> onDestroyed_;
  std::map<std::string, std::function<bool(TComponent*)>> fields_;
  std::map<std::string, bool> bound_;
  std::map<std::string, std::any> methods_;
  bool focusPlaced_ = false;
};

}  // namespace platform
