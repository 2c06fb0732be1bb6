#include "platform/colors.h"

namespace platform {
namespace {

TSystemColorResolver& resolver() {
  static TSystemColorResolver installed = nullptr;
  return installed;
}

// The classic desktop's values of the system colours the window uses.
TColor classicSystemColor(TColor color) {
  switch (color.value & 0xFF) {
    case 5: return RGB(255, 255, 255);  // window background
    case 8: return RGB(0, 0, 0);        // window text
    case 13: return RGB(0, 120, 215);   // selection
    case 14: return RGB(255, 255, 255); // selected text
    case 15: return RGB(240, 240, 240); // button face
    case 18: return RGB(0, 0, 0);       // button text
    default: return clBlack;
  }
}

}  // namespace

void SetSystemColorResolver(TSystemColorResolver installed) { resolver() = installed; }

TColor ColorToRGB(TColor color) {
  if (!color.isSystem()) return color;
  TColor rgb;
  if (resolver() && resolver()(color, rgb)) return rgb;
  return classicSystemColor(color);
}

}  // namespace platform
