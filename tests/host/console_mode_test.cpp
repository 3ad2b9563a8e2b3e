/*
 * Checks how the environment and an explicit switch decide between windows and the console. Each
 * case sets or removes the variables first and then asks the functions again, so the answers have
 * to follow the environment as it is at the time of the call.
 */
#include "platform/console_mode.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pasrun::platform {
namespace {

// A null value removes the variable while "" leaves it set but empty; the cases need both states.
void setOrClear(const char* name, const char* value) {
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

TEST(ConsoleMode, DisplayComesFromTheEnvironment) {
  // An "offscreen" platform outweighs a set DISPLAY, and "xcb" counts as a display by itself.
  struct Case {
    const char* display;
    const char* wayland;
    const char* platform;
    bool hasDisplay;
  } cases[] = {
      {nullptr, nullptr, nullptr, false},    {":0", nullptr, nullptr, true},
      {nullptr, "wayland-0", nullptr, true}, {"", "", "", false},
      {nullptr, nullptr, "xcb", true},       {nullptr, nullptr, "offscreen", false},
      {nullptr, nullptr, "minimal", false},  {":0", nullptr, "offscreen", false},
  };
  for (const auto& c : cases) {
    setOrClear("DISPLAY", c.display);
    setOrClear("WAYLAND_DISPLAY", c.wayland);
    setOrClear("QT_QPA_PLATFORM", c.platform);
    EXPECT_EQ(hasDisplay(), c.hasDisplay) << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-")
                                          << " " << (c.platform ? c.platform : "-");
    setConsoleMode(false);
    EXPECT_EQ(interactsThroughConsole(), !c.hasDisplay);
    setConsoleMode(true);
    EXPECT_TRUE(interactsThroughConsole());
  }
  // The mode outlives the call that sets it, so it is switched off again for later tests.
  setConsoleMode(false);
}

TEST(ConsoleMode, OnlyTheValueOneAsksForConsoleMode) {
  struct Case {
    // "11" shows that the whole value is compared, not just its first character.
    const char* value;
    bool requested;
  } cases[] = {{"1", true}, {nullptr, false}, {"0", false}, {"", false}, {"yes", false}, {"11", false}};
  for (const auto& c : cases) {
    setOrClear("PASRUN_CONSOLE", c.value);
    EXPECT_EQ(consoleModeRequestedByEnvironment(), c.requested) << (c.value ? c.value : "-");
  }
  unsetenv("PASRUN_CONSOLE");
}

}  // namespace
}  // namespace pasrun::platform
