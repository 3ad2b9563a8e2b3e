#pragma once
// Host functions on INI files: each call loads the named file, reads or
// writes one value, and saves the file when it changed.
#include <cstdint>
#include <string>

namespace pasrun {
class TStringList;
}  // namespace pasrun

namespace pasrun::library {

std::string iniReadString(const std::string& filename, const std::string& section, const std::string& variable,
                          const std::string& defaultValue);
void iniWriteString(const std::string& filename, const std::string& section, const std::string& variable,
                    const std::string& value);
int32_t iniReadInteger(const std::string& filename, const std::string& section, const std::string& variable,
                       int32_t defaultValue);
void iniWriteInteger(const std::string& filename, const std::string& section, const std::string& variable,
                     int32_t value);
bool iniReadBoolean(const std::string& filename, const std::string& section, const std::string& variable,
                    bool defaultValue);
void iniWriteBoolean(const std::string& filename, const std::string& section, const std::string& variable, bool value);
// Throws HostError "\"text\" is an invalid integer" for a stored text that is
// neither a colour identifier nor a number.
int32_t iniReadColor(const std::string& filename, const std::string& section, const std::string& variable,
                     int32_t defaultValue);
void iniWriteColor(const std::string& filename, const std::string& section, const std::string& variable, int32_t value);
// Creates the list when lst holds none.
void iniReadCSV(const std::string& filename, const std::string& section, const std::string& variable,
                TStringList*& lst);
// Does nothing when lst holds no list.
void iniWriteCSV(const std::string& filename, const std::string& section, const std::string& variable,
                 TStringList*& lst);
// Both throw HostError "String list not assigned" when lst holds no list.
void iniReadList(const std::string& filename, const std::string& section, const std::string& defaultValue,
                 TStringList*& lst);
void iniWriteList(const std::string& filename, const std::string& section, TStringList*& lst);
void iniEraseSection(const std::string& filename, const std::string& section);

}  // namespace pasrun::library
