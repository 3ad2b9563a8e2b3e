/*
 * Scrolls a control's children inside a QScrollArea and decides itself which bars show. Child
 * changes, resizes and most bar setters lead to updateScrollRange(), which derives the ranges,
 * asks scrollLayout() for the visible size and the bars, and then sets the bar policies and the
 * content's size. The layout is worked out from fields, so it also holds before a widget exists.
 * Positions live in the Qt bars while there is a widget and in position_ otherwise;
 * widgetCreated() and widgetDestroying() carry them across.
 */
#include "gui/scrolling_win_control.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "bridge/class_description.h"
#include "gui/control_binder.h"
#include "gui/paint_surface.h"
#include "gui/script_events.h"

namespace pasrun {

namespace {

using namespace binding;

const PropertyInfo kScrollBarProperties[] = {
    publishedProperty<&TControlScrollBar::Kind>("Kind", "TScrollBarKind"),
    publishedProperty<&TControlScrollBar::ScrollPos>("ScrollPos", "Integer"),
    publishedProperty<&TControlScrollBar::Margin, &TControlScrollBar::SetMargin>("Margin", "Word"),
    publishedProperty<&TControlScrollBar::Increment, &TControlScrollBar::SetIncrement>("Increment", "TScrollBarInc"),
    publishedProperty<&TControlScrollBar::Range, &TControlScrollBar::SetRange>("Range", "Integer"),
    publishedProperty<&TControlScrollBar::Position, &TControlScrollBar::SetPosition>("Position", "Integer"),
    publishedProperty<&TControlScrollBar::Tracking, &TControlScrollBar::SetTracking>("Tracking", "Boolean"),
    publishedProperty<&TControlScrollBar::Visible, &TControlScrollBar::SetVisible>("Visible", "Boolean"),
};

const PropertyInfo kScrollingProperties[] = {
    publishedProperty<&TScrollingWinControl::HorzScrollBar, &TScrollingWinControl::SetHorzScrollBar>(
        "HorzScrollBar", "TControlScrollBar"),
    publishedProperty<&TScrollingWinControl::VertScrollBar, &TScrollingWinControl::SetVertScrollBar>(
        "VertScrollBar", "TControlScrollBar"),
    publishedProperty<&TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll>("AutoScroll", "Boolean"),
};

// Guarded because scrolling can let Qt deliver events whose script handlers may fail.
constexpr MemberBinding kScrollingMembers[] = {
    method<gui::guarded<&TScrollingWinControl::ScrollInView>>("ScrollInView"),
};

}  // namespace

const TClass& TControlScrollBar::classRecord() {
  // Made by its control only.
  static const TClass record{"TControlScrollBar", &TPersistent::classRecord(), kScrollBarProperties, nullptr};
  return record;
}

const TClass& TScrollingWinControl::classRecord() {
  static const TClass record{"TScrollingWinControl", &TWinControl::classRecord(), kScrollingProperties, nullptr};
  return record;
}

constinit const ClassDescription kControlScrollBarClass{&TControlScrollBar::classRecord, {}};
constinit const ClassDescription kScrollingWinControlClass{&TScrollingWinControl::classRecord, kScrollingMembers};

// ------------------------------------------------------- TControlScrollBar

QScrollBar* TControlScrollBar::bar() const {
  // There is no bar until the control has its scroll area; callers then fall back on the stored
  // fields.
  QScrollArea* area = control_->scrollArea();
  if (!area) return nullptr;
  return kind_ == sbHorizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
}

int32_t TControlScrollBar::Position() const {
  if (QScrollBar* b = bar()) return b->value();
  return position_;
}

void TControlScrollBar::SetPosition(int32_t value) {
  // Clamps to the whole range only; the Qt bar stops earlier, at the content's size less the
  // viewport's. With range 500 and a viewport of 200, setting 400 leaves the bar at 300, which
  // Position() then returns.
  position_ = std::clamp(value, 0, std::max(range_, 0));
  if (QScrollBar* b = bar()) b->setValue(position_);
}

int32_t TControlScrollBar::ScrollPos() const { return isShowing() ? Position() : 0; }

bool TControlScrollBar::isShowing() const {
  const auto layout = control_->scrollLayout();
  return kind_ == sbHorizontal ? layout.horizontal : layout.vertical;
}

void TControlScrollBar::SetMargin(uint16_t value) {
  margin_ = value;
  control_->updateScrollRange();
}

void TControlScrollBar::SetIncrement(int16_t value) {
  increment_ = std::max<int16_t>(value, 1);
  apply();
}

void TControlScrollBar::SetRange(int32_t value) {
  range_ = std::max(value, 0);
  // Stays fixed until AutoScroll is set to true again or Assign copies another bar's flag.
  rangeFixed_ = true;
  control_->updateScrollRange();
}

void TControlScrollBar::SetTracking(bool value) {
  tracking_ = value;
  apply();
}

void TControlScrollBar::SetVisible(bool value) {
  visible_ = value;
  control_->updateScrollRange();
}

// Copies the settings but not kind_ or control_, so a horizontal bar can take a vertical one's
// values and stay horizontal.
void TControlScrollBar::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TControlScrollBar*>(source);
  if (!other) return TPersistent::Assign(source);
  margin_ = other->margin_;
  increment_ = other->increment_;
  range_ = other->range_;
  rangeFixed_ = other->rangeFixed_;
  tracking_ = other->tracking_;
  visible_ = other->visible_;
  position_ = other->Position();
  control_->updateScrollRange();
  // Comes after the range update, because SetPosition clamps to range_, which AutoScroll may just
  // have recomputed from this control's own children.
  SetPosition(position_);
}

