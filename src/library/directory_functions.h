#pragma once
// Host functions that create and remove folders, and the three whole-tree
// operations: copy, two-way synchronisation and mirroring.
#include <string>

namespace pasrun::library {

bool dirCreate(const std::string& newDir);
// Throws HostError "Cannot create empty directory" for an empty name.
bool dirForce(const std::string& dir);
bool dirRemove(const std::string& dir);

void dirCopy(const std::string& source, const std::string& destination);
void dirSync(const std::string& source, const std::string& destination);
void dirMaster(const std::string& master, const std::string& submissive);

// Called after each entry of a tree operation so that the program's windows
// stay responsive; the GUI layer installs its event pump here. No-op by default.
void setTreeOperationPump(void (*pump)());

}  // namespace pasrun::library
