#pragma once
// Members of the class library that have no meaning on this platform
// (window-message plumbing, device contexts, MDI arranging, printing, OLE):
// they are declared, so scripts that use them load, but every use raises a
// run-time error that names the member. The list is one table
// (unavailable_members.cpp); the GUI plug-ins bind its rows after their
// groups.
#include <string_view>

namespace pasrun {
class TPSRuntimeClassImporter;
}

namespace pasrun::gui {

// Throws HostError "<what> is not available on this platform".
[[noreturn]] void notAvailableOnThisPlatform(std::string_view what);

// Binds every row of the table whose class the importer knows (once: rows
// bound already stay as they are).
void registerUnavailableMembers(TPSRuntimeClassImporter& importer);

}  // namespace pasrun::gui
