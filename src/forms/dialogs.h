#pragma once
// The dlg* family: dialogs a script opens without building a form. With a
// display they are Qt dialogs; in console mode and without a display they
// ask on standard output and read the answers from standard input.
#include <cstdint>
#include <string>

#include "bridge/host_function.h"

namespace pasrun {

class DialogPresenter;

// The dialogs the host functions use from now on (tests put their own in);
// nullptr returns to the choice by console mode and display.
void replaceDialogPresenter(DialogPresenter* presenter);

std::string dlgOpen(const std::string& title, const std::string& filter);
std::string dlgDirectory(const std::string& title, const std::string& folder);
std::string dlgSave(const std::string& title, const std::string& filter, const std::string& defaultExt);
int32_t dlgAsk(const std::string& tipText);
// 16777215 (white) when cancelled.
int32_t dlgColor(const std::string& title);
std::string dlgInput(const std::string& caption, const std::string& prompt, const std::string& initial);
void dlgUserPass(std::string& username, std::string& password);

// Registration order of the family.
HostFunctionFamily dialogFunctions();

}  // namespace pasrun
