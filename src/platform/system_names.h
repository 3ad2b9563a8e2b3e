#pragma once
// What the operating system calls the user, the machine and its folders,
// and the user's regional date and time forms.
#include <optional>
#include <string>

namespace pasrun::platform {

// Login name of the effective user; empty when it cannot be found.
std::string userName();
// Host name of the machine; empty on failure.
std::string computerName();
// The user's folder of settings: $XDG_CONFIG_HOME when it is absolute, else
// ~/.config (no trailing '/').
std::string configFolder();
// The system's folder for temporary files, ending in '/'.
std::string temporaryFolder();
// Creates a new empty file "~XXXXXX.tmp" (unique) in folder and returns its
// name; empty on failure.
std::string createUniqueTemporaryFile(const std::string& folder);
// The folder a Windows "Shell Folders" value name stands for (Desktop,
// Personal, My Music, AppData, ...), taken from the XDG user folders;
// nullopt for a name without a counterpart. Names ignore ASCII case.
std::optional<std::string> userShellFolder(const std::string& valueName);

// Regional date and time forms as strftime patterns, read once from the
// environment's locale (LC_ALL, LC_TIME, LANG). In the C/POSIX locale (or
// one that cannot be loaded) they are the ISO forms "%Y-%m-%d", "%H:%M:%S".
struct LocalTimeForms {
  std::string shortDate;
  std::string longTime;
};
const LocalTimeForms& localTimeForms();
// The forms of a named locale ("C", "de_DE.UTF-8", ...); the ISO forms for
// the C/POSIX locales and for one that cannot be loaded.
LocalTimeForms timeFormsForLocale(const std::string& localeName);
// Formats the broken-down time with a strftime pattern in the regional
// locale read by localTimeForms.
struct BrokenDownTime {
  int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;  // month 1-12, dayOfWeek 0 = Sunday
};
std::string formatLocalTime(const std::string& pattern, const BrokenDownTime& time);

// Seconds east of UTC of local time at the given Unix time.
long localUtcOffsetSeconds(long long unixSeconds);

}  // namespace pasrun::platform
