/*
 * Saves numbered PNG pictures of form windows, switched on by an environment variable that is read
 * at each call. formShown takes a window's first picture from a timer and may start a second timer
 * that closes the form; shootOpenForms takes the last ones. Both go through save and share its
 * counter, so the file names sort in the order the pictures were taken.
 */
#include "gui/window_shots.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <set>

#include "gui/control_binder.h"
#include "gui/form.h"
#include "gui/script_events.h"

namespace pasrun::gui {
namespace {

int gNumber = 0;

QString directory() { return qEnvironmentVariable("PASRUN_SHOOT_DIR"); }

// The file name part of a caption: letters, digits and '-' / '_'.
QString fileSafe(const QString& caption) {
  QString out;
  for (QChar c : caption) out += c.isLetterOrNumber() || c == '-' || c == '_' ? c : QChar('_');
  return out.isEmpty() ? QStringLiteral("window") : out;
}

void save(QWidget& window, const char* when) {
  // fileSafe also replaces '%', so a caption such as "%3" cannot be mistaken for a placeholder by
  // the next arg().
  const QString name = QStringLiteral("%1-%2-%3.png")
                           .arg(++gNumber, 2, 10, QChar('0'))
                           .arg(fileSafe(window.windowTitle()))
                           .arg(QString::fromLatin1(when));
  QDir().mkpath(directory());
  window.grab().save(QDir(directory()).filePath(name), "PNG");
}

std::set<const QWidget*>& shotOnce() {
  static std::set<const QWidget*> windows;
  return windows;
}

}  // namespace

bool shootingWindows() { return !directory().isEmpty(); }

void formShown(TForm& form) {
  if (!shootingWindows() || !form.isTopLevel() || !form.widget()) return;
  QPointer<QWidget> window = form.widget();
  // insert() reports false for a window already in the set, so showing it again takes no second
  // picture.
  if (!shotOnce().insert(window.data()).second) return;
  // Once Qt has laid out and painted it.
  QTimer::singleShot(300, window, [window] {
    // The QPointer turns null when the window is destroyed before the timer fires.
    if (!window || !window->isVisible()) return;
    save(*window, "shown");
    // An unset variable or one that is no number reads as 0, which leaves the form open.
    const int closeAfter = qEnvironmentVariableIntValue("PASRUN_SHOOT_CLOSE_MS");
    if (closeAfter <= 0) return;
    QTimer::singleShot(closeAfter, window, [window] {
      if (!window) return;
      if (auto* f = dynamic_cast<TForm*>(ControlBinder::controlOf(window))) {
        DispatchScope scope;
        f->Close();
      }
    });
  });
}

void shootOpenForms() {
  if (!shootingWindows() || !QCoreApplication::instance()) return;
  MutedScriptEvents muted;            // the run is over: no handler may run now
  QCoreApplication::processEvents();  // pending layouts and paints
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && dynamic_cast<TForm*>(ControlBinder::controlOf(w))) save(*w, "end");
}

}  // namespace pasrun::gui
