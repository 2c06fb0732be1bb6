#include "platform/property_values.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

bool ColorFromValue(const TPropertyValue& value, TColor& color) {
  if (value.kind == TPropertyValue::Kind::Integer) {
    color = TColor{static_cast<std::uint32_t>(value.integer)};
    return true;
  }
  static const std::array<std::pair<const char*, TColor>, 10> named{{
      {"clBlack", clBlack}, {"clWhite", clWhite}, {"clAqua", clAqua}, {"clNavy", clNavy},
      {"clRed", clRed}, {"clBlue", clBlue}, {"clMoneyGreen", clMoneyGreen}, {"clBtnFace", clBtnFace},
      {"clWindow", clWindow}, {"clWindowText", clWindowText}}};
  for (const auto& [name, c] : named)
    if (value.text == name) return color = c, true;
  return false;
}

bool FontPropertyFromValue(const std::string& property, const TPropertyValue& value, TControlFont& font) {
  if (property == "Name") return font.Name = value.AsText(), true;
  if (property == "Height") return font.Height = value.AsInt(), true;
  if (property == "Color") return ColorFromValue(value, font.Color);
  if (property == "Style") {
    font.Bold = std::find(value.items.begin(), value.items.end(), "fsBold") != value.items.end();
    return true;
  }
  // Every font of the window is Japanese; the character set only names the
  // code page the texts were first written in, and Qt renders Unicode.
  if (property == "Charset") return value.AsText() == "SHIFTJIS_CHARSET" || value.AsText() == "DEFAULT_CHARSET";
  return false;
}

}  // namespace platform
