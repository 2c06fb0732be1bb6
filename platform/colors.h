#pragma once
// Colours as the layout and the scene name them, and the resolution of the
// system colours.

#include <cstdint>

namespace platform {

// A colour as the layout and the scene name it: the low byte is red, then
// green, then blue. Values with the top bit set name a system colour whose
// RGB value the desktop's palette decides (see ColorToRGB).
struct TColor {
  std::uint32_t value = 0;

  constexpr bool isSystem() const { return (value & 0x80000000u) != 0; }
  constexpr int red() const { return static_cast<int>(value & 0xFF); }
  constexpr int green() const { return static_cast<int>((value >> 8) & 0xFF); }
  constexpr int blue() const { return static_cast<int>((value >> 16) & 0xFF); }
  friend constexpr bool operator==(TColor, TColor) = default;
};

constexpr TColor RGB(int r, int g, int b) {
  return TColor{static_cast<std::uint32_t>(r & 0xFF) | (static_cast<std::uint32_t>(g & 0xFF) << 8) |
                (static_cast<std::uint32_t>(b & 0xFF) << 16)};
}

inline constexpr TColor clBlack{0x000000};
inline constexpr TColor clWhite{0xFFFFFF};
inline constexpr TColor clAqua{0xFFFF00};
inline constexpr TColor clNavy{0x800000};
inline constexpr TColor clRed{0x0000FF};
inline constexpr TColor clBlue{0xFF0000};
inline constexpr TColor clMoneyGreen{0xC0DCC0};
// System colours, resolved against the desktop palette when painted.
inline constexpr TColor clBtnFace{0x8000000F};
inline constexpr TColor clWindow{0x80000005};
inline constexpr TColor clWindowText{0x80000008};

// The RGB value of a colour: system colours from the desktop's palette
// through the resolver that the binding installs (the classic desktop
// defaults while there is none, or where it knows no value), others as they
// are.
TColor ColorToRGB(TColor color);

// Gives a system colour's RGB value, or nothing for one the desktop does not
// name; the binding installs it while its palette can be asked.
using TSystemColorResolver = bool (*)(TColor systemColor, TColor& rgb);
void SetSystemColorResolver(TSystemColorResolver resolver);

// The relative luminance of WCAG 2, from sRGB channels from 0 to 1.
double RelativeLuminance(double red, double green, double blue);
// The contrast ratio of two RGB colours as WCAG 2 defines it, from 1 (the
// same luminance) to 21 (black on white); system colours are resolved first.
double ContrastRatio(TColor a, TColor b);

}  // namespace platform
