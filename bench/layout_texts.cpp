/*
 * Turns a parsed window layout into flat lists of coloured panels and placed texts.
 * ReadLayoutTexts starts at the form with a zero origin and the default font, and readObject then
 * walks the component tree, handing each child its parent's absolute position and resolved font.
 * All results are appended to the one LayoutTexts passed down by reference.
 */
#include "bench/layout_texts.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/layout_parse.h"
#include "platform/property_values.h"

namespace bench {
namespace {

using platform::TLayoutObject;
using platform::TPropertyValue;

struct Origin {
  int left = 0, top = 0;  // absolute, on the form's client area
};

platform::TColor colorOf(const TPropertyValue& value) {
  platform::TColor color = platform::clWindowText;
  // Setting the default again discards whatever a failed decode may have left in color.
  if (!platform::ColorFromValue(value, color)) color = platform::clWindowText;
  return color;
}

int integerOf(const TPropertyValue& value) { return static_cast<int>(value.integer); }

// One component and, before it, everything inside it; `origin` is where the
// parent's client area begins, `font` what the parent's font is.
void readObject(const TLayoutObject& object, const Origin& origin, const LayoutFont& inherited, bool isForm,
                LayoutTexts& out) {
  const std::string& c = object.className;
  int left = origin.left, top = origin.top, width = 0, height = 0;
  // A copy, so changes made here reach this component's children but not its siblings.
  LayoutFont font = inherited;
  std::string text;
  bool hasText = false;
  // Stands when the layout gives no AutoSize; only the exact text "False" clears it.
  bool autoSize = true;
  std::optional<platform::TColor> color;
  for (const platform::TLayoutProperty& property : object.properties) {
    const std::string& name = property.name;
    const TPropertyValue& value = property.value;
    if (name == "Left" && !isForm) left = origin.left + integerOf(value);
    else if (name == "Top" && !isForm) top = origin.top + integerOf(value);
    else if (name == "Width") width = integerOf(value);
    else if (name == "Height") height = integerOf(value);
    else if (name == "Caption" || name == "Text") {
      text = value.text;
      hasText = true;
    } else if (name == "AutoSize") autoSize = value.text != "False";
    else if (name == "Color") color = colorOf(value);
    else if (name == "Font.Height") font.pixelSize = std::abs(integerOf(value));
    else if (name == "Font.Style") {
      // A style list replaces the inherited one, so a list without fsBold ends a parent's bold.
      font.bold = false;
      for (const std::string& item : value.items)
        if (item == "fsBold") font.bold = true;
    } else if (name == "Font.Color") font.color = colorOf(value);
  }

  // Children of the form sit on its client area, whatever the form's place.
  const Origin inner = isForm ? Origin{} : Origin{left, top};
  // Runs after the property loop, so children get the final position and font: a child at Left 5
  // in a panel at 10 lands at 15.
  for (const TLayoutObject& child : object.children) readObject(child, inner, font, false, out);

  if (c == "TPanel" && color) out.fills.push_back({left, top, width, height, *color});
  const bool fixedLabel = c == "TLabel" && !autoSize;
  // An empty text is dropped here unless it belongs to a fixed-width label, whose bounds are still
  // wanted.
  if (!fixedLabel && (!hasText || text.empty())) return;
  TextPlace place;
  if (c == "TLabel") place = TextPlace::kTopLeft;
  else if (c == "TButton" || c == "TBitBtn") place = TextPlace::kCentred;
  else if (c == "TEdit") place = TextPlace::kFieldStart;
  else return;  // menu items and other texts without a place on the window
  out.texts.push_back({text, left, top, width, height, font, place, fixedLabel});
}

}  // namespace

LayoutTexts ReadLayoutTexts(std::string_view layout) {
  LayoutTexts out;
  readObject(platform::ParseLayout(layout), Origin{}, LayoutFont{}, true, out);
  return out;
}

}  // namespace bench
