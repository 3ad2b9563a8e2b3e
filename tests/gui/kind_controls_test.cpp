// The controls script forms make by kind without a script class: the
// progress bar, the flash-style progress bar, the check list box and the
// spin edit. Their state lives in the data before the widget exists and
// after it is gone; values stay in their bounds; clicks, mouse enter and
// leave reach their handlers; they go with their parent and owner.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "forms/kind_controls/check_list_box.h"
#include "forms/kind_controls/flash_bar_widget.h"
#include "forms/kind_controls/flash_progress_bar.h"
#include "forms/kind_controls/progress_bar.h"
#include "forms/kind_controls/spin_edit.h"
#include "gui/form.h"
#include "gui/gui_application.h"
#include "gui/panel.h"
#include "gui/system_colors.h"

namespace pasrun {
namespace {

using Log = std::vector<std::string>;

// A C++ event handler: notes "<what>:<sender's name>", then runs `then`.
struct Recorder {
  // Goes in front of the colon in the log entry, so one log can tell the events of several
  // recorders apart.
  std::string what;
  // Not owned: the log has to outlive any event that can still reach this recorder.
  Log* log;
  // May be empty. It runs after the entry is written, so it is free to destroy the control that
  // sent the event.
  std::function<void()> then;
  // The returned method carries this recorder's raw address. Do not move or destroy a Recorder
  // while a control can still fire into it.
  TMethod method() { return TMethod{&Recorder::fire, this}; }
  // An argument's value is the address of a variable, so the sender is read through a TObject**
  // and not cast directly. An event without arguments, or a sender that is no component, is logged
  // with "?" as its name.
  static void fire(void* data, std::span<EventArg> args, EventArg*) {
    auto* self = static_cast<Recorder*>(data);
    auto* sender = args.empty() ? nullptr : *static_cast<TObject**>(args[0].value);
    auto* component = dynamic_cast<TComponent*>(sender);
    // The name is read before `then` runs, because `then` may free the sender and leave this
    // pointer dangling.
    self->log->push_back(self->what + ":" + (component ? component->Name() : std::string("?")));
    if (self->then) self->then();
  }
};

// Attaches a handler through the class's property table, by the name a script would use, where
// SetHandler goes straight to the C++ slot. ASSERT_NE returns from this helper alone: an unknown
// property marks the test as failed, but the caller carries on.
void setEvent(TObject& object, std::string_view property, const TMethod& method) {
  const PropertyInfo* info = object.ClassType().findProperty(property);
  ASSERT_NE(info, nullptr) << property;
  info->set(object, method);
}

// Gives each test an empty 400 by 300 form and checks that the test leaves no object behind.
// Controls made with add() belong to the form, so a test has to free just what it wants to see
// freed.
class KindControls : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs the application object before the first widget. It is made before the count below,
    // so objects that come with it would not look like leaks.
    gui::guiApplication();
    live_ = ObjectRegistry::liveCount();
    form_ = new TForm(nullptr);
    form_->SetBounds(0, 0, 400, 300);
  }
  void TearDown() override {
    // The check lets a test free the form itself without a second Free here.
    if (isLiveObject(form_)) form_->Free();
    // Freeing the form must take its remaining controls along. A higher count than at the start
    // means that something was left without an owner.
    EXPECT_EQ(ObjectRegistry::liveCount(), live_);
  }

 public:
  // Public because the case tables call it through a KindControls reference from inside the
  // derived test classes, where a protected member could not be reached that way. The form is both
  // owner and parent of the new control.
  template <class C>
  C* add(const std::string& name, int32_t left = 10, int32_t top = 10, int32_t width = 200, int32_t height = 24) {
    auto* c = new C(form_);
    c->SetParent(form_);
    c->SetName(name);
    c->SetBounds(left, top, width, height);
    return c;
  }
  // Showing the form creates the widgets of its controls. Running the event loop once lets the
  // show and layout events arrive before a test measures, clicks or grabs anything.
  void show() {
    form_->Show();
    QApplication::processEvents();
  }
  TForm* form_ = nullptr;
  std::size_t live_ = 0;
};

// Fetches the control's current widget as the expected Qt type. A wrong or absent widget fails the
// test but still returns null. The pointer is good until destroyWidget() or Free(), so fetch it
// again after the widget has been made anew.
template <class W>
W* widgetOf(TControl* c) {
  auto* w = dynamic_cast<W*>(c->widget());
  EXPECT_NE(w, nullptr);
  return w;
}

// ------------------------------------------------------- state and widget

