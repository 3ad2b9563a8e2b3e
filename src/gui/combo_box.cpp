/*
 * Implements the combo box control over a QComboBox, with items, text, selection and style kept in
 * the control while there is no widget. Creating the widget applies the style first, then the
 * items, index and text; widgetDestroying reads index and text back. With a widget, the getters
 * read it, and user choices and typing return through signals that fire the script's events.
 * Whether the style is editable decides what Text means: free text in the edit field, or the item
 * at ItemIndex. syncing_ is set while the control changes its own widget, and the signal handlers
 * ignore whatever arrives then.
 */
#include "gui/combo_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>

#include "bridge/class_description.h"
#include "gui/control_binder.h"
#include "gui/script_events.h"
#include "gui/system_colors.h"
#include "gui/text_positions.h"

namespace pasrun {

namespace gui {
namespace {
// Tells its control when the list opens.
class DropDownCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // Both a click of the user and SetDroppedDown come through here, so OnDropDown runs before the
  // list opens and can still fill it. The script may also free the control, hence the alive flag,
  // taken beforehand: once it is false, this widget must not be used any more.
  void showPopup() override {
    if (auto* control = dynamic_cast<TCustomComboBox*>(ControlBinder::controlOf(this))) {
      DispatchScope scope;
      const auto alive = control->aliveFlag();
      control->droppingDown();
      if (!*alive) return;
    }
    QComboBox::showPopup();
  }
};
}  // namespace
}  // namespace gui

namespace {

using namespace binding;
using gui::guarded;

QComboBox* comboOf(QWidget* w) { return static_cast<QComboBox*>(w); }

TItemStrings* comboItems(TCustomComboBox* self) { return self->Items(); }
void setComboItems(TCustomComboBox* self, TStrings* value) { self->SetItems(value); }

constexpr MemberBinding kCustomComboBoxMembers[] = {
    method<guarded<&TCustomComboBox::Clear>>("Clear"),
    method<&TCustomComboBox::SelectAll>("SelectAll"),
    property<&TCustomComboBox::DroppedDown, guarded<&TCustomComboBox::SetDroppedDown>>("DroppedDown"),
    property<&comboItems, guarded<&setComboItems>>("Items"),
    property<&TCustomComboBox::ItemIndex, guarded<&TCustomComboBox::SetItemIndex>>("ItemIndex"),
    property<&TCustomComboBox::SelLength, &TCustomComboBox::SetSelLength>("SelLength"),
    property<&TCustomComboBox::SelStart, &TCustomComboBox::SetSelStart>("SelStart"),
    property<&TCustomComboBox::SelText, guarded<&TCustomComboBox::SetSelText>>("SelText"),
    property<&TCustomComboBox::Text, guarded<&TCustomComboBox::SetText>>("Text"),
};

// Makes the getter and setter of one handler slot from its enum value, so an event needs no
// accessors of its own.
template <TCustomComboBox::ComboEvent E>
constexpr PropertyInfo comboEvent(std::string_view name, std::string_view type) {
  return publishedProperty<&TCustomComboBox::ComboHandler<E>, &TCustomComboBox::SetComboHandler<E>>(name, type);
}

const PropertyInfo kComboBoxProperties[] = {
    publishedProperty<&TCustomComboBox::Style, &TCustomComboBox::SetStyle>("Style", "TComboBoxStyle"),
    publishedProperty<&TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount>("DropDownCount", "Integer"),
    publishedProperty<&TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight>("ItemHeight", "Integer"),
    publishedProperty<&TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength>("MaxLength", "Integer"),
    publishedProperty<&TCustomComboBox::Sorted, &TCustomComboBox::SetSorted>("Sorted", "Boolean"),
    comboEvent<TCustomComboBox::evDropDown>("OnDropDown", "TNotifyEvent"),
    publishedProperty<&TCustomComboBox::OnDrawItem, &TCustomComboBox::SetOnDrawItem>("OnDrawItem", "TDrawItemEvent"),
    publishedProperty<&TCustomComboBox::OnMeasureItem, &TCustomComboBox::SetOnMeasureItem>("OnMeasureItem",
                                                                                           "TMeasureItemEvent"),
};

}  // namespace

