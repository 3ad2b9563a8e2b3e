#pragma once
// Host functions on the registry. Every call opens the root's store, works
// on one key and saves the store when it changed. To open a path means to
// open the key, creating it (and the keys above it) when missing, so a read
// of a missing key leaves it created. A root number other than 0 to 4 means
// HKEY_CURRENT_USER. Names and texts end at their first NUL byte, as they
// would at the registry's interface.
#include <cstdint>
#include <string>

namespace pasrun::library {

// Empty when the path cannot be opened, the value is missing or has no
// bytes; throws HostError "Invalid registry data type: \"value\"" for a
// value that is no text.
std::string regReadString(int32_t root, const std::string& path, const std::string& value);
bool regWriteString(int32_t root, const std::string& path, const std::string& value, const std::string& val);
// -1 when the path cannot be opened; throws HostError "Invalid registry data
// type: \"value\"" for a value that is missing or not a 32-bit integer.
int32_t regReadInteger(int32_t root, const std::string& path, const std::string& value);
bool regWriteInteger(int32_t root, const std::string& path, const std::string& value, int32_t val);
// Throws HostError "Failed to create key: \"key\"" when the key cannot be
// created or saved.
bool regCreateKey(int32_t root, const std::string& key);
// False for a missing key, a key that still has subkeys, and the root.
bool regDeleteKey(int32_t root, const std::string& key);
// False when the key cannot be opened or has no value of that name.
bool regDeleteValue(int32_t root, const std::string& key, const std::string& value);

}  // namespace pasrun::library