TEST_F(KindControls, ProgressBarKeepsItsRangeAndPositionWithAndWithoutWidget) {
  auto* bar = add<TProgressBar>("pb");
  EXPECT_EQ(bar->Min(), 0);
  EXPECT_EQ(bar->Max(), 100);
  EXPECT_EQ(bar->Position(), 0);
  bar->SetMax(40);
  bar->SetPosition(30);
  // Nothing has made a widget yet, so 40 and 30 can be held in the data alone. The widget checks
  // after show() then prove that a new widget is filled from that data.
  EXPECT_FALSE(bar->handleAllocated());
  show();
  auto* widget = widgetOf<QProgressBar>(bar);
  EXPECT_EQ(widget->maximum(), 40);
  EXPECT_EQ(widget->value(), 30);
  EXPECT_FALSE(widget->isTextVisible());
  bar->SetPosition(10);
  EXPECT_EQ(widget->value(), 10);
  // From here `widget` dangles. The getters must answer from the data, including the 10 that was
  // set while the widget existed.
  bar->destroyWidget();
  EXPECT_EQ(bar->Max(), 40);
  EXPECT_EQ(bar->Position(), 10);
  bar->handleNeeded();
  EXPECT_EQ(widgetOf<QProgressBar>(bar)->value(), 10);
  // An empty range is an empty bar, not Qt's busy animation.
  bar->SetMax(0);
  // Min and Max are both 0 now. The widget is given some non-empty range with its value at the
  // start, so in this one state its range differs from the data's.
  widget = widgetOf<QProgressBar>(bar);
  EXPECT_LT(widget->minimum(), widget->maximum());
  EXPECT_EQ(widget->value(), widget->minimum());
}

TEST_F(KindControls, FlashBarKeepsValueColoursAndCaptionWithAndWithoutWidget) {
  auto* bar = add<TBGRAFlashProgressBar>("fb");
  EXPECT_EQ(bar->MaxValue(), 100);
  EXPECT_EQ(bar->Value(), 0);
  bar->SetMaxValue(200);
  bar->SetValue(50);
  // Script colours keep red in the lowest byte and blue in the third, the reverse of the usual
  // RRGGBB notation. That is why 0x0000FF is expected as QColor(255, 0, 0) below.
  bar->SetColor(0x0000FF);            // red
  bar->SetBackgroundColor(0xFF0000);  // blue
  bar->SetText("Copying");
  show();
  auto* widget = widgetOf<FlashBarWidget>(bar);
  // 50 of 200 gives 0.25. After SetValue(100) the same widget must show 100 of 200, which is 0.5.
  EXPECT_DOUBLE_EQ(widget->fraction(), 0.25);
  EXPECT_EQ(widget->barColor(), QColor(255, 0, 0));
  EXPECT_EQ(widget->backgroundColor(), QColor(0, 0, 255));
  EXPECT_EQ(widget->caption(), QStringLiteral("Copying"));
  bar->SetValue(100);
  bar->SetText("Half");
  EXPECT_DOUBLE_EQ(widget->fraction(), 0.5);
  EXPECT_EQ(widget->caption(), QStringLiteral("Half"));
  bar->destroyWidget();
  EXPECT_EQ(bar->Value(), 100);
  EXPECT_EQ(bar->Color(), 0x0000FF);
  EXPECT_EQ(bar->BackgroundColor(), 0xFF0000);
  EXPECT_EQ(bar->Text(), "Half");
  bar->handleNeeded();
  EXPECT_DOUBLE_EQ(widgetOf<FlashBarWidget>(bar)->fraction(), 0.5);
  // System colours come through the palette.
  bar->SetBackgroundColor(gui::clBtnFace);
  EXPECT_EQ(widgetOf<FlashBarWidget>(bar)->backgroundColor(), gui::colorOf(gui::clBtnFace));
}

