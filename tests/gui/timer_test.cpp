// TTimer's start and stop notifications: each change between running and
// not running, and nothing else.
#include "gui/timer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <string>
#include <vector>

#include "gui/gui_application.h"

namespace pasrun {
namespace {

// Records notifications in order of arrival. Each static function gets the Notes object back
// through the data pointer, the second field of the TMethod it was registered with.
struct Notes {
  std::vector<std::string> seen;
  static void start(void* data, std::span<EventArg>, EventArg*) { static_cast<Notes*>(data)->seen.push_back("start"); }
  static void stop(void* data, std::span<EventArg>, EventArg*) { static_cast<Notes*>(data)->seen.push_back("stop"); }
  static void tick(void* data, std::span<EventArg>, EventArg*) { static_cast<Notes*>(data)->seen.push_back("tick"); }
};

// One timer goes through all the steps, so each starts from the state the previous one left. It
// runs only while it is enabled, has a handler and has a nonzero interval: interval 0 stops it,
// and interval 20 starts it again without another SetEnabled. Reordering the steps changes what
// they expect.
TEST(TimerNotifications, EachChangeBetweenRunningAndNotRunning) {
  gui::guiApplication();
  struct Step {
    const char* what;
    std::function<void(TTimer&)> act;
    std::vector<std::string> seen;
    bool running;
  };
  Notes notes;
  const TMethod tick{&Notes::tick, &notes};
  const std::vector<Step> steps = {
      {"disabled at first", [](TTimer& t) { t.SetEnabled(false); }, {}, false},
      {"a handler while disabled", [&](TTimer& t) { t.SetOnTimer(tick); }, {}, false},
      {"enabled", [](TTimer& t) { t.SetEnabled(true); }, {"start"}, true},
      {"enabled again", [](TTimer& t) { t.SetEnabled(true); }, {}, true},
      {"a new interval", [](TTimer& t) { t.SetInterval(50); }, {}, true},
      {"interval 0", [](TTimer& t) { t.SetInterval(0); }, {"stop"}, false},
      {"an interval again", [](TTimer& t) { t.SetInterval(20); }, {"start"}, true},
      {"no handler", [](TTimer& t) { t.SetOnTimer(TMethod{}); }, {"stop"}, false},
      {"disabled without a handler", [](TTimer& t) { t.SetEnabled(false); }, {}, false},
      {"the handler back, disabled", [&](TTimer& t) { t.SetOnTimer(tick); }, {}, false},
      {"enabled with it", [](TTimer& t) { t.SetEnabled(true); }, {"start"}, true},
      {"disabled", [](TTimer& t) { t.SetEnabled(false); }, {"stop"}, false},
  };
  auto* timer = new TTimer();
  timer->setOnStartTimer(TMethod{&Notes::start, &notes});
  timer->setOnStopTimer(TMethod{&Notes::stop, &notes});
  for (const Step& step : steps) {
    // Leaves only this step's notifications to compare; an empty expected list therefore proves
    // silence, and a stray tick would fail too.
    notes.seen.clear();
    step.act(*timer);
    EXPECT_EQ(notes.seen, step.seen) << step.what;
    EXPECT_EQ(timer->running(), step.running) << step.what;
  }
  // Going away is no stop.
  timer->SetEnabled(true);
  // The last step left the timer disabled but with its handler and interval 20, so enabling it
  // started it. Dropping that "start" leaves Free alone to be judged, on a running timer.
  notes.seen.clear();
  timer->Free();
  EXPECT_TRUE(notes.seen.empty());
}

}  // namespace
}  // namespace pasrun
