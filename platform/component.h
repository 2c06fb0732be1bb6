#pragma once
// The root of the component layer: objects, components with an owner and a
// name, the values that a layout assigns to their properties, and the event
// types the handlers take.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/property_value.h"

namespace platform {

class TPublishedMethods;

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

// A component belongs to its owner, which destroys it; components are made by
// the layout reader from their class name.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  TComponent* Owner() const { return owner_; }
  const std::vector<TComponent*>& Components() const { return owned_; }
  TComponent* FindComponent(const std::string& name) const;

  // Assigns one property read from the layout.
  virtual TPropertyResult SetProperty(const std::string& name, const TPropertyValue& value);
  // Binds an event of this component to a published method of the form.
  virtual bool BindEvent(const std::string& event, const std::string& method, const TPublishedMethods& methods);
  // A property that names another component of the form; the layout
  // builder resolves these once every component exists. False when the
  // component is of a class that does not fit.
  virtual bool IsReference(const std::string&) const { return false; }
  virtual bool SetReference(const std::string& name, TComponent* component);
  // The layout reader calls this once all properties of the component are set.
  virtual void Loaded() {}
  // True while the layout reader is still setting properties: work that
  // depends on several of them waits for Loaded.
  bool Loading() const { return loading_; }
  void SetLoading(bool loading) { loading_ = loading; }

 protected:
  // Destroys the owned components, last made first. A control calls it
  // before it deletes its widget, which would otherwise take the widgets of
  // the controls inside it along while those controls still refer to them.
  void DestroyComponents();

 private:
  std::string name_;
  TComponent* owner_;
  std::vector<TComponent*> owned_;  // in creation order; destroyed in reverse
  bool loading_ = false;
};

}  // namespace platform
