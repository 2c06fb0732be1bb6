/*
 * Resolves system colours to RGB and derives luminance and contrast from the result. A resolver
 * held in one static pointer is asked first, and a fixed table answers when it is null or returns
 * false. ContrastRatio resolves both colours this way before measuring, so its result can change
 * with the installed resolver.
 */
#include "platform/colors.h"

#include <cmath>

namespace platform {
namespace {

TSystemColorResolver& resolver() {
  static TSystemColorResolver installed = nullptr;
  return installed;
}

// The classic desktop's values of the system colours the window uses.
TColor classicSystemColor(TColor color) {
  // Only the low byte selects the entry: clBtnFace, 0x8000000F, gives 15 and so RGB(240, 240,
  // 240).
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

double luminance(TColor rgb) { return RelativeLuminance(rgb.red() / 255.0, rgb.green() / 255.0, rgb.blue() / 255.0); }

}  // namespace

double RelativeLuminance(double red, double green, double blue) {
  const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(red) + 0.7152 * channel(green) + 0.0722 * channel(blue);
}

double ContrastRatio(TColor a, TColor b) {
  // The 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21.
  const double la = luminance(ColorToRGB(a)) + 0.05, lb = luminance(ColorToRGB(b)) + 0.05;
  return la > lb ? la / lb : lb / la;
}

void SetSystemColorResolver(TSystemColorResolver installed) { resolver() = installed; }

TColor ColorToRGB(TColor color) {
  if (!color.isSystem()) return color;
  TColor rgb;
  if (resolver() && resolver()(color, rgb)) return rgb;
  return classicSystemColor(color);
}

}  // namespace platform
