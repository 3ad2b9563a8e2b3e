#pragma once
// The rows of the host registration table whose families live in the GUI
// module (the other rows are in host/host_registration.cpp). A new GUI or
// forms family gets its row here, in position order.
#include <span>

#include "bridge/gui_module.h"

namespace pasrun {

std::span<const GuiRegistrationRow> guiRegistrationTable();

}  // namespace pasrun
