/*
 * Turns a parsed layout tree into the components of a form, in passes whose order matters. A
 * depth-first walk creates each component, names it, gives it its place, binds its field and sets
 * its properties, while properties that name other components are put aside. These are resolved
 * once the whole tree exists; then the loading flags are cleared, and Loaded runs for the
 * components and last for the form. The first error throws and ends the build.
 */
#include "platform/layout_build.h"

#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/button.h"
#include "platform/edit.h"
#include "platform/exceptions.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/panel.h"
#include "platform/popup_menu.h"
#include "platform/resources.h"
#include "platform/timer.h"
#include "platform/track_bar.h"
#include "platform/up_down.h"

namespace platform {
namespace {

using Factory = TComponent* (*)(TComponent* owner);

template <class T>
TComponent* make(TComponent* owner) {
  return new T(owner);
}

const std::map<std::string, Factory, std::less<>>& classes() {
  static const std::map<std::string, Factory, std::less<>> registry{
      {"TLabel", make<TLabel>},         {"TPanel", make<TPanel>},       {"TImage", make<TImage>},
      {"TTrackBar", make<TTrackBar>},   {"TButton", make<TButton>},     {"TBitBtn", make<TBitBtn>},
      {"TEdit", make<TEdit>},           {"TUpDown", make<TUpDown>},     {"TTimer", make<TTimer>},
      {"TPopupMenu", make<TPopupMenu>}, {"TMenuItem", make<TMenuItem>},
  };
  return registry;
}

// A property that names another component; resolved once all exist.
struct Reference {
  TComponent* component;
  // Points into the layout tree, which must therefore stay alive and unchanged until the build is
  // done.
  const TLayoutProperty* property;
};

class Builder {
 public:
  explicit Builder(TForm& form) : form_(form) {}

  void build(const TLayoutObject& root) {
    form_.SetName(root.name);
    assign(form_, root);
    for (const TLayoutObject& child : root.children) create(child, form_);
    // Resolving waits until here because a component may name one that stands further down, as a
    // label does when its field follows it.
    for (const Reference& r : references_) {
      const std::string& target = r.property->value.text;
      TComponent* found = target == form_.Name() ? &form_ : form_.FindComponent(target);
      if (!found) fail(r.property->line, "no component " + target + " for " + r.property->name);
      if (!r.component->SetReference(r.property->name, found))
        fail(r.property->line, target + " does not fit " + r.component->Name() + "." + r.property->name);
    }
    // Every flag is cleared before the first Loaded runs: TLabel::adjustSize, for one, returns
    // early while its label is still loading.
    for (TComponent* c : created_) c->SetLoading(false);
    for (TComponent* c : created_) c->Loaded();
    form_.Loaded();
    const std::vector<std::string> unbound = form_.UnboundFields();
    if (!unbound.empty()) throw Exception("layout: no component for the field " + unbound.front());
  }

 private:
  [[noreturn]] static void fail(int line, const std::string& what) { ThrowLayoutError(line, what); }

  void create(const TLayoutObject& object, TComponent& enclosing) {
    auto factory = classes().find(object.className);
    if (factory == classes().end()) fail(object.line, "unknown class " + object.className);
    // Must come before the new component gets its name, or the search could find the component
    // itself.
    if (form_.FindComponent(object.name)) fail(object.line, "a second component named " + object.name);
    // The form is passed as owner at every depth of nesting; the enclosing object only decides the
    // parent or the menu.
    TComponent* component = factory->second(&form_);
    created_.push_back(component);
    // Set before any property, so that setters which depend on several properties can wait for
    // Loaded.
    component->SetLoading(true);
    component->SetName(object.name);
    if (auto* control = dynamic_cast<TControl*>(component)) {
      if (auto* parent = dynamic_cast<TWinControl*>(&enclosing)) control->SetParent(parent);
    } else if (auto* item = dynamic_cast<TMenuItem*>(component)) {
      auto* menu = dynamic_cast<TPopupMenu*>(&enclosing);
      // The enclosing object must be the menu itself; an item nested in another item fails here
      // too.
      if (!menu) fail(object.line, object.name + " must stand inside a menu");
      menu->Add(item);
    }
    switch (form_.BindField(object.name, component)) {
      case TForm::TFieldBinding::Bound: break;
      case TForm::TFieldBinding::NotPublished: fail(object.line, "no published field " + object.name);
      case TForm::TFieldBinding::OtherClass: fail(object.line, "the field " + object.name + " is not a " + object.className);
    }
    // An object's own properties are set before its children are created.
    assign(*component, object);
    for (const TLayoutObject& child : object.children) create(child, *component);
  }

  void assign(TComponent& component, const TLayoutObject& object) {
    for (const TLayoutProperty& p : object.properties) {
      if (IsEventName(p.name)) {
        if (!component.BindEvent(p.name, p.value.text, form_.Methods()))
          fail(p.line, "no published method " + p.value.text + " for " + component.Name() + "." + p.name);
        continue;
      }
      switch (component.SetProperty(p.name, p.value)) {
        case TPropertyResult::Assigned:
          break;
        case TPropertyResult::Unknown:
          // Unknown is not yet an error: FocusControl of a label is missing from its property
          // table but passes IsReference, and so is put aside.
          if (!component.IsReference(p.name)) fail(p.line, "unknown property " + component.Name() + "." + p.name);
          if (p.value.kind != TPropertyValue::Kind::Identifier)
            fail(p.line, "invalid value for " + component.Name() + "." + p.name);
          references_.push_back({&component, &p});
          break;
        case TPropertyResult::Unfit:
          fail(p.line, "invalid value for " + component.Name() + "." + p.name);
      }
    }
  }

  TForm& form_;
  std::vector<TComponent*> created_;
  std::vector<Reference> references_;
};

}  // namespace

void BuildLayout(const TLayoutObject& layout, TForm& form) { Builder(form).build(layout); }

void LoadLayout(TForm& form, const std::string& resourceName, const std::string& className) {
  const std::optional<std::string_view> text = FindResource(resourceName);
  if (!text) throw EResNotFound(FormatMessage("%s リソースが見つかりません", className));
  // The parsed tree is a temporary that lives to the end of this statement, long enough for the
  // builder's pointers into it.
  BuildLayout(ParseLayout(*text), form);
}

}  // namespace platform
