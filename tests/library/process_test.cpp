/*
 * Starts real programs through the shell functions and checks which arguments reach them. A small
 * script records its arguments in the file named by the OUT variable, so each test sets OUT before
 * it starts the script. Calls that wait are checked at once, the others by polling for that file.
 * The ProgramText tests cover quoting and splitting as plain text functions, with no process
 * involved.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <unistd.h>

#include "common/host_error.h"
#include "library/program_functions.h"
#include "platform/desktop_open.h"
#include "platform/process.h"

namespace pasrun::library {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives up after about 5 s (500 times 10 ms). An empty file counts as not there yet, so this
// cannot wait for a recorder started without arguments.
bool waitForFile(const fs::path& path) {
  for (int i = 0; i < 500; ++i) {
    if (fs::exists(path) && !readBytes(path).empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class Programs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time apart; a folder left behind
    // under the same name is removed first.
    folder_ =
        fs::temp_directory_path() / ("pasrun_process_test_" + std::to_string(getpid()) + "_" +
                                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A program that writes its arguments, one per line, to OUT.
  fs::path argumentRecorder(const std::string& name) {
    fs::path script = folder_ / name;
    // The output is written under another name and then renamed, so a polling test never reads
    // half of it.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$OUT.part\"\n"
                             "mv \"$OUT.part\" \"$OUT\"\n";
    fs::permissions(script, fs::perms::owner_all);
    return script;
  }
  fs::path folder_;
};

TEST_F(Programs, ShellRunWaitRunsARealProgramAndWaits) {
  const fs::path made = folder_ / "made by touch";
  ShellRunWait("/usr/bin/touch", made.string(), 3);
  EXPECT_TRUE(fs::exists(made));  // the argument with spaces stayed one argument

  const auto before = std::chrono::steady_clock::now();
  // A bare name, so it must be found through PATH. The check below allows 250 ms for a sleep of
  // 300.
  ShellRunWait("sleep", "0.3", 7);
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(250));
}

TEST_F(Programs, EveryLineOfParamsIsOneArgument) {
  const fs::path out = folder_ / "args.txt";
  setenv("OUT", out.string().c_str(), 1);
  // CR LF and LF both end a line, and the empty line gives no argument. The variable, the quotes
  // and the star arrive unchanged, as no shell reads them.
  ShellRunWait(argumentRecorder("rec").string(), "one two\r\n$HOME;x\n'q' \"r\"\n\n*", 0);
  EXPECT_EQ(readBytes(out), "one two\n$HOME;x\n'q' \"r\"\n*\n");
}

TEST_F(Programs, ShellRunReturnsAtOnce) {
  const fs::path out = folder_ / "later.txt";
  setenv("OUT", out.string().c_str(), 1);
  ShellRun(argumentRecorder("rec").string(), "x", 2);
  EXPECT_TRUE(waitForFile(out));
  EXPECT_EQ(readBytes(out), "x\n");
  platform::collectFinishedProcesses();
}

TEST_F(Programs, Errors) {
  try {
    ShellRun("", "x", 0);
    FAIL();
  } catch (const HostError& e) {
    EXPECT_STREQ(e.what(), "Cannot execute empty command-line");
  }
  const std::string missing = (folder_ / "no such program").string();
  try {
    ShellRunWait(missing, "a b\nc", 0);
    FAIL();
  } catch (const HostError& e) {
    // The 2 is ENOENT, the system's error number. Only the argument with a space is quoted in the
    // message.
    EXPECT_EQ(std::string(e.what()), "Failed to execute \"" + missing + "\" \"a b\" c : 2");
  }
}

TEST(ProgramText, CommandLineTextQuotesSpacedPartsWithoutQuotes) {
  EXPECT_EQ(commandLineText("prog", {}), "prog");
  EXPECT_EQ(commandLineText("my prog", {"a b", "c", "say \"hi there\""}), "\"my prog\" \"a b\" c say \"hi there\"");
}

TEST(ProgramText, ArgumentsFromCommandLine) {
  using V = std::vector<std::string>;
  EXPECT_EQ(argumentsFromCommandLine(""), V{});
  EXPECT_EQ(argumentsFromCommandLine("  a  b\tc "), (V{"a", "b", "c"}));
  EXPECT_EQ(argumentsFromCommandLine("\"a b\" c\"d e\"f \"\""), (V{"a b", "cd ef", ""}));
  // Backslashes count only before a quote. The two in the first part stay two, an escaped quote
  // becomes a plain one, and the pair before the last opening quote becomes one backslash while
  // the quote still groups "z w".
  EXPECT_EQ(argumentsFromCommandLine("a\\\\b \\\"x\\\" y\\\\\"z w\""), (V{"a\\\\b", "\"x\"", "y\\z w"}));
  EXPECT_EQ(argumentsFromCommandLine("$(rm -rf x);|&"), (V{"$(rm", "-rf", "x);|&"}));
}

TEST_F(Programs, DocumentsGoToTheDesktopOpenerAsOneArgument) {
  // A stand-in opener early in PATH records what it was given.
  fs::copy_file(argumentRecorder("rec"), folder_ / "xdg-open");
  // Copied into a string before setenv, which may invalidate the pointer getenv returned. The old
  // folders stay in PATH because the recorder itself needs mv.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (folder_.string() + ":" + oldPath).c_str(), 1);
  const fs::path out = folder_ / "opened.txt";
  setenv("OUT", out.string().c_str(), 1);

  shellOpen("my docs\\a b.txt");
  EXPECT_TRUE(waitForFile(out));
  EXPECT_EQ(readBytes(out), "my docs/a b.txt\n");

  fs::remove(out);
  // The prefix keeps the opener from reading the name as an option.
  ShellVerb("open", "-x");
  EXPECT_TRUE(waitForFile(out));
  EXPECT_EQ(readBytes(out), "./-x\n");

  fs::remove(out);
  // A web address keeps its backslash, unlike the file name above.
  ShellVerbParams("edit", "https://example.com/a\\b?q=1 2", "ignored");
  EXPECT_TRUE(waitForFile(out));
  EXPECT_EQ(readBytes(out), "https://example.com/a\\b?q=1 2\n");

  // An empty document does nothing.
  fs::remove(out);
  ShellVerb("open", "");
  shellOpen("");
  // That nothing starts can only be seen by waiting a while.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(out));

  setenv("PATH", oldPath.c_str(), 1);
  platform::collectFinishedProcesses();
}

TEST_F(Programs, ShellVerbParamsStartsAProgramDocumentWithItsParameters) {
  const fs::path out = folder_ / "program.txt";
  setenv("OUT", out.string().c_str(), 1);
  // A document that is itself a program is run, not handed to the opener. Its parameters are split
  // like a command line, not one per line as in ShellRun.
  ShellVerbParams("open", argumentRecorder("rec").string(), "\"a b\" c");
  EXPECT_TRUE(waitForFile(out));
  EXPECT_EQ(readBytes(out), "a b\nc\n");
  platform::collectFinishedProcesses();
}

}  // namespace
}  // namespace pasrun::library
