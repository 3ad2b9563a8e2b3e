/*
 * Gives a control a canvas with two targets: the device lent for a paint event, and an image that
 * keeps what is drawn at other times. The canvas is its own surface, so drawing outside a paint
 * asks canvasImage for the target and reports the touched area to canvasChanged. The hooks at the
 * end let controls use it through TPersistent alone.
 */
#include "gui/control_canvas.h"

#include <QPainter>
#include <QWidget>

#include "gui/control.h"

namespace pasrun::gui {

ControlCanvas::ControlCanvas(TControl& control) : control_(control) {
  setSurface(this);
  Font()->Assign(control.Font());
  Brush()->SetColor(control.effectiveColor());
}

ControlCanvas::~ControlCanvas() { setSurface(nullptr); }

void ControlCanvas::beginControlPaint(QPaintDevice& device) {
  Font()->Assign(control_.Font());
  beginPaint(&device);
}

void ControlCanvas::paintDrawnOutside(QPainter& painter) {
  if (drawn_) painter.drawImage(0, 0, *drawn_);
}

void ControlCanvas::discardDrawnOutside() { drawn_.reset(); }

// Null for an empty client area. After a size change the old drawing is copied to the top left:
// from 100x50 to 120x40, the new right strip is transparent and the bottom 10 rows are lost.
QImage* ControlCanvas::canvasImage() {
  const int width = control_.ClientWidth(), height = control_.ClientHeight();
  if (width <= 0 || height <= 0) return nullptr;
  if (!drawn_ || drawn_->width() != width || drawn_->height() != height) {
    auto next = std::make_unique<QImage>(width, height, QImage::Format_ARGB32_Premultiplied);
    next->fill(Qt::transparent);
    if (drawn_) {
      QPainter copy(next.get());
      copy.drawImage(0, 0, *drawn_);
    }
    drawn_ = std::move(next);
  }
  return drawn_.get();
}

void ControlCanvas::canvasChanged(const TRect& area) {
  QWidget* surface = control_.clientWidget();
  if (!surface) return;  // shown when the window first paints
  // TRect holds edges, QRect a size: 10,10,30,25 becomes 20 by 15.
  surface->update(QRect(area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top));
}

CanvasHooks controlCanvasHooks() {
  CanvasHooks hooks;
  hooks.create = [](TControl& control) -> TPersistent* { return new ControlCanvas(control); };
  hooks.beginPaint = [](TPersistent& canvas, QPaintDevice& device) {
    if (auto* c = dynamic_cast<ControlCanvas*>(&canvas)) c->beginControlPaint(device);
  };
  hooks.endPaint = [](TPersistent& canvas) {
    if (auto* c = dynamic_cast<TCanvas*>(&canvas)) c->endPaint();
  };
  hooks.paintDrawnOutside = [](TPersistent& canvas, QPainter& painter) {
    if (auto* c = dynamic_cast<ControlCanvas*>(&canvas)) c->paintDrawnOutside(painter);
  };
  hooks.discardDrawnOutside = [](TPersistent& canvas) {
    if (auto* c = dynamic_cast<ControlCanvas*>(&canvas)) c->discardDrawnOutside();
  };
  return hooks;
}

}  // namespace pasrun::gui