TEST_F(KindControls, CheckListBoxKeepsLinesMarksAndCurrentLineWithAndWithoutWidget) {
  auto* list = add<TCheckListBox>("cl", 10, 10, 150, 120);
  list->Items()->SetText("one\ntwo\nthree\n");
  // Mark and current line are set before there is a widget, and on different lines, so mixing up
  // the two when the widget is filled would show.
  list->SetChecked(1, true);
  list->SetItemIndex(2);
  show();
  auto* widget = widgetOf<QListWidget>(list);
  ASSERT_EQ(widget->count(), 3);
  EXPECT_EQ(widget->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(widget->item(1)->checkState(), Qt::Checked);
  EXPECT_TRUE(widget->item(0)->flags() & Qt::ItemIsUserCheckable);
  EXPECT_EQ(widget->currentRow(), 2);
  EXPECT_EQ(list->Text(), "three");
  // What the user does goes into the data.
  widget->item(0)->setCheckState(Qt::Checked);
  // The changes are made on the Qt items, not through the control, so they reach Checked() and
  // ItemIndex() only if the control listens to the widget's signals.
  widget->item(1)->setCheckState(Qt::Unchecked);
  widget->setCurrentRow(0);
  EXPECT_TRUE(list->Checked(0));
  EXPECT_FALSE(list->Checked(1));
  EXPECT_EQ(list->ItemIndex(), 0);
  // The live Items reach the widget at once.
  list->Items()->Add("four");
  list->Items()->Put(1, "TWO");
  ASSERT_EQ(widget->count(), 4);
  EXPECT_EQ(widget->item(3)->text(), QStringLiteral("four"));
  EXPECT_EQ(widget->item(1)->text(), QStringLiteral("TWO"));
  list->destroyWidget();
  EXPECT_TRUE(list->Checked(0));
  EXPECT_FALSE(list->Checked(1));
  EXPECT_EQ(list->ItemIndex(), 0);
  EXPECT_EQ(list->Items()->Count(), 4);
  list->SetChecked(3, true);
  list->handleNeeded();
  widget = widgetOf<QListWidget>(list);
  ASSERT_EQ(widget->count(), 4);
  EXPECT_EQ(widget->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(widget->item(3)->checkState(), Qt::Checked);
  EXPECT_EQ(widget->currentRow(), 0);
}

TEST_F(KindControls, SpinEditKeepsItsValueWithAndWithoutWidget) {
  auto* spin = add<TSpinEdit>("se");
  EXPECT_EQ(spin->Value(), 0);
  spin->SetValue(123456);  // default bounds 0 and 0: no limit
  show();
  auto* widget = widgetOf<QSpinBox>(spin);
  EXPECT_EQ(widget->value(), 123456);
  Log log;
  Recorder changed{"change", &log, {}};
  spin->SetHandler<TControl::evChange>(changed.method());
  // setValue() on the Qt widget emits its change signal just as typing does, which takes the path
  // from the widget into the data and on to OnChange.
  widget->setValue(-77);  // as the user would
  EXPECT_EQ(spin->Value(), -77);
  EXPECT_EQ(log, (Log{"change:se"}));
  spin->SetValue(5);  // the script's own change is no event
  EXPECT_EQ(widget->value(), 5);
  EXPECT_EQ(log.size(), 1u);
  spin->destroyWidget();
  EXPECT_EQ(spin->Value(), 5);
  // For a moment the bounds are 10 and 0. Reversed bounds count as 0 to 10, as the clamping table
  // further down shows, so 5 still fits. With the maximum at 20 the range is 10 to 20 and the
  // value rises to 10.
  spin->SetMinValue(10);
  spin->SetMaxValue(20);
  EXPECT_EQ(spin->Value(), 10);
  spin->handleNeeded();
  widget = widgetOf<QSpinBox>(spin);
  EXPECT_EQ(widget->minimum(), 10);
  EXPECT_EQ(widget->maximum(), 20);
  EXPECT_EQ(widget->value(), 10);
}

// --------------------------------------------------------------- clamping

// Each case runs without a widget and with one; data and widget agree.
TEST_F(KindControls, ProgressBarBoundsMoveEachOtherAndHoldThePosition) {
  enum Op { kMin, kMax, kPos };
  struct Case {
    const char* what;
    // The order matters: each setter adjusts against the state left by the step before, starting
    // from 0 to 100 at position 0.
    std::vector<std::pair<Op, int32_t>> steps;
    int32_t min, max, position;
  };
  // The bound set last wins and pushes the other. In "max under min", Min 20 lifts the position to
  // 20, then Max 5 pulls Min and position down to 5. In "negative range", Max -10 brings the
  // position from 0 to -10, and the later request for 0 is cut to -10 again.
  const Case cases[] = {
      {"inside", {{kMax, 50}, {kPos, 20}}, 0, 50, 20},
      {"above max", {{kPos, 150}}, 0, 100, 100},
      {"below min", {{kMin, 10}, {kPos, -5}}, 10, 100, 10},
      {"max lowered under position", {{kPos, 80}, {kMax, 30}}, 0, 30, 30},
      {"max under min moves min", {{kMin, 20}, {kMax, 5}}, 5, 5, 5},
      {"min over max moves max", {{kMin, 500}}, 500, 500, 500},
      {"negative range", {{kMin, -50}, {kMax, -10}, {kPos, 0}}, -50, -10, -10},
      {"extremes",
       {{kMin, std::numeric_limits<int32_t>::min()}, {kPos, std::numeric_limits<int32_t>::max()}},
       std::numeric_limits<int32_t>::min(),
       100,
       100},
  };
  for (const bool withWidget : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (withWidget ? " (widget)" : ""));
      // A fresh bar for each case, because the steps count on the default range and position.
      auto* bar = add<TProgressBar>("");
      if (withWidget) show();
      for (auto [op, value] : c.steps) {
        if (op == kMin) bar->SetMin(value);
        if (op == kMax) bar->SetMax(value);
        if (op == kPos) bar->SetPosition(value);
      }
      EXPECT_EQ(bar->Min(), c.min);
      EXPECT_EQ(bar->Max(), c.max);
      EXPECT_EQ(bar->Position(), c.position);
      // With equal bounds the widget shows a substitute range, so comparing it with the data would
      // fail for the cases that end at 5 to 5 and 500 to 500.
      if (withWidget && c.min != c.max) {
        auto* widget = widgetOf<QProgressBar>(bar);
        EXPECT_EQ(widget->minimum(), c.min);
        EXPECT_EQ(widget->maximum(), c.max);
        EXPECT_EQ(widget->value(), c.position);
      }
      bar->Free();
    }
}

TEST_F(KindControls, FlashBarValueStaysBetweenZeroAndMaxValue) {
  struct Case {
    int32_t maxValue, value;
    int32_t expected;
    // Expected filled share. It is 0 when the maximum is zero or negative, where a plain division
    // would give nonsense.
    double fraction;
  };
  const Case cases[] = {
      {100, 50, 50, 0.5},
      {100, 150, 100, 1.0},
      {100, -5, 0, 0.0},
      {0, 10, 0, 0.0},
      {-10, 5, 0, 0.0},
      {3, 1, 1, 1.0 / 3},
      {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
       1.0},
  };
  for (const bool withWidget : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE("max " + std::to_string(c.maxValue) + " value " + std::to_string(c.value) +
                   (withWidget ? " (widget)" : ""));
      auto* bar = add<TBGRAFlashProgressBar>("");
      if (withWidget) show();
      // The maximum goes first because SetValue clamps against the current one. In the last case
      // the other order would cut the value to the default maximum of 100.
      bar->SetMaxValue(c.maxValue);
      bar->SetValue(c.value);
      EXPECT_EQ(bar->Value(), c.expected);
      EXPECT_DOUBLE_EQ(bar->fraction(), c.fraction);
      if (withWidget) {
        EXPECT_DOUBLE_EQ(widgetOf<FlashBarWidget>(bar)->fraction(), c.fraction);
      }
      bar->Free();
    }
  // Lowering MaxValue brings Value down with it.
  auto* bar = add<TBGRAFlashProgressBar>("");
  bar->SetValue(80);
  // 80 is cut to 40 here. The negative maximum that follows leaves no room above zero, so Value
  // ends at 0 and not at -1.
  bar->SetMaxValue(40);
  EXPECT_EQ(bar->Value(), 40);
  bar->SetMaxValue(-1);
  EXPECT_EQ(bar->Value(), 0);
}

TEST_F(KindControls, SpinEditEqualBoundsMeanNoLimitOtherwiseValueIsClamped) {
  constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
  constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t minValue, maxValue, value;
    int32_t expected;
  };
  // Equal bounds switch the limit off whatever their number is: 5 and 5 let both 99 and -99
  // through. Reversed bounds still limit, as if swapped: with 10 and 1, 50 becomes 10 and 0
  // becomes 1.
  const Case cases[] = {
      {0, 0, 1000, 1000},
      {0, 0, -7, -7},
      {0, 0, kLowest, kLowest},
      {0, 0, kHighest, kHighest},
      {5, 5, 99, 99},
      {5, 5, -99, -99},
      {1, 10, 50, 10},
      {1, 10, -3, 1},
      {1, 10, 4, 4},
      {10, 1, 50, 10},
      {10, 1, 0, 1},
      {-20, -10, 0, -10},
      {kLowest, kHighest, 7, 7},
  };
  for (const bool withWidget : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE("bounds " + std::to_string(c.minValue) + ".." + std::to_string(c.maxValue) + " value " +
                   std::to_string(c.value) + (withWidget ? " (widget)" : ""));
      auto* spin = add<TSpinEdit>("");
      if (withWidget) show();
      spin->SetMinValue(c.minValue);
      spin->SetMaxValue(c.maxValue);
      // The value is set last, so clamping against half-set bounds, such as 1 and 0 before the
      // maximum arrives, cannot affect the result.
      spin->SetValue(c.value);
      EXPECT_EQ(spin->Value(), c.expected);
      EXPECT_EQ(spin->limited(), c.minValue != c.maxValue);
      if (withWidget) {
        // A QSpinBox starts with a range of 0 to 99. The unlimited cases hold here only if the
        // control widens that range to the whole int32_t span.
        EXPECT_EQ(widgetOf<QSpinBox>(spin)->value(), c.expected);
      }
      spin->Free();
    }
  // New bounds bring the value inside them; equal ones free it again.
  auto* spin = add<TSpinEdit>("");
  spin->SetValue(500);
  // The minimum is still 0, so the range is 0 to 100 and 500 drops to 100. Setting the maximum
  // back to 0 makes the bounds equal, and -500 is then accepted.
  spin->SetMaxValue(100);
  EXPECT_EQ(spin->Value(), 100);
  spin->SetMaxValue(0);
  spin->SetValue(-500);
  EXPECT_EQ(spin->Value(), -500);
}

