#pragma once
// Where a control's Canvas comes from. The canvas class (TCanvas) paints on
// a QPaintDevice it is given; controls that paint (forms, paint boxes) hand
// it their widget while OnPaint runs:
//
//   canvas = hooks.create(control);         // once, owned by the control
//   hooks.beginPaint(*canvas, surface);     // inside the widget's paint event
//   ... OnPaint ...
//   hooks.endPaint(*canvas);
//
// The canvas class plugs itself in with setCanvasHooks; until it does,
// controls have no canvas and OnPaint runs without one.
class QPaintDevice;

namespace pasrun {
class TControl;
class TPersistent;
}  // namespace pasrun

namespace pasrun::gui {

struct CanvasHooks {
  TPersistent* (*create)(TControl& control) = nullptr;
  void (*beginPaint)(TPersistent& canvas, QPaintDevice& device) = nullptr;
  void (*endPaint)(TPersistent& canvas) = nullptr;
};

void setCanvasHooks(const CanvasHooks& hooks);
const CanvasHooks& canvasHooks();

}  // namespace pasrun::gui
