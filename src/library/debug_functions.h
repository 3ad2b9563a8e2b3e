#pragma once
// Host functions writing to the debug buffer (library/debug_buffer.h).
#include <string>

namespace pasrun::library {

void debugWrite(const std::string& lne);  // also WriteLn
void debugLog(const std::string& lne);
void debugSave(const std::string& fname);

}  // namespace pasrun::library
