#include "gui/gui_objects.h"

#include <QWidget>
#include <algorithm>
#include <vector>

#include "gui/control.h"
#include "gui/control_binder.h"
#include "gui/script_events.h"
#include "gui/win_control.h"
#include "objects/component.h"

namespace pasrun::gui {
namespace {

std::vector<TComponent*>& tracked() {
  static std::vector<TComponent*> objects;
  return objects;
}

}  // namespace

void trackGuiObject(TComponent* object) { tracked().push_back(object); }

void untrackGuiObject(TComponent* object) { std::erase(tracked(), object); }

void freeGuiObjectsLeftByTheScript(TComponent* keep) {
  MutedScriptEvents muted;
  auto* kept = dynamic_cast<TControl*>(keep);
  if (kept && kept->widget()) kept->widget()->hide();
  // Outermost first: a form takes its children and what it owns along.
  for (;;) {
    TComponent* next = nullptr;
    for (TComponent* o : tracked()) {
      if (o == keep) continue;
      auto* control = dynamic_cast<TControl*>(o);
      if (control && control->Parent() && control->Parent() != kept) continue;  // goes with its parent
      next = o;
      break;
    }
    if (!next) break;
    try {
      next->Free();
    } catch (...) {
      // Already being freed further up: it goes from there.
    }
    untrackGuiObject(next);  // never meet it again
  }
  flushReleasedObjects();
}

}  // namespace pasrun::gui