const TClass& TCustomComboBox::classRecord() {
  static const TClass record{"TCustomComboBox", &TWinControl::classRecord(), kComboBoxProperties, nullptr};
  return record;
}

const TClass& TComboBox::classRecord() {
  static const TClass record{"TComboBox", &TCustomComboBox::classRecord(), {}, [](TComponent* owner) -> TObject* {
                               return new TComboBox(owner);
                             }};
  return record;
}

constinit const ClassDescription kCustomComboBoxClass{&TCustomComboBox::classRecord, kCustomComboBoxMembers};
constinit const ClassDescription kComboBoxClass{&TComboBox::classRecord, {}};

TCustomComboBox::TCustomComboBox(TComponent* owner) : TWinControl(owner), items_(new TItemStrings(*this)) {
  width_ = 145;
  height_ = 21;
  tabStop_ = true;
  color_ = gui::clWindow;
  parentColor_ = false;
}

TCustomComboBox::~TCustomComboBox() { items_->release(); }

int TCustomComboBox::colorRole() const { return QPalette::Base; }

QWidget* TCustomComboBox::createWidget(QWidget* parent) { return new gui::DropDownCombo(parent); }

void TCustomComboBox::widgetCreated() {
  QComboBox* combo = comboOf(widget());
  // The delegate goes on the popup's view, since that is where the items are drawn.
  combo->view()->setItemDelegate(new gui::OwnerDrawDelegate(*binder(), combo->view()));
  // The style comes before the items: only an editable combo box has a line edit to take the text
  // that fillWidget sets.
  applyStyle();
  fillWidget();
  gui::ControlBinder* binder = this->binder();
  // Qt emits activated only for a choice by the user, also when the same item is chosen again.
  // Index changes made by code therefore fire neither OnClick nor OnChange.
  QObject::connect(combo, qOverload<int>(&QComboBox::activated), binder, [binder](int index) {
    auto* self = dynamic_cast<TCustomComboBox*>(binder->control());
    if (!self || self->syncing_) return;
    gui::DispatchScope scope;
    // Index and text are stored before the events, so that the handlers read the new choice.
    self->itemIndex_ = index;
    if (index >= 0 && index < self->items_->Count()) self->text_ = self->items_->Get(index);
    // OnClick may free the control; the flag decides whether self can still be used for the change
    // event.
    const auto alive = self->aliveFlag();
    self->Click();
    if (*alive) self->fireNotify(evChange);
  });
  // Height follows the style's combo box, as the class library's does.
  const int wanted = combo->sizeHint().height();
  if (wanted != height_) SetHeight(wanted);
}

// Brings the widget in line with the style. Turning editable on gives the combo box a new line
// edit, so the limit and the text have to be set on it again.
void TCustomComboBox::applyStyle() {
  QComboBox* combo = widget() ? comboOf(widget()) : nullptr;
  if (!combo) return;
  syncing_ = true;
  combo->setEditable(editable());
  // Without this Qt would add typed text to its own list on Enter, and the widget's rows would no
  // longer match items_.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setMaxVisibleItems(std::max(dropDownCount_, 1));
  if (QLineEdit* edit = combo->lineEdit()) {
    binder()->watch(*edit);
    // No limit (0) becomes 32767, the line edit's own default. The limit is set before the text,
    // which Qt cuts to fit.
    edit->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
    edit->setText(gui::qText(text_));
    gui::ControlBinder* binder = this->binder();
    QObject::connect(edit, &QLineEdit::textEdited, binder, [binder](const QString& text) {
      auto* self = dynamic_cast<TCustomComboBox*>(binder->control());
      if (!self || self->syncing_) return;
      gui::DispatchScope scope;
      self->text_ = gui::scriptText(text);
      self->fireNotify(evChange);
    });
  }
  syncing_ = false;
}

