// Where the GUI classes meet what lives elsewhere: a main menu, a canvas,
// the host's tables that Self.Close empties; and that a script without a
// window never starts Qt.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QPaintDevice>
#include <QPointer>

#include "forms/run_cleanup.h"
#include "gui/canvas_hooks.h"
#include "gui/control_menus.h"
#include "gui/form.h"
#include "gui/paint_box.h"
#include "script_runner.h"

namespace pasrun {
namespace {

// A main menu as the menu classes would make it: one entry on the bar.
class FakeMainMenu : public TComponent, public gui::MenuBarSource {
 public:
  PASRUN_CLASS_RECORD
  void attachMenuBar(QMenuBar& bar) override {
    bar.addMenu(QStringLiteral("&File"));
    attached = &bar;
  }
  void detachMenuBar(QMenuBar& bar) override {
    EXPECT_EQ(&bar, attached.data());
    detached = true;
  }
  QPointer<QMenuBar> attached;
  bool detached = false;
};

const TClass& FakeMainMenu::classRecord() {
  static const TClass record{"FakeMainMenu", &TComponent::classRecord(), {}, nullptr};
  return record;
}

TEST(Seams, AMainMenuGetsTheFormsMenuBarAboveTheClientArea) {
  gui::guiApplication();
  auto* form = new TForm(nullptr);
  form->SetBounds(0, 0, 300, 200);
  auto* menu = new FakeMainMenu();
  form->SetMenu(menu);
  EXPECT_EQ(form->ClientHeight(), 200);  // no window, no bar yet
  form->Show();
  ASSERT_TRUE(menu->attached);
  const int barHeight = menu->attached->sizeHint().height();
  EXPECT_GT(barHeight, 0);
  EXPECT_EQ(form->ClientHeight(), 200 - barHeight);
  EXPECT_EQ(form->ClientWidth(), 300);
  // A menu that goes takes its bar away, without being asked to detach.
  menu->Free();
  EXPECT_EQ(form->Menu(), nullptr);
  EXPECT_EQ(form->ClientHeight(), 200);
  // Only a main menu can be a form's menu.
  auto* other = new TComponent(nullptr);
  EXPECT_THROW(form->SetMenu(other), EInvalidOperation);
  other->Free();
  form->Free();
}

struct CanvasLog {
  int made = 0, begun = 0, ended = 0;
  QPaintDevice* device = nullptr;
} gCanvas;

TEST(Seams, OnPaintRunsWithTheCanvasPaintingOnTheWidget) {
  const gui::CanvasHooks installed = gui::canvasHooks();
  gui::setCanvasHooks({
      [](TControl&) -> TPersistent* {
        ++gCanvas.made;
        return new TPersistent();
      },
      [](TPersistent&, QPaintDevice& device) {
        ++gCanvas.begun;
        gCanvas.device = &device;
      },
      [](TPersistent&) { ++gCanvas.ended; },
  });
  const auto run = testing::runScript({
      "var F: TForm; P: TPaintBox; N: Integer;",
      "procedure Painted(Sender: TObject);",
      "begin N := N + 1; end;",
      "begin",
      "  F := TForm.CreateNew(nil);",
      "  P := TPaintBox.Create(F); P.Parent := F; P.OnPaint := @Painted;",
      "  F.Show;",
      "  Application.ProcessMessages;",  // the window shows and is painted
      "  P.Repaint;",
      "  if N > 0 then WriteLn('painted');",
      "  F.Free;",
      "end.",
  });
  gui::setCanvasHooks(installed);
  EXPECT_EQ(run.errorText, "");
  EXPECT_EQ(run.output, "painted\n");
  EXPECT_EQ(gCanvas.made, 1);  // one canvas per control, freed with it
  EXPECT_GE(gCanvas.begun, 1);
  EXPECT_EQ(gCanvas.begun, gCanvas.ended);
  EXPECT_NE(gCanvas.device, nullptr);
}

TEST(Seams, SelfCloseEmptiesTheTablesAtOnceAndTheRunStateAfterTheRun) {
  std::vector<std::string> order;
  const auto table = registerRunCleanup([&] { order.push_back("table"); }, CleanupScope::kTable);
  const auto state = registerRunCleanup([&] { order.push_back("run state"); });
  TfrmRuntime module;
  module.RunScriptLines({"begin", "  Self.Close;", "  WriteLn(Self.Caption);", "end."});
  unregisterRunCleanup(table);
  unregisterRunCleanup(state);
  EXPECT_EQ(module.errorText(), "");
  // Closing: the tables; after the run: everything.
  EXPECT_EQ(order, (std::vector<std::string>{"table", "table", "run state"}));
}

TEST(Seams, AScriptWithoutWindowsNeverStartsTheGui) {
  if (gui::guiApplicationStarted()) GTEST_SKIP() << "an earlier test in this process started the GUI";
  const auto run = testing::runScript({
      "var L: TStringList; F: TForm;",
      "begin",
      "  L := TStringList.Create; L.Add('x'); L.Free;",
      "  F := TForm.CreateNew(nil); F.Caption := 'never shown'; F.Width := 10; F.Free;",
      "  Self.Caption := 'still hidden';",
      "  WriteLn('done');",
      "end.",
  });
  EXPECT_EQ(run.output, "done\n");
  EXPECT_FALSE(gui::guiApplicationStarted());
}

}  // namespace
}  // namespace pasrun
