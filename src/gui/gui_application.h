#pragma once
// The Qt application object, created the first time a script needs the GUI
// (a form, a dialog, a message box, the clipboard, the screen, an image) and
// not at program start, so scripts that show nothing run without a display.
// In console mode, and without a display, Qt's "offscreen" platform is used
// (unless QT_QPA_PLATFORM names one).
class QApplication;
class QEvent;

namespace pasrun::gui {

QApplication& guiApplication();
bool guiApplicationStarted();

// Lets the GUI handle its pending events (repaints, timers) during long host
// operations; does nothing while the GUI has not been started.
void processPendingGuiEvents();

// Whether the GUI classes should handle this key event: true the first time
// a binder meets it, false while Qt passes it on to the parents of the
// widget that did not take it.
bool claimKeyEvent(const QEvent* event);

// Destroys the application object if this module created it. Called once by
// the main program after the run, when no widget is left.
void shutdownGuiApplication();

}  // namespace pasrun::gui
