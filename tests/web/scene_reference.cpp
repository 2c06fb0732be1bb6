// The native picture that the page must show: the same scene and ball drawn
// by render/ on a canvas of Image1's size, for the states named on the
// command line. Each state is NAME:POSITION:SCALE, where POSITION is a mark
// in cm or START/TICKS for the end of a run of that many ticks, and SCALE is
// 0 or 1. Writes NAME.rgb (rows of R, G, B bytes) into the directory and
// prints the name of each state written.
#include <QGuiApplication>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "experiment/motion.h"
#include "platform/canvas.h"
#include "platform/qt/toolkit.h"
#include "render/scene.h"

namespace {

constexpr int kWidth = 841;
constexpr int kHeight = 337;

struct State {
  std::string name;
  double position = 0;
  bool scale = false;
};

bool parse(const std::string& text, State& state) {
  std::istringstream in(text);
  std::string position, scale;
  if (!std::getline(in, state.name, ':') || !std::getline(in, position, ':') || !std::getline(in, scale)) return false;
  if (const auto slash = position.find('/'); slash != std::string::npos)
    state.position = experiment::PositionAtTick(std::stoi(position.substr(0, slash)), std::stoi(position.substr(slash + 1)));
  else
    state.position = std::stod(position);
  state.scale = scale == "1";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: scene_reference DIR NAME:POSITION:SCALE...\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  platform::InstallToolkitServices();
  const std::string dir = argv[1];
  for (int i = 2; i < argc; ++i) {
    State state;
    if (!parse(argv[i], state)) {
      std::fprintf(stderr, "scene_reference: bad state '%s'\n", argv[i]);
      return 2;
    }
    platform::TBitmap bitmap(kWidth, kHeight);
    platform::TCanvas canvas(bitmap);
    render::DrawScene(canvas, kWidth, kHeight, state.scale);
    render::DrawBall(canvas, state.position);
    std::vector<unsigned char> rgb;
    rgb.reserve(static_cast<std::size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const std::uint32_t w = bitmap.WordAt(x, y);
        rgb.push_back(static_cast<unsigned char>(w >> 16));
        rgb.push_back(static_cast<unsigned char>(w >> 8));
        rgb.push_back(static_cast<unsigned char>(w));
      }
    std::ofstream(dir + "/" + state.name + ".rgb", std::ios::binary)
        .write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    std::printf("%s\n", state.name.c_str());
  }
  return 0;
}