// Rebuilds all rows from items_. Qt makes the first item added to an empty combo box current, so
// the index is set after the loop, even when it is -1. Setting the index also writes that item's
// text into the edit field, so the edit text comes last.
void TCustomComboBox::fillWidget() {
  QComboBox* combo = widget() ? comboOf(widget()) : nullptr;
  if (!combo) return;
  syncing_ = true;
  combo->clear();
  for (int32_t i = 0; i < items_->Count(); ++i) combo->addItem(gui::qText(items_->Get(i)));
  combo->setCurrentIndex(itemIndex_);
  if (editable()) combo->setEditText(gui::qText(text_));
  syncing_ = false;
  applyItemHeights();
}

// Works out a height for each item and stores it as the row's size hint. Owner-drawn styles start
// from itemHeight_; with csOwnerDrawVariable, OnMeasureItem may then change each value. Other
// styles get 0, which clears the hint. measuring_ stops a handler that changes items or ItemHeight
// from starting a second round inside the first.
void TCustomComboBox::applyItemHeights() {
  if (measuring_ || !widget()) return;
  const bool variable = style_ == csOwnerDrawVariable;
  std::vector<int32_t> heights(static_cast<std::size_t>(items_->Count()), ownerDrawsItems() ? itemHeight_ : 0);
  if (variable && onMeasureItem_.Code) {
    const auto alive = aliveFlag();
    measuring_ = true;
    TObject* sender = this;
    for (int32_t i = 0; i < static_cast<int32_t>(heights.size()); ++i) {
      gui::fireScriptEvent(onMeasureItem_, sender, i, heights[static_cast<std::size_t>(i)]);
      // The control is gone here, so not even measuring_ may be reset.
      if (!*alive) return;
    }
    measuring_ = false;
  }
  // Fetched only now, because the handler may have destroyed the widget or changed the items. For
  // the same reason the loop checks both the row count and the number of heights.
  QComboBox* combo = widget() ? comboOf(widget()) : nullptr;
  if (!combo) return;
  for (int i = 0; i < combo->count() && i < static_cast<int>(heights.size()); ++i) {
    const int32_t height = heights[static_cast<std::size_t>(i)];
    // A width of 0 leaves only the height to matter. For example, 20 gives QSize(0, 20), while 0
    // or less gives an empty QVariant and Qt's usual height.
    combo->setItemData(i, height > 0 ? QVariant(QSize(0, std::max(height, 1))) : QVariant(), Qt::SizeHintRole);
  }
}

void TCustomComboBox::SetItemHeight(int32_t value) {
  itemHeight_ = value;
  applyItemHeights();
}

void TCustomComboBox::drawOwnerItem(QPainter& painter, const QStyleOptionViewItem& option, int index, QWidget& view) {
  if (index < 0 || index >= items_->Count()) return;
  auto& list = static_cast<QAbstractItemView&>(view);
  gui::paintOwnerDrawnItem(*this, onDrawItem_, items_->Get(index), painter, option, index, list.viewport()->size(),
                           QPoint(0, 0));
}

// Saves what the user last chose or typed while the widget can still be read; without a widget the
// getters return these fields.
void TCustomComboBox::widgetDestroying() {
  itemIndex_ = ItemIndex();
  text_ = Text();
}

// Carries one change of the list over to the index and the widget. The index follows its item:
// with index 2, an insertion at 1 makes it 3 and a deletion at 0 makes it 1, while deleting item 2
// itself leaves -1. The index is corrected even without a widget.
void TCustomComboBox::itemsChanged(ItemChange change, int32_t index) {
  if (change == ItemChange::kInserted && itemIndex_ >= index) ++itemIndex_;
  if (change == ItemChange::kDeleted)
    itemIndex_ = itemIndex_ == index ? -1 : itemIndex_ > index ? itemIndex_ - 1 : itemIndex_;
  if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
  QComboBox* combo = widget() ? comboOf(widget()) : nullptr;
  if (!combo) return;
  syncing_ = true;
  // Read before the rows change, since both the row changes and setCurrentIndex can overwrite the
  // edit field.
  const QString text = combo->currentText();
  switch (change) {
    case ItemChange::kInserted:
      combo->insertItem(index, gui::qText(items_->Get(index)));
      break;
    case ItemChange::kDeleted:
      combo->removeItem(index);
      break;
    case ItemChange::kReplaced:
      combo->setItemText(index, gui::qText(items_->Get(index)));
      break;
    case ItemChange::kAll:
      // fillWidget sets and clears syncing_ itself and also does the index, text and heights, so
      // the rest is skipped.
      syncing_ = false;
      fillWidget();
      return;
  }
  // Qt may have moved its current row by itself, for instance to the first item put into an empty
  // list.
  combo->setCurrentIndex(itemIndex_);
  if (editable()) combo->setEditText(text);  // the edit keeps what it shows
  syncing_ = false;
  // Only a new row lacks a height: a removed row takes its own along, and a replaced one keeps it.
  if (change == ItemChange::kInserted) applyItemHeights();
}