// Passes on the step and tracking only. The Qt bar's range is not set here, as QScrollArea derives
// it from the content's size.
void TControlScrollBar::apply() {
  QScrollArea* area = control_->scrollArea();
  QScrollBar* b = bar();
  if (!area || !b) return;
  b->setSingleStep(increment_);
  b->setTracking(tracking_);
}

// ------------------------------------------------------ TScrollingWinControl

TScrollingWinControl::TScrollingWinControl(TComponent* owner)
    : TWinControl(owner),
      horz_(new TControlScrollBar(*this, sbHorizontal)),
      vert_(new TControlScrollBar(*this, sbVertical)) {}

TScrollingWinControl::~TScrollingWinControl() {
  horz_->Free();
  vert_->Free();
}

QScrollArea* TScrollingWinControl::makeScrollArea(QWidget* parent) {
  scrollArea_ = new QScrollArea(parent);
  scrollArea_->setFrameShape(QFrame::NoFrame);
  // updateScrollRange() sizes the content; a resizable one would be resized by the QScrollArea as
  // well.
  scrollArea_->setWidgetResizable(false);
  // Only controls take the focus (Tab goes from control to control).
  scrollArea_->setFocusPolicy(Qt::NoFocus);
  content_ = new gui::PaintSurface(*this, nullptr);
  // The scroll area takes ownership of the content here, so the two are destroyed together.
  scrollArea_->setWidget(content_);
  scrollArea_->viewport()->setAutoFillBackground(false);
  return scrollArea_;
}

QWidget* TScrollingWinControl::createWidget(QWidget* parent) { return makeScrollArea(parent); }

void TScrollingWinControl::widgetCreated() {
  binder()->watch(*content_);
  binder()->watch(*scrollArea_->viewport());
  content_->setMouseTracking(true);
  // The stored positions are put back only after the range update, since the bars accept nothing
  // beyond the content's size. The signals are connected last, so that bar movements during this
  // setup do not overwrite position_.
  const int32_t h = horz_->position_, v = vert_->position_;
  horz_->apply();
  vert_->apply();
  updateScrollRange();
  horz_->SetPosition(h);
  vert_->SetPosition(v);
  auto* binder = this->binder();
  QObject::connect(scrollArea_->horizontalScrollBar(), &QScrollBar::valueChanged, binder, [binder](int value) {
    if (auto* self = dynamic_cast<TScrollingWinControl*>(binder->control())) self->horz_->position_ = value;
  });
  QObject::connect(scrollArea_->verticalScrollBar(), &QScrollBar::valueChanged, binder, [binder](int value) {
    if (auto* self = dynamic_cast<TScrollingWinControl*>(binder->control())) self->vert_->position_ = value;
  });
}

