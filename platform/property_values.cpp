#include "platform/property_values.h"

#include <array>
#include <utility>

#include "platform/property_table.h"

namespace platform {

bool ColorFromValue(const TPropertyValue& value, TColor& color) {
  if (value.kind == TPropertyValue::Kind::Integer) {
    if (value.integer < 0 || value.integer > 0xFFFFFFFFll) return false;
    color = TColor{static_cast<std::uint32_t>(value.integer)};
    return true;
  }
  static const std::array<std::pair<const char*, TColor>, 10> named{{
      {"clBlack", clBlack}, {"clWhite", clWhite}, {"clAqua", clAqua}, {"clNavy", clNavy},
      {"clRed", clRed}, {"clBlue", clBlue}, {"clMoneyGreen", clMoneyGreen}, {"clBtnFace", clBtnFace},
      {"clWindow", clWindow}, {"clWindowText", clWindowText}}};
  if (value.kind != TPropertyValue::Kind::Identifier) return false;
  for (const auto& [name, c] : named)
    if (value.text == name) return color = c, true;
  return false;
}

bool FontPropertyFromValue(const std::string& property, const TPropertyValue& value, TControlFont& font) {
  if (property == "Name") return ReadPropertyValue(value, font.Name);
  if (property == "Height") return ReadPropertyValue(value, font.Height);
  if (property == "Color") return ColorFromValue(value, font.Color);
  if (property == "Style") {
    // Bold is the one style the window uses; any other is refused.
    if (value.kind != TPropertyValue::Kind::Set) return false;
    bool bold = false;
    for (const std::string& item : value.items) {
      if (item != "fsBold") return false;
      bold = true;
    }
    font.Bold = bold;
    return true;
  }
  // Every font of the window is Japanese; the character set only names the
  // code page the texts were first written in, and the bindings render Unicode.
  if (property == "Charset")
    return value.kind == TPropertyValue::Kind::Identifier &&
           (value.text == "SHIFTJIS_CHARSET" || value.text == "DEFAULT_CHARSET");
  return false;
}

}  // namespace platform
