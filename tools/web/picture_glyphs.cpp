// The picture's text for the page, made by the desktop's own glyph source:
// draws every scene that the window can show with a source that notes each
// text and font asked for, then asks the desktop's source for those texts
// and writes their masks as a table of C++ (picture_glyphs.inc) that the web
// binding compiles in. The page then draws the same glyph pixels as the
// desktop, whatever fonts and engine the browser has.
//
//   picture_glyphs OUT.inc
#include <QGuiApplication>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/glyph_source.h"
#include "platform/qt/toolkit.h"
#include "render/scene.h"

namespace {

// The picture's size in the window; the texts do not depend on it.
constexpr int kWidth = 841;
constexpr int kHeight = 337;

struct Asked {
  platform::TGlyphFont font;
  std::string text;
};

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const unsigned char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c < 0x20 || c >= 0x7F) {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", c);
      out += octal;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: picture_glyphs OUT.inc\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  platform::InstallToolkitServices();

  std::vector<Asked> asked;
  platform::SetGlyphSource([&](const platform::TGlyphFont& font, const std::string& text) {
    for (const Asked& a : asked)
      if (a.font == font && a.text == text) return platform::TGlyphCoverage{};
    asked.push_back({font, text});
    return platform::TGlyphCoverage{};
  });
  for (const bool scale : {false, true}) {
    platform::TBitmap bitmap(kWidth, kHeight);
    platform::TCanvas canvas(bitmap);
    render::DrawScene(canvas, kWidth, kHeight, scale);
    render::DrawBall(canvas, 0);
  }

  platform::InstallToolkitServices();
  std::string runs, texts;
  std::size_t first = 0;
  for (const Asked& a : asked) {
    const platform::TGlyphMask& mask = platform::GlyphsOf(a.font, a.text).mask;
    for (const platform::TGlyphRun& run : mask.runs)
      runs += "    {" + std::to_string(run.dy) + ", " + std::to_string(run.dx) + ", " + std::to_string(run.length) + "},\n";
    texts += "    {" + quoted(a.font.name) + ", " + std::to_string(a.font.pixelSize) + ", " +
             (a.font.bold ? "true" : "false") + ", " + quoted(a.text) + ", " + std::to_string(mask.width) + ", " +
             std::to_string(mask.height) + ", " + std::to_string(first) + ", " + std::to_string(mask.runs.size()) +
             "},\n";
    first += mask.runs.size();
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << "// Made by tools/web/picture_glyphs from the desktop's glyph source; do not edit.\n"
      << "inline constexpr TGlyphRun kPictureRuns[] = {\n" << (runs.empty() ? "    {0, 0, 0},\n" : runs) << "};\n"
      << "inline constexpr PictureText kPictureTexts[] = {\n" << texts << "};\n";
  return out ? 0 : 1;
}
