// The baseline page of the first-picture row: a minimal module that draws
// one picture of Image1's size (a white bitmap with a black frame) on a
// canvas, and marks the moment as the page does its first picture.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <vector>

int main() {
  constexpr int kWidth = 841, kHeight = 337;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4, 0xFF);
  for (int x = 0; x < kWidth; ++x)
    for (int y : {0, kHeight - 1}) std::fill_n(&rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4], 3, 0);
  EM_ASM(
      {
        var canvas = document.getElementById('picture');
        canvas.width = $1;
        canvas.height = $2;
        canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, $0, $1 * $2 * 4), $1, $2), 0, 0);
        performance.mark('velmora-first-picture');
      },
      rgba.data(), kWidth, kHeight);
  return 0;
}
