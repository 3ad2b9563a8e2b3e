#pragma once
// Runs scripts in this process on the offscreen platform, the way the
// program runs them (one runtime module per script), and lets a test act on
// a window while the script's modal loop runs.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "gui/gui_application.h"
#include "host/runtime_module.h"
#include "library/debug_buffer.h"

namespace pasrun::testing {

struct ScriptRun {
  std::string output;  // the script's WriteLn lines, each ended by a line feed
  std::string errorText;
};

inline ScriptRun runScript(const std::vector<std::string>& lines) {
  ScriptRun run;
  {
    TfrmRuntime module;
    module.RunScriptLines(lines);
    run.errorText = module.errorText();
    std::string buffer = library::debugBuffer();
    // Entries are preceded by a line feed; the lines end with one here.
    for (std::size_t i = 0; i < buffer.size(); ++i)
      if (buffer[i] == '\n') {
        std::size_t end = buffer.find('\n', i + 1);
        run.output += buffer.substr(i + 1, (end == std::string::npos ? buffer.size() : end) - i - 1) + "\n";
      }
  }
  return run;
}

// The visible top-level window with that title, or null.
inline QWidget* windowTitled(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == title) return w;
  return nullptr;
}

// Calls `act` once, from the event loop, as soon as a window with that
// title is visible (the script's modal loop delivers the timer).
inline void whenShown(const QString& title, std::function<void(QWidget&)> act) {
  gui::guiApplication();
  auto* timer = new QTimer(QCoreApplication::instance());
  QObject::connect(timer, &QTimer::timeout, timer, [timer, title, act] {
    if (QWidget* w = windowTitled(title)) {
      timer->stop();
      timer->deleteLater();
      act(*w);
    }
  });
  timer->start(5);
}

// The child of `window` of type W at index `n` (in creation order).
template <class W>
W* childOf(QWidget& window, int n = 0) {
  auto all = window.findChildren<W*>();
  return n < all.size() ? all[n] : nullptr;
}

}  // namespace pasrun::testing
