// High contrast where the desktop asks for it: the real window reads the
// desktop's GSettings (here a keyfile that the test writes, as the desktop's
// settings would change), follows its changes while it runs, and shows the
// high-contrast table's colours; without it, exactly its specified colours.
// The page's high-contrast style sheet holds the same table.
#include <QApplication>
#include <QImage>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/colors.h"
#include "platform/high_contrast.h"
#include "platform/qt/handle.h"
#include "tests/support/form_fixture.h"

namespace {

using namespace platform;
using velmora_test::FormTest;

// GSettings takes its backend from the environment when it is first used,
// as the window starts: before main, a keyfile of this process's own.
const std::string keyfileDir = [] {
  char dir[] = "/tmp/velmora-contrast-XXXXXX";
  const std::string made = mkdtemp(dir) ? dir : "/tmp";
  setenv("GSETTINGS_BACKEND", "keyfile", 1);
  setenv("XDG_CONFIG_HOME", made.c_str(), 1);
  std::filesystem::create_directories(made + "/glib-2.0/settings");
  return made;
}();
// and gone when the process ends.
const struct RemoveKeyfile {
  ~RemoveKeyfile() {
    std::error_code ignored;
    if (keyfileDir != "/tmp") std::filesystem::remove_all(keyfileDir, ignored);
  }
} removeKeyfile;

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TColor rgbOf(QRgb pixel) { return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel)); }

std::string nameOf(TColor c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.red(), c.green(), c.blue());
  return text;
}

class HighContrastWindow : public FormTest {
 protected:
  void TearDown() override {
    if (HighContrast()) {
      writeSettings("");
      static_cast<void>(QTest::qWaitFor([] { return !HighContrast(); }, 5000));
    }
    FormTest::TearDown();
  }
  // Writes the desktop's settings (groups and keys of the keyfile) and
  // waits until the window has followed them.
  static ::testing::AssertionResult desktopSets(const std::string& keyfile, bool highContrast) {
    writeSettings(keyfile);
    if (!QTest::qWaitFor([&] { return HighContrast() == highContrast; }, 5000))
      return ::testing::AssertionFailure() << "the window did not follow " << keyfile;
    QTest::qWait(50);  // the repaint that follows
    return ::testing::AssertionSuccess();
  }
  static void writeSettings(const std::string& keyfile) {
    const std::string path = keyfileDir + "/glib-2.0/settings/keyfile";
    std::ofstream(path + ".new") << keyfile;
    std::filesystem::rename(path + ".new", path);
  }
  QImage picture() const { return window()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // The most frequent colour of a rectangle (a control's face) and the one
  // of its pixels that stands out most against it (its text).
  static std::pair<TColor, TColor> faceAndText(const QImage& image, QRect r) {
    std::map<QRgb, int> count;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) ++count[image.pixel(x, y)];
    QRgb face = count.begin()->first;
    for (const auto& [pixel, n] : count)
      if (n > count.at(face)) face = pixel;
    TColor text = rgbOf(face);
    for (const auto& [pixel, n] : count)
      if (ContrastRatio(rgbOf(pixel), rgbOf(face)) > ContrastRatio(text, rgbOf(face))) text = rgbOf(pixel);
    return {rgbOf(face), text};
  }
  QRect rectOf(const TControl* control) const {
    QWidget* widget = WidgetOf(control);
    return QRect(widget->mapTo(window(), QPoint(0, 0)), widget->size());
  }
};

