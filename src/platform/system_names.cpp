/*
 * Finds the user's name, the user's folders and the regional way of writing times, mostly from
 * environment variables with system data or fixed defaults behind them. Folder lookups read the
 * environment anew on each call and build on homeFolder and baseFolder. The regional locale is
 * instead loaded once, and localTimeForms and formatLocalTime share it, so patterns and month
 * names come from the same locale. timeFormsForLocale loads and frees a locale of its own.
 */
#include "platform/system_names.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <pwd.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <vector>

namespace pasrun::platform {
namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The strings of the result lie in storage, and the result points to entry, so both must outlive
// its use. Null means a failed lookup or a user without an entry.
const passwd* userEntry(std::vector<char>& storage, passwd& entry) {
  storage.resize(16384);
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, storage.data(), storage.size(), &found) != 0) return nullptr;
  return found;
}

std::string homeFolder() {
  std::string home = environment("HOME");
  if (!home.empty()) return home;
  std::vector<char> storage;
  passwd entry{};
  if (const passwd* user = userEntry(storage, entry); user && user->pw_dir) return user->pw_dir;
  return "/";
}

// An XDG base folder: the variable when it holds an absolute path, else the
// default below the home folder.
std::string baseFolder(const char* variable, const char* homeRelative) {
  // A relative path is ignored like an unset variable.
  std::string value = environment(variable);
  if (!value.empty() && value[0] == '/') return value;
  return homeFolder() + "/" + homeRelative;
}