void TScrollingWinControl::widgetDestroying() {
  // Must run before the pointers are cleared: Position() reads the live bar through scrollArea_,
  // and afterwards only position_ is left to restore from.
  horz_->position_ = horz_->Position();
  vert_->position_ = vert_->Position();
  scrollArea_ = nullptr;
  content_ = nullptr;
}

TScrollingWinControl::ScrollLayout TScrollingWinControl::scrollLayout() const {
  const TRect plain = plainClientRect();
  ScrollLayout layout{plain.Right, plain.Bottom, false, false};
  const int extent = scrollArea_ ? scrollArea_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
  // A bar that shows takes room from the other direction, which may then
  // need its bar too.
  for (int pass = 0; pass < 2; ++pass) {
    layout.horizontal = horz_->visible_ && horz_->range_ > layout.width;
    layout.vertical = vert_->visible_ && vert_->range_ > layout.height;
    layout.width = std::max(plain.Right - (layout.vertical ? extent : 0), 0);
    layout.height = std::max(plain.Bottom - (layout.horizontal ? extent : 0), 0);
  }
  return layout;
}

TRect TScrollingWinControl::clientRect() const {
  const ScrollLayout layout = scrollLayout();
  return {0, 0, layout.width, layout.height};
}

void TScrollingWinControl::SetAutoScroll(bool value) {
  autoScroll_ = value;
  // Releases ranges fixed by SetRange, so that they follow the children again. Turning AutoScroll
  // off keeps the last ranges.
  if (value) horz_->rangeFixed_ = vert_->rangeFixed_ = false;
  updateScrollRange();
}

void TScrollingWinControl::updateScrollRange() {
  // Resizing the content or switching bars below can lead back here; the nested call returns at
  // once instead of recursing.
  if (updatingRange_) return;
  updatingRange_ = true;
  if (autoScroll_) {
    int32_t right = 0, bottom = 0;
    for (TControl* c : controls_) {
      // Aligned children take their size from the client area, so counting them would make the
      // range depend on itself.
      if (!c->Visible() || c->Align() != alNone) continue;
      right = std::max(right, c->Left() + c->Width());
      bottom = std::max(bottom, c->Top() + c->Height());
    }
    // A child at Left 150 with Width 80 and a Margin of 10 gives 240. With no child to count the
    // range is 0, without the margin.
    if (!horz_->rangeFixed_) horz_->range_ = right > 0 ? right + horz_->margin_ : 0;
    if (!vert_->rangeFixed_) vert_->range_ = bottom > 0 ? bottom + vert_->margin_ : 0;
  }
  if (scrollArea_ && content_) {
    const ScrollLayout layout = scrollLayout();
    horz_->apply();
    vert_->apply();
    scrollArea_->setHorizontalScrollBarPolicy(layout.horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    scrollArea_->setVerticalScrollBarPolicy(layout.vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The content fills at least the visible area and grows to the range only in a direction whose
    // bar shows.
    content_->resize(std::max(layout.width, layout.horizontal ? horz_->range_ : 0),
                     std::max(layout.height, layout.vertical ? vert_->range_ : 0));
  }
  updatingRange_ = false;
}

void TScrollingWinControl::childChanged(TControl& child, bool geometry) {
  TWinControl::childChanged(child, geometry);
  // Runs whatever the geometry flag says, since the range also depends on a child's Visible and
  // Align.
  updateScrollRange();
}

void TScrollingWinControl::resized() {
  const auto alive = aliveFlag();
  // The base class should see the new client size, so the range is updated first. Its work may
  // move children, which needs a second update, or end with this control freed, hence the alive
  // flag.
  updateScrollRange();
  TWinControl::resized();
  if (*alive) updateScrollRange();
}

void TScrollingWinControl::ScrollInView(TControl* control) {
  if (!control || !ContainsControl(control) || control == this) return;
  // Creates the widgets if needed, as scrollArea_ is null before that. A control that has no
  // widget of its own is not scrolled to.
  handleNeeded();
  if (QWidget* w = control->widget()) scrollArea_->ensureWidgetVisible(w, 0, 0);
}

}  // namespace pasrun
