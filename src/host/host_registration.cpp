#include "host/host_registration.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

#include "bridge/component/script_component.h"
#include "bridge/gui_module.h"
#include "forms/dialogs.h"
#include "forms/message_box.h"
#include "library/file_families.h"
#include "library/network_families.h"
#include "library/registry_families.h"
#include "library/string_families.h"

namespace pasrun {
namespace {

// The rows of the families in this program (the dialogs and ShowMessage ask
// the GUI module only for their windows); the GUI module's rows (system
// services, sound, images, forms, versions) are in forms/gui_registration.cpp
// and are merged in by position.
const RegistrationRow kRegistrationTable[] = {
    // One row per line, so that new rows merge cleanly.
    // clang-format off
    {1, 6, library::systemNameFunctions},
    {7, 25, library::stringFunctions},
    {26, 36, library::fileNameFunctions},
    {37, 40, library::debugFunctions},
    {41, 45, library::programFunctions},
    {46, 53, dialogFunctions},
    {54, 59, library::directoryFunctions},
    {60, 60, messageFunctions},
    {61, 71, library::miscFunctions},
    {72, 82, library::networkFunctions},
    {83, 86, library::cipherFunctions},
    {87, 88, library::zlibFileFunctions},
    {89, 95, library::shortFileNameFunctions},
    {96, 102, library::fileFunctions},
    {103, 105, library::checksumFunctions},
    {106, 113, library::archiveFunctions},
    {114, 118, library::listFunctions},
    {129, 141, library::iniFunctions},
    {213, 219, library::registryFunctions},
    // clang-format on
};

}  // namespace

std::vector<RegistrationRow> registrationTable() {
  std::vector<RegistrationRow> rows(std::begin(kRegistrationTable), std::end(kRegistrationTable));
  if (const GuiModule* gui = guimodule::loaded())
    for (const GuiRegistrationRow& row : gui->registrationRows) rows.push_back({row.first, row.last, row.family});
  std::stable_sort(rows.begin(), rows.end(),
                   [](const RegistrationRow& a, const RegistrationRow& b) { return a.first < b.first; });
  return rows;
}

void registerHostFunctions(TPSScript& script) {
  const GuiDeclarations* declared = guimodule::declarations();
  if (guimodule::loaded() || !declared) {
    for (const RegistrationRow& row : registrationTable())
      for (const HostFunction& function : row.family()) script.RegisterHostFunction(function);
  } else {
    // The GUI module is not loaded: its functions are declared from the
    // texts made when the program was built and load it when first called.
    const HostBinding lazy{&guimodule::lazyCall, nullptr};
    std::span<const GuiDeclarationRow> guiRows = declared->rows;
    std::size_t next = 0;
    auto registerGuiRowsBefore = [&](int position) {
      for (; next < guiRows.size() && guiRows[next].first < position; ++next)
        for (const char* declaration : guiRows[next].declarations) script.RegisterHostFunction(lazy, declaration);
    };
    for (const RegistrationRow& row : kRegistrationTable) {
      registerGuiRowsBefore(row.first);
      for (const HostFunction& function : row.family()) script.RegisterHostFunction(function);
    }
    registerGuiRowsBefore(std::numeric_limits<int>::max());
  }
  // The two variables need the forms group's classes; without them a script
  // still compiles, it just has no Self and Application.
  for (auto [name, type] : {std::pair{"Self", "TForm"}, std::pair{"Application", "TApplication"}})
    script.RegisterHostClassVariable(name, type);
}

}  // namespace pasrun
