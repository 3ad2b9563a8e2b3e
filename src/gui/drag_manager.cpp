/*
 * Runs one drag at a time, from its start to its end, with its state in the single gDrag.
 * beginDrag fills it, dragTo activates the drag once the mouse has moved far enough and tells the
 * controls it passes, and endDrag sends the drop and the end. Script handlers run in between and
 * may free controls, so source and target are each kept with an alive flag that tells whether the
 * pointer may still be used.
 */
#include "gui/drag_manager.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <memory>

#include "gui/control.h"
#include "gui/control_binder.h"
#include "gui/drag_object.h"
#include "gui/script_events.h"

namespace pasrun::gui {
namespace {

// Compared with the horizontal and vertical distance added together: a move by (3, 1) makes 4 and
// still waits, (3, 2) makes 5 and starts the drag.
constexpr int kThreshold = 5;

struct DragState {
  TControl* source = nullptr;
  std::shared_ptr<const bool> sourceAlive;
  TObject* dragObject = nullptr;
  bool active = false;
  QPoint start;
  TControl* target = nullptr;
  std::shared_ptr<const bool> targetAlive;
  bool accepted = false;
  QPoint last;
  bool cursorSet = false;
  bool grabbed = false;
};

DragState gDrag;

// A null flag counts as dead, so an empty DragState has neither a live source nor a live target.
bool live(const std::shared_ptr<const bool>& flag) { return flag && *flag; }

// What the handlers get as Source: the drag object, or the control.
TObject* sourceArgument() {
  // The script may have freed its drag object during the drag; the control then stands in for it.
  if (gDrag.dragObject && isLiveObject(gDrag.dragObject)) return gDrag.dragObject;
  return gDrag.source;
}

// Qt keeps override cursors on a stack. Only the first call pushes one and later calls replace it,
// so the single restore in finish() is enough.
void setCursor(bool accepted) {
  const Qt::CursorShape shape = accepted ? Qt::DragCopyCursor : Qt::ForbiddenCursor;
  if (gDrag.cursorSet)
    QApplication::changeOverrideCursor(QCursor(shape));
  else
    QApplication::setOverrideCursor(QCursor(shape));
  gDrag.cursorSet = true;
}

// Clears everything, so a caller that still needs the state must copy it first. A second call does
// nothing, as cursorSet and grabbed are then false.
void finish() {
  if (gDrag.cursorSet) QApplication::restoreOverrideCursor();
  if (gDrag.grabbed && live(gDrag.sourceAlive) && gDrag.source->widget()) gDrag.source->widget()->releaseMouse();
  gDrag = DragState{};
}

void activate() {
  // Set before OnStartDrag runs, so Dragging is already true in the handler.
  gDrag.active = true;
  TControl* source = gDrag.source;
  TObject* sender = source;
  TDragObject* object = nullptr;
  fireScriptEvent(source->handler(TControl::evStartDrag), sender, object);
  // Also the way out when the handler ended the drag itself: gDrag is then empty and its flag
  // null.
  if (!live(gDrag.sourceAlive)) return finish();
  gDrag.dragObject = object;
  setCursor(false);
}

TPoint clientPoint(const TControl& control, QPoint global) {
  QWidget* w = control.clientWidget() ? control.clientWidget() : control.widget();
  if (!w) return {global.x(), global.y()};
  const QPoint p = w->mapFromGlobal(global);
  return {p.x(), p.y()};
}

// OnDragOver of `target` in `state`; whether it accepts.
bool dragOver(TControl& target, TDragState state, QPoint global) {
  // Accept starts as true when there is a handler, so a handler refuses only by setting it to
  // False. A control without one never accepts.
  const TMethod& handler = target.handler(TControl::evDragOver);
  bool accept = handler.Code != nullptr;
  if (!accept) return false;
  TObject* sender = &target;
  TObject* source = sourceArgument();
  TPoint p = clientPoint(target, global);
  fireScriptEvent(handler, sender, source, p.x, p.y, state, accept);
  return accept;
}

}  // namespace

void beginDrag(TControl& source, bool immediate, TPoint startInClient) {
  // A drag that is still going on, or waiting for the threshold, is not replaced by a new one.
  if (gDrag.source) return;
  gDrag.source = &source;
  gDrag.sourceAlive = source.aliveFlag();
  QWidget* w = source.clientWidget() ? source.clientWidget() : source.widget();
  gDrag.start = w ? w->mapToGlobal(QPoint(startInClient.x, startInClient.y)) : QCursor::pos();
  gDrag.last = gDrag.start;
  if (w && QApplication::mouseButtons() == Qt::NoButton) {
    // Not started by a press: the source keeps the mouse until the release.
    w->grabMouse();
    gDrag.grabbed = true;
  }
  if (immediate) activate();
}

TControl* dragSource() { return live(gDrag.sourceAlive) ? gDrag.source : nullptr; }

bool isDragging(const TControl* control) { return control && gDrag.active && gDrag.source == control; }

void dragTo(QPoint global) {
  if (!live(gDrag.sourceAlive)) return;
  gDrag.last = global;
  if (!gDrag.active) {
    if ((global - gDrag.start).manhattanLength() < kThreshold) return;
    activate();
    // OnStartDrag may have ended the drag or freed the source.
    if (!gDrag.active) return;
  }
  TControl* under = ControlBinder::controlOf(QApplication::widgetAt(global));
  if (under != gDrag.target) {
    // The old target hears of the leave before the new one hears of the enter, and its answer is
    // not used.
    if (live(gDrag.targetAlive)) dragOver(*gDrag.target, dsDragLeave, global);
    gDrag.target = under;
    gDrag.targetAlive = under ? under->aliveFlag() : nullptr;
    gDrag.accepted = under && dragOver(*under, dsDragEnter, global);
  } else if (live(gDrag.targetAlive)) {
    gDrag.accepted = dragOver(*under, dsDragMove, global);
  }
  if (gDrag.active) setCursor(gDrag.accepted && live(gDrag.targetAlive));
}

void dropAt(QPoint global) {
  gDrag.last = global;
  endDrag(true);
}

void endDrag(bool drop) {
  if (!gDrag.source) return;
  if (!gDrag.active) return finish();  // never got past the threshold
  // The copy outlives finish(), which runs before the events. OnDragDrop and OnEndDrag therefore
  // find no drag in progress and may begin a new one.
  DragState state = gDrag;
  TControl* target = drop && state.accepted && live(state.targetAlive) ? state.target : nullptr;
  TObject* source = sourceArgument();
  finish();
  TPoint at{0, 0};
  if (target) {
    at = clientPoint(*target, state.last);
    TObject* sender = target;
    fireScriptEvent(target->handler(TControl::evDragDrop), sender, source, at.x, at.y);
  }
  // OnDragDrop may have freed the source or the target: without the source there is no OnEndDrag,
  // and a freed target is passed as nil.
  if (!live(state.sourceAlive)) return;
  TObject* sender = state.source;
  TObject* targetArg = target && live(state.targetAlive) ? target : nullptr;
  fireScriptEvent(state.source->handler(TControl::evEndDrag), sender, targetArg, at.x, at.y);
}

void cancelDragOf(const TControl* control) {
  if (!control) return;
  if (gDrag.source == control) {
    // Dropping the flag first keeps finish() from reaching for the widget of a control that is
    // going.
    gDrag.sourceAlive.reset();
    finish();
  } else if (gDrag.target == control) {
    gDrag.target = nullptr;
    gDrag.targetAlive.reset();
    gDrag.accepted = false;
  }
}

}  // namespace pasrun::gui

namespace pasrun {

void TControl::BeginDrag(bool immediate) {
  // The widget has to exist before the mouse position can be turned into client coordinates.
  handleNeeded();
  const QPoint p = clientWidget() ? clientWidget()->mapFromGlobal(QCursor::pos()) : QPoint();
  gui::beginDrag(*this, immediate, {p.x(), p.y()});
}

void TControl::EndDrag(bool drop) {
  // Another control's drag is left alone.
  if (gui::dragSource() == this) gui::endDrag(drop);
}

bool TControl::Dragging() const { return gui::isDragging(this); }

}  // namespace pasrun
