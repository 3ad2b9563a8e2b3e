#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "gui/menu_functions.h"
#include "gui/menu_main.h"
#include "gui/menu_popup.h"

namespace pasrun {
namespace {

TEST(MenuShortCut, TextAndCodeRoundTrip) {
  for (int code = 1; code < 256; ++code)
    for (int modifiers : {0, int{scShift}, int{scCtrl}, int{scAlt}, scShift | scCtrl | scAlt}) {
      const auto shortCut = static_cast<TShortCut>(modifiers | code);
      const std::string text = ShortCutToText(shortCut);
      if (text.empty()) continue;
      EXPECT_EQ(TextToShortCut(text), shortCut) << text;
    }
  EXPECT_EQ(ShortCutToText(scCtrl | 'S'), "Ctrl+S");
  EXPECT_EQ(ShortCutToText(scShift | scCtrl | 0x70), "Shift+Ctrl+F1");
  EXPECT_EQ(ShortCutToText(0), "");
  EXPECT_EQ(TextToShortCut("ctrl+alt+del"), scCtrl | scAlt | 0x2E);
  EXPECT_EQ(TextToShortCut("Ctrl+"), 0);
  EXPECT_EQ(gui::keySequenceOf(scCtrl | 'N'), QKeySequence(Qt::CTRL | Qt::Key_N));
  EXPECT_EQ(gui::keySequenceOf(scShift | 0x74), QKeySequence(Qt::SHIFT | Qt::Key_F5));
}

// Items owned by a component and held in a tree: every order of freeing
// leaves no dangling entry (ASan checks the rest).
TEST(MenuItemTree, FreeingInEveryOrder) {
  for (int order = 0; order < 4; ++order) {
    auto* owner = new TComponent(nullptr);
    auto* menu = new TMainMenu(owner);
    auto* file = new TMenuItem(owner);
    auto* open = new TMenuItem(owner);
    auto* sub = new TMenuItem(nullptr);
    menu->Items()->Add(file);
    file->Add(open);
    file->Add(sub);
    sub->Add(NewLine());
    menu->menuBar();  // the Qt side exists too
    ASSERT_NE(file->existingAction(), nullptr);
    switch (order) {
      case 0:
        owner->Free();  // frees menu and items
        break;
      case 1:
        open->Free();
        EXPECT_EQ(file->Count(), 1);
        EXPECT_EQ(file->subMenu()->actions().size(), 1);
        menu->Free();  // frees file and sub with its line
        EXPECT_EQ(owner->ComponentCount(), 0);
        owner->Free();
        break;
      case 2:
        file->Free();  // takes it out of the menu; its sub-items go with it
        EXPECT_EQ(menu->Items()->Count(), 0);
        EXPECT_TRUE(menu->menuBar()->actions().isEmpty());
        EXPECT_FALSE(isLiveObject(open));
        owner->Free();
        break;
      case 3:
        file->Delete(1);  // sub leaves the tree, still alive
        EXPECT_EQ(sub->Parent(), nullptr);
        owner->Free();
        ASSERT_TRUE(isLiveObject(sub));
        sub->Free();
        break;
    }
  }
}

TEST(MenuItemTree, SeparatorAndCheckedRadioGroupInQt) {
  TPopupMenu popup(nullptr);
  TMenuItem* items[3];
  for (auto*& item : items) {
    item = NewItem("x", 0, false, true, TMethod{}, 0, "");
    item->SetRadioItem(true);
    popup.Items()->Add(item);
  }
  popup.Items()->InsertNewLineAfter(items[0]);
  QMenu* menu = popup.Items()->subMenu();
  ASSERT_EQ(menu->actions().size(), 4);
  EXPECT_TRUE(menu->actions()[1]->isSeparator());
  items[1]->SetChecked(true);
  items[2]->SetChecked(true);
  EXPECT_FALSE(items[1]->Checked());
  EXPECT_FALSE(menu->actions()[2]->isChecked());
  EXPECT_TRUE(menu->actions()[3]->isChecked());
  // Qt's toggle on trigger does not override Checked.
  menu->actions()[3]->trigger();
  EXPECT_TRUE(items[2]->Checked());
  EXPECT_TRUE(menu->actions()[3]->isChecked());
}

TEST(MenuItemTree, InsertingIntoItselfOrTwiceFails) {
  TMenuItem root(nullptr);
  auto* child = new TMenuItem(nullptr);
  root.Add(child);
  EXPECT_THROW(child->Add(&root), EMenuError);
  EXPECT_THROW(root.Add(child), EMenuError);
  EXPECT_THROW(root.Insert(5, new TMenuItem(&root)), EMenuError);
  EXPECT_THROW(root.Items(1), EMenuError);
}

}  // namespace
}  // namespace pasrun
