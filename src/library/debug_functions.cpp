/*
 * Passes the script's debug calls on unchanged to the shared debug buffer.
 */
#include "library/debug_functions.h"

#include "library/debug_buffer.h"

namespace pasrun::library {

void debugWrite(const std::string& lne) { debugWriteEntry(lne); }
void debugLog(const std::string& lne) { debugLogEntry(lne); }
void debugSave(const std::string& fname) { debugSaveToFile(fname); }

}  // namespace pasrun::library