// ------------------------------------------------------------ check marks

TEST_F(KindControls, CheckMarksBelongToTheirLinesAndBadIndexesAreHarmless) {
  for (const bool withWidget : {false, true}) {
    SCOPED_TRACE(withWidget ? "widget" : "data only");
    auto* list = add<TCheckListBox>("cl", 10, 10, 150, 120);
    if (withWidget) show();
    // Refers to the list's own live lines, so it must not be used once the list is freed.
    TItemStrings& items = *list->Items();
    items.SetText("a\nb\nc\n");
    list->SetChecked(1, true);
    // With three lines, 3 is the first index past the end. Reading there gives false, and the
    // attempts to set a mark must change none of the real lines, which the first marks() call
    // confirms.
    for (int32_t bad : {-1, 3, 1000, std::numeric_limits<int32_t>::min()}) {
      EXPECT_FALSE(list->Checked(bad)) << bad;
      list->SetChecked(bad, true);
    }
    // Writes the lines as one string, "+" for checked and "-" for unchecked, as in "a- b+ c- ".
    // With a widget it builds the same string from the Qt items and compares the two, so each call
    // also checks that they agree.
    auto marks = [&] {
      std::string s;
      for (int32_t i = 0; i < items.Count(); ++i) s += items.Get(i) + (list->Checked(i) ? "+ " : "- ");
      if (withWidget) {  // the widget shows the same marks
        auto* widget = widgetOf<QListWidget>(list);
        std::string shown;
        for (int i = 0; i < widget->count(); ++i)
          shown += widget->item(i)->text().toStdString() + (widget->item(i)->checkState() == Qt::Checked ? "+ " : "- ");
        EXPECT_EQ(shown, s);
      }
      return s;
    };
    EXPECT_EQ(marks(), "a- b+ c- ");
    // The mark was set on "b" and has to follow that line, not index 1. It goes to index 0 here,
    // to 1 when "new" is inserted in front, and to 3 after Move(1, 3).
    items.Exchange(0, 1);
    EXPECT_EQ(marks(), "b+ a- c- ");
    items.Insert(0, "new");
    EXPECT_EQ(marks(), "new- b+ a- c- ");
    items.Move(1, 3);
    EXPECT_EQ(marks(), "new- a- c- b+ ");
    items.Delete(0);
    EXPECT_EQ(marks(), "a- c- b+ ");
    items.SetText("x\ny\n");  // new lines come unchecked
    EXPECT_EQ(marks(), "x- y- ");
    items.Clear();
    // Index 0 existed a moment ago, but the list is empty now, so it is out of range like any
    // other.
    EXPECT_FALSE(list->Checked(0));
    list->Free();
  }
}