// The items go first. SetText then empties the edit field, which would otherwise keep its text.
void TCustomComboBox::Clear() {
  items_->Clear();
  SetText("");
}

void TCustomComboBox::SelectAll() {
  if (QComboBox* combo = widget() ? comboOf(widget()) : nullptr; combo && combo->lineEdit())
    combo->lineEdit()->selectAll();
  // Also stored in the control, for the getters to return when there is no line edit.
  selStart_ = 0;
  selLength_ = static_cast<int32_t>(Text().size());
}

int32_t TCustomComboBox::ItemIndex() const { return widget() ? comboOf(widget())->currentIndex() : itemIndex_; }

// An index out of range deselects: with 3 items, both 3 and -2 become -1, and the text becomes
// empty. No event is fired.
void TCustomComboBox::SetItemIndex(int32_t value) {
  if (value < -1 || value >= items_->Count()) value = -1;
  itemIndex_ = value;
  text_ = value >= 0 ? items_->Get(value) : std::string();
  QComboBox* combo = widget() ? comboOf(widget()) : nullptr;
  if (!combo) return;
  syncing_ = true;
  combo->setCurrentIndex(value);
  if (editable()) combo->setEditText(gui::qText(text_));
  syncing_ = false;
}

// Without an edit field the text is that of the selected item, or empty when nothing is selected;
// text_ is not consulted.
std::string TCustomComboBox::Text() const {
  if (!editable()) {
    const int32_t index = ItemIndex();
    return index >= 0 && index < items_->Count() ? items_->Get(index) : std::string();
  }
  QComboBox* combo = widget() ? comboOf(widget()) : nullptr;
  return combo ? gui::scriptText(combo->currentText()) : text_;
}

// Without an edit field this selects the item IndexOf finds for the text, and does nothing when
// there is none.
void TCustomComboBox::SetText(const std::string& value) {
  if (!editable()) {
    const int32_t index = items_->IndexOf(value);
    if (index >= 0) SetItemIndex(index);
    return;
  }
  text_ = value;
  if (QComboBox* combo = widget() ? comboOf(widget()) : nullptr) {
    syncing_ = true;
    combo->setEditText(gui::qText(value));
    syncing_ = false;
  }
}

int32_t TCustomComboBox::SelStart() const {
  QComboBox* combo = widget() ? comboOf(widget()) : nullptr;
  if (!combo || !combo->lineEdit()) return selStart_;
  QLineEdit* edit = combo->lineEdit();
  // Qt's selectionStart is -1 without a selection, so the cursor position stands in. Qt counts in
  // its own QString, hence the conversion to a position in the script's string.
  return gui::scriptPosition(edit->text(), edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition());
}

// Clamps to the text, so 9 in "hello" becomes 5, and drops any selection, as moving the cursor
// does in Qt.
void TCustomComboBox::SetSelStart(int32_t value) {
  selStart_ = std::clamp<int32_t>(value, 0, static_cast<int32_t>(Text().size()));
  selLength_ = 0;
  QComboBox* combo = widget() ? comboOf(widget()) : nullptr;
  if (combo && combo->lineEdit()) combo->lineEdit()->setCursorPosition(gui::qtPosition(Text(), selStart_));
}

