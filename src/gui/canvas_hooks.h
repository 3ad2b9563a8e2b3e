#pragma once
// Where a control's Canvas comes from. The canvas class (TCanvas) paints on
// a QPaintDevice it is given; controls that paint (forms, paint boxes) hand
// it their widget while OnPaint runs:
//
//   canvas = hooks.create(control);         // once, owned by the control
//   hooks.beginPaint(*canvas, surface);     // inside the widget's paint event
//   ... OnPaint ...
//   hooks.endPaint(*canvas);
//   hooks.paintDrawnOutside(*canvas, painter);  // what was drawn between paints
//
// The hooks in force from the start are the control canvas's
// (control_canvas.h); a test may plug in others with setCanvasHooks, and
// with empty hooks controls have no canvas and OnPaint runs without one.
class QPaintDevice;
class QPainter;

namespace pasrun {
class TControl;
class TPersistent;
}  // namespace pasrun

namespace pasrun::gui {

struct CanvasHooks {
  TPersistent* (*create)(TControl& control) = nullptr;
  void (*beginPaint)(TPersistent& canvas, QPaintDevice& device) = nullptr;
  void (*endPaint)(TPersistent& canvas) = nullptr;
  // Optional: what a script drew on the canvas outside a paint event,
  // painted over the control's own painting; and forgetting it (the control
  // was invalidated, as a window forgets what was drawn on it).
  void (*paintDrawnOutside)(TPersistent& canvas, QPainter& painter) = nullptr;
  void (*discardDrawnOutside)(TPersistent& canvas) = nullptr;
};

void setCanvasHooks(const CanvasHooks& hooks);
const CanvasHooks& canvasHooks();

}  // namespace pasrun::gui
