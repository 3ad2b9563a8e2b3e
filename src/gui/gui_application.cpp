#include "gui/gui_application.h"

#include <QApplication>
#include <memory>

#include "platform/console_mode.h"

namespace pasrun::gui {
namespace {

// QApplication keeps references to argc and argv for its whole life.
int gArgc = 1;
char gProgramName[] = "pasrun";
char* gArgv[] = {gProgramName, nullptr};
std::unique_ptr<QApplication> gOwnApplication;

}  // namespace

QApplication& guiApplication() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  if (!platform::hasDisplay() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  gOwnApplication = std::make_unique<QApplication>(gArgc, gArgv);
  QApplication::setApplicationName(QStringLiteral("pasrun"));
  QApplication::setQuitOnLastWindowClosed(false);
  return *gOwnApplication;
}

bool guiApplicationStarted() { return QCoreApplication::instance() != nullptr; }

void shutdownGuiApplication() { gOwnApplication.reset(); }

}  // namespace pasrun::gui
