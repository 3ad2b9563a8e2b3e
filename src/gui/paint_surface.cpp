#include "gui/paint_surface.h"

#include "gui/control.h"
#include "gui/control_binder.h"

namespace pasrun::gui {

PaintSurface::PaintSurface(TControl&, QWidget* parent) : QWidget(parent) {}

TControl* PaintSurface::control() const { return ControlBinder::controlOf(this); }

void PaintSurface::paintEvent(QPaintEvent*) {
  TControl* c = ControlBinder::controlOf(this);
  // The surface of a control's client part belongs to the control whose
  // widget contains it; only paint for the control whose client it is.
  if (!c || (c->widget() != this && c->clientWidget() != this)) return;
  DispatchScope scope;
  c->paintWidget(*this);
}

}  // namespace pasrun::gui