TEST_F(HighContrastWindow, FollowsTheDesktopWhileItRunsAndShowsItsSpecifiedColoursWithout) {
  showAndActivate();
  ASSERT_FALSE(HighContrast());
  const QImage specified = picture();
  const QRect caption = rectOf(form().BitBtn1).adjusted(40, 8, -40, -8);
  const auto [face, red] = faceAndText(specified, caption);
  EXPECT_EQ(red, clRed) << "the start button's caption is red by default";
  EXPECT_LT(ContrastRatio(red, face), 4.5);

  struct Case {
    const char* desktop;
    std::string keyfile;
  };
  const Case cases[] = {
      {"GNOME 42 and later", "[org/gnome/desktop/a11y/interface]\nhigh-contrast=true\n"},
      {"an older desktop's theme", "[org/gnome/desktop/interface]\ngtk-theme='HighContrast'\n"},
      {"its inverse theme", "[org/gnome/desktop/interface]\ngtk-theme='HighContrastInverse'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desktop);
    ASSERT_TRUE(desktopSets(c.keyfile, true));
    const QImage shown = picture();
    const auto [hcFace, text] = faceAndText(shown, caption);
    EXPECT_EQ(text, clBlack) << nameOf(text);
    EXPECT_GE(ContrastRatio(text, hcFace), 7.0) << "the caption " << nameOf(text) << " on " << nameOf(hcFace);
    // The slider's track, its outline across the middle of the slider.
    const QRect slider = rectOf(form().TrackBar1);
    const TColor window = ColorToRGB(clBtnFace);
    int x = slider.center().x();
    while (rgbOf(shown.pixel(x, slider.top() + 2)) != window && x < slider.right()) ++x;  // between two ticks
    TColor edge = window;
    for (int y = slider.top(); y <= slider.bottom(); ++y) {
      const TColor pixel = rgbOf(shown.pixel(x, y));
      if (ContrastRatio(pixel, window) > ContrastRatio(edge, window)) edge = pixel;
    }
    EXPECT_GE(ContrastRatio(edge, window), 7.0) << "the track " << nameOf(edge) << " on " << nameOf(window);

    ASSERT_TRUE(desktopSets("[org/gnome/desktop/interface]\ngtk-theme='Adwaita'\n", false));
    EXPECT_EQ(picture(), specified) << "back to the specified colours, every pixel";
  }
}

// Outlines the style derives from the window: the slider's track at 3:1 or
// more against the window, as thumb and fields, in the specified colours.
TEST_F(HighContrastWindow, TheSlidersTrackStandsAtThreeToOneAgainstTheWindowWithoutHighContrast) {
  showAndActivate();
  const QImage shown = picture();
  const QRect slider = rectOf(form().TrackBar1);
  const TColor window = ColorToRGB(clBtnFace);
  int x = slider.center().x();
  while (rgbOf(shown.pixel(x, slider.top() + 2)) != window && x < slider.right()) ++x;  // between two ticks
  std::vector<TColor> edges;
  for (int y = slider.top() + 1; y < slider.bottom(); ++y) {
    const TColor above = rgbOf(shown.pixel(x, y - 1)), pixel = rgbOf(shown.pixel(x, y));
    if (above == window && pixel != window) edges.push_back(pixel);  // where the track starts
  }
  ASSERT_FALSE(edges.empty());
  for (const TColor edge : edges)
    EXPECT_GE(ContrastRatio(edge, window), 3.0) << "the track's edge " << nameOf(edge) << " on " << nameOf(window);
}

// The page's style sheet for "prefers-contrast: more" holds the table's
// colours for the same parts.
TEST(HighContrastTable, ThePagesStyleSheetHoldsTheSameColours) {
  const std::string page = readFile(VELMORA_SOURCE_DIR "/platform/web/page.html");
  const std::size_t start = page.find("@media (prefers-contrast: more)");
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = page.find("@media", start + 1);
  const std::string block = page.substr(start, end - start);
  // selector -> its declarations, property -> value
  std::map<std::string, std::map<std::string, std::string>> rules;
  const std::regex rule(R"(([^{}]+)\{([^{}]*)\})"), declaration(R"(([-a-z]+)\s*:\s*([^;]+))");
  for (auto r = std::sregex_iterator(block.begin() + block.find('{') + 1, block.end(), rule); r != std::sregex_iterator(); ++r) {
    std::stringstream selectors((*r)[1].str());
    std::string selector;
    const std::string body = (*r)[2].str();
    while (std::getline(selectors, selector, ',')) {
      selector = std::regex_replace(selector, std::regex(R"(^\s+|\s+$)"), "");
      for (auto d = std::sregex_iterator(body.begin(), body.end(), declaration); d != std::sregex_iterator(); ++d)
        rules[selector][(*d)[1].str()] = std::regex_replace((*d)[2].str(), std::regex(R"(\s*!important\s*$|\s+$)"), "");
    }
  }
  const auto hex = [](TColor c) {
    std::string name = nameOf(c);
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return name;
  };
  const auto shortHex = [&](TColor c) {  // #000000 as CSS may write it, #000
    const std::string h = hex(c);
    return (h[1] == h[2] && h[3] == h[4] && h[5] == h[6]) ? std::string("#") + h[1] + h[3] + h[5] : h;
  };
  struct Expected {
    const char* selector;
    const char* property;
    TContrastPart part;
  };
  const Expected expected[] = {
      {"#velmora-client .label", "color", TContrastPart::Text},
      {".button", "color", TContrastPart::Text},
      {".edit", "color", TContrastPart::Text},
      {".updown .arrow", "color", TContrastPart::Text},
      {".button", "border-color", TContrastPart::Border},
      {".edit", "border-color", TContrastPart::Border},
      {".updown .arrow", "border-color", TContrastPart::Border},
      {"#velmora-window", "border-color", TContrastPart::Border},
      {".trackbar input::-webkit-slider-runnable-track", "background", TContrastPart::Track},
      {".trackbar input::-moz-range-track", "background", TContrastPart::Track},
      {".trackbar input::-webkit-slider-runnable-track", "border-color", TContrastPart::TrackBorder},
      {".trackbar input::-moz-range-track", "border-color", TContrastPart::TrackBorder},
      {".trackbar input::-webkit-slider-thumb", "background", TContrastPart::Thumb},
      {".trackbar input::-moz-range-thumb", "background", TContrastPart::Thumb},
      {".trackbar .tick", "background", TContrastPart::Tick},
      {".trackbar input:focus-visible", "outline", TContrastPart::FocusRing},
      {".button:focus-visible", "outline", TContrastPart::FocusRing},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(std::string(e.selector) + " " + e.property);
    ASSERT_TRUE(rules.count(e.selector) && rules[e.selector].count(e.property)) << "not in the page's block";
    std::string value = rules[e.selector][e.property];
    const TColor want = HighContrastColor(e.part);
    if (e.part == TContrastPart::FocusRing) {
      EXPECT_EQ(value, std::to_string(kHighContrastRingWidth) + "px solid " + shortHex(want));
    } else {
      for (char& ch : value) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      EXPECT_TRUE(value == hex(want) || value == shortHex(want)) << value << ", the table says " << hex(want);
    }
  }
}

// Every high-contrast colour stands at 7:1 or more against every face of the
// window (the faces keep their colours), and no face of the layout has a
// colour that high contrast gives to texts.
TEST(HighContrastTable, EveryPartStandsAtSevenToOneOnEveryFaceAndNoFaceIsRecoloured) {
  const std::string layout = readFile(VELMORA_SOURCE_DIR "/ui/resources/TFORM1");
  const std::map<std::string, TColor> named = {{"clBtnFace", clBtnFace}, {"clWhite", clWhite},
                                               {"clMoneyGreen", clMoneyGreen}, {"clWindow", clWindow},
                                               {"clRed", clRed}, {"clBlue", clBlue},
                                               {"clWindowText", clWindowText}};
  std::set<std::string> faces = {"clWindow"};  // the fields' own, not written in the layout
  const std::regex face(R"(\n\s*Color = (\w+))");
  for (auto m = std::sregex_iterator(layout.begin(), layout.end(), face); m != std::sregex_iterator(); ++m)
    faces.insert((*m)[1].str());
  SetHighContrast(true);
  for (const std::string& name : faces) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(named.count(name)) << "a face this test does not know";
    const TColor colour = named.at(name);
    EXPECT_EQ(ShownColor(colour), ColorToRGB(colour)) << "faces keep their colours";
    for (const TContrastPart part : {TContrastPart::Text, TContrastPart::Border, TContrastPart::TrackBorder,
                                     TContrastPart::Thumb, TContrastPart::Tick, TContrastPart::FocusRing})
      EXPECT_GE(ContrastRatio(HighContrastColor(part), colour), 7.0) << static_cast<int>(part);
  }
  for (const TColor text : {clRed, clBlue, clWindowText})
    EXPECT_EQ(ShownColor(text), HighContrastColor(TContrastPart::Text));
  SetHighContrast(false);
  EXPECT_EQ(ShownColor(clRed), clRed);
}

}  // namespace
