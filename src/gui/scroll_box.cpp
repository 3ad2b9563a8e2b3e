/*
 * Adds a border to the scrolling control and takes its width off the client area, so the scroll
 * layout works with the space inside the frame. The style is kept as a field and put on the
 * QScrollArea once that exists.
 */
#include "gui/scroll_box.h"

#include <QScrollArea>

#include "bridge/class_description.h"
#include "gui/system_colors.h"

namespace pasrun {

namespace {
const PropertyInfo kScrollBoxProperties[] = {
    publishedProperty<&TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle>("BorderStyle", "TBorderStyle"),
};
constexpr int kFrame = 2;  // the sunken frame's width
}  // namespace

const TClass& TScrollBox::classRecord() {
  static const TClass record{"TScrollBox", &TScrollingWinControl::classRecord(), kScrollBoxProperties,
                             [](TComponent* owner) -> TObject* { return new TScrollBox(owner); }};
  return record;
}

constinit const ClassDescription kScrollBoxClass{&TScrollBox::classRecord, {}};

TScrollBox::TScrollBox(TComponent* owner) : TScrollingWinControl(owner) {
  width_ = 185;
  height_ = 41;
  tabStop_ = false;
}

void TScrollBox::widgetCreated() {
  TScrollingWinControl::widgetCreated();
  // The new area starts without a frame; this puts the stored style on it and recomputes the
  // layout with the real frame width.
  SetBorderStyle(borderStyle_);
}

void TScrollBox::SetBorderStyle(TFormBorderStyle value) {
  borderStyle_ = value == bsSingle ? bsSingle : bsNone;
  if (QScrollArea* area = scrollArea()) {
    area->setFrameShape(borderStyle_ == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
    area->setFrameShadow(QFrame::Sunken);
    area->setLineWidth(kFrame);
  }
  updateScrollRange();
}

TRect TScrollBox::plainClientRect() const {
  // Without an area kFrame is used: 185 by 41 then leaves 181 by 37.
  const int frame = borderStyle_ == bsSingle ? (scrollArea() ? scrollArea()->frameWidth() : kFrame) : 0;
  return {0, 0, std::max(width_ - 2 * frame, 0), std::max(height_ - 2 * frame, 0)};
}

}  // namespace pasrun
