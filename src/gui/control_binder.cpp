/*
 * Routes what Qt delivers to a widget into the control behind it, and holds back the deletion of
 * widgets while such a delivery is running. The event filter opens a DispatchScope around each
 * call into the control; releaseObject reads that depth to choose between deleting at once and
 * queueing. Queued objects go when a timer finds the depth back at zero. The filter's result tells
 * Qt whether to stop, so a call that reports its control freed ends the event there.
 */
#include "gui/control_binder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "gui/control.h"
#include "gui/gui_application.h"
#include "gui/virtual_keys.h"
#include "gui/win_control.h"

namespace pasrun::gui {
namespace {

// A depth and not a flag, because a handler can run a nested event loop that delivers further
// events.
int gDispatchDepth = 0;
bool gFlushPosted = false;

// QPointer turns null when something else deletes the object first, for example its parent, so the
// later delete does nothing.
std::vector<QPointer<QObject>>& releasedObjects() {
  static std::vector<QPointer<QObject>> objects;
  return objects;
}

// Keeps one timer pending at a time. When it fires inside a nested event loop the depth is still
// above zero, so it waits another 50 ms instead of spinning with no delay.
void postFlush(int delay) {
  if (gFlushPosted || !QCoreApplication::instance()) return;
  gFlushPosted = true;
  QTimer::singleShot(delay, QCoreApplication::instance(), [] {
    gFlushPosted = false;
    if (DispatchScope::active())
      postFlush(50);  // still inside a dispatch further down: later
    else
      flushReleasedObjects();
  });
}

// A key event the binder sends itself (a key a handler changed) passes
// through untouched.
bool gResending = false;

constexpr const char* kBinderProperty = "pasrunControlBinder";

}  // namespace

DispatchScope::DispatchScope() { ++gDispatchDepth; }
DispatchScope::~DispatchScope() { --gDispatchDepth; }
bool DispatchScope::active() { return gDispatchDepth > 0; }

void releaseObject(QObject* object) {
  if (!object) return;
  if (!DispatchScope::active()) {
    delete object;
    return;
  }
  if (auto* w = qobject_cast<QWidget*>(object)) w->hide();
  // Nothing connected to the object hears from it while it waits for deletion.
  object->blockSignals(true);
  releasedObjects().push_back(object);
  postFlush(0);
}

void flushReleasedObjects() {
  gFlushPosted = false;
  // Deleting one may delete others (its children): QPointer notices.
  auto objects = std::move(releasedObjects());
  // A moved-from vector has no guaranteed content; clearing it gives releases made by the
  // destructors below an empty list.
  releasedObjects().clear();
  for (QPointer<QObject>& o : objects) delete o.data();
}

ControlBinder::ControlBinder(TControl& control, QWidget& widget) : QObject(&widget), control_(&control) {
  widget.installEventFilter(this);
  widget.setProperty(kBinderProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

void ControlBinder::watch(QWidget& other) {
  other.installEventFilter(this);
  other.setProperty(kBinderProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

// The nearest ancestor with a binder decides. A detached binder ends the walk with null, so a
// widget whose control is gone is not taken for the control around it.
TControl* ControlBinder::controlOf(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    QVariant v = w->property(kBinderProperty);
    if (!v.isValid()) continue;
    if (auto* binder = qobject_cast<ControlBinder*>(v.value<QObject*>())) return binder->control();
    return nullptr;
  }
  return nullptr;
}

bool ControlBinder::eventFilter(QObject* watched, QEvent* event) {
  if (!control_) return false;
  auto* source = qobject_cast<QWidget*>(watched);
  if (!source) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      DispatchScope scope;
      return !control_->mouseEvent(*event, *source);
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      if (gResending || !gui::claimKeyEvent(event)) return false;
      DispatchScope scope;
      return keyEvent(*source, *event);
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // The window losing or regaining the activation is no focus change
      // between controls.
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
      DispatchScope scope;
      // focusArrived may free the control, so the shared flag is copied first and read before
      // control_ is used again.
      const auto alive = control_->aliveFlag();
      if (event->type() == QEvent::FocusIn) control_->focusArrived(reason);
      if (*alive) control_->focusChanged(event->type() == QEvent::FocusIn);
      return false;
    }
    case QEvent::Enter:
    case QEvent::Leave:
      // Crossings of other watched widgets, such as a viewport, are not the control's own.
      if (source != control_->widget()) return false;
      {
        DispatchScope scope;
        // A freed control's widget goes later; nothing more may reach it.
        return !control_->mouseCrossed(event->type() == QEvent::Enter);
      }
    case QEvent::Resize:
    case QEvent::Move:
      if (source == control_->widget()) {
        DispatchScope scope;
        control_->widgetGeometryChanged();
      }
      return false;
    default: {
      if (source != control_->widget()) return false;
      DispatchScope scope;
      return control_->widgetEvent(*event);
    }
  }
}

// A key press goes through keyDown, then dialogKey, then keyPress, and stops at the first that
// consumes it or frees the control. True keeps the event from the widget.
bool ControlBinder::keyEvent(QWidget& source, QEvent& event) {
  auto* control = dynamic_cast<TWinControl*>(control_);
  if (!control) return false;
  auto& key = static_cast<QKeyEvent&>(event);
  const auto alive = control->aliveFlag();
  std::uint16_t vk = virtualKeyOf(key.key(), key.modifiers());
  const SetBits shift = shiftStateOf(key.modifiers(), Qt::NoButton);
  if (event.type() == QEvent::KeyRelease) {
    // Auto-repeat releases come while the key is still held, so they are no key up.
    if (key.isAutoRepeat() || vk == 0) return false;
    if (!control->keyUp(vk, shift)) return true;
    return vk == 0;
  }
  if (vk != 0) {
    if (!control->keyDown(vk, shift)) return true;
    if (vk == 0) return true;  // the handler swallowed it
    if (control->dialogKey(vk, key.key())) return true;
    if (!*alive) return true;
  }
  const QString text = key.text();
  // keyPress takes a single char, so only one-character ASCII text reaches it: "a" does, "é" (233)
  // goes straight to the widget.
  if (text.size() != 1 || text[0].unicode() >= 128) return false;
  const char before = static_cast<char>(text[0].unicode());
  char ch = before;
  if (!control->keyPress(ch)) return true;
  if (ch == 0) return true;
  if (ch == before) return false;
  // The handler changed the character: the widget gets the new one.
  QKeyEvent changed(QEvent::KeyPress, qtKeyOf(virtualKeyOf(key.key(), key.modifiers())), key.modifiers(),
                    QString(QChar(static_cast<unsigned char>(ch))), key.isAutoRepeat(),
                    static_cast<ushort>(key.count()));
  // sendEvent delivers synchronously through this same filter; the flag lets the new event pass
  // without firing the handlers again. If "a" became "A", the widget gets "A" and the original is
  // consumed.
  gResending = true;
  QCoreApplication::sendEvent(&source, &changed);
  gResending = false;
  return true;
}

}  // namespace pasrun::gui
