// The GUI module's one entry point: the table through which the rest of the
// program reaches the GUI (bridge/gui_module.h).
#include <span>

#include "bridge/gui_module.h"
#include "forms/dialog_presenter.h"
#include "forms/gui_registration.h"
#include "forms/image_table.h"
#include "forms/message_box.h"
#include "forms/run_cleanup.h"
#include "gui/application_object.h"
#include "gui/form.h"
#include "gui/gui_application.h"
#include "gui/gui_import_plugins.h"
#include "gui/gui_objects.h"
#include "gui/unavailable_members.h"
#include "gui/window_shots.h"

namespace pasrun {
namespace {

const GroupBinding& groupBinding(GuiGroup group) {
  switch (group) {
    case GuiGroup::kForms:
      return formsGroupBinding();
    case GuiGroup::kMenus:
      return menusGroupBinding();
    case GuiGroup::kGraphics:
      return graphicsGroupBinding();
    case GuiGroup::kControls:
      return controlsGroupBinding();
    case GuiGroup::kStdCtrls:
      return stdCtrlsGroupBinding();
    case GuiGroup::kExtCtrls:
      return extCtrlsGroupBinding();
    case GuiGroup::kButtons:
      return buttonsGroupBinding();
  }
  return formsGroupBinding();
}

// The runtime form's OnClose (Sender, var Action): empties the form and
// image tables at once; Action := caFree (its release waits for the main
// program, which frees the module after the run).
void runtimeFormClose(void*, std::span<EventArg> args, EventArg*) {
  runTableCleanups();
  if (args.size() >= 2 && args[1].kind == NativeKind::U8) *static_cast<std::uint8_t*>(args[1].value) = caFree;
}

// The module as a form: never shown unless a script shows it.
TObject* createRuntimeForm() {
  auto* form = new TForm();
  form->SetName("frmRuntime");
  form->SetBounds(273, 514, 296, 104);
  form->SetBorderStyle(bsNone);
  form->SetText("RunTime");
  form->setReleasedByHost(true);
  form->SetFormHandler<TForm::evClose>(TMethod{&runtimeFormClose, nullptr});
  return form;
}

TObject* application() { return applicationObject(); }

DialogPresenter& windowDialogs() {
  static WindowDialogs dialogs;
  return dialogs;
}

void afterRun(TObject* keep) {
  gui::shootOpenForms();  // tools/shoot's pictures of what is still open
  runRunCleanups();
  gui::freeGuiObjectsLeftByTheScript(dynamic_cast<TComponent*>(keep));
}

const GuiModule kModule{
    kGuiModuleInterfaceVersion,
    guiRegistrationTable(),
    &groupBinding,
    &gui::registerUnavailableMembers,
    &createRuntimeForm,
    &application,
    &createDrawingObjects,
    &afterRun,
    &runRunCleanups,
    &runTableCleanups,
    &showMessageBox,
    &windowDialogs,
    &gui::processPendingGuiEvents,
    &gui::shutdownGuiApplication,
};

}  // namespace
}  // namespace pasrun

extern "C" __attribute__((visibility("default"))) const pasrun::GuiModule* pasrun_gui_module() {
  return &pasrun::kModule;
}
