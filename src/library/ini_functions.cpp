/*
 * Gives scripts typed access to INI files: texts, integers, Booleans, colors and lists. No state
 * is kept between calls; each one loads the file into a TBigIniFile of its own. Reads take no
 * lock, while changes go through changeIni, which loads, changes and saves under one lock. The
 * integer, Boolean, color and CSV writers turn their value into text and leave the rest to
 * iniWriteString.
 */
#include "library/ini_functions.h"

#include <string_view>

#include "common/host_error.h"
#include "library/color_names.h"
#include "library/file_access.h"
#include "library/ini_file.h"
#include "objects/strings.h"

namespace pasrun::library {
namespace {

// A stored count larger than this is not a list but a damaged file.
constexpr int32_t kMaxListCount = 1 << 24;

// The default stands in both for a missing key and for a text that parseInteger32 gives no number
// for.
int32_t readInteger(const TBigIniFile& ini, std::string_view section, std::string_view key, int32_t defaultValue) {
  std::optional<std::string> text = ini.readValue(section, key);
  if (!text) return defaultValue;
  return parseInteger32(*text).value_or(defaultValue);
}

TStringList& requiredList(TStringList* lst) {
  TStringList* list = objectAs<TStringList>(lst);
  if (!list) throw HostError("String list not assigned");
  return *list;
}

// Loads the file, applies one change and saves it when something changed,
// holding the file's lock from the load to the save so that a change another
// process makes meanwhile is not lost. (Without the lock, in a folder where
// the lock file cannot be made, a change fails at the save anyway unless
// the file is written in place.)
template <class Change>
void changeIni(const std::string& filename, Change change) {
  // Declared before ini, so it is destroyed last, also when change throws; in that case updateFile
  // is not reached and the file stays as it was.
  platform::FileLock lock(osPath(filename));
  TBigIniFile ini(filename);
  change(ini);
  ini.updateFile(&lock);
}

}  // namespace

std::string iniReadString(const std::string& filename, const std::string& section, const std::string& variable,
                          const std::string& defaultValue) {
  TBigIniFile ini(filename);
  // The cut texts are temporaries that the string_view parameters point into. They live until the
  // end of this statement, which is long enough because the result is a string of its own.
  return ini.readString(cutIniText(section), cutIniText(variable), cutIniText(defaultValue));
}

void iniWriteString(const std::string& filename, const std::string& section, const std::string& variable,
                    const std::string& value) {
  changeIni(filename,
            [&](TBigIniFile& ini) { ini.writeString(cutIniText(section), cutIniText(variable), cutIniText(value)); });
}

int32_t iniReadInteger(const std::string& filename, const std::string& section, const std::string& variable,
                       int32_t defaultValue) {
  TBigIniFile ini(filename);
  return readInteger(ini, cutIniText(section), cutIniText(variable), defaultValue);
}

void iniWriteInteger(const std::string& filename, const std::string& section, const std::string& variable,
                     int32_t value) {
  iniWriteString(filename, section, variable, std::to_string(value));
}

bool iniReadBoolean(const std::string& filename, const std::string& section, const std::string& variable,
                    bool defaultValue) {
  // Any integer but 0 is true, so "2" and "-1" read as true. A text that is no integer gives
  // defaultValue, which travels as 1 or 0.
  return iniReadInteger(filename, section, variable, defaultValue ? 1 : 0) != 0;
}

void iniWriteBoolean(const std::string& filename, const std::string& section, const std::string& variable, bool value) {
  iniWriteString(filename, section, variable, value ? "1" : "0");
}

int32_t iniReadColor(const std::string& filename, const std::string& section, const std::string& variable,
                     int32_t defaultValue) {
  TBigIniFile ini(filename);
  std::optional<std::string> text = ini.readValue(cutIniText(section), cutIniText(variable));
  // The default is used only when the key is missing; a text that is present, even an empty one,
  // goes to textToColor.
  return text ? textToColor(*text) : defaultValue;
}

void iniWriteColor(const std::string& filename, const std::string& section, const std::string& variable,
                   int32_t value) {
  iniWriteString(filename, section, variable, colorToText(value));
}

void iniReadCSV(const std::string& filename, const std::string& section, const std::string& variable,
                TStringList*& lst) {
  TBigIniFile ini(filename);
  std::string text = ini.readString(cutIniText(section), cutIniText(variable), "");
  TStringList* list = objectAs<TStringList>(lst);
  // A variable without a list gets a new one, stored in lst at once, so the caller has it even if
  // SetCommaText throws. The file is read first, so a failed load leaves lst untouched.
  if (!list) {
    list = new TStringList();
    lst = list;
  }
  list->SetCommaText(text);
}

void iniWriteCSV(const std::string& filename, const std::string& section, const std::string& variable,
                 TStringList*& lst) {
  TStringList* list = objectAs<TStringList>(lst);
  // Without a list nothing is written and no error is raised, unlike iniWriteList, which throws.
  if (!list) return;
  iniWriteString(filename, section, variable, list->CommaText());
}

void iniReadList(const std::string& filename, const std::string& section, const std::string& defaultValue,
                 TStringList*& lst) {
  TStringList& list = requiredList(lst);
  TBigIniFile ini(filename);
  std::string name = cutIniText(section);
  int32_t count = readInteger(ini, name, "Count", 0);
  // Missing entries are filled with the default, so without a limit a wrong count would grow the
  // list to that size. A count of 0 or less passes and adds nothing.
  if (count > kMaxListCount)
    throw HostError("The list count " + std::to_string(count) + " in section \"" + name + "\" is too large");
  std::string fallback = cutIniText(defaultValue);
  list.BeginUpdate();
  try {
    // Entries are added to what the list already holds. With Count=3, lines "1=a" and "3=c" and
    // the default "-", it gains "a", "-" and "c".
    for (int32_t i = 1; i <= count; ++i) list.Add(ini.readString(name, std::to_string(i), fallback));
  } catch (...) {
    // Pairs with BeginUpdate on the failing path too, before the error goes on to the caller.
    list.EndUpdate();
    throw;
  }
  list.EndUpdate();
}

void iniWriteList(const std::string& filename, const std::string& section, TStringList*& lst) {
  // Checked before changeIni, so a missing list throws before the file is locked or loaded.
  TStringList& list = requiredList(lst);
  changeIni(filename, [&](TBigIniFile& ini) {
    std::string name = cutIniText(section);
    const TBigIniFile::Section* before = ini.findSection(name);
    // A copy, because the section's own lines are changed below.
    std::vector<std::string> oldLines = before ? before->lines : std::vector<std::string>{};
    bool wasModified = ini.modified();
    // Has to be read before the next line overwrites it, since it tells how many old entries to
    // remove. Going from 5 entries to 2, keys 1 to 5 are deleted and 1 and 2 added again, so no
    // old 3 to 5 remain.
    int32_t oldCount = readInteger(ini, name, "Count", 0);
    ini.writeString(name, "Count", std::to_string(list.Count()));
    ini.deleteNumberedKeys(name, oldCount);
    for (int32_t i = 0; i < list.Count(); ++i) ini.writeString(name, std::to_string(i + 1), cutIniText(list.Get(i)));
    const TBigIniFile::Section* after = ini.findSection(name);
    // Deleting and adding again sets the modified flag even when the same lines come out. With
    // "Count=2", "1=a", "2=b" and an unchanged list, the lines end up equal, the flag is put back
    // and the file is not rewritten. If Count stood last, the order differs and the file is saved.
    if (before && after && after->lines == oldLines) ini.setModified(wasModified);
  });
}

void iniEraseSection(const std::string& filename, const std::string& section) {
  // Erasing a section that does not exist changes nothing, so the file is not written.
  changeIni(filename, [&](TBigIniFile& ini) { ini.eraseSection(cutIniText(section)); });
}

}  // namespace pasrun::library
