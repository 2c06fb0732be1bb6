#pragma once
// Pixel tests of the canvas as small ASCII pictures: a bitmap as text, rows
// of text to compare it with, part of a bitmap, and a canvas on its own
// bitmap with a black pen and a red brush.

#include <initializer_list>
#include <string>

#include "platform/canvas.h"

namespace velmora_test {

// One character per pixel: '.' white, '#' black, 'r' red, 'a' aqua, 'n' navy,
// '?' anything else. Rows joined by newlines, so a failure prints the picture.
inline std::string Picture(const platform::TBitmap& bmp) {
  using namespace platform;
  std::string out;
  for (int y = 0; y < bmp.Height(); ++y) {
    for (int x = 0; x < bmp.Width(); ++x) {
      const TColor c = bmp.Pixel(x, y);
      out += c == clWhite ? '.' : c == clBlack ? '#' : c == clRed ? 'r' : c == clAqua ? 'a' : c == clNavy ? 'n' : '?';
    }
    out += '\n';
  }
  return out;
}

inline std::string Rows(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* line : lines) (out += line) += '\n';
  return out;
}

// The window (ox, oy, w, h) of a bitmap, as a bitmap of its own.
inline platform::TBitmap Window(const platform::TBitmap& src, int ox, int oy, int w, int h) {
  platform::TBitmap out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.SetPixel(x, y, src.Pixel(x + ox, y + oy));
  return out;
}

struct Canvas {
  platform::TBitmap bitmap;
  platform::TCanvas canvas{bitmap};
  Canvas(int w, int h) : bitmap(w, h) {
    canvas.Pen.Color = platform::clBlack;
    canvas.Brush.Color = platform::clRed;
  }
};

}  // namespace velmora_test
