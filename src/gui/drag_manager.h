#pragma once
// Dragging one control onto another, as the class library does it (not the
// desktop's drag and drop): BeginDrag, or a press on a control with
// DragMode dmAutomatic, starts it; OnStartDrag may give a TDragObject; the
// controls under the mouse get OnDragOver (Accept is true when they have
// the handler) and, where the button is released over one that accepts,
// OnDragDrop; then the source gets OnEndDrag with the target (nil when
// nothing took it). Escape or EndDrag(False) cancels. A drag that does not
// start at once waits until the mouse has moved 5 pixels.
#include <QPoint>

#include "objects/records.h"

namespace pasrun {
class TControl;
}

namespace pasrun::gui {

void beginDrag(TControl& source, bool immediate, TPoint startInClient);
// The control being dragged, also while the drag waits for the threshold.
TControl* dragSource();
bool isDragging(const TControl* control);
void dragTo(QPoint global);
void dropAt(QPoint global);
void endDrag(bool drop);
// The control is going: the drag forgets it without events.
void cancelDragOf(const TControl* control);

}  // namespace pasrun::gui
