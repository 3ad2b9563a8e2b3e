/*
 * Keeps a row of radio buttons in step with the item list and the selected index. The buttons are
 * thrown away and rebuilt when the widget is created or the items change, while a resize or a new
 * column count only moves them. The items and the index exist without a widget, so a selection can
 * be made before there are buttons to show it. syncing_ is set while code changes the buttons, so
 * that the toggled handler reacts only to the user; both ways of selecting end in Click().
 */
#include "gui/radio_group.h"

#include <QGroupBox>
#include <QRadioButton>

#include "bridge/class_description.h"
#include "gui/control_binder.h"
#include "gui/script_events.h"
#include "gui/text_positions.h"

namespace pasrun {

namespace {
TItemStrings* radioItems(TCustomRadioGroup* self) { return self->Items(); }
void setRadioItems(TCustomRadioGroup* self, TStrings* value) { self->SetItems(value); }

constexpr MemberBinding kRadioGroupMembers[] = {
    binding::property<&radioItems, gui::guarded<&setRadioItems>>("Items"),
    binding::property<&TCustomRadioGroup::ItemIndex, gui::guarded<&TCustomRadioGroup::SetItemIndex>>("ItemIndex"),
};

const PropertyInfo kRadioGroupProperties[] = {
    publishedProperty<&TCustomRadioGroup::Columns, &TCustomRadioGroup::SetColumns>("Columns", "Integer"),
};
}  // namespace

const TClass& TCustomRadioGroup::classRecord() {
  static const TClass record{"TCustomRadioGroup", &TCustomGroupBox::classRecord(), kRadioGroupProperties, nullptr};
  return record;
}

const TClass& TRadioGroup::classRecord() {
  static const TClass record{"TRadioGroup", &TCustomRadioGroup::classRecord(), {}, [](TComponent* owner) -> TObject* {
                               return new TRadioGroup(owner);
                             }};
  return record;
}

constinit const ClassDescription kCustomRadioGroupClass{&TCustomRadioGroup::classRecord, kRadioGroupMembers};
constinit const ClassDescription kRadioGroupClass{&TRadioGroup::classRecord, {}};

TCustomRadioGroup::TCustomRadioGroup(TComponent* owner) : TCustomGroupBox(owner), items_(new TItemStrings(*this)) {}

TCustomRadioGroup::~TCustomRadioGroup() { items_->release(); }

void TCustomRadioGroup::widgetCreated() {
  TCustomGroupBox::widgetCreated();
  makeButtons();
}

// The buttons are children of the group box and are destroyed with it, so only the pointers are
// dropped here.
void TCustomRadioGroup::widgetDestroying() { buttons_.clear(); }

void TCustomRadioGroup::makeButtons() {
  QWidget* box = widget();
  // Without a widget there is nothing to build; widgetCreated calls this again once there is one.
  if (!box) return;
  for (QRadioButton* b : buttons_) delete b;
  buttons_.clear();
  syncing_ = true;
  gui::ControlBinder* binder = this->binder();
  for (int32_t i = 0; i < items_->Count(); ++i) {
    auto* button = new QRadioButton(gui::qText(items_->Get(i)), box);
    button->setChecked(i == itemIndex_);
    button->show();
    // The handler asks the binder for the control at each signal instead of holding a pointer to
    // it, and the connection ends with the binder.
    QObject::connect(button, &QRadioButton::toggled, binder, [binder, i](bool on) {
      auto* self = dynamic_cast<TCustomRadioGroup*>(binder->control());
      // Choosing another button makes two of them toggle, one off and one on. Only the one going
      // on counts, so Click() runs once.
      if (!self || self->syncing_ || !on) return;
      gui::DispatchScope scope;
      // Stored before Click(), so that code run by the click already reads the new index.
      self->itemIndex_ = i;
      self->Click();
    });
    buttons_.push_back(button);
  }
  syncing_ = false;
  arrangeButtons();
}

void TCustomRadioGroup::arrangeButtons() {
  if (buttons_.empty()) return;
  // Columns fill top to bottom, each as wide as its share.
  const TRect inside = alignRect();
  const int columns = std::max(columns_, 1);
  // Rounds up: 5 buttons in 2 columns need (5 + 1) / 2 = 3 rows. Button 4 then goes to column 4 /
  // 3 = 1, row 4 % 3 = 1. The early return for an empty list keeps rows from being 0 in that
  // division.
  const int rows = (static_cast<int>(buttons_.size()) + columns - 1) / columns;
  const int width = (inside.Right - inside.Left) / columns;
  // At least one pixel, even when the box is too low for its rows.
  const int height = std::max((inside.Bottom - inside.Top) / std::max(rows, 1), 1);
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const int column = static_cast<int>(i) / rows, row = static_cast<int>(i) % rows;
    buttons_[i]->setGeometry(inside.Left + 4 + column * width, inside.Top + row * height, width - 4, height);
  }
}

void TCustomRadioGroup::resized() {
  arrangeButtons();
  TCustomGroupBox::resized();
}

void TCustomRadioGroup::itemsChanged(ItemChange, int32_t) {
  if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
  makeButtons();
}

void TCustomRadioGroup::SetItemIndex(int32_t value) {
  // A value out of range clears the selection instead of raising an error; with 3 items, both 3
  // and -5 become -1.
  if (value < -1 || value >= items_->Count()) value = -1;
  if (value == itemIndex_) return;
  itemIndex_ = value;
  syncing_ = true;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    // Qt does not let the checked button of an exclusive group be unchecked, so the rule is lifted
    // for a moment. Otherwise setting -1 would leave the old button checked.
    buttons_[i]->setAutoExclusive(false);
    buttons_[i]->setChecked(static_cast<int32_t>(i) == value);
    buttons_[i]->setAutoExclusive(true);
  }
  syncing_ = false;
  if (value >= 0) Click();  // as checking one of its buttons does
}

void TCustomRadioGroup::SetColumns(int32_t value) {
  columns_ = std::clamp(value, 1, 16);
  arrangeButtons();
}

}  // namespace pasrun