// A value of user-dirs.dirs: XDG_<KEY>_DIR="$HOME/Music" or an absolute path.
std::optional<std::string> xdgUserDir(const std::string& key) {
  std::ifstream file(baseFolder("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
  const std::string prefix = "XDG_" + key + "_DIR=";
  std::string line;
  while (std::getline(file, line)) {
    size_t start = line.find_first_not_of(" \t");
    // The name must follow the leading blanks directly, which also skips comment lines starting
    // with #.
    if (start == std::string::npos || line.compare(start, prefix.size(), prefix) != 0) continue;
    std::string value = line.substr(start + prefix.size());
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // With the home folder /home/u, $HOME/Music drops its first five characters and becomes
    // /home/u/Music.
    if (value.rfind("$HOME", 0) == 0) value = homeFolder() + value.substr(5);
    // An unusable value does not end the search; a later line for the same key may still supply
    // one.
    if (value.empty() || value[0] != '/') continue;
    return value;
  }
  return std::nullopt;
}

// The user folder of an XDG key; as the XDG tools do, the desktop defaults
// to ~/Desktop and every other folder to the home folder.
std::string userFolder(const std::string& key) {
  if (auto value = xdgUserDir(key)) return *value;
  return key == "DESKTOP" ? homeFolder() + "/Desktop" : homeFolder();
}

bool sameIgnoringCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

struct RegionalLocale {
  LocalTimeForms forms;
  locale_t locale = nullptr;
};

// These names, C.UTF-8 among them, stand for no region, so callers use the ISO forms instead of
// the C locale's month-first date.
bool isPlainCLocale(const std::string& name) {
  return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

const LocalTimeForms kIsoForms = {"%Y-%m-%d", "%H:%M:%S"};

// The forms of a loaded locale; false when it has none.
bool formsOf(locale_t locale, LocalTimeForms& forms) {
  std::string date = nl_langinfo_l(D_FMT, locale);
  std::string time = nl_langinfo_l(T_FMT, locale);
  if (date.empty() || time.empty()) return false;
  forms = {date, time};
  return true;
}

// Null both for a plain C name and for a locale the system cannot load; a caller owns any other
// result.
locale_t loadTimeLocale(const std::string& name) {
  if (isPlainCLocale(name)) return nullptr;
  return newlocale(LC_TIME_MASK | LC_CTYPE_MASK, name.c_str(), nullptr);
}

std::string regionalLocaleName() {
  // The order matters: LC_ALL overrides LC_TIME, which overrides LANG. An empty variable counts as
  // unset.
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    std::string name = environment(variable);
    if (!name.empty()) return name;
  }
  return "C";
}

RegionalLocale loadRegionalLocale() {
  RegionalLocale regional;
  if (locale_t loaded = loadTimeLocale(regionalLocaleName())) {
    if (formsOf(loaded, regional.forms)) {
      regional.locale = loaded;
      return regional;
    }
    freelocale(loaded);
  }
  regional.forms = kIsoForms;
  // Goes with the ISO forms, so that names of days and months are English. Should this fail too,
  // the null locale sends formatLocalTime to plain strftime.
  regional.locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return regional;
}

const RegionalLocale& regionalLocale() {
  // Loaded on first use and kept until the process ends; later changes to the locale variables
  // have no effect.
  static const RegionalLocale kRegional = loadRegionalLocale();
  return kRegional;
}

}  // namespace

std::string userName() {
  std::vector<char> storage;
  passwd entry{};
  // The account of the effective user comes first; the variables serve only when it has no entry.
  if (const passwd* user = userEntry(storage, entry); user && user->pw_name) return user->pw_name;
  std::string name = environment("USER");
  return name.empty() ? environment("LOGNAME") : name;
}

std::string computerName() {
  char name[256] = {};
  // The last byte is left out of the size and stays zero, so that even a cut-off name is
  // terminated.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

std::string configFolder() { return baseFolder("XDG_CONFIG_HOME", ".config"); }

std::string temporaryFolder() {
  std::string folder = environment("TMPDIR");
  if (folder.empty() || folder[0] != '/') folder = "/tmp";
  // Callers can append a file name directly, as the result ends in a slash.
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string createUniqueTemporaryFile(const std::string& folder) {
  std::string pattern = folder;
  if (!pattern.empty() && pattern.back() != '/') pattern += '/';
  pattern += "~XXXXXX.tmp";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // The 4 is the length of .tmp, which mkstemps leaves alone while it replaces the six X. It
  // creates the file, so the name stays taken after the close below; removing the file is up to
  // the caller.
  int fd = mkstemps(name.data(), 4);
  if (fd < 0) return {};
  close(fd);
  return name.data();
}

std::optional<std::string> userShellFolder(const std::string& valueName) {
  struct Mapping {
    const char* valueName;
    const char* xdgKey;  // a user-dirs.dirs key, or nullptr for a base folder
  };
  static const Mapping kUserDirs[] = {
      {"Desktop", "DESKTOP"},
      {"Personal", "DOCUMENTS"},
      {"My Music", "MUSIC"},
      {"My Pictures", "PICTURES"},
      {"My Video", "VIDEOS"},
      {"Templates", "TEMPLATES"},
      {"{374DE290-123F-4565-9164-39C4925E467B}", "DOWNLOAD"},
  };
  for (const auto& mapping : kUserDirs)
    if (sameIgnoringCase(valueName, mapping.valueName)) return userFolder(mapping.xdgKey);

  struct BaseMapping {
    const char* valueName;
    const char* variable;
    const char* homeRelative;
    const char* below;
  };
  static const BaseMapping kBaseDirs[] = {
      {"AppData", "XDG_CONFIG_HOME", ".config", ""},
      {"Startup", "XDG_CONFIG_HOME", ".config", "/autostart"},
      {"Local AppData", "XDG_DATA_HOME", ".local/share", ""},
      {"Fonts", "XDG_DATA_HOME", ".local/share", "/fonts"},
      {"Programs", "XDG_DATA_HOME", ".local/share", "/applications"},
      {"Start Menu", "XDG_DATA_HOME", ".local/share", "/applications"},
      {"Cache", "XDG_CACHE_HOME", ".cache", ""},
  };
  // With XDG_DATA_HOME unset and the home folder /home/u, Fonts gives /home/u/.local/share/fonts.
  for (const auto& mapping : kBaseDirs)
    if (sameIgnoringCase(valueName, mapping.valueName))
      return baseFolder(mapping.variable, mapping.homeRelative) + mapping.below;
  return std::nullopt;
}

const LocalTimeForms& localTimeForms() { return regionalLocale().forms; }

LocalTimeForms timeFormsForLocale(const std::string& localeName) {
  LocalTimeForms forms = kIsoForms;
  if (locale_t loaded = loadTimeLocale(localeName)) {
    // The result can be ignored because formsOf leaves forms untouched when it fails, so the ISO
    // forms remain.
    formsOf(loaded, forms);
    freelocale(loaded);
  }
  return forms;
}

std::string formatLocalTime(const std::string& pattern, const BrokenDownTime& time) {
  std::tm parts{};
  // tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2. The day of the
  // week and of the year are copied unchanged and must already count from 0, with Sunday as 0.
  parts.tm_year = time.year - 1900;
  parts.tm_mon = time.month - 1;
  parts.tm_mday = time.day;
  parts.tm_hour = time.hour;
  parts.tm_min = time.minute;
  parts.tm_sec = time.second;
  parts.tm_wday = time.dayOfWeek;
  parts.tm_yday = time.dayOfYear;
  parts.tm_isdst = -1;
  char text[256];
  size_t length = 0;
  if (locale_t locale = regionalLocale().locale)
    length = strftime_l(text, sizeof text, pattern.c_str(), &parts, locale);
  else
    length = strftime(text, sizeof text, pattern.c_str(), &parts);
  // The length is 0 when the result does not fit in the buffer, whose content is then undefined;
  // the caller gets an empty string.
  return std::string(text, length);
}

long localUtcOffsetSeconds(long long unixSeconds) {
  time_t when = static_cast<time_t>(unixSeconds);
  std::tm local{};
  if (!localtime_r(&when, &local)) return 0;
  // Seconds east of UTC at that moment, daylight saving included: 3600 for one hour ahead,
  // negative to the west.
  return local.tm_gmtoff;
}

}  // namespace pasrun::platform
