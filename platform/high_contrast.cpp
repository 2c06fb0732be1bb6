#include "platform/high_contrast.h"

namespace platform {
namespace {

bool& highContrast() {
  static bool on = false;
  return on;
}

// The texts of the layout that have a colour of their own; none of these is
// a face (a test holds the layout to it), so a colour says what it paints.
constexpr TColor kColouredTexts[] = {clRed, clBlue};

}  // namespace

TColor HighContrastColor(TContrastPart part) {
  switch (part) {
    case TContrastPart::Track: return clWhite;
    case TContrastPart::Thumb: return RGB(0x00, 0x3F, 0x7F);
    case TContrastPart::Text:
    case TContrastPart::Border:
    case TContrastPart::TrackBorder:
    case TContrastPart::Tick:
    case TContrastPart::FocusRing: return clBlack;
  }
  return clBlack;
}

bool HighContrast() { return highContrast(); }
void SetHighContrast(bool on) { highContrast() = on; }

TColor ShownColor(TColor color) {
  if (highContrast())
    for (const TColor text : kColouredTexts)
      if (color == text) return HighContrastColor(TContrastPart::Text);
  return ColorToRGB(color);
}

}  // namespace platform
