/*
 * Holds the canvas hooks in a function-local static, so they are ready whichever of setter and
 * getter runs first.
 */
#include "gui/canvas_hooks.h"

#include "gui/control_canvas.h"

namespace pasrun::gui {
namespace {
CanvasHooks& hooks() {
  static CanvasHooks installed = controlCanvasHooks();
  return installed;
}
}  // namespace

void setCanvasHooks(const CanvasHooks& value) { hooks() = value; }
const CanvasHooks& canvasHooks() { return hooks(); }

}  // namespace pasrun::gui
