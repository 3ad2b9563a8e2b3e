#include "gui/gui_application.h"

#include <QApplication>
#include <cstdio>

#include "gui/control_binder.h"
#include "platform/console_mode.h"

namespace pasrun::gui {
namespace {

// QApplication keeps references to argc and argv for its whole life.
int gArgc = 1;
char gProgramName[] = "pasrun";
char* gArgv[] = {gProgramName, nullptr};
// Never destroyed by static destruction (Qt's own statics may be gone by
// then); shutdownGuiApplication destroys it in time.
QApplication* gOwnApplication = nullptr;

// Off screen nobody sees a window, and Qt's warnings about what the
// offscreen platform lacks (raising windows, a runtime folder) would only
// mix into the script's console output: those are dropped.
QtMessageHandler gPreviousHandler = nullptr;

void quietOffscreenMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
  if (gPreviousHandler)
    gPreviousHandler(type, context, message);
  else
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// Each key event once: Qt hands a key that a widget does not take on to the
// widget's parents, and the GUI classes' binders sit on both.
struct KeyDispatch {
  const QEvent* event = nullptr;
  bool claimed = false;
};
KeyDispatch gKeyDispatch;

class Application : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return QApplication::notify(receiver, event);
    const KeyDispatch outer = gKeyDispatch;
    gKeyDispatch = {event, false};
    const bool result = QApplication::notify(receiver, event);
    gKeyDispatch = outer;
    return result;
  }
};

}  // namespace

bool claimKeyEvent(const QEvent* event) {
  if (gKeyDispatch.event != event) return true;  // not seen through the application
  if (gKeyDispatch.claimed) return false;
  gKeyDispatch.claimed = true;
  return true;
}

QApplication& guiApplication() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  // In console mode and without a display, windows exist off screen.
  if (platform::interactsThroughConsole() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  const bool offscreen = qEnvironmentVariable("QT_QPA_PLATFORM") == QStringLiteral("offscreen");
  if (offscreen) gPreviousHandler = qInstallMessageHandler(quietOffscreenMessages);
  gOwnApplication = new Application(gArgc, gArgv);
  QApplication::setApplicationName(QStringLiteral("pasrun"));
  QApplication::setQuitOnLastWindowClosed(false);
  return *gOwnApplication;
}

bool guiApplicationStarted() { return QCoreApplication::instance() != nullptr; }

void processPendingGuiEvents() {
  if (guiApplicationStarted()) QCoreApplication::processEvents();
}

void shutdownGuiApplication() {
  flushReleasedObjects();  // widgets whose deletion waited for Qt
  delete gOwnApplication;
  gOwnApplication = nullptr;
}

}  // namespace pasrun::gui