TEST_F(KindControls, CheckListBoxTextIsTheCurrentLine) {
  for (const bool withWidget : {false, true}) {
    SCOPED_TRACE(withWidget ? "widget" : "data only");
    auto* list = add<TCheckListBox>("cl", 10, 10, 150, 120);
    if (withWidget) show();
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(list->Text(), "");
    list->SetText("nothing here");  // no lines: stays empty, no error
    EXPECT_EQ(list->ItemIndex(), -1);
    list->Items()->SetText("red\ngreen\nblue\n");
    list->SetText("GREEN");  // the list's own comparison ignores case
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(list->Text(), "green");
    // Text that matches no line clears the current line instead of keeping the old one.
    list->SetText("purple");
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(list->Text(), "");
    list->SetItemIndex(2);
    list->Items()->Insert(0, "white");  // the current line moves with its line
    EXPECT_EQ(list->ItemIndex(), 3);
    EXPECT_EQ(list->Text(), "blue");
    // "blue" is the current line at index 3. Deleting it leaves no current line; the selection
    // does not pass to a neighbour.
    list->Items()->Delete(3);
    EXPECT_EQ(list->ItemIndex(), -1);
    // White, red and green are left, so 3 is just past the end. Bad indexes end up as -1 and are
    // not moved to the nearest line.
    for (int32_t bad : {-2, 3, 99}) {
      list->SetItemIndex(bad);
      EXPECT_EQ(list->ItemIndex(), -1) << bad;
    }
    list->Free();
  }
}

// ----------------------------------------------------------------- events

