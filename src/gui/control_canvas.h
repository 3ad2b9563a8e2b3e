#pragma once
// The Canvas of a control (a form, a paint box, a label, a list box).
//
// While the control paints, the canvas draws on the widget it is painting
// (OnPaint, owner-drawn items). Drawing outside a paint event (in OnClick,
// on a timer) goes to an image of the control's client size that the
// control shows over its own painting, until the control is invalidated
// (Invalidate, Repaint, Refresh): as on a window, what was drawn between
// paints is gone once the control paints itself again for the script.
// What is drawn before the window exists shows when it first paints.
//
// Each paint starts with the control's font; the brush starts out in the
// control's colour.
#include <QImage>
#include <memory>

#include "gui/canvas.h"
#include "gui/canvas_hooks.h"

namespace pasrun {
class TControl;
}

namespace pasrun::gui {

class ControlCanvas : public TCanvas, private TCanvas::Surface {
 public:
  explicit ControlCanvas(TControl& control);
  ~ControlCanvas() override;

  // Lends `device` for a paint event, with the control's font.
  void beginControlPaint(QPaintDevice& device);
  void paintDrawnOutside(QPainter& painter);
  void discardDrawnOutside();
  bool hasDrawnOutside() const { return drawn_ != nullptr; }

 private:
  QImage* canvasImage() override;
  void canvasChanged(const TRect& area) override;

  TControl& control_;
  std::unique_ptr<QImage> drawn_;
};

// The hooks that give controls a ControlCanvas.
CanvasHooks controlCanvasHooks();

}  // namespace pasrun::gui
