/*
 * Gives scripts their dialog functions and hides where the answer comes from. Each function asks
 * the current presenter, which is a replacement, the console or the GUI module's windows, and gets
 * back an optional answer. An empty optional means the person cancelled and becomes that
 * function's own fallback value, so scripts see plain strings and numbers.
 */
#include "forms/dialogs.h"

#include <iostream>

#include "bridge/gui_module.h"
#include "forms/dialog_presenter.h"
#include "forms/message_box.h"
#include "platform/console_mode.h"

namespace pasrun {
namespace {

constexpr int32_t kNoColor = 16777215;  // white: what a cancelled colour dialog returns
// Scripts get 1 and 0 here, not the window's modal results 6 and 7.
constexpr int32_t kIdNo = 0;
constexpr int32_t kIdYes = 1;

DialogPresenter* gReplacement = nullptr;

// The console's prompts need no GUI; the windows are the GUI module's.
DialogPresenter& presenter() {
  // Checked first, so that with a replacement set neither the console nor the GUI module is
  // touched.
  if (gReplacement != nullptr) return *gReplacement;
  static ConsoleDialogs console(std::cin, std::cout);
  if (platform::interactsThroughConsole()) return console;
  return guimodule::load().windowDialogs();
}

// Each function starts from its no-answer value and takes the answer only
// when the person confirmed.
template <typename T, typename U>
T answerOr(const std::optional<U>& answer, T noAnswer) {
  return answer ? T(*answer) : noAnswer;
}

const HostFunction kDialogFunctions[] = {
    {"function dlgOpen(Title, Filter: String) : String;", PASRUN_HOST(dlgOpen)},
    {"function dlgDirectory(Title, Folder: String) : String;", PASRUN_HOST(dlgDirectory)},
    {"function dlgSave(Title, Filter, DefaultEXT : String) : String;", PASRUN_HOST(dlgSave)},
    {"Procedure dlgMessage(text : String);", PASRUN_HOST(hostShowMessage)},
    {"Function dlgAsk(const TipText : String) : Integer;", PASRUN_HOST(dlgAsk)},
    {"function dlgColor(Title : String) : TColor;", PASRUN_HOST(dlgColor)},
    {"function dlgInput(const caption, prompt, default : String) : String;", PASRUN_HOST(dlgInput)},
    {"procedure dlgUserPass(var username, password : String);", PASRUN_HOST(dlgUserPass)},
};

}  // namespace

// The pointer is only stored, not owned: it must stay valid while set. Passing null restores the
// normal choice.
void replaceDialogPresenter(DialogPresenter* replacement) { gReplacement = replacement; }

std::string dlgOpen(const std::string& title, const std::string& filter) {
  return answerOr(presenter().openFile({title, filter, {}}), std::string());
}

std::string dlgDirectory(const std::string& title, const std::string& folder) {
  return answerOr(presenter().directory(title, folder), std::string());
}

// Uses the same question as dlgOpen and differs only in the extension, which dlgOpen leaves empty.
// At the console, "report" with "txt" comes back as an absolute path ending in report.txt.
std::string dlgSave(const std::string& title, const std::string& filter, const std::string& defaultExt) {
  return answerOr(presenter().openFile({title, filter, defaultExt}), std::string());
}

int32_t dlgAsk(const std::string& tipText) { return presenter().ask(tipText) ? kIdYes : kIdNo; }

int32_t dlgColor(const std::string& title) { return answerOr(presenter().color(title), kNoColor); }

// Cancelling returns the initial text, so a script cannot tell it from an accepted default.
std::string dlgInput(const std::string& caption, const std::string& prompt, const std::string& initial) {
  return answerOr(presenter().input(caption, prompt, initial), initial);
}

// The current values go in as the initial ones. Unlike dlgInput, a cancel does not keep them: both
// variables are emptied.
void dlgUserPass(std::string& username, std::string& password) {
  std::optional<Credentials> answer = presenter().userPass({username, password});
  username = answer ? answer->username : std::string();
  password = answer ? answer->password : std::string();
}

HostFunctionFamily dialogFunctions() { return kDialogFunctions; }

}  // namespace pasrun
