#include "host/host_registration.h"

#include <utility>

#include "bridge/component/script_component.h"
#include "forms/dialogs.h"
#include "forms/form_table.h"
#include "forms/image_table.h"
#include "forms/message_box.h"
#include "forms/sound_functions.h"
#include "forms/system_services.h"
#include "forms/version_functions.h"
#include "library/file_families.h"
#include "library/network_families.h"
#include "library/registry_families.h"
#include "library/string_families.h"

namespace pasrun {
namespace {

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
    {119, 126, systemServiceFunctions},
    {127, 128, soundFunctions},
    {129, 141, library::iniFunctions},
    {142, 162, imageFunctions},
    {163, 212, formFunctions},
    {213, 219, library::registryFunctions},
    {220, 232, versionFunctions},
    // clang-format on
};

}  // namespace

std::span<const RegistrationRow> registrationTable() { return kRegistrationTable; }

void registerHostFunctions(TPSScript& script) {
  for (const RegistrationRow& row : kRegistrationTable)
    for (const HostFunction& function : row.family()) script.RegisterHostFunction(function);
  // The two variables need the forms group's classes; without them a script
  // still compiles, it just has no Self and Application.
  for (auto [name, type] : {std::pair{"Self", "TForm"}, std::pair{"Application", "TApplication"}})
    if (script.HasType(type)) script.RegisterHostVariable(name, type);
}

}  // namespace pasrun
