#pragma once
// What the dlg* functions ask a person, in two forms: real Qt dialogs
// (WindowDialogs) and prompt lines on standard output answered from standard
// input (ConsoleDialogs). Each question returns the answer when the person
// confirmed, and nothing when they cancelled; the host functions turn
// "nothing" into their own no-answer value.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace pasrun {

struct FileQuestion {
  std::string title;
  std::string filter;            // "Description|pattern|..." with ';' between patterns
  std::string defaultExtension;  // empty, or appended to a name without extension
};

struct Credentials {
  std::string username;
  std::string password;
};

class DialogPresenter {
 public:
  virtual ~DialogPresenter() = default;

  // True for Yes (modal result 6), false for every other way of closing.
  virtual bool ask(const std::string& tipText) = 0;
  virtual std::optional<std::string> input(const std::string& caption, const std::string& prompt,
                                           const std::string& initial) = 0;
  virtual std::optional<Credentials> userPass(const Credentials& initial) = 0;
  virtual std::optional<std::string> openFile(const FileQuestion& question) = 0;
  virtual std::optional<std::string> directory(const std::string& title, const std::string& folder) = 0;
  // The colour as TColor ($00BBGGRR).
  virtual std::optional<int32_t> color(const std::string& title) = 0;
};

// The extension with a leading dot ("txt" and ".txt" give ".txt"); empty
// stays empty.
std::string dottedExtension(const std::string& extension);

class ConsoleDialogs final : public DialogPresenter {
 public:
  ConsoleDialogs(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

  bool ask(const std::string& tipText) override;
  std::optional<std::string> input(const std::string& caption, const std::string& prompt,
                                   const std::string& initial) override;
  std::optional<Credentials> userPass(const Credentials& initial) override;
  std::optional<std::string> openFile(const FileQuestion& question) override;
  std::optional<std::string> directory(const std::string& title, const std::string& folder) override;
  std::optional<int32_t> color(const std::string& title) override;

 private:
  void prompt(const std::string& text);
  // One answer line without its trailing CR; nothing at end of input.
  std::optional<std::string> answerLine();

  std::istream& in_;
  std::ostream& out_;
};

class WindowDialogs final : public DialogPresenter {
 public:
  bool ask(const std::string& tipText) override;
  std::optional<std::string> input(const std::string& caption, const std::string& prompt,
                                   const std::string& initial) override;
  std::optional<Credentials> userPass(const Credentials& initial) override;
  std::optional<std::string> openFile(const FileQuestion& question) override;
  std::optional<std::string> directory(const std::string& title, const std::string& folder) override;
  std::optional<int32_t> color(const std::string& title) override;
};

}  // namespace pasrun
