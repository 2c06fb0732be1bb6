// The main of every test program: a real QApplication on the offscreen
// platform on a screen of 1280 x 1024 (unless the environment names another
// platform), with the window's fonts, without the desktop's settings.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/toolkit.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VELMORA_TEST_SCREEN);
  // The desktop's settings stay out (a session's high contrast would change
  // every picture), unless a test names a store of its own.
  if (qEnvironmentVariableIsEmpty("GSETTINGS_BACKEND")) qputenv("GSETTINGS_BACKEND", "memory");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  platform::InstallToolkitServices();
  return RUN_ALL_TESTS();
}
