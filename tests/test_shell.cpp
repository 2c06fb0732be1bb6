// The application shell: the entry's exit codes and start-up failures, and the
// guarded dispatch that turns every escaped exception into one error box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell.h"
#include "platform/application.h"
#include "platform/error_box.h"
#include "platform/exceptions.h"
#include "platform/resources.h"
#include "tests/support/form_fixture.h"
#include "ui/unit1.h"
#include "platform/qt/handle.h"

namespace {

using platform::Application;
using platform::TErrorBoxRequest;

TEST(ErrorBoxText, AppendsAFullStopOnlyAfterACharacterThatSortsAfterIt) {
  struct Case {
    const char* message;
    const char* shown;
  };
  const Case cases[] = {
      {"終わり。", "終わり。."},  // a double-byte character sorts after "."
      {"できません", "できません."},
      {"stop!", "stop!"},
      {"(see above)", "(see above)"},
      {"done.", "done."},
      {"trailing space ", "trailing space "},
      {"a-", "a-"},      // the character just below the full stop
      {"a/", "a/."},     // and the one just above it
      {"letter", "letter."},
      {"number 7", "number 7."},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ErrorBoxText(c.message), c.shown) << '"' << c.message << '"';
}

// The application's default handler with the box replaced by a recorder.
class GuardedDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    Application()->SetTitle("Velmora");
    Application()->SetErrorBoxPresenter([this](const TErrorBoxRequest& r) {
      boxes.push_back(r);
      grabberWhileShown.push_back(QWidget::mouseGrabber());
    });
  }
  void TearDown() override { Application()->SetErrorBoxPresenter(nullptr); }

  std::vector<TErrorBoxRequest> boxes;
  std::vector<QWidget*> grabberWhileShown;
};

TEST_F(GuardedDispatch, AnEAbortIsDroppedWithoutABox) {
  bool after = false;
  platform::Dispatch([] { throw platform::EAbort("quietly"); });
  platform::Dispatch([&] { after = true; });
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(after);
}

TEST_F(GuardedDispatch, AnExceptionShowsOneBoxCaptionedWithTheTitleAndTheHandlerStopsThere) {
  std::vector<int> steps;
  platform::Dispatch([&] {
    steps.push_back(1);
    throw platform::EConvertError("'abc' は浮動小数点数ではありません");
    steps.push_back(2);
  });
  platform::Dispatch([&] { steps.push_back(3); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Velmora");
  EXPECT_EQ(boxes[0].text, "'abc' は浮動小数点数ではありません.");
  EXPECT_FALSE(boxes[0].lowLevel);
  EXPECT_EQ(steps, (std::vector<int>{1, 3}));
}

TEST_F(GuardedDispatch, OtherThrownObjectsGoToTheLowLevelBox) {
  platform::Dispatch([] { throw 42; });
  platform::Dispatch([] { throw std::runtime_error("bad state"); });
  ASSERT_EQ(boxes.size(), 2u);
  for (const auto& box : boxes) {
    EXPECT_EQ(box.caption, "アプリケーション エラー");
    EXPECT_TRUE(box.lowLevel);
  }
  EXPECT_EQ(boxes[1].text, "bad state");
}

TEST_F(GuardedDispatch, AMouseCaptureIsCancelledBeforeTheBoxOpens) {
  QWidget holder;
  holder.resize(50, 50);
  holder.show();
  holder.grabMouse();
  ASSERT_EQ(QWidget::mouseGrabber(), &holder);
  platform::Dispatch([] { throw platform::Exception("while dragging"); });
  ASSERT_EQ(grabberWhileShown.size(), 1u);
  EXPECT_EQ(grabberWhileShown[0], nullptr);
}

// A failing handler of the real window: its error is shown once and the
// window goes on answering.
class HandlerFailure : public velmora_test::FormTest {};

TEST_F(HandlerFailure, AFailedParseInTheStartHandlerShowsOneBoxAndTheWindowGoesOn) {
  form().Edit2->SetText("abc");
  click(platform::WidgetOf(form().BitBtn1));
  ASSERT_EQ(errorBoxes.size(), 1u);
  EXPECT_EQ(errorBoxes[0].caption, "Velmora");
  EXPECT_EQ(errorBoxes[0].text, "'abc' は浮動小数点数ではありません.");
  EXPECT_FALSE(form().Timer1->Enabled());
  EXPECT_EQ(form().Label11->Caption(), "位置についてぇー、よ～い");

  form().Edit2->SetText("0.1");
  click(platform::WidgetOf(form().BitBtn1));
  EXPECT_EQ(errorBoxes.size(), 1u);
  EXPECT_TRUE(form().Timer1->Enabled());
}

// The entry, without its message loop unless a test closes the window.
class Entry : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Form1 = nullptr;
    Application()->SetErrorBoxPresenter([this](const TErrorBoxRequest& r) { boxes.push_back(r); });
  }
  void TearDown() override {
    platform::SetResourceHidden("TFORM1", false);
    Application()->SetErrorBoxPresenter(nullptr);
    velmora_test::DeleteMainForm();
    QApplication::processEvents();
  }
  int run(app::ShellOptions options) { return app::RunProgram(1, argv, options); }
  static bool anyWindowShown() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) return true;
    return false;
  }

  char name[8] = "velmora";
  char* argv[2] = {name, nullptr};
  std::vector<TErrorBoxRequest> boxes;
};