TEST_F(KindControls, ALeftClickFiresOnClickOnceOnEveryKind) {
  struct Case {
    const char* what;
    // Takes the fixture as an argument, so the table's functions need no capture and the control
    // is made only when its case runs.
    std::function<TControl*(KindControls&)> make;
    // Where the click lands (the widget, or a child of it) and the point.
    std::function<std::pair<QWidget*, QPoint>(TControl*)> target;
  };
  const auto middle = [](TControl* c) { return std::pair{c->widget(), c->widget()->rect().center()}; };
  const Case cases[] = {
      {"progress bar", [](KindControls& t) -> TControl* { return t.add<TProgressBar>("pb"); }, middle},
      {"flash bar", [](KindControls& t) -> TControl* { return t.add<TBGRAFlashProgressBar>("fb"); }, middle},
      {"check list line",
       [](KindControls& t) -> TControl* {
         auto* list = t.add<TCheckListBox>("cl", 10, 10, 150, 120);
         list->Items()->SetText("one\ntwo\n");
         return list;
       },
       [](TControl* c) {
         // visualItemRect() is in the viewport's coordinates, and the viewport is the child that
         // receives the mouse, so the click goes there and not to the list widget itself.
         auto* list = static_cast<QListWidget*>(c->widget());
         return std::pair<QWidget*, QPoint>{list->viewport(), list->visualItemRect(list->item(1)).center()};
       }},
      {"spin edit text", [](KindControls& t) -> TControl* { return t.add<TSpinEdit>("se"); },
       [](TControl* c) {
         // The line edit inside the spin box covers its text and takes the mouse events there. A
         // control that watched just the outer widget would miss this click.
         auto* edit = c->widget()->findChild<QLineEdit*>();
         return std::pair<QWidget*, QPoint>{edit, edit->rect().center()};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TControl* control = c.make(*this);
    show();
    Log log;
    Recorder click{"click", &log, {}};
    setEvent(*control, "OnClick", click.method());
    auto [widget, at] = c.target(control);
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    EXPECT_EQ(log, (Log{"click:" + control->Name()}));
    // The log still holds the left click, so a size of 1 means that the right button added
    // nothing.
    QTest::mouseClick(widget, Qt::RightButton, {}, at);
    EXPECT_EQ(log.size(), 1u);
    // Freed inside the loop, while the recorder and log its handler points to are still alive.
    control->Free();
  }
}

TEST_F(KindControls, CheckListBoxClicksOnLinesAndBoxesAndKeysThatSelectClick) {
  auto* list = add<TCheckListBox>("cl", 10, 10, 150, 120);
  list->Items()->SetText("one\ntwo\nthree\n");
  show();
  Log log;
  Recorder click{"click", &log, {}};
  list->SetHandler<TControl::evClick>(click.method());
  auto* widget = widgetOf<QListWidget>(list);
  // The focus frame on a line selects nothing.
  widget->setFocus();
  // Qt may give a list a current item merely because it receives the focus. That must not be taken
  // for a selection: ItemIndex stays -1 and no OnClick is fired.
  QApplication::processEvents();
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_TRUE(log.empty());
  // A click on a line's text selects it: one OnClick.
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, widget->visualItemRect(widget->item(0)).center());
  EXPECT_EQ(log, (Log{"click:cl"}));
  EXPECT_EQ(list->ItemIndex(), 0);
  EXPECT_EQ(list->Text(), "one");
  // A click on the check box of a line: one OnClick, fired once the mark
  // is set.
  log.clear();
  bool checkedInHandler = false;
  // Reads the mark from inside the handler. Checking it after the click would not show whether
  // OnClick came before or after the data was updated.
  click.then = [&] { checkedInHandler = list->Checked(1); };
  // The place of the check box depends on the style, so it is asked for with an option describing
  // the line. Without the HasCheckIndicator feature the style would reserve no room for a box.
  QStyleOptionViewItem option;
  option.initFrom(widget->viewport());
  option.rect = widget->visualItemRect(widget->item(1));
  option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  const QRect box = widget->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, widget);
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, box.center());
  EXPECT_EQ(log, (Log{"click:cl"}));
  EXPECT_TRUE(list->Checked(1));
  EXPECT_TRUE(checkedInHandler);
  click.then = nullptr;
  // A click below the lines is none.
  log.clear();
  // The list is 120 high and holds three short lines, which leaves blank space just above its
  // lower edge.
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, QPoint(20, widget->viewport()->height() - 3));
  EXPECT_TRUE(log.empty());
  // Keys that select another line click.
  list->SetItemIndex(1);
  QTest::keyClick(widget, Qt::Key_Down);
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(log, (Log{"click:cl"}));
  // Setting the line or a mark from the script fires nothing.
  log.clear();
  list->SetItemIndex(0);
  list->SetChecked(0, true);
  EXPECT_TRUE(log.empty());
  // The space bar toggles the selected line's mark (into the data).
  QTest::keyClick(widget, Qt::Key_Space);
  // The mark was set from the script just above, so the space bar clears it. The line stays
  // selected and no OnClick follows.
  EXPECT_FALSE(list->Checked(0));
  EXPECT_TRUE(log.empty());
}

