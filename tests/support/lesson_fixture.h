#pragma once
// The real main window for the lesson's tests, on whichever binding the test
// program is linked with (the headless one in every build, Qt's in the
// desktop build): made by the application object from its layout, with the
// error box replaced by a recorder and the experiment's state and the
// decimal separator back at their defaults.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/up_down.h"
#include "ui/unit1.h"

namespace velmora_test {

// Deletes the main window, as the program's end does, and forgets it; safe
// when there is none.
void DeleteMainForm();

// What the binding of the test program does after each test (Qt delivers
// its deferred deletions and posted events; the headless binding forgets
// what it recorded).
void SettleBinding();

class LessonTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ui::TForm1& form() const { return *ui::Form1; }

  // A new window and a clean record, for the next case of a table.
  void fresh() {
    TearDown();
    errorBoxes.clear();
    changes.clear();
    spinnerClicks.clear();
    SetUp();
  }

  // The error boxes that the application asked for, in order.
  std::vector<platform::TErrorBoxRequest> errorBoxes;
  std::vector<std::string> errorTexts() const;

  // Every OnChange of the slider, with the position the handler read, and
  // every OnClick of the spinner, with its arrow.
  std::vector<int> changes;
  std::vector<platform::TUDBtnType> spinnerClicks;

  // The picture of Image1 and what the renderer draws for a scene with or
  // without scale and the ball at a position; a test compares the two.
  const platform::TBitmap& picture() const;
  static platform::TBitmap referencePicture(bool showScale, double position);
  ::testing::AssertionResult pictureShows(bool showScale, double position) const;
  // The smallest rectangle (right and bottom exclusive) around the red pixels.
  platform::TRect redBounds() const;

  // One tick as the timer raises it; ticks until the timer stops, at most
  // limit of them, and returns how many came. While a test ticks by hand the
  // real timer's ticks are dropped, so that events processed meanwhile (a
  // key, a click) cannot slip one in; a test about timing lets them through.
  void tick(int count = 1);
  int tickToEnd(int limit = 1000);
  void letTheTimerTick() { realTicks_ = true; }

  // Presses the spinner's arrows from code, n times.
  void spin(platform::TUDBtnType button, int times = 1);

 private:
  bool realTicks_ = false;
  bool handTick_ = false;
};

}  // namespace velmora_test
