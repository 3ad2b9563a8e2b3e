/*
 * Checks the message box code at three depths: the line break conversion alone, the text printed
 * in console mode, and a real Qt box that is read and closed from a timer. An environment shuts
 * the GUI application down after the last test.
 */
#include "forms/message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "gui/gui_application.h"
#include "platform/console_mode.h"

namespace pasrun {
namespace {

// The application object the tests start is destroyed before exit.
class GuiEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { gui::shutdownGuiApplication(); }
};
// Registered during static initialisation, before the tests run; GoogleTest owns and deletes the
// object.
const auto* const kGuiEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// A CR LF pair counts as one break, so "\r\r\n" gives two line feeds, while "\n\r" is no pair and
// also gives two.
TEST(MessageBox, LineBreaksOfEveryFormBecomeLineFeeds) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a\r\nb", "a\nb"},   {"a\rb", "a\nb"}, {"a\nb", "a\nb"}, {"a\r\r\nb", "a\n\nb"},
      {"a\n\rb", "a\n\nb"}, {"\r", "\n"},     {"", ""},         {"no breaks", "no breaks"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalizeLineBreaks(c.in), c.out) << c.in;
}

TEST(MessageBox, ConsoleModePrintsTheTextAndALineFeed) {
  platform::setConsoleMode(true);
  ::testing::internal::CaptureStdout();
  showMessageText("one\r\ntwo\rthree");
  showMessageText("");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "one\ntwo\nthree\n\n");
  platform::setConsoleMode(false);
}

TEST(MessageBox, QtBoxShowsTheTextAndClosesWithOk) {
  QApplication& app = gui::guiApplication();
  (void)app;
  QString shown;
  bool sawBox = false;
  // Queued before the call because showMessageBox blocks; the box's own modal loop fires the
  // timer.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    sawBox = true;
    shown = box->text();
    auto* ok = box->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    ok->click();
  });
  showMessageBox("first\r\nsecond");
  EXPECT_TRUE(sawBox);
  EXPECT_EQ(shown, QStringLiteral("first\nsecond"));
}

}  // namespace
}  // namespace pasrun
