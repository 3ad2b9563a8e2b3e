/*
 * Gives scripts one dialog procedure, dlgMessage, by binding its declaration text to
 * hostShowMessage.
 */
#include "forms/dialogs.h"

#include "forms/message_box.h"

namespace pasrun {
namespace {

const HostFunction kDialogFunctions[] = {
    {"Procedure dlgMessage(text : String);", PASRUN_HOST(hostShowMessage)},
};

}  // namespace

HostFunctionFamily dialogFunctions() { return kDialogFunctions; }

}  // namespace pasrun
