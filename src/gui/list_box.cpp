/*
 * Shows a script's list box as a QListWidget. The line texts, current line and per-line selection
 * are held in members, so they can be set before a widget exists; widgetCreated then pushes them
 * into the widget through fillWidget. Later edits to the lines arrive in itemsChanged, which
 * patches the widget or refills it. User selections travel the other way, through the
 * itemSelectionChanged handler into the members and on to Click. syncing_ is raised while code
 * changes the widget's lines or selection, so that the handler ignores those changes.
 */
#include "gui/list_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QPalette>
#include <QScrollBar>

#include "bridge/class_description.h"
#include "gui/control_binder.h"
#include "gui/gui_application.h"
#include "gui/script_events.h"
#include "gui/system_colors.h"
#include "gui/text_positions.h"

namespace pasrun {

namespace {

using namespace binding;
using gui::guarded;

// The cast is unchecked and relies on createWidget making a QListWidget and nothing else.
QListWidget* listOf(QWidget* w) { return static_cast<QListWidget*>(w); }

TItemStrings* listItems(TCustomListBox* self) { return self->Items(); }
void setListItems(TCustomListBox* self, TStrings* value) { self->SetItems(value); }
bool listSelected(TCustomListBox* self, int32_t index) { return self->Selected(index); }
void setListSelected(TCustomListBox* self, int32_t index, bool value) { self->SetSelected(index, value); }

constexpr MemberBinding kCustomListBoxMembers[] = {
    method<guarded<&TCustomListBox::Clear>>("Clear"),
    method<&TCustomListBox::ItemAtPos>("ItemAtPos"),
    method<&TCustomListBox::ItemRect>("ItemRect"),
    property<&TCustomListBox::ItemIndex, guarded<&TCustomListBox::SetItemIndex>>("ItemIndex"),
    property<&listItems, guarded<&setListItems>>("Items"),
    property<&TCustomListBox::SelCount>("SelCount"),
    property<&listSelected, guarded<&setListSelected>>("Selected"),
    property<&TCustomListBox::TopIndex, &TCustomListBox::SetTopIndex>("TopIndex"),
};

const PropertyInfo kListBoxProperties[] = {
    publishedProperty<&TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle>("BorderStyle", "TBorderStyle"),
    publishedProperty<&TCustomListBox::Columns, &TCustomListBox::SetColumns>("Columns", "Integer"),
    publishedProperty<&TCustomListBox::ExtendedSelect, &TCustomListBox::SetExtendedSelect>("ExtendedSelect", "Boolean"),
    publishedProperty<&TCustomListBox::IntegralHeight, &TCustomListBox::SetIntegralHeight>("IntegralHeight", "Boolean"),
    publishedProperty<&TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight>("ItemHeight", "Integer"),
    publishedProperty<&TCustomListBox::MultiSelect, &TCustomListBox::SetMultiSelect>("MultiSelect", "Boolean"),
    publishedProperty<&TCustomListBox::Sorted, &TCustomListBox::SetSorted>("Sorted", "Boolean"),
    publishedProperty<&TCustomListBox::Style, &TCustomListBox::SetStyle>("Style", "TListBoxStyle"),
    publishedProperty<&TCustomListBox::TabWidth, &TCustomListBox::SetTabWidth>("TabWidth", "Integer"),
    publishedProperty<&TCustomListBox::OnDrawItem, &TCustomListBox::SetOnDrawItem>("OnDrawItem", "TDrawItemEvent"),
    publishedProperty<&TCustomListBox::OnMeasureItem, &TCustomListBox::SetOnMeasureItem>("OnMeasureItem",
                                                                                         "TMeasureItemEvent"),
};

}  // namespace

// The last field is the factory. It is nullptr here, so this record cannot create a control;
// TListBox names this record as its parent and brings a factory.
const TClass& TCustomListBox::classRecord() {
  static const TClass record{"TCustomListBox", &TWinControl::classRecord(), kListBoxProperties, nullptr};
  return record;
}

const TClass& TListBox::classRecord() {
  static const TClass record{"TListBox", &TCustomListBox::classRecord(), {}, [](TComponent* owner) -> TObject* {
                               return new TListBox(owner);
                             }};
  return record;
}

// Holds the address of classRecord instead of calling it, so constinit works and the record itself
// is built on the first call.
constinit const ClassDescription kCustomListBoxClass{&TCustomListBox::classRecord, kCustomListBoxMembers};
constinit const ClassDescription kListBoxClass{&TListBox::classRecord, {}};

// parentColor_ goes off together with setting color_, so the list keeps the window colour rather
// than taking its parent's.
TCustomListBox::TCustomListBox(TComponent* owner) : TWinControl(owner), items_(new TItemStrings(*this)) {
  width_ = 121;
  height_ = 97;
  tabStop_ = true;
  color_ = gui::clWindow;
  parentColor_ = false;
}

TCustomListBox::~TCustomListBox() { items_->release(); }

// Base is the palette role Qt's item views paint their background with.
int TCustomListBox::colorRole() const { return QPalette::Base; }

QWidget* TCustomListBox::createWidget(QWidget* parent) { return new QListWidget(parent); }

// The order matters: the delegate and selection mode must be in place before fillWidget restores
// the selected lines, and applyLayout comes after it because ItemHeight may measure the first
// line.
void TCustomListBox::widgetCreated() {
  QListWidget* list = listOf(widget());
  // In a Qt scroll area the mouse events go to the viewport, not to the list itself, so the
  // viewport is watched too. Tracking makes moves arrive without a pressed button.
  binder()->watch(*list->viewport());
  list->viewport()->setMouseTracking(true);
  list->setFrameShape(borderStyle_ == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
  list->setItemDelegate(new gui::OwnerDrawDelegate(*binder(), list));
  applySelectionMode();
  fillWidget();
  applyLayout();
  gui::ControlBinder* binder = this->binder();
  // The binder is the connection's context, so the connection ends with it. The control is looked
  // up through the binder on each signal instead of being captured.
  QObject::connect(list, &QListWidget::itemSelectionChanged, binder, [binder] {
    auto* self = dynamic_cast<TCustomListBox*>(binder->control());
    if (!self || self->syncing_) return;
    gui::DispatchScope scope;
    // Index and selection are stored before Click, so a handler that reads them sees the new
    // state. Nothing touches self after Click, which can run script code.
    self->itemIndex_ = listOf(self->widget())->currentRow();
    self->readSelection();
    self->Click();
  });
  // The bar's value need not be a row number, so the row is read back through TopIndex.
  QObject::connect(list->verticalScrollBar(), &QScrollBar::valueChanged, binder, [binder] {
    if (auto* self = dynamic_cast<TCustomListBox*>(binder->control())) self->topIndex_ = self->TopIndex();
  });
}

// Rebuilds all lines of the widget from items_, then restores selection, current line and scroll
// position. Without a widget there is nothing to do.
void TCustomListBox::fillWidget() {
  QListWidget* list = widget() ? listOf(widget()) : nullptr;
  if (!list) return;
  // The heights first: OnMeasureItem may change the lines.
  std::vector<int32_t> heights;
  for (int32_t i = 0; i < items_->Count(); ++i) {
    const int32_t height = lineHeight(i);
    // A negative height means the control is gone, so no member may be touched from here on.
    if (height < 0) return;
    heights.push_back(height);
  }
  // The handler may also have removed or replaced the widget, so it is fetched again instead of
  // using the earlier pointer.
  if (!widget()) return;
  list = listOf(widget());
  syncing_ = true;
  list->clear();
  for (int32_t i = 0; i < items_->Count(); ++i) {
    auto* item = new QListWidgetItem(gui::qText(items_->Get(i)), list);
    // If the handler added lines, heights is shorter than items_; the extra lines get 0, which
    // leaves their height to the style.
    const int32_t height = i < static_cast<int32_t>(heights.size()) ? heights[i] : 0;
    if (height > 0) item->setSizeHint(QSize(0, height));
    if (multiSelect_) item->setSelected(items_->selected(i));
  }
  // NoUpdate keeps the selected lines just restored; ClearAndSelect makes the current line the one
  // selected line.
  list->setCurrentRow(itemIndex_, multiSelect_ ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
  if (itemIndex_ < 0 && !multiSelect_) list->clearSelection();
  if (topIndex_ > 0 && topIndex_ < list->count())
    list->scrollToItem(list->item(topIndex_), QAbstractItemView::PositionAtTop);
  syncing_ = false;
}

// A standard list returns itemHeight_ as it is, where 0 sets no size hint. Owner-drawn lines need
// a real number: the fixed height or the font's height plus 2, which OnMeasureItem can then change
// for the variable style.
int32_t TCustomListBox::lineHeight(int32_t index) {
  if (style_ == lbStandard) return itemHeight_;
  int32_t height = itemHeight_ > 0 ? itemHeight_ : QFontMetrics(effectiveQFont()).height() + 2;
  if (style_ == lbOwnerDrawVariable && onMeasureItem_.Code) {
    // The flag is taken before the event because the members cannot be read once the handler has
    // freed the control.
    const auto alive = aliveFlag();
    TObject* sender = this;
    gui::fireScriptEvent(onMeasureItem_, sender, index, height);
    if (!*alive) return -1;
  }
  // At least 1, so a handler's answer of 0 or -1 is not taken for "no height" or "control freed".
  return std::max(height, 1);
}

// Line heights depend on the style, so the lines are rebuilt before the layout is worked out from
// them.
void TCustomListBox::SetStyle(TListBoxStyle value) {
  if (value == style_) return;
  style_ = value;
  fillWidget();
  applyLayout();
}

void TCustomListBox::SetOnDrawItem(const TMethod& value) {
  onDrawItem_ = value;
  if (QWidget* w = widget()) listOf(w)->viewport()->update();
}

void TCustomListBox::drawOwnerItem(QPainter& painter, const QStyleOptionViewItem& option, int index, QWidget& view) {
  if (index < 0 || index >= items_->Count()) return;
  auto& list = static_cast<QListWidget&>(view);
  gui::paintOwnerDrawnItem(*this, onDrawItem_, items_->Get(index), painter, option, index, list.size(),
                           list.viewport()->pos());
}

// Does nothing in single selection, where itemIndex_ alone tells the selected line.
void TCustomListBox::readSelection() {
  QListWidget* list = widget() ? listOf(widget()) : nullptr;
  if (!list || !multiSelect_) return;
  for (int32_t i = 0; i < items_->Count() && i < list->count(); ++i)
    items_->setSelected(i, list->item(i)->isSelected());
}

// itemIndex_ is moved first, widget or not, so that it follows its line. With 2 stored, an insert
// at 1 or 2 makes it 3, a delete at 1 makes it 1, and a delete at 2 makes it -1.
void TCustomListBox::itemsChanged(ItemChange change, int32_t index) {
  const int32_t count = items_->Count();
  switch (change) {
    case ItemChange::kInserted:
      if (itemIndex_ >= index) ++itemIndex_;
      break;
    case ItemChange::kDeleted:
      if (itemIndex_ == index)
        itemIndex_ = -1;
      else if (itemIndex_ > index)
        --itemIndex_;
      break;
    case ItemChange::kAll:
      if (itemIndex_ >= count) itemIndex_ = -1;
      break;
    case ItemChange::kReplaced:
      break;
  }
  if (!widget()) return;
  if (change == ItemChange::kInserted && style_ == lbOwnerDrawVariable) {
    // The handler run by fillWidget can free the control, hence the return right after it.
    fillWidget();  // measured again, in case OnMeasureItem changed the lines
    return;
  }
  QListWidget* list = listOf(widget());
  syncing_ = true;
  switch (change) {
    case ItemChange::kInserted: {
      // Created without the list as parent, since that constructor would append the line instead
      // of letting insertItem place it. The variable style has already returned above, so
      // lineHeight runs no script here.
      auto* item = new QListWidgetItem(gui::qText(items_->Get(index)));
      if (const int32_t height = lineHeight(index); height > 0) item->setSizeHint(QSize(0, height));
      list->insertItem(index, item);
      break;
    }
    case ItemChange::kDeleted:
      // takeItem hands the item over to the caller, which has to delete it.
      delete list->takeItem(index);
      break;
    case ItemChange::kReplaced:
      list->item(index)->setText(gui::qText(items_->Get(index)));
      break;
    case ItemChange::kAll:
      // Lowered before the call because fillWidget raises the flag itself and has early exits that
      // would leave it up.
      syncing_ = false;
      fillWidget();
      return;
  }
  syncing_ = false;
}

int32_t TCustomListBox::ItemIndex() const { return widget() ? listOf(widget())->currentRow() : itemIndex_; }

// An index out of range is no error but clears the choice: with 3 lines, both 3 and -7 become -1.
// With MultiSelect only the current line moves and the selected lines stay.
void TCustomListBox::SetItemIndex(int32_t value) {
  if (value < -1 || value >= items_->Count()) value = -1;
  itemIndex_ = value;
  QListWidget* list = widget() ? listOf(widget()) : nullptr;
  if (!list) return;
  syncing_ = true;
  if (multiSelect_) {
    list->setCurrentRow(value, QItemSelectionModel::NoUpdate);
  } else {
    list->setCurrentRow(value);
    if (value < 0) list->clearSelection();
  }
  syncing_ = false;
}

// Unlike SetItemIndex this throws for a bad index. In single selection the current line counts as
// the selected one.
bool TCustomListBox::Selected(int32_t index) const {
  if (index < 0 || index >= items_->Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  if (!multiSelect_) return index == ItemIndex();
  if (QListWidget* list = widget() ? listOf(widget()) : nullptr) return list->item(index)->isSelected();
  return items_->selected(index);
}

void TCustomListBox::SetSelected(int32_t index, bool value) {
  if (index < 0 || index >= items_->Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  if (!multiSelect_) {
    // Deselecting a line that is not the current one changes nothing.
    if (value)
      SetItemIndex(index);
    else if (ItemIndex() == index)
      SetItemIndex(-1);
    return;
  }
  // Written to the data as well as the widget, because fillWidget restores the selection from the
  // data.
  items_->setSelected(index, value);
  if (QListWidget* list = widget() ? listOf(widget()) : nullptr) {
    syncing_ = true;
    list->item(index)->setSelected(value);
    syncing_ = false;
  }
}

int32_t TCustomListBox::SelCount() const {
  if (!multiSelect_) return -1;
  int32_t n = 0;
  for (int32_t i = 0; i < items_->Count(); ++i)
    if (Selected(i)) ++n;
  return n;
}

int32_t TCustomListBox::TopIndex() const {
  QListWidget* list = widget() ? listOf(widget()) : nullptr;
  if (!list) return topIndex_;
  // Probes just inside the viewport's top left corner; an empty list has no row there and gives 0.
  const int row = list->indexAt(QPoint(2, 2)).row();
  return row < 0 ? 0 : row;
}

void TCustomListBox::SetTopIndex(int32_t value) {
  // Kept even when no such line exists yet, so a later fillWidget can scroll to it.
  topIndex_ = std::max(value, 0);
  QListWidget* list = widget() ? listOf(widget()) : nullptr;
  if (list && value >= 0 && value < list->count())
    list->scrollToItem(list->item(value), QAbstractItemView::PositionAtTop);
}

// pos is relative to the control while indexAt wants viewport coordinates, so it is mapped past
// the frame. Below the last of 3 lines the answer is -1 with existing, otherwise 3.
int32_t TCustomListBox::ItemAtPos(TPoint pos, bool existing) {
  QListWidget* list = listOf(handleNeeded());
  const QPoint at = list->viewport()->mapFrom(list, QPoint(pos.x, pos.y));
  const int row = list->indexAt(at).row();
  if (row >= 0) return row;
  return existing ? -1 : list->count();
}

TRect TCustomListBox::ItemRect(int32_t index) {
  QListWidget* list = listOf(handleNeeded());
  if (index < 0 || index >= list->count()) return {0, 0, 0, 0};
  const QRect r = list->visualItemRect(list->item(index)).translated(list->viewport()->pos());
  // Right and bottom are exclusive, so QRect's right() and bottom(), which are one less, are not
  // used: a 100 by 16 line at (1, 1) gives {1, 1, 101, 17}.
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void TCustomListBox::SetMultiSelect(bool value) {
  if (value == multiSelect_) return;
  if (value) readSelection();
  multiSelect_ = value;
  // The mode goes first, since in Qt's single selection the refill could not select several lines.
  applySelectionMode();
  fillWidget();
}

void TCustomListBox::SetExtendedSelect(bool value) {
  extendedSelect_ = value;
  applySelectionMode();
}

// extendedSelect_ counts only with multiSelect_: extended selection uses Shift and Ctrl, plain
// multi selection toggles a line on each click.
void TCustomListBox::applySelectionMode() {
  QListWidget* list = widget() ? listOf(widget()) : nullptr;
  if (!list) return;
  list->setSelectionMode(!multiSelect_     ? QAbstractItemView::SingleSelection
                         : extendedSelect_ ? QAbstractItemView::ExtendedSelection
                                           : QAbstractItemView::MultiSelection);
}

void TCustomListBox::SetColumns(int32_t value) {
  columns_ = std::max(value, 0);
  applyLayout();
}

int32_t TCustomListBox::ItemHeight() const {
  if (itemHeight_ > 0) return itemHeight_;
  QListWidget* list = widget() ? listOf(widget()) : nullptr;
  if (list && list->count() > 0) return list->visualItemRect(list->item(0)).height();
  // Font metrics need a running Qt application, which may not exist while there is no widget.
  gui::guiApplication();
  return QFontMetrics(effectiveQFont()).height() + 2;
}

void TCustomListBox::SetItemHeight(int32_t value) {
  itemHeight_ = std::max(value, 0);
  fillWidget();
  applyLayout();
}

void TCustomListBox::SetIntegralHeight(bool value) {
  integralHeight_ = value;
  applyLayout();
}

void TCustomListBox::SetBorderStyle(TFormBorderStyle value) {
  // Any style other than bsNone is stored as bsSingle.
  borderStyle_ = value == bsNone ? bsNone : bsSingle;
  if (QWidget* w = widget()) listOf(w)->setFrameShape(borderStyle_ == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

void TCustomListBox::applyLayout() {
  QListWidget* list = widget() ? listOf(widget()) : nullptr;
  if (!list) return;
  // Lets Qt measure one line for all, which holds only when the lines share a fixed height.
  list->setUniformItemSizes(itemHeight_ > 0 && style_ != lbOwnerDrawVariable);
  if (columns_ > 0) {
    // Lines run down one column, then the next.
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    // One grid cell per line: a viewport 200 wide with 3 columns gives cells 66 wide.
    list->setGridSize(QSize(std::max(list->viewport()->width() / columns_, 1), ItemHeight()));
  } else {
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(false);
    list->setGridSize(QSize());
  }
  if (integralHeight_) {
    // Whole lines only: the height shrinks to the last one that fits.
    const int frame = 2 * list->frameWidth();
    const int line = std::max(ItemHeight(), 1);
    // With height 97, a frame of 2 in total and lines of 16, 5 lines fit and the height becomes
    // 82; working it out again from 82 gives 82, so it settles. A control lower than one line
    // grows to hold one.
    const int lines = std::max((height_ - frame) / line, 1);
    if (lines * line + frame != height_) SetHeight(lines * line + frame);
  }
}

}  // namespace pasrun
