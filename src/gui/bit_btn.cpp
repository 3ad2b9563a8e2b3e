/*
 * Gives a push button the caption, modal result, key roles and icon of a standard kind. SetKind
 * writes the caption and flags once, so later changes to them last until the kind is set again.
 * The icon is instead worked out anew by applyIcon, which the setters for kind, layout and glyph
 * count call, as does the glyph's change observer.
 */
#include "gui/bit_btn.h"

#include <QPushButton>
#include <QStyle>

#include "bridge/class_description.h"
#include "gui/bitmap.h"
#include "gui/form.h"
#include "gui/glyph_icon.h"

namespace pasrun {

namespace {

const PropertyInfo kBitBtnProperties[] = {
    publishedProperty<&TBitBtn::Kind, &TBitBtn::SetKind>("Kind", "TBitBtnKind"),
    publishedProperty<&TBitBtn::Layout, &TBitBtn::SetLayout>("Layout", "TButtonLayout"),
    publishedProperty<&TBitBtn::Margin, &TBitBtn::SetMargin>("Margin", "Integer"),
    publishedProperty<&TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs>("NumGlyphs", "Byte"),
    publishedProperty<&TBitBtn::Style, &TBitBtn::SetStyle>("Style", "TButtonStyle"),
    publishedProperty<&TBitBtn::Spacing, &TBitBtn::SetSpacing>("Spacing", "Integer"),
    publishedProperty<&TBitBtn::Glyph, &TBitBtn::SetGlyph>("Glyph", "TBitmap"),
};

struct KindInfo {
  const char* caption;
  int32_t modalResult;
  QStyle::StandardPixmap icon;
  bool isDefault, isCancel;
};

// The kinds after bkCustom, in their order.
constexpr KindInfo kKinds[] = {
    {"OK", 1, QStyle::SP_DialogOkButton, true, false},
    {"Cancel", 2, QStyle::SP_DialogCancelButton, false, true},
    {"&Help", 0, QStyle::SP_DialogHelpButton, false, false},
    {"&Yes", 6, QStyle::SP_DialogYesButton, true, false},
    {"&No", 7, QStyle::SP_DialogNoButton, false, true},
    {"&Close", 0, QStyle::SP_DialogCloseButton, false, false},
    {"Abort", 3, QStyle::SP_DialogDiscardButton, false, false},
    {"&Retry", 4, QStyle::SP_BrowserReload, false, false},
    {"&Ignore", 5, QStyle::SP_DialogIgnoreButton, false, false},
    {"&All", 8, QStyle::SP_DialogApplyButton, false, false},
};

}  // namespace

const TClass& TBitBtn::classRecord() {
  static const TClass record{"TBitBtn", &TButton::classRecord(), kBitBtnProperties,
                             [](TComponent* owner) -> TObject* { return new TBitBtn(owner); }};
  return record;
}

constinit const ClassDescription kBitBtnClass{&TBitBtn::classRecord, {}};

// The function given to glyph_ hooks the bitmap's change observer to applyIcon, so drawing on the
// glyph or loading into it refreshes the button too.
TBitBtn::TBitBtn(TComponent* owner)
    : TButton(owner), glyph_([this](TBitmap& glyph) { glyph.setChangeObserver([this] { applyIcon(); }); }) {}

void TBitBtn::SetNumGlyphs(uint8_t value) {
  numGlyphs_ = value;
  applyIcon();
}

TBitBtn::~TBitBtn() = default;

TBitmap* TBitBtn::Glyph() const { return glyph_.get(); }

void TBitBtn::SetGlyph(TBitmap* value) { gui::assignGlyph(glyph_, value); }

void TBitBtn::SetKind(TBitBtnKind value) {
  kind_ = value;
  if (value != bkCustom) {
    // bkCustom has no row, so the index is one less than the kind: bkYes is 4 and reads row 3,
    // "&Yes" with result 6.
    const KindInfo& info = kKinds[value - 1];
    SetText(info.caption);
    SetModalResult(info.modalResult);
    SetDefault(info.isDefault);
    SetCancel(info.isCancel);
  }
  applyIcon();
}

void TBitBtn::SetLayout(TButtonLayout value) {
  layout_ = value;
  applyIcon();
}

void TBitBtn::widgetCreated() {
  TButton::widgetCreated();
  // Values set before the widget existed had no effect on it, as applyIcon returned early; here
  // they are caught up.
  applyIcon();
}

void TBitBtn::applyIcon() {
  auto* button = static_cast<QPushButton*>(widget());
  if (!button) return;
  const QIcon glyph = glyph_.existing() ? gui::glyphIcon(*glyph_.existing(), numGlyphs_) : QIcon();
  if (!glyph.isNull()) {
    gui::showGlyphIcon(*button, glyph);
  } else {
    button->setIcon(kind_ == bkCustom ? QIcon() : button->style()->standardIcon(kKinds[kind_ - 1].icon));
    const int side = button->style()->pixelMetric(QStyle::PM_ButtonIconSize, nullptr, button);
    button->setIconSize(QSize(side, side));  // the style's own, after a glyph's
  }
  // Only blGlyphRight mirrors the button, which puts the icon after the text; top and bottom look
  // the same as left.
  button->setLayoutDirection(layout_ == blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
}

void TBitBtn::Click() {
  // A close button closes its form instead of firing OnClick.
  if (kind_ == bkClose)
    if (TForm* form = parentForm()) return form->Close();
  // Also reached by a bkClose button that has no parent form.
  TButton::Click();
}

}  // namespace pasrun
