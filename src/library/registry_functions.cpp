/*
 * Carries out the registry calls scripts can make, as thin steps over a platform transaction. A
 * read goes through openPath, which commits any newly created key before the value is looked up. A
 * write or value deletion opens the key itself, changes it and commits once. Failures become an
 * empty text, -1, false or a HostError, depending on the call.
 */
#include "library/registry_functions.h"

#include <string_view>

#include "common/host_error.h"
#include "platform/registry_store.h"

namespace pasrun::library {
namespace {

using platform::RegistryKey;
using platform::RegistryTransaction;
using platform::RegistryValue;

// Without a NUL, find gives npos and substr keeps the whole text; "ab\0cd" becomes "ab". The view
// points into text, so it must not outlive the argument.
std::string_view untilNul(const std::string& text) { return std::string_view(text).substr(0, text.find('\0')); }

RegistryTransaction openRoot(int32_t root) { return RegistryTransaction(platform::registryRootFromNumber(root)); }

// The key at path for a read, created when missing and saved; null when
// that fails. (A write creates the key with its value in one save.)
RegistryKey* openPath(RegistryTransaction& store, const std::string& path) {
  RegistryKey* key = store.openKey(untilNul(path), true);
  // A null key skips the commit, and a failed commit also yields null.
  return key && store.commit() ? key : nullptr;
}

[[noreturn]] void invalidType(const std::string& value) {
  throw HostError("Invalid registry data type: \"" + std::string(untilNul(value)) + "\"");
}

}  // namespace

std::string regReadString(int32_t root, const std::string& path, const std::string& value) {
  RegistryTransaction store = openRoot(root);
  RegistryKey* key = openPath(store, path);
  const RegistryValue* found = key ? key->findValue(untilNul(value)) : nullptr;
  // A missing value reads as empty text here, while regReadInteger throws for it.
  if (!found) return {};
  if (std::optional<std::string> text = found->asText()) return *text;
  // As the registry class has it, a value without bytes reads as empty text
  // whatever its type.
  if (found->kind == RegistryValue::Kind::kBytes && found->bytes.empty()) return {};
  invalidType(value);
}

bool regWriteString(int32_t root, const std::string& path, const std::string& value, const std::string& val) {
  RegistryTransaction store = openRoot(root);
  RegistryKey* key = store.openKey(untilNul(path), true);
  if (!key) return false;
  bool stored = key->setString(untilNul(value), untilNul(val));
  // The commit stands first so that it runs even when setString failed; a key created above is
  // then still saved.
  return store.commit() && stored;
}

int32_t regReadInteger(int32_t root, const std::string& path, const std::string& value) {
  RegistryTransaction store = openRoot(root);
  RegistryKey* key = openPath(store, path);
  if (!key) return -1;
  const RegistryValue* found = key->findValue(untilNul(value));
  // A missing value and one of another type both end as nullopt and throw. The result -1 for an
  // unopened key looks the same as a stored -1.
  std::optional<int32_t> number = found ? found->asInteger() : std::nullopt;
  if (!number) invalidType(value);
  return *number;
}

bool regWriteInteger(int32_t root, const std::string& path, const std::string& value, int32_t val) {
  RegistryTransaction store = openRoot(root);
  RegistryKey* key = store.openKey(untilNul(path), true);
  if (!key) return false;
  bool stored = key->setInteger(untilNul(value), val);
  return store.commit() && stored;
}

bool regCreateKey(int32_t root, const std::string& key) {
  RegistryTransaction store = openRoot(root);
  if (!openPath(store, key)) throw HostError("Failed to create key: \"" + std::string(untilNul(key)) + "\"");
  return true;
}

bool regDeleteKey(int32_t root, const std::string& key) {
  RegistryTransaction store = openRoot(root);
  platform::RegistryHive* hive = store.hive();
  // The chain stops at the first failure, so nothing is committed unless the key was deleted.
  return hive && hive->deleteKey(untilNul(key)) && store.commit();
}

bool regDeleteValue(int32_t root, const std::string& key, const std::string& value) {
  RegistryTransaction store = openRoot(root);
  RegistryKey* opened = store.openKey(untilNul(key), true);
  if (!opened) return false;
  bool removed = opened->deleteValue(untilNul(value));
  // Commits even when no value was removed, because opening may have created the key.
  return store.commit() && removed;
}

}  // namespace pasrun::library
