#pragma once
// The published methods of a class, looked up by name: what a layout binds
// its events to.

#include <any>
#include <functional>
#include <map>
#include <string>

namespace platform {

class TPublishedMethods {
 public:
  template <class Signature>
  void Publish(const std::string& name, std::function<Signature> method) {
    methods_[name] = std::move(method);
  }
  // The method of that name and signature, or an empty function.
  template <class Signature>
  std::function<Signature> Find(const std::string& name) const {
    auto it = methods_.find(name);
    if (it == methods_.end()) return {};
    auto* method = std::any_cast<std::function<Signature>>(&it->second);
    return method ? *method : std::function<Signature>{};
  }

 private:
  std::map<std::string, std::any> methods_;
};

// Binds an event to the published method of that name; false when there is
// none of the event's signature.
template <class Signature>
bool BindEvent(std::function<Signature>& event, const TPublishedMethods& methods, const std::string& name) {
  event = methods.Find<Signature>(name);
  return static_cast<bool>(event);
}

}  // namespace platform
