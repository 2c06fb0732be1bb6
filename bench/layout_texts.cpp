#include "bench/layout_texts.h"

#include <cstdlib>
#include <sstream>

namespace bench {
namespace {

struct Frame {
  std::string className;
  int left = 0, top = 0;  // absolute, once Left and Top are read
  int width = 0, height = 0;
  LayoutFont font;
  std::string text;
  std::string color;
  bool hasText = false;
  bool autoSize = true;
};

std::string trim(const std::string& s) {
  const std::size_t from = s.find_first_not_of(" \t\r");
  if (from == std::string::npos) return "";
  const std::size_t to = s.find_last_not_of(" \t\r");
  return s.substr(from, to - from + 1);
}

// 'It''s' -> It's
std::string unquote(const std::string& value) {
  std::string out;
  for (std::size_t i = 1; i + 1 < value.size(); ++i) {
    out += value[i];
    if (value[i] == '\'' && value[i + 1] == '\'') ++i;
  }
  return out;
}

void close(const Frame& frame, LayoutTexts& out) {
  const std::string& c = frame.className;
  if (c == "TPanel" && !frame.color.empty())
    out.fills.push_back({frame.left, frame.top, frame.width, frame.height, frame.color});
  const bool fixedLabel = c == "TLabel" && !frame.autoSize;
  if (!fixedLabel && (!frame.hasText || frame.text.empty())) return;
  TextPlace place;
  if (c == "TLabel") place = TextPlace::kTopLeft;
  else if (c == "TButton" || c == "TBitBtn") place = TextPlace::kCentred;
  else if (c == "TEdit") place = TextPlace::kFieldStart;
  else return;  // menu items and other texts without a place on the window
  out.texts.push_back({frame.text, frame.left, frame.top, frame.width, frame.height, frame.font, place, fixedLabel});
}

}  // namespace

LayoutTexts ReadLayoutTexts(const std::string& layout) {
  LayoutTexts out;
  std::vector<Frame> stack;
  // Parent's absolute origin, taken when a child's Left or Top arrives.
  auto origin = [&](bool x) {
    if (stack.size() < 3) return 0;  // children of the form sit on its client area
    const Frame& parent = stack[stack.size() - 2];
    return x ? parent.left : parent.top;
  };
  std::istringstream in(layout);
  std::string line;
  while (std::getline(in, line)) {
    line = trim(line);
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    if (line.rfind("object ", 0) == 0) {
      Frame frame;
      const std::size_t colon = line.find(':');
      frame.className = colon == std::string::npos ? "" : trim(line.substr(colon + 1));
      if (!stack.empty()) frame.font = stack.back().font;
      stack.push_back(frame);
      continue;
    }
    if (line == "end") {
      if (!stack.empty()) {
        close(stack.back(), out);
        stack.pop_back();
      }
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos || stack.empty()) continue;
    const std::string name = trim(line.substr(0, eq));
    const std::string value = trim(line.substr(eq + 1));
    Frame& frame = stack.back();
    const bool isForm = stack.size() == 1;
    if (name == "Left" && !isForm) frame.left = origin(true) + std::atoi(value.c_str());
    else if (name == "Top" && !isForm) frame.top = origin(false) + std::atoi(value.c_str());
    else if (name == "Width") frame.width = std::atoi(value.c_str());
    else if (name == "Height") frame.height = std::atoi(value.c_str());
    else if (name == "Caption" || name == "Text") {
      frame.text = unquote(value);
      frame.hasText = true;
    } else if (name == "AutoSize") frame.autoSize = value != "False";
    else if (name == "Color") frame.color = value;
    else if (name == "Font.Height") frame.font.pixelSize = std::abs(std::atoi(value.c_str()));
    else if (name == "Font.Style") frame.font.bold = value.find("fsBold") != std::string::npos;
    else if (name == "Font.Color") frame.font.color = value;
  }
  return out;
}

}  // namespace bench
