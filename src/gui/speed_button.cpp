/*
 * Shows a QToolButton whose pressed look is dictated by this class rather than by Qt. The fields
 * hold the state, and apply() copies text, pressed state and glyph to the widget once there is
 * one. A Qt click goes through the handler set up in widgetCreated to Click, which settles the
 * group before the inherited Click runs. Groups are not stored anywhere: they are found by walking
 * the parent's controls and comparing groupIndex_.
 */
#include "gui/speed_button.h"

#include <QToolButton>

#include "bridge/class_description.h"
#include "gui/bitmap.h"
#include "gui/control_binder.h"
#include "gui/glyph_icon.h"
#include "gui/script_events.h"
#include "gui/text_positions.h"

namespace pasrun {

namespace {
// The unchecked cast holds because createWidget makes a QToolButton.
QToolButton* toolOf(QWidget* w) { return static_cast<QToolButton*>(w); }

const PropertyInfo kSpeedButtonProperties[] = {
    publishedProperty<&TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp>("AllowAllUp", "Boolean"),
    publishedProperty<&TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex>("GroupIndex", "Integer"),
    publishedProperty<&TSpeedButton::Down, &TSpeedButton::SetDown>("Down", "Boolean"),
    publishedProperty<&TSpeedButton::Layout, &TSpeedButton::SetLayout>("Layout", "TButtonLayout"),
    publishedProperty<&TSpeedButton::Margin, &TSpeedButton::SetMargin>("Margin", "Integer"),
    publishedProperty<&TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs>("NumGlyphs", "Byte"),
    publishedProperty<&TSpeedButton::Spacing, &TSpeedButton::SetSpacing>("Spacing", "Integer"),
    publishedProperty<&TSpeedButton::Glyph, &TSpeedButton::SetGlyph>("Glyph", "TBitmap"),
};
}  // namespace

const TClass& TSpeedButton::classRecord() {
  static const TClass record{"TSpeedButton", &TGraphicControl::classRecord(), kSpeedButtonProperties,
                             [](TComponent* owner) -> TObject* { return new TSpeedButton(owner); }};
  return record;
}

constinit const ClassDescription kSpeedButtonClass{&TSpeedButton::classRecord, {}};

// The observer runs apply() when the glyph object itself reports a change, so drawing into it
// refreshes the button too.
TSpeedButton::TSpeedButton(TComponent* owner)
    : TGraphicControl(owner), glyph_([this](TBitmap& glyph) { glyph.setChangeObserver([this] { apply(); }); }) {
  width_ = 23;
  height_ = 22;
}

TSpeedButton::~TSpeedButton() = default;

QWidget* TSpeedButton::createWidget(QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setAutoRaise(true);
  // A click leaves the keyboard focus on the control that had it.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

void TSpeedButton::widgetCreated() {
  apply();
  gui::ControlBinder* binder = this->binder();
  // The binder is the connection's context, so Qt drops the connection when the binder is
  // destroyed. The control is looked up again at each click, and nothing happens if it is gone.
  QObject::connect(toolOf(widget()), &QToolButton::clicked, binder, [binder] {
    auto* self = dynamic_cast<TSpeedButton*>(binder->control());
    if (!self || self->syncing_) return;
    gui::DispatchScope scope;
    self->Click();
  });
}

void TSpeedButton::apply() {
  // Setters may run before the widget exists; widgetCreated calls apply() to catch up.
  QToolButton* button = widget() ? toolOf(widget()) : nullptr;
  if (!button) return;
  // While this is set, the clicked handler ignores signals that the updates below might raise.
  syncing_ = true;
  button->setText(gui::qText(text_));
  // The button keeps its state itself: Click decides what a press does.
  button->setCheckable(false);
  button->setDown(down_);
  const QIcon icon = glyph_.existing() ? gui::glyphIcon(*glyph_.existing(), numGlyphs_) : QIcon();
  gui::showGlyphIcon(*button, icon);
  // Without an icon only the text shows, and without text only the icon. With both, blGlyphTop and
  // blGlyphBottom share one style and the other layouts share the other.
  button->setToolButtonStyle(icon.isNull()                                       ? Qt::ToolButtonTextOnly
                             : text_.empty()                                     ? Qt::ToolButtonIconOnly
                             : layout_ == blGlyphTop || layout_ == blGlyphBottom ? Qt::ToolButtonTextUnderIcon
                                                                                 : Qt::ToolButtonTextBesideIcon);
  syncing_ = false;
}

void TSpeedButton::SetNumGlyphs(uint8_t value) {
  numGlyphs_ = value;
  apply();
}

TBitmap* TSpeedButton::Glyph() const { return glyph_.get(); }

void TSpeedButton::SetGlyph(TBitmap* value) { gui::assignGlyph(glyph_, value); }

void TSpeedButton::releaseOthers() {
  if (!parent_ || groupIndex_ == 0) return;
  for (TControl* c : parent_->controls())
    if (auto* other = dynamic_cast<TSpeedButton*>(c); other && other != this && other->groupIndex_ == groupIndex_) {
      // The field is written directly, which bypasses the check in SetDown that keeps one button
      // of a group down.
      other->down_ = false;
      other->apply();
    }
}

void TSpeedButton::SetDown(bool value) {
  if (groupIndex_ == 0) value = false;  // only grouped buttons stay down
  if (value == down_) return;
  if (!value && !allowAllUp_) {
    // One of a group stays down unless all may be up.
    bool otherDown = false;
    if (parent_)
      for (TControl* c : parent_->controls())
        if (auto* other = dynamic_cast<TSpeedButton*>(c); other && other != this && other->groupIndex_ == groupIndex_)
          otherDown = otherDown || other->down_;
    // If A is the only button down in its group, A.SetDown(false) ends here. B.SetDown(true) is
    // the way to raise A, through releaseOthers.
    if (!otherDown) return;
  }
  down_ = value;
  if (value) releaseOthers();
  apply();
}

void TSpeedButton::SetAllowAllUp(bool value) { allowAllUp_ = value; }

void TSpeedButton::SetGroupIndex(int32_t value) {
  // Negative indexes count as 0, which means no group, and a button without a group cannot stay
  // down.
  groupIndex_ = std::max(value, 0);
  if (groupIndex_ == 0) down_ = false;
  apply();
}

void TSpeedButton::SetLayout(TButtonLayout value) {
  layout_ = value;
  apply();
}

void TSpeedButton::SetText(const std::string& value) {
  text_ = value;
  apply();
}

void TSpeedButton::Click() {
  if (groupIndex_ > 0) {
    if (!down_) {
      down_ = true;
      releaseOthers();
    } else if (allowAllUp_) {
      down_ = false;
    }
    // This is needed even if down_ did not change: Qt raises its button on mouse release, so the
    // pressed look must be put back.
    apply();
  }
  // The inherited Click comes last, so code it runs already sees the new Down values of the group.
  TGraphicControl::Click();
}

}  // namespace pasrun
