// The align layout and the lazily made widgets, on the C++ objects.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "gui/button.h"
#include "gui/form.h"
#include "gui/gui_application.h"

namespace pasrun {
namespace {

// Sets the one dimension that the alignment leaves to the control: width at the left or right,
// height at the top or bottom. This happens before SetAlign, so the first layout already has the
// right size. For alClient the size is overwritten by the layout.
TButton* aligned(TForm& form, TAlign align, int32_t size) {
  auto* b = new TButton(&form);
  b->SetParent(&form);
  if (align == alLeft || align == alRight)
    b->SetWidth(size);
  else
    b->SetHeight(size);
  b->SetAlign(align);
  return b;
}

TRect rect(int32_t l, int32_t t, int32_t r, int32_t b) { return {l, t, r, b}; }

class AlignLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    gui::guiApplication();
    form_ = new TForm(nullptr);
    form_->SetBounds(0, 0, 400, 300);
    // Made in this order; each kind takes its edge in creation order.
    client_ = aligned(*form_, alClient, 0);
    right_ = aligned(*form_, alRight, 60);
    top1_ = aligned(*form_, alTop, 30);
    left_ = aligned(*form_, alLeft, 50);
    bottom_ = aligned(*form_, alBottom, 20);
    top2_ = aligned(*form_, alTop, 10);
  }
  void TearDown() override { form_->Free(); }

  // Right and bottom are exclusive. For 400 by 300 the two top buttons use 30 + 10, so the middle
  // starts at y 40; the bottom one uses 20, so it ends at 280. Left and right take 50 and 60 of
  // that band, which leaves (50, 40, 340, 280) for the client.
  void expectLayout(int32_t width, int32_t height) {
    EXPECT_EQ(top1_->BoundsRect(), rect(0, 0, width, 30));
    EXPECT_EQ(top2_->BoundsRect(), rect(0, 30, width, 40));
    EXPECT_EQ(bottom_->BoundsRect(), rect(0, height - 20, width, height));
    EXPECT_EQ(left_->BoundsRect(), rect(0, 40, 50, height - 20));
    EXPECT_EQ(right_->BoundsRect(), rect(width - 60, 40, width, height - 20));
    EXPECT_EQ(client_->BoundsRect(), rect(50, 40, width - 60, height - 20));
  }

  TForm* form_ = nullptr;
  TButton *client_, *right_, *top1_, *left_, *bottom_, *top2_;
};

TEST_F(AlignLayout, TopBottomLeftRightThenClientInCreationOrder) {
  expectLayout(400, 300);
  EXPECT_FALSE(form_->handleAllocated());  // no window needed for the layout
  EXPECT_FALSE(client_->handleAllocated());
}

TEST_F(AlignLayout, ResizingTheWindowLaysOutAgain) {
  form_->Show();
  ASSERT_TRUE(client_->handleAllocated());
  QWidget* window = form_->widget();
  window->resize(500, 400);  // as the window manager or the user does
  // The new size travels from the widget back to the form through events, so they have to be
  // processed before the form is asked.
  QCoreApplication::processEvents();
  EXPECT_EQ(form_->Width(), 500);
  EXPECT_EQ(form_->ClientHeight(), 400);
  expectLayout(500, 400);
  // QRect takes width and height, not corners: 500 - 50 - 60 = 390 and 400 - 40 - 20 = 340.
  EXPECT_EQ(client_->widget()->geometry(), QRect(50, 40, 390, 340));
}

TEST_F(AlignLayout, HiddenControlsTakeNoRoomAndSizeChangesMoveTheOthers) {
  // Hiding the first top button gives back its 30 pixels, so everything below moves up from 40 to
  // 10. Shown again, it returns to its place above the second one.
  top1_->SetVisible(false);
  EXPECT_EQ(top2_->BoundsRect(), rect(0, 0, 400, 10));
  EXPECT_EQ(client_->BoundsRect(), rect(50, 10, 340, 280));
  top1_->SetVisible(true);
  left_->SetWidth(80);
  EXPECT_EQ(client_->BoundsRect(), rect(80, 40, 340, 280));
  // Width of a top-aligned control is the parent's.
  top1_->SetWidth(10);
  EXPECT_EQ(top1_->BoundsRect(), rect(0, 0, 400, 30));
  // While alignment is disabled the form takes its new bounds but the children keep theirs.
  // EnableAlign then does the layout that was held back.
  form_->DisableAlign();
  form_->SetBounds(0, 0, 200, 100);
  EXPECT_EQ(top1_->Width(), 400);  // held
  form_->EnableAlign();
  EXPECT_EQ(top1_->Width(), 200);
}

TEST(LazyWidgets, MadeWhenShownAndFreedWithTheirControls) {
  gui::guiApplication();
  auto* form = new TForm(nullptr);
  auto* button = new TButton(form);
  button->SetParent(form);
  EXPECT_FALSE(button->handleAllocated());
  form->Show();
  ASSERT_TRUE(button->handleAllocated());
  // A QPointer becomes null when its widget is deleted, so the checks below can ask about deleted
  // widgets without touching freed memory.
  QPointer<QWidget> window = form->widget(), widget = button->widget();
  EXPECT_TRUE(widget->isVisible());
  EXPECT_EQ(widget->window(), window.data());
  // A control taken off its parent loses its widget until it has one again.
  button->SetParent(nullptr);
  EXPECT_FALSE(button->handleAllocated());
  EXPECT_TRUE(widget.isNull());
  // The form is still showing, so the new widget is made at once and not at a later Show.
  button->SetParent(form);
  EXPECT_TRUE(button->handleAllocated());
  form->Free();
  EXPECT_TRUE(window.isNull());
}

}  // namespace
}  // namespace pasrun