int32_t TCustomComboBox::SelLength() const {
  QComboBox* combo = widget() ? comboOf(widget()) : nullptr;
  if (!combo || !combo->lineEdit()) return selLength_;
  QLineEdit* edit = combo->lineEdit();
  if (!edit->hasSelectedText()) return 0;
  // Both ends are converted and then subtracted, because a length in Qt's string need not be the
  // same length in the script's.
  return gui::scriptPosition(edit->text(), edit->selectionStart() + edit->selectionLength()) -
         gui::scriptPosition(edit->text(), edit->selectionStart());
}

// Keeps the start and moves only the end, limited to the end of the text. As in SelLength, both
// ends are converted separately.
void TCustomComboBox::SetSelLength(int32_t value) {
  const std::string text = Text();
  const int32_t start = SelStart();
  selStart_ = start;
  selLength_ = std::clamp<int32_t>(value, 0, static_cast<int32_t>(text.size()) - start);
  QComboBox* combo = widget() ? comboOf(widget()) : nullptr;
  if (combo && combo->lineEdit()) {
    const int from = gui::qtPosition(text, start);
    combo->lineEdit()->setSelection(from, gui::qtPosition(text, start + selLength_) - from);
  }
}

std::string TCustomComboBox::SelText() const {
  const std::string text = Text();
  // Without a line edit SelStart returns the stored value, which SetText leaves alone, so it can
  // lie past a shorter text. substr would throw there.
  const auto start = static_cast<std::size_t>(std::clamp<int32_t>(SelStart(), 0, static_cast<int32_t>(text.size())));
  return text.substr(start, static_cast<std::size_t>(std::max(SelLength(), 0)));
}

// Replaces the selection, or inserts at the cursor when nothing is selected. With "abcdef", start
// 2 and length 3, the value "X" gives "ab" + "X" + "f" and puts the cursor at 3. Start and length
// are read first, because SetText disturbs them. Styles without an edit field ignore the call.
void TCustomComboBox::SetSelText(const std::string& value) {
  if (!editable()) return;
  const std::string text = Text();
  const auto start = static_cast<std::size_t>(std::clamp<int32_t>(SelStart(), 0, static_cast<int32_t>(text.size())));
  const auto length = std::min<std::size_t>(static_cast<std::size_t>(std::max(SelLength(), 0)), text.size() - start);
  SetText(text.substr(0, start) + value + text.substr(start + length));
  SetSelStart(static_cast<int32_t>(start + value.size()));
}

bool TCustomComboBox::DroppedDown() const {
  QComboBox* combo = widget() ? comboOf(widget()) : nullptr;
  return combo && combo->view()->isVisible();
}

// Goes through handleNeeded, not widget(), since a popup needs a real widget. Opening calls the
// overridden showPopup and so fires OnDropDown.
void TCustomComboBox::SetDroppedDown(bool value) {
  QComboBox* combo = comboOf(handleNeeded());
  if (value)
    combo->showPopup();
  else
    combo->hidePopup();
}

void TCustomComboBox::droppingDown() {
  TObject* sender = this;
  gui::fireScriptEvent(comboHandlers_[evDropDown], sender);
}

void TCustomComboBox::SetStyle(TComboBoxStyle value) {
  // Read under the old style, since Text depends on it. An editable style takes over the text
  // shown so far, even that of a selected item; otherwise text_ is emptied and the index alone
  // decides.
  const std::string text = Text();
  style_ = value;
  text_ = editable() ? text : std::string();
  applyStyle();
  applyItemHeights();
}

void TCustomComboBox::SetDropDownCount(int32_t value) {
  dropDownCount_ = value;
  // The property keeps the value as given; only the widget gets at least 1.
  if (QComboBox* combo = widget() ? comboOf(widget()) : nullptr) combo->setMaxVisibleItems(std::max(value, 1));
}

void TCustomComboBox::SetMaxLength(int32_t value) {
  // Negative values are stored as 0, which means no limit, as in applyStyle.
  maxLength_ = std::max(value, 0);
  QComboBox* combo = widget() ? comboOf(widget()) : nullptr;
  if (combo && combo->lineEdit()) combo->lineEdit()->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
}

}  // namespace pasrun
