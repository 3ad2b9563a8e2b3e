/*
 * Checks the application object that applicationObject hands out: it answers before any GUI
 * exists, callers share one instance, and a new one appears after a Free. Whether the GUI has
 * started is state of the whole process, so the first test skips itself if that has already
 * happened. The last test turns typed console answers into message box button codes, using just
 * the box's flags and no window.
 */
#include "gui/application_object.h"

#include <gtest/gtest.h>

#include "gui/gui_application.h"

namespace pasrun {
namespace {

TEST(ApplicationObject, ExistsWithoutStartingTheGui) {
  if (gui::guiApplicationStarted()) GTEST_SKIP() << "an earlier test in this process started the GUI";
  TApplication* app = applicationObject();
  app->ProcessMessages();
  app->HandleMessage();  // nothing can arrive: returns at once
  EXPECT_FALSE(app->Active());
  EXPECT_FALSE(gui::guiApplicationStarted());
}

TEST(ApplicationObject, IsOneInstanceAndComesBackAfterAFree) {
  TApplication* app = applicationObject();
  EXPECT_EQ(app, applicationObject());
  EXPECT_FALSE(app->ExeName().empty());
  // The default title is the file name part of the path. Without a slash, npos + 1 wraps to 0 and
  // the whole name is taken.
  EXPECT_EQ(app->Title(), app->ExeName().substr(app->ExeName().find_last_of('/') + 1));
  app->Free();  // as a script can, through a cast
  // The old pointer is dead here and its address may be used again, so the test asks whether the
  // new object is live and does not compare the two.
  TApplication* again = applicationObject();
  ASSERT_TRUE(isLiveObject(again));
  EXPECT_FALSE(again->Terminated());
}

TEST(ApplicationObject, ConsoleAnswersChooseTheBoxesButtons) {
  struct Case {
    std::uint16_t flags;
    const char* answer;
    // At the end of input the result has to be a real button, since 0 means asking again with
    // nothing left to read. Cancel is taken where the box has it, otherwise No or Ignore.
    bool endOfInput;
    std::int32_t expected;
  } cases[] = {
      {MB_YESNO, "no", false, IDNO},
      {MB_YESNO, " Yes ", false, IDYES},
      {MB_YESNO, "ok", false, 0},  // not one of its buttons: ask again
      {MB_YESNO, "", false, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, "", false, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, "", false, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON3, "", false, IDOK},  // no third button: the first
      {MB_YESNOCANCEL, "", true, IDCANCEL},
      {MB_YESNO, "", true, IDNO},
      {MB_ABORTRETRYIGNORE, "", true, IDIGNORE},
      {MB_ABORTRETRYIGNORE, "RETRY", false, IDRETRY},
      {MB_RETRYCANCEL, "cancel", false, IDCANCEL},
  };
  for (const Case& c : cases)
    EXPECT_EQ(messageBoxConsoleAnswer(c.flags, c.answer, c.endOfInput), c.expected)
        << "flags " << c.flags << " answer '" << c.answer << "'";
}

}  // namespace
}  // namespace pasrun