TEST_F(KindControls, MouseEnterAndLeaveReachTheirHandlersByPropertyName) {
  std::vector<TControl*> controls = {add<TProgressBar>("pb", 10, 10), add<TBGRAFlashProgressBar>("fb", 10, 40),
                                     add<TCheckListBox>("cl", 10, 70, 150, 80), add<TSpinEdit>("se", 10, 160)};
  show();
  Log log;
  Recorder enter{"enter", &log, {}};
  Recorder leave{"leave", &log, {}};
  for (TControl* c : controls) {
    setEvent(*c, "OnMouseEnter", enter.method());
    setEvent(*c, "OnMouseLeave", leave.method());
  }
  Log expected;
  for (TControl* c : controls) {
    // The events are sent straight to the widget, so the result does not depend on where the
    // pointer is. The next test covers delivery by real pointer moves.
    QEnterEvent entering(QPointF(3, 3), QPointF(3, 3), c->widget()->mapToGlobal(QPointF(3, 3)));
    QCoreApplication::sendEvent(c->widget(), &entering);
    QEvent leaving(QEvent::Leave);
    QCoreApplication::sendEvent(c->widget(), &leaving);
    expected.push_back("enter:" + c->Name());
    expected.push_back("leave:" + c->Name());
  }
  // Comparing the whole log also catches events that came twice, in the wrong order or under
  // another control's name.
  EXPECT_EQ(log, expected);
  // Cleared handlers fire nothing.
  log.clear();
  // An empty TMethod detaches the handler. The enter event still arrives at the widget but has
  // nothing to call.
  setEvent(*controls[0], "OnMouseEnter", TMethod{});
  QEnterEvent entering(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
  QCoreApplication::sendEvent(controls[0]->widget(), &entering);
  EXPECT_TRUE(log.empty());
}

// The pointer moving over the form, as Qt delivers it: each control hears
// of it coming and going, also where a child widget (the spin edit's text,
// the list's viewport) lies under the pointer.
TEST_F(KindControls, MovingThePointerAcrossControlsEntersAndLeavesEachInTurn) {
  std::vector<TControl*> controls = {add<TSpinEdit>("se", 10, 10, 120, 26), add<TCheckListBox>("cl", 10, 60, 150, 80),
                                     add<TBGRAFlashProgressBar>("fb", 10, 160, 150, 24)};
  static_cast<TCheckListBox*>(controls[1])->Items()->SetText("one\ntwo\n");
  show();
  QWidget* window = form_->widget();
  // Parks the pointer on a bare part of the form, since the controls end at x 160, before any
  // handler is attached. The first logged event is then a real entry.
  QTest::mouseMove(window, QPoint(300, 250));
  Log log;
  Recorder enter{"enter", &log, {}};
  Recorder leave{"leave", &log, {}};
  for (TControl* c : controls) {
    setEvent(*c, "OnMouseEnter", enter.method());
    setEvent(*c, "OnMouseLeave", leave.method());
  }
  // Gives a point in the form's coordinates, a quarter of the width left of the control's centre.
  // For the 120 wide spin edit this lies 30 pixels left of the middle, over the text and away from
  // the buttons.
  auto over = [&](TControl* c) {
    return c->widget()->mapTo(window, c->widget()->rect().center() - QPoint(c->Width() / 4, 0));
  };
  // The pointer jumps from one control directly into the next, so the leave of the old one has to
  // be logged before the enter of the new one.
  for (TControl* c : controls) QTest::mouseMove(window, over(c));
  QTest::mouseMove(window, QPoint(300, 250));
  EXPECT_EQ(log, (Log{"enter:se", "leave:se", "enter:cl", "leave:cl", "enter:fb", "leave:fb"}));
}

// -------------------------------------------------------------- lifetime

TEST_F(KindControls, ControlsGoWithTheirParentAndOwnerAndWhenFreedByTheirOwnHandlers) {
  // Owned by a panel and inside it: freeing the panel frees them, widgets
  // and all.
  auto* panel = add<TPanel>("panel", 0, 0, 300, 250);
  std::vector<TControl*> inside;
  // The owner was fixed by the constructor; this adds the parent. Here both are the panel, while
  // the spin edit further down has the form as owner and a panel as parent.
  auto put = [&](TControl* c, int32_t top) {
    c->SetParent(panel);
    c->SetBounds(5, top, 150, 30);
    inside.push_back(c);
  };
  put(new TProgressBar(panel), 5);
  put(new TBGRAFlashProgressBar(panel), 40);
  auto* list = new TCheckListBox(panel);
  list->Items()->SetText("a\nb\n");
  put(list, 75);
  put(new TSpinEdit(panel), 110);
  show();
  for (TControl* c : inside) EXPECT_TRUE(c->handleAllocated());
  // After this the pointers in `inside` are dead and may only be handed to isLiveObject(), not
  // followed.
  panel->Free();
  for (TControl* c : inside) EXPECT_FALSE(isLiveObject(c));

  // Owned by the form, inside a panel that is freed: the parent frees them.
  panel = add<TPanel>("panel2", 0, 0, 300, 250);
  auto* spin = new TSpinEdit(form_);
  spin->SetParent(panel);
  panel->Free();
  EXPECT_FALSE(isLiveObject(spin));

  // Freed from inside their own OnClick (from a mouse release, from the
  // list's click signal and from a key press) and OnMouseLeave.
  Log log;
  auto* bar = add<TBGRAFlashProgressBar>("fb");
  auto* spinEdit = add<TSpinEdit>("se", 10, 60);
  auto* clicked = add<TCheckListBox>("cl", 10, 100, 150, 60);
  auto* keyed = add<TCheckListBox>("kl", 10, 170, 150, 60);
  clicked->Items()->SetText("a\nb\n");
  keyed->Items()->SetText("a\nb\n");
  // The recorder lives outside the control, so it survives when its own handler frees the sender.
  // What is tested is the code that called the handler: it must not touch the control or its
  // widget once the handler returns.
  Recorder freeBar{"click", &log, [&] { bar->Free(); }};
  Recorder freeSpin{"leave", &log, [&] { spinEdit->Free(); }};
  Recorder freeClicked{"click", &log, [&] { clicked->Free(); }};
  Recorder freeKeyed{"click", &log, [&] { keyed->Free(); }};
  bar->SetHandler<TControl::evClick>(freeBar.method());
  spinEdit->SetOnMouseLeave(freeSpin.method());
  clicked->SetHandler<TControl::evClick>(freeClicked.method());
  keyed->SetHandler<TControl::evClick>(freeKeyed.method());
  show();
  QTest::mouseClick(bar->widget(), Qt::LeftButton, {}, QPoint(5, 5));
  QEvent leaving(QEvent::Leave);
  QCoreApplication::sendEvent(spinEdit->widget(), &leaving);
  auto* clickedList = widgetOf<QListWidget>(clicked);
  QTest::mouseClick(clickedList->viewport(), Qt::LeftButton, {},
                    clickedList->visualItemRect(clickedList->item(1)).center());
  // Gives the list a starting line without firing OnClick, so that the Down key has another line
  // to move to and causes the click.
  keyed->SetItemIndex(0);
  QTest::keyClick(keyed->widget(), Qt::Key_Down);
  EXPECT_EQ(log, (Log{"click:fb", "leave:se", "click:cl", "click:kl"}));
  for (TControl* c : std::initializer_list<TControl*>{bar, spinEdit, clicked, keyed}) EXPECT_FALSE(isLiveObject(c));
  // Freed controls must also leave the form's list of children, or the form would reach for them
  // again later. Both panels are gone by now too.
  EXPECT_EQ(form_->ControlCount(), 0);
  // Lets events still queued after the frees run while the test is active, so a leftover reference
  // to a freed control can show up here.
  QApplication::processEvents();

  // The rest go with the form (TearDown counts what is left).
  add<TCheckListBox>("cl2")->Items()->Add("x");
  add<TProgressBar>("pb2");
  show();
}

// ----------------------------------------------------------------- pixels

// The flash bar as it looks: its filled part in Color, the rest in
// BackgroundColor, lighter towards the top of the filled part, and a
// caption that reads on both parts.
TEST_F(KindControls, FlashBarPaintsFilledPartRestAndCaption) {
  const QColor navy(0, 0, 128), light(224, 224, 224);
  auto* bar = add<TBGRAFlashProgressBar>("fb", 10, 10, 200, 24);
  bar->SetColor(gui::tcolorOf(navy));
  bar->SetBackgroundColor(gui::tcolorOf(light));
  // 25 of 100 on a 200 pixel bar puts the edge at x 50. The samples at 45 and 55 stand close on
  // either side, yet clear of any blending at the edge itself.
  bar->SetValue(25);
  show();
  QImage image = bar->widget()->grab().toImage();
  ASSERT_EQ(image.size(), QSize(200, 24));
  const int lower = 18;  // the gradient has reached Color below the middle
  EXPECT_EQ(image.pixelColor(10, lower), navy);
  EXPECT_EQ(image.pixelColor(45, lower), navy);
  EXPECT_EQ(image.pixelColor(55, lower), light);
  EXPECT_EQ(image.pixelColor(190, lower), light);
  EXPECT_GT(image.pixelColor(25, 2).lightness(), navy.lightness());
  EXPECT_EQ(image.pixelColor(190, 2), light);  // the rest has no gradient

  bar->SetValue(0);
  image = bar->widget()->grab().toImage();
  // Three pixels at each end are left out, so the drawing of the outer edge does not count.
  for (int x = 3; x < 197; ++x) ASSERT_EQ(image.pixelColor(x, lower), light) << x;
  bar->SetValue(100);
  image = bar->widget()->grab().toImage();
  for (int x = 3; x < 197; ++x) ASSERT_EQ(image.pixelColor(x, lower), navy) << x;

  // A caption across the edge of the filled part: white on the navy part,
  // black on the light one.
  bar->SetValue(50);
  // Wide letters, many of them, so the caption surely reaches across the edge, which is at x 100
  // for a value of 50.
  bar->SetText("WWWWWWWWWWWWWWWW");
  image = bar->widget()->grab().toImage();
  int whiteOnNavy = 0, darkOnLight = 0, otherOnNavy = 0;
  for (int y = 3; y < 21; ++y)
    for (int x = 3; x < 197; ++x) {
      const QColor c = image.pixelColor(x, y);
      // Navy has a lightness of 64 and the light part 224, so above 200 on the left is caption
      // white and below 60 on the right is caption black. The columns from 98 to 102 are skipped
      // because both parts can blend there.
      if (x < 98 && c.lightness() > 200) ++whiteOnNavy;
      if (x > 102 && c.lightness() < 60) ++darkOnLight;
      // Navy has 128 more blue than red, while black, white and the greys between them have equal
      // amounts. A hit here means that the fill or its colour leaked past the edge.
      if (x > 102 && c.blue() > c.red() + 40) ++otherOnNavy;  // navy over the light part
    }
  // The exact count depends on the font, so a modest minimum is enough to show that the caption
  // was drawn in this colour.
  EXPECT_GT(whiteOnNavy, 20);
  EXPECT_GT(darkOnLight, 20);
  EXPECT_EQ(otherOnNavy, 0);
}

TEST(FlashBarWidget, CaptionColourReadsOnItsBackground) {
  struct Case {
    QColor under;
    QColor text;
  };
  // By the usual brightness weights of 0.299, 0.587 and 0.114, yellow comes to about 226 and takes
  // black text, while the green comes to about 109 and takes white. A change to the rule has to
  // keep such strong colours on their sides, not just the greys.
  const Case cases[] = {
      {QColor(0, 0, 128), Qt::white},   {QColor(224, 224, 224), Qt::black}, {QColor(255, 255, 0), Qt::black},
      {QColor(0, 120, 215), Qt::white}, {QColor(6, 176, 37), Qt::white},    {Qt::white, Qt::black},
      {Qt::black, Qt::white},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FlashBarWidget::captionColorOn(c.under), c.text) << c.under.name().toStdString();
}

}  // namespace
}  // namespace pasrun
