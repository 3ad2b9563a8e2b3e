#pragma once
// The GUI (src/gui and src/forms, with Qt) as a module of its own that the
// program loads the first time a script needs it, so that a script that
// shows nothing starts without Qt and its libraries.
//
// The module exports one C function, `pasrun_gui_module`, which returns the
// plain-data table GuiModule: its host-function families (the GUI rows of
// the registration table), the run-time side of the GUI declaration groups,
// and the hooks the runtime module calls (its hidden form, Application, the
// message box, the clean-ups after a run). The program carries the module's
// file inside its executable (useImage) and opens it from memory; test
// programs that link the GUI libraries use them in-process (useLinked).
// PASRUN_GUI_MODULE, when set, names a module file to load instead.
//
// Until the module is loaded, the GUI host functions are declared from
// GuiDeclarations (made from the module when the program is built) and
// bound to `lazyCall`, which loads the module on the first call and passes
// the call on; the GUI classes are bound when the class importer first meets
// a class it does not know (TPSRuntimeClassImporter::AddPendingClasses).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "bridge/host_function.h"
#include "objects/object.h"

namespace pasrun {

class DialogPresenter;
class TPSRuntimeClassImporter;
struct GroupBinding;

// The GUI declaration groups whose run-time side the module holds.
enum class GuiGroup : std::uint8_t { kForms, kMenus, kGraphics, kControls, kStdCtrls, kExtCtrls, kButtons };
inline constexpr std::size_t kGuiGroupCount = 7;

// A row of the registration table whose family lives in the module.
struct GuiRegistrationRow {
  int first;
  int last;
  HostFunctionFamily (*family)();
};

struct GuiModule {
  std::uint32_t interfaceVersion;
  std::span<const GuiRegistrationRow> registrationRows;  // in ascending positions
  const GroupBinding& (*group)(GuiGroup group);
  // The rows of members that have no meaning on this platform.
  void (*registerUnavailableMembers)(TPSRuntimeClassImporter& importer);
  // The runtime module as a hidden form (`Self`); closing it empties the
  // form and image tables at once.
  TObject* (*createRuntimeForm)();
  TObject* (*applicationObject)();
  void (*createDrawingObjects)();
  // After a run: the windows' pictures, the run clean-ups, then every form,
  // control and timer the script left except `keep`.
  void (*afterRun)(TObject* keep);
  void (*runCleanups)();
  void (*tableCleanups)();
  // The Qt message box and dialogs (the console forms need no module).
  void (*showMessageBox)(const std::string& text);
  DialogPresenter& (*windowDialogs)();
  void (*processPendingEvents)();
  void (*shutdown)();
};

inline constexpr std::uint32_t kGuiModuleInterfaceVersion = 1;
inline constexpr const char* kGuiModuleEntryName = "pasrun_gui_module";
using GuiModuleEntry = const GuiModule* (*)();

// The declaration texts of what the module offers, known without loading it.
struct GuiDeclarationRow {
  int first;
  int last;
  std::span<const char* const> declarations;
};
struct GuiDeclarations {
  std::span<const GuiDeclarationRow> rows;
  std::span<const char* const> groupFunctions[kGuiGroupCount];
};

namespace guimodule {

// The module when it is loaded (or linked in); null before.
const GuiModule* loaded();
// Loads the module on the first call; HostError with the reason when it
// cannot be loaded (the reason is kept: later calls fail the same way).
const GuiModule& load();

// The module is part of this program (test programs, benchmarks).
void useLinked(GuiModuleEntry entry);
// The module's file, carried in the executable.
void useImage(std::string_view image);
void setDeclarations(const GuiDeclarations* declarations);
const GuiDeclarations* declarations();

// The binding of every GUI host function while the module is not loaded:
// loads it, finds the function of the call's name and calls it; later calls
// of the same import go to that function directly.
bool lazyCall(HostCallContext& ctx);

}  // namespace guimodule

}  // namespace pasrun

// The module's entry point (src/forms/gui_module_entry.cpp).
extern "C" const pasrun::GuiModule* pasrun_gui_module();
