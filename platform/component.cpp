#include "platform/component.h"

#include <algorithm>

namespace platform {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->owned_.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_) {
    auto& list = owner_->owned_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

void TComponent::DestroyComponents() {
  // Children were created after their parents, so the reverse order destroys
  // every control before the control that contains it.
  while (!owned_.empty()) {
    TComponent* last = owned_.back();
    last->owner_ = nullptr;
    owned_.pop_back();
    delete last;
  }
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  for (TComponent* c : owned_)
    if (c->name_ == name) return c;
  return nullptr;
}

TPropertyResult TComponent::SetProperty(const std::string&, const TPropertyValue&) { return TPropertyResult::Unknown; }
bool TComponent::SetReference(const std::string&, TComponent*) { return false; }
bool TComponent::BindEvent(const std::string&, const std::string&, const TPublishedMethods&) { return false; }

}  // namespace platform
