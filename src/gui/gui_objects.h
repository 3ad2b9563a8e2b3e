#pragma once
// Every control and timer a script can reach, so that what a script leaves
// is hidden and freed after the run (without running its handlers: the
// executor is done), and no Qt object outlives the run.
namespace pasrun {
class TComponent;
}

namespace pasrun::gui {

void trackGuiObject(TComponent* object);
void untrackGuiObject(TComponent* object);

// Hides `keep` (the runtime module's own form, freed by the module) and
// frees every other tracked object, the controls the script put on `keep`
// included, with handlers muted; then deletes the widgets whose deletion
// waited for Qt.
void freeGuiObjectsLeftByTheScript(TComponent* keep);

}  // namespace pasrun::gui
