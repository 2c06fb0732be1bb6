#pragma once
// Reading the layout's identifiers and numbers as colours and font settings.

#include <string>

#include "platform/graphics_types.h"
#include "platform/property_value.h"

namespace platform {

// clWhite, clBtnFace, ... or a number in the colour's byte order.
bool ColorFromValue(const TPropertyValue& value, TColor& color);
// One of Name, Height, Color, Style ([fsBold]) and Charset, applied to font.
bool FontPropertyFromValue(const std::string& property, const TPropertyValue& value, TControlFont& font);

}  // namespace platform