TEST_F(Entry, StartsWithTheTitleTheIconAndTheVersionAndCreatesTheMainForm) {
  EXPECT_EQ(run({.runMessageLoop = false, .beforeCreate = {}}), 0);
  EXPECT_TRUE(boxes.empty());
  ASSERT_NE(ui::Form1, nullptr);
  EXPECT_EQ(Application()->MainForm(), ui::Form1);
  EXPECT_EQ(Application()->Title(), "Velmora");
  EXPECT_EQ(QApplication::applicationVersion(), "1.0.0.0");
  const QIcon icon = QApplication::windowIcon();
  ASSERT_FALSE(icon.isNull());
  // Embedded as raw straight-alpha pixels, each size holds exactly the PNG it
  // was made from. The bytes are compared, not the icon's pixmap: its
  // premultiplied round trip changes a semi-transparent pixel.
  for (int size : {32, 48, 64}) {
    SCOPED_TRACE(size);
    EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
    const QImage source =
        QImage(QStringLiteral(VELMORA_SOURCE_DIR "/ui/icons/velmora-%1.png").arg(size))
            .convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(source.size(), QSize(size, size));
    ASSERT_EQ(source.bytesPerLine(), size * 4);
    const std::optional<std::string_view> embedded = platform::FindResource("MAINICON_" + std::to_string(size));
    ASSERT_TRUE(embedded.has_value());
    EXPECT_EQ(*embedded, std::string_view(reinterpret_cast<const char*>(source.constBits()),
                                          static_cast<std::size_t>(source.sizeInBytes())));
  }
}

TEST_F(Entry, ClosingTheMainFormEndsTheLoopWithExitCodeZero) {
  bool shown = false;
  QTimer::singleShot(0, [&] {
    shown = ui::Form1 && ui::Form1->Visible();
    if (ui::Form1) ui::Form1->Button1->Click();
  });
  EXPECT_EQ(run({}), 0);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(boxes.empty());
  ASSERT_NE(ui::Form1, nullptr);
  EXPECT_FALSE(ui::Form1->Visible());
}

TEST_F(Entry, AMissingLayoutShowsTheResourceErrorAndEndsWithExitCodeOne) {
  platform::SetResourceHidden("TFORM1", true);
  EXPECT_EQ(run({}), 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Velmora");
  EXPECT_EQ(boxes[0].text, "TForm1 リソースが見つかりません.");
  EXPECT_EQ(ui::Form1, nullptr);
  EXPECT_EQ(Application()->MainForm(), nullptr);
  EXPECT_FALSE(anyWindowShown());
}

TEST_F(Entry, AThrownObjectThatIsNoExceptionShowsAnEmptyBoxAndEndsWithExitCodeOne) {
  EXPECT_EQ(run({.beforeCreate = [] { throw 7; }}), 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Velmora");
  EXPECT_EQ(boxes[0].text, "");
  EXPECT_FALSE(boxes[0].lowLevel);
  EXPECT_EQ(ui::Form1, nullptr);
  EXPECT_FALSE(anyWindowShown());
}

}  // namespace
