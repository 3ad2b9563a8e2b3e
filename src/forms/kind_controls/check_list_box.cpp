/*
 * Implements a list box with a check mark on each line, shown by a QListWidget. The control's own
 * data decide: items_ holds the lines and their marks, itemIndex_ the selected line, and both work
 * without a widget, which is filled from them once it is created. Changes from the program go to
 * the data first and then to the widget with syncing_ set, so the signals Qt sends back are
 * ignored. Changes by the user arrive through the signals connected in widgetCreated and update
 * the data.
 */
#include "forms/kind_controls/check_list_box.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPalette>

#include "gui/control_binder.h"
#include "gui/system_colors.h"
#include "gui/text_positions.h"

namespace pasrun {

namespace {

// The selected line (the list selects one at most), or -1.
int selectedRow(const QListWidget& list) {
  // Asks for the selection and not the current row, because in Qt a line can be current without
  // being selected.
  const QModelIndexList rows = list.selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

// Makes `row` the selected and current line; -1 selects none.
void selectRow(QListWidget& list, int row) {
  list.setCurrentRow(row);
  // Qt keeps the current line and the selection apart, so selecting none has to clear both.
  if (row < 0) list.clearSelection();
}

// The list widget, telling which of the user's actions is going on: a
// change of the selection inside a key press is the keys' (it fires
// OnClick), one made by the mouse is not (the click fires OnClick itself
// when it ends on a line, and only for the left button).
class CheckListWidget : public QListWidget {
 public:
  using QListWidget::QListWidget;
  bool inKeyPress() const { return inKeyPress_; }
  Qt::MouseButton releasedButton() const { return releasedButton_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Set around the base call because Qt changes the selection, and sends its signal, inside it.
    inKeyPress_ = true;
    QListWidget::keyPressEvent(event);
    inKeyPress_ = false;
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Qt sends clicked from within the base call and does not pass the button along, so it is
    // noted here first and reset afterwards.
    releasedButton_ = event->button();
    QListWidget::mouseReleaseEvent(event);
    releasedButton_ = Qt::NoButton;
  }

 private:
  bool inKeyPress_ = false;
  Qt::MouseButton releasedButton_ = Qt::NoButton;
};

// The cast is unchecked: it relies on createWidget making a CheckListWidget, so pass nothing but
// this control's own widget.
CheckListWidget* listOf(QWidget* w) { return static_cast<CheckListWidget*>(w); }

const PropertyInfo kCheckListBoxProperties[] = {
    publishedProperty<&TCheckListBox::ItemIndex, &TCheckListBox::SetItemIndex>("ItemIndex", "Integer"),
};

}  // namespace

const TClass& TCheckListBox::classRecord() {
  static const TClass record{"TCheckListBox", &TKindControl::classRecord(), kCheckListBoxProperties,
                             [](TComponent* owner) -> TObject* { return new TCheckListBox(owner); }};
  return record;
}

TCheckListBox::TCheckListBox(TComponent* owner) : TKindControl(owner), items_(new TItemStrings(*this)) {
  width_ = 121;
  height_ = 97;
  tabStop_ = true;
  color_ = gui::clWindow;
  parentColor_ = false;
}

TCheckListBox::~TCheckListBox() { items_->release(); }

int TCheckListBox::colorRole() const { return QPalette::Base; }

QWidget* TCheckListBox::createWidget(QWidget* parent) { return new CheckListWidget(parent); }

void TCheckListBox::widgetCreated() {
  QListWidget* list = listOf(widget());
  // Mouse events of a Qt item view arrive at its viewport and not at the list itself. Tracking
  // makes moves arrive with no button pressed too.
  binder()->watch(*list->viewport());
  list->viewport()->setMouseTracking(true);
  fillWidget();
  // The slots capture the binder and ask it for the control at each signal, as the control may be
  // gone by then. The binder is also the context object, so the connections end with it.
  gui::ControlBinder* binder = this->binder();
  QObject::connect(list, &QListWidget::itemSelectionChanged, binder, [binder] {
    auto* self = dynamic_cast<TCheckListBox*>(binder->control());
    if (!self) return;
    CheckListWidget* widget = listOf(self->widget());
    self->userSelected(selectedRow(*widget), widget->inKeyPress());
  });
  // After Qt has handled the click, so that the handler sees the mark the
  // click may have set.
  QObject::connect(list, &QListWidget::clicked, binder, [binder] {
    auto* self = dynamic_cast<TCheckListBox*>(binder->control());
    if (!self || listOf(self->widget())->releasedButton() != Qt::LeftButton) return;
    gui::DispatchScope scope;
    self->Click();
  });
  QObject::connect(list, &QListWidget::itemChanged, binder, [binder](QListWidgetItem* item) {
    auto* self = dynamic_cast<TCheckListBox*>(binder->control());
    if (self) self->userChangedCheck(item->listWidget()->row(item), item->checkState() == Qt::Checked);
  });
}

void TCheckListBox::userSelected(int row, bool byKeys) {
  if (syncing_) return;
  gui::DispatchScope scope;
  // Stored before Click, so that the handler already reads the new line.
  itemIndex_ = row;
  if (byKeys) Click();
}

// Only the data need updating, since the widget already shows the mark the user made.
void TCheckListBox::userChangedCheck(int row, bool checked) {
  if (syncing_ || row < 0 || row >= items_->Count()) return;
  items_->setSelected(row, checked);
}

// Reads the text and mark from items_, so the line must already be there. The mark is set before
// the item joins the list, and the list owns the item from then on.
void TCheckListBox::insertWidgetItem(int32_t index) {
  auto* item = new QListWidgetItem(gui::qText(items_->Get(index)));
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(items_->selected(index) ? Qt::Checked : Qt::Unchecked);
  listOf(widget())->insertItem(index, item);
}

void TCheckListBox::fillWidget() {
  QListWidget* list = widget() ? listOf(widget()) : nullptr;
  if (!list) return;
  syncing_ = true;
  list->clear();
  for (int32_t i = 0; i < items_->Count(); ++i) insertWidgetItem(i);
  selectRow(*list, itemIndex_);
  syncing_ = false;
}

void TCheckListBox::itemsChanged(ItemChange change, int32_t index) {
  // The selected line follows its line, as in a list box.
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
      if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
      break;
    case ItemChange::kReplaced:
      break;
  }
  QListWidget* list = widget() ? listOf(widget()) : nullptr;
  if (!list) return;
  syncing_ = true;
  switch (change) {
    case ItemChange::kInserted:
      insertWidgetItem(index);
      break;
    case ItemChange::kDeleted:
      // takeItem hands the item back without destroying it, so it has to be deleted here.
      delete list->takeItem(index);
      break;
    case ItemChange::kReplaced:
      list->item(index)->setText(gui::qText(items_->Get(index)));
      break;
    case ItemChange::kAll:
      // fillWidget sets and clears the flag itself and restores the selection, so the steps below
      // are skipped.
      syncing_ = false;
      fillWidget();
      return;
  }
  // Qt moves its selection along with inserted and deleted items; the data
  // decide.
  if (selectedRow(*list) != itemIndex_) selectRow(*list, itemIndex_);
  syncing_ = false;
}

// The mark is kept as the item's selected flag in items_, which has nothing to do with the
// highlighted line. An index outside the list counts as unchecked.
bool TCheckListBox::Checked(int32_t index) const {
  if (index < 0 || index >= items_->Count()) return false;
  return items_->selected(index);
}

void TCheckListBox::SetChecked(int32_t index, bool value) {
  if (index < 0 || index >= items_->Count()) return;
  items_->setSelected(index, value);
  QListWidget* list = widget() ? listOf(widget()) : nullptr;
  if (!list || index >= list->count()) return;
  syncing_ = true;
  list->item(index)->setCheckState(value ? Qt::Checked : Qt::Unchecked);
  syncing_ = false;
}

int32_t TCheckListBox::ItemIndex() const { return itemIndex_; }

void TCheckListBox::SetItemIndex(int32_t value) {
  // An index outside the list selects none: with 5 lines, both 5 and -7 become -1. OnClick does
  // not fire, as syncing_ holds back the signal.
  if (value < -1 || value >= items_->Count()) value = -1;
  itemIndex_ = value;
  QListWidget* list = widget() ? listOf(widget()) : nullptr;
  if (!list) return;
  syncing_ = true;
  selectRow(*list, value);
  syncing_ = false;
}

std::string TCheckListBox::Text() const {
  const int32_t index = ItemIndex();
  return index >= 0 && index < items_->Count() ? items_->Get(index) : std::string();
}

// Selects the line IndexOf finds for the text; the list itself is not changed.
void TCheckListBox::SetText(const std::string& value) { SetItemIndex(items_->IndexOf(value)); }

}  // namespace pasrun
