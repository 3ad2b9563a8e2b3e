#include "forms/gui_registration.h"

#include "forms/form_table.h"
#include "forms/image_table.h"
#include "forms/sound_functions.h"
#include "forms/system_services.h"
#include "forms/version_functions.h"

namespace pasrun {
namespace {

const GuiRegistrationRow kGuiRegistrationTable[] = {
    // One row per line, so that new rows merge cleanly.
    // clang-format off
    {119, 126, systemServiceFunctions},
    {127, 128, soundFunctions},
    {142, 162, imageFunctions},
    {163, 212, formFunctions},
    {220, 232, versionFunctions},
    // clang-format on
};

}  // namespace

std::span<const GuiRegistrationRow> guiRegistrationTable() { return kGuiRegistrationTable; }

}  // namespace pasrun
