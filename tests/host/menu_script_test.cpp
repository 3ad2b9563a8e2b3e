// Script handlers of menu items fired from Qt: QAction::trigger() and the
// item's shortcut in a focused window run the script's OnClick.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

#include "gui/application_object.h"
#include "gui/gui_application.h"
#include "gui/menu_main.h"
#include "host/runtime_module.h"

// Leak detection stays on, except for what Qt and fontconfig keep for the
// process once a window has been shown.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libQt6\n"; }

namespace pasrun {
namespace {

// Runs a script whose main block builds a menu owned by Application; `probe`
// runs while the script's executor is still alive.
void runWithProbe(const std::vector<std::string>& lines, const std::function<void()>& probe) {
  TfrmRuntime module;
  auto afterExecute = module.sysScript.OnAfterExecute;
  module.sysScript.OnAfterExecute = [&](TPSScript& s) {
    probe();
    if (afterExecute) afterExecute(s);
  };
  module.RunScriptLines(lines);
  EXPECT_EQ(module.errorText(), "");
}

const std::vector<std::string> kScript = {
    "var Menu: TMainMenu; Item: TMenuItem;",
    "procedure Clicked(Sender: TObject);",
    "begin TMenuItem(Sender).Tag := TMenuItem(Sender).Tag + 1; TMenuItem(Sender).Caption := 'seen'; end;",
    "begin",
    "  Menu := TMainMenu.Create(Application); Menu.Name := 'ProbeMenu';",
    "  Item := TMenuItem.Create(Menu); Item.Caption := '&File'; Menu.Items.Add(Item);",
    "  Item.Add(NewItem('&New', TextToShortCut('Ctrl+N'), False, True, @Clicked, 0, 'NewItem'));",
    "end.",
};

TMenuItem* probeItem(TMainMenu*& menu) {
  menu = static_cast<TMainMenu*>(applicationObject()->FindComponent("ProbeMenu"));
  if (!menu) return nullptr;
  return menu->Items()->Items(0)->Items(0);
}

TEST(MenuScript, TriggeringTheActionRunsTheScriptHandler) {
  runWithProbe(kScript, [] {
    TMainMenu* menu = nullptr;
    TMenuItem* item = probeItem(menu);
    ASSERT_NE(item, nullptr);
    item->action()->trigger();
    EXPECT_EQ(item->Tag(), 1);
    EXPECT_EQ(item->Caption(), "seen");
    EXPECT_EQ(item->action()->text().toStdString(), "seen");
    menu->Free();
  });
}

TEST(MenuScript, TheShortcutFiresOnClickWhenTheWindowHasFocus) {
  runWithProbe(kScript, [] {
    TMainMenu* menu = nullptr;
    TMenuItem* item = probeItem(menu);
    ASSERT_NE(item, nullptr);
    gui::guiApplication();
    {
      QMainWindow window;
      window.setMenuBar(menu->menuBar());  // the window takes the bar; the menu's pointer is guarded
      window.show();
      window.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
      QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
      EXPECT_EQ(item->Tag(), 1);
      QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier);  // no item has it
      EXPECT_EQ(item->Tag(), 1);
    }
    EXPECT_EQ(menu->menuBar()->actions().size(), 1);  // made again after the window deleted it
    menu->Free();
  });
}

}  // namespace
}  // namespace pasrun
