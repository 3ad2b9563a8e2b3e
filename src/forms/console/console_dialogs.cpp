// The console form of the dialogs: one prompt line, then one answer line per
// field. End of input is a cancel; an empty line takes what the dialog would
// show pre-filled.
#include <exception>
#include <filesystem>
#include <istream>
#include <ostream>

#include "forms/dialog_presenter.h"
#include "library/color_names.h"
#include "platform/file_names.h"
#include "platform/terminal.h"

namespace pasrun {
namespace {

constexpr const char* kUserPassPrompt = "Enter your Username and Password";

std::string asciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The name as an absolute path without a trailing separator (the form a
// file or folder dialog hands back).
std::string absoluteName(const std::string& name) {
  std::filesystem::path path = std::filesystem::absolute(platform::nativePath(name)).lexically_normal();
  std::string text = path.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

bool hasExtension(const std::string& name) {
  std::string::size_type slash = name.find_last_of("/\\");
  std::string::size_type dot = name.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

}  // namespace

std::string dottedExtension(const std::string& extension) {
  if (extension.empty() || extension.front() == '.') return extension;
  return "." + extension;
}

void ConsoleDialogs::prompt(const std::string& text) { out_ << text << '\n' << std::flush; }

std::optional<std::string> ConsoleDialogs::answerLine() {
  std::string line;
  if (!std::getline(in_, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

bool ConsoleDialogs::ask(const std::string& tipText) {
  prompt(tipText);
  std::optional<std::string> line = answerLine();
  if (!line) return false;
  std::string answer = asciiLower(*line);
  return answer == "y" || answer == "yes" || answer == "1";
}

std::optional<std::string> ConsoleDialogs::input(const std::string& /*caption*/, const std::string& promptText,
                                                 const std::string& initial) {
  prompt(promptText);
  std::optional<std::string> line = answerLine();
  if (!line) return std::nullopt;
  return line->empty() ? initial : *line;
}

std::optional<Credentials> ConsoleDialogs::userPass(const Credentials& initial) {
  prompt(kUserPassPrompt);
  std::optional<std::string> username = answerLine();
  if (!username) return std::nullopt;
  std::optional<std::string> password;
  {
    // The password is not shown as it is typed at a terminal.
    platform::HiddenTerminalInput hidden;
    password = answerLine();
    if (hidden.active()) out_ << '\n' << std::flush;
  }
  if (!password) return std::nullopt;
  return Credentials{username->empty() ? initial.username : *username,
                     password->empty() ? initial.password : *password};
}

std::optional<std::string> ConsoleDialogs::openFile(const FileQuestion& question) {
  prompt(question.title);
  std::optional<std::string> line = answerLine();
  if (!line || line->empty()) return std::nullopt;
  std::string name = absoluteName(*line);
  if (!hasExtension(name)) name += dottedExtension(question.defaultExtension);
  return name;
}

std::optional<std::string> ConsoleDialogs::directory(const std::string& title, const std::string& folder) {
  prompt(title);
  std::optional<std::string> line = answerLine();
  if (!line) return std::nullopt;
  if (line->empty()) return folder;
  return absoluteName(*line);
}

std::optional<int32_t> ConsoleDialogs::color(const std::string& title) {
  prompt(title);
  std::optional<std::string> line = answerLine();
  if (!line || line->empty()) return std::nullopt;
  try {
    return library::textToColor(*line);
  } catch (const std::exception&) {
    return std::nullopt;  // not a colour: the same as no answer
  }
}

}  // namespace pasrun
