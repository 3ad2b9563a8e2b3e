#pragma once
// The link between a control and its widget.
//
// Each widget of a control gets one ControlBinder (a child QObject of the
// widget): it filters the widget's events and receives its signals, and it
// knows its control until the control is destroyed. Everything Qt delivers
// goes through it, inside a DispatchScope, and is dropped once the control
// is gone.
//
// Deleting a widget while Qt is still inside one of its event handlers
// (a script that frees a form from its button's OnClick) would pull the
// widget from under Qt. So releaseObject() deletes at once only when no
// dispatch is in progress; otherwise it hides the object and deletes it
// from the event loop once every dispatch has returned (and at the latest
// when flushReleasedObjects() runs after the run).
#include <QObject>
#include <QPointer>

class QWidget;
class QEvent;

namespace pasrun {
class TControl;
class TWinControl;
}  // namespace pasrun

namespace pasrun::gui {

// Marks Qt delivering an event or signal to the GUI classes (nests).
class DispatchScope {
 public:
  DispatchScope();
  ~DispatchScope();
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;
  static bool active();
};

// Deletes `object` now when no dispatch is in progress, else later.
void releaseObject(QObject* object);
// Deletes every object released while a dispatch was in progress. Call
// only where Qt dispatches nothing of ours (after the run, before the
// application object goes).
void flushReleasedObjects();

class ControlBinder : public QObject {
  Q_OBJECT
 public:
  ControlBinder(TControl& control, QWidget& widget);

  // Null once the control is destroyed.
  TControl* control() const { return control_; }
  void detach() { control_ = nullptr; }
  // Filters the events of another widget for the same control (a list's
  // viewport, a combo box's line edit).
  void watch(QWidget& other);
  // The control of a widget made by the GUI classes (the widget or one of
  // its ancestors), or null.
  static TControl* controlOf(const QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool keyEvent(QWidget& source, QEvent& event);
  TControl* control_;
};

}  // namespace pasrun::gui
