#pragma once
// How forms and controls use the menu classes, which live apart from them:
// TForm.Menu and TControl.PopupMenu hold a TComponent, and the form or
// control reaches it through these interfaces (a menu class derives from
// TComponent and from the interface it serves).
class QMenuBar;

namespace pasrun {
class TControl;
}

namespace pasrun::gui {

// A main menu: the form's window makes a menu bar at its top and hands it
// over; the menu fills it and keeps it up to date (the bar is the window's
// and goes with it, the menu may watch it with a QPointer).
class MenuBarSource {
 public:
  virtual ~MenuBarSource() = default;
  virtual void attachMenuBar(QMenuBar& bar) = 0;
  // The form lets go of the bar (another menu, no menu, the window goes).
  virtual void detachMenuBar(QMenuBar& bar) = 0;
};

// A pop-up menu: a right click on a control whose PopupMenu it is shows it
// when it pops up automatically (AutoPopup).
class PopupMenuSource {
 public:
  virtual ~PopupMenuSource() = default;
  virtual bool popsUpAutomatically() const = 0;
  // Shows the menu at (x, y) on the screen for `control` (its
  // PopupComponent).
  virtual void popUpFor(TControl& control, int x, int y) = 0;
};

}  // namespace pasrun::gui
