#include "gui/canvas_hooks.h"

namespace pasrun::gui {
namespace {
CanvasHooks& hooks() {
  static CanvasHooks installed;
  return installed;
}
}  // namespace

void setCanvasHooks(const CanvasHooks& value) { hooks() = value; }
const CanvasHooks& canvasHooks() { return hooks(); }

}  // namespace pasrun::gui
