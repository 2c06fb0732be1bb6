#include "platform/form_reader.h"

#include <cctype>
#include <functional>
#include <map>
#include <vector>

#include "platform/button.h"
#include "platform/edit.h"
#include "platform/exceptions.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/panel.h"
#include "platform/popup_menu.h"
#include "platform/timer.h"
#include "platform/track_bar.h"
#include "platform/up_down.h"

namespace platform {
namespace {

using Factory = std::function<TComponent*(TComponent* owner)>;

template <class T>
Factory make() {
  return [](TComponent* owner) { return new T(owner); };
}

const std::map<std::string, Factory>& classes() {
  static const std::map<std::string, Factory> registry{
      {"TLabel", make<TLabel>()},         {"TPanel", make<TPanel>()},       {"TImage", make<TImage>()},
      {"TTrackBar", make<TTrackBar>()},   {"TButton", make<TButton>()},     {"TBitBtn", make<TBitBtn>()},
      {"TEdit", make<TEdit>()},           {"TUpDown", make<TUpDown>()},     {"TTimer", make<TTimer>()},
      {"TPopupMenu", make<TPopupMenu>()}, {"TMenuItem", make<TMenuItem>()},
  };
  return registry;
}

struct Reference {
  TComponent* component;
  std::string property;
  std::string target;
  int line;
};

class Reader {
 public:
  Reader(const std::string& text, TForm& form) : text_(text), form_(form) {}

  void read() {
    std::vector<TComponent*> stack;
    std::vector<TComponent*> created;
    std::size_t pos = 0;
    while (pos <= text_.size()) {
      std::size_t end = text_.find('\n', pos);
      if (end == std::string::npos) end = text_.size();
      line_++;
      std::string line = trim(text_.substr(pos, end - pos));
      pos = end + 1;
      if (line.empty() || line.rfind("//", 0) == 0) continue;
      if (line.rfind("object ", 0) == 0) {
        stack.push_back(beginObject(line.substr(7), stack.empty() ? nullptr : stack.back()));
        created.push_back(stack.back());
      } else if (line == "end") {
        if (stack.empty()) fail("'end' without 'object'");
        stack.pop_back();
      } else {
        if (stack.empty()) fail("property outside an object");
        assign(*stack.back(), line);
      }
    }
    if (!stack.empty()) fail("missing 'end'");
    if (created.empty()) fail("no form in the layout");
    for (const Reference& r : references_) {
      TComponent* target = r.target == form_.Name() ? &form_ : form_.FindComponent(r.target);
      if (!target || !r.component->SetReference(r.property, target)) {
        line_ = r.line;
        fail("'" + r.target + "' does not fit " + r.property);
      }
    }
    for (TComponent* c : created) c->SetLoading(false);
    for (TComponent* c : created)
      if (c != &form_) c->Loaded();
    form_.Loaded();
    const std::vector<std::string> unbound = form_.UnboundFields();
    if (!unbound.empty()) throw Exception("layout: no component for the field " + unbound.front());
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw Exception("layout, line " + std::to_string(line_) + ": " + what);
  }

  static std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
  }

  TComponent* beginObject(const std::string& header, TComponent* enclosing) {
    const std::size_t colon = header.find(':');
    if (colon == std::string::npos) fail("expected 'object Name: TClass'");
    const std::string name = trim(header.substr(0, colon));
    const std::string cls = trim(header.substr(colon + 1));
    if (!enclosing) {
      form_.SetName(name);
      return &form_;
    }
    auto factory = classes().find(cls);
    if (factory == classes().end()) fail("unknown class " + cls);
    TComponent* component = factory->second(&form_);
    component->SetLoading(true);
    component->SetName(name);
    if (auto* control = dynamic_cast<TControl*>(component)) {
      if (auto* parent = dynamic_cast<TWinControl*>(enclosing)) control->SetParent(parent);
    } else if (auto* item = dynamic_cast<TMenuItem*>(component)) {
      auto* menu = dynamic_cast<TPopupMenu*>(enclosing);
      if (!menu) fail(name + " must stand inside a menu");
      menu->Add(item);
    }
    if (!form_.BindField(name, component)) fail("the field " + name + " is not a " + cls);
    return component;
  }

  void assign(TComponent& component, const std::string& line) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) fail("expected 'Property = value'");
    const std::string property = trim(line.substr(0, eq));
    const TPropertyValue value = parseValue(trim(line.substr(eq + 1)));
    if (property.size() > 2 && property.rfind("On", 0) == 0 && std::isupper(static_cast<unsigned char>(property[2]))) {
      if (!component.BindEvent(property, value.text, form_.Methods()))
        fail("no published method " + value.text + " for " + component.Name() + "." + property);
      return;
    }
    if (component.SetProperty(property, value)) return;
    if (value.kind == TPropertyValue::Kind::Identifier) {
      references_.push_back({&component, property, value.text, line_});
      return;
    }
    fail("invalid property " + component.Name() + "." + property);
  }

  TPropertyValue parseValue(const std::string& s) {
    TPropertyValue v;
    if (s.empty()) fail("missing value");
    if (s.front() == '\'') {
      v.kind = TPropertyValue::Kind::String;
      for (std::size_t i = 1;; ++i) {
        if (i >= s.size()) fail("unterminated text");
        if (s[i] == '\'') {
          if (i + 1 < s.size() && s[i + 1] == '\'') {
            v.text += '\'';
            ++i;
            continue;
          }
          if (i + 1 != s.size()) fail("text after the closing quote");
          break;
        }
        v.text += s[i];
      }
      return v;
    }
    if (s.front() == '[') {
      if (s.back() != ']') fail("unterminated set");
      v.kind = TPropertyValue::Kind::Set;
      std::string inner = s.substr(1, s.size() - 2);
      std::size_t p = 0;
      while (p <= inner.size()) {
        std::size_t c = inner.find(',', p);
        if (c == std::string::npos) c = inner.size();
        std::string item = trim(inner.substr(p, c - p));
        if (!item.empty()) v.items.push_back(item);
        p = c + 1;
      }
      return v;
    }
    if (s.front() == '-' || std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '$') {
      v.kind = TPropertyValue::Kind::Integer;
      try {
        std::size_t used = 0;
        const bool hex = s.front() == '$';
        v.integer = std::stoll(hex ? s.substr(1) : s, &used, hex ? 16 : 10);
        if (used != s.size() - (hex ? 1 : 0)) fail("invalid number " + s);
      } catch (const std::logic_error&) {
        fail("invalid number " + s);
      }
      return v;
    }
    for (char c : s)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.') fail("invalid value " + s);
    v.kind = TPropertyValue::Kind::Identifier;
    v.text = s;
    return v;
  }

  const std::string& text_;
  TForm& form_;
  int line_ = 0;
  std::vector<Reference> references_;
};

}  // namespace

void ReadLayout(const std::string& text, TForm& form) { Reader(text, form).read(); }

}  // namespace platform
