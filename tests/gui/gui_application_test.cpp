#include "gui/gui_application.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "platform/console_mode.h"

namespace pasrun {
namespace {

// Runs first in its own process under CTest; the application object can be
// created only once per process.
TEST(GuiApplication, ConsoleModeKeepsWindowsOffScreenEvenWithADisplay) {
  if (gui::guiApplicationStarted()) GTEST_SKIP() << "the application object already exists";
  qunsetenv("QT_QPA_PLATFORM");
  qputenv("DISPLAY", ":99");  // a display that must not be contacted
  platform::setConsoleMode(true);
  QApplication& app = gui::guiApplication();
  EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
  EXPECT_EQ(&gui::guiApplication(), &app);  // created once
  platform::setConsoleMode(false);
  gui::shutdownGuiApplication();
  EXPECT_FALSE(gui::guiApplicationStarted());
}

}  // namespace
}  // namespace pasrun
