/*
 * Shows a text in a modal Qt message box and returns once the user has closed it.
 */
#include "forms/message_box.h"

#include <QApplication>
#include <QMessageBox>

#include "gui/gui_application.h"

namespace pasrun {

void showMessageBox(const std::string& text) {
  // Comes first because Qt needs an application object before any widget is built.
  QApplication& application = gui::guiApplication();
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), QString::fromUtf8(normalizeLineBreaks(text)),
                  QMessageBox::Ok);
  box.exec();
  (void)application;
}

}  // namespace pasrun
