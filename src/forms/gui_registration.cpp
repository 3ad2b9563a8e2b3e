#include "forms/gui_registration.h"

#include "forms/dialogs.h"
#include "forms/image_table.h"
#include "forms/message_box.h"
#include "forms/sound_functions.h"
#include "forms/system_services.h"
#include "forms/version_functions.h"

namespace pasrun {
namespace {

const GuiRegistrationRow kGuiRegistrationTable[] = {
    // One row per line, so that new rows merge cleanly.
    // clang-format off
    {46, 53, dialogFunctions},
    {60, 60, messageFunctions},
    {119, 126, systemServiceFunctions},
    {127, 128, soundFunctions},
    {142, 162, imageFunctions},
    {220, 232, versionFunctions},
    // clang-format on
};

}  // namespace

std::span<const GuiRegistrationRow> guiRegistrationTable() { return kGuiRegistrationTable; }

}  // namespace pasrun
