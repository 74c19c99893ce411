/*
 * Checks WebProcessRecovery, which answers each death of the page with a reload or with giving up,
 * depending on the deaths and loads it was told of before. Times are passed in, so the cases
 * replay minutes without waiting.
 */
#include "core/web_process_recovery.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelbo {
namespace {

using namespace std::chrono_literals;
using Clock = WebProcessRecovery::Clock;

struct Event {
  bool death;             // else the page has loaded
  Clock::duration after;  // the start
};

constexpr Event death(Clock::duration after) { return {true, after}; }
constexpr Event loaded(Clock::duration after) { return {false, after}; }

struct DeathsCase {
  const char* name;
  std::vector<Event> events;
  std::vector<PageRecovery> answers;  // to the deaths, in order
};

// A first death reloads even 4 s after the load. After a reload, a death 9.999 s after the page is
// back (loaded at 1 s, dead just before 11 s) gives up, and one at 10 s reloads again. A death
// before any new load gives up, even 25 s after the last one.
TEST(WebProcessRecovery, ReloadsOnceAndGivesUpWhenThePageDiesAgainSoonAfterItIsBack) {
  const DeathsCase cases[] = {
      {"one death", {loaded(1s), death(5s)}, {PageRecovery::reload}},
      {"again soon after it is back",
       {loaded(1s), death(5s), loaded(6s), death(7s)},
       {PageRecovery::reload, PageRecovery::giveUp}},
      {"again while it comes back",
       {loaded(1s), death(5s), death(30s)},
       {PageRecovery::reload, PageRecovery::giveUp}},
      {"again just inside the window",
       {death(0s), loaded(1s), death(11s - 1ms)},
       {PageRecovery::reload, PageRecovery::giveUp}},
      {"again after the window",
       {death(0s), loaded(1s), death(11s)},
       {PageRecovery::reload, PageRecovery::reload}},
      {"now and then",
       {death(0s), loaded(1s), death(60s), loaded(61s), death(120s), loaded(121s), death(125s)},
       {PageRecovery::reload, PageRecovery::reload, PageRecovery::reload, PageRecovery::giveUp}},
  };
  for (const auto& [name, events, answers] : cases) {
    SCOPED_TRACE(name);
    // Fresh for each case, as it remembers earlier deaths and loads.
    WebProcessRecovery recovery;
    const Clock::time_point start{};
    std::vector<PageRecovery> seen;
    for (const Event& event : events) {
      if (event.death)
        seen.push_back(recovery.onDeath(start + event.after));
      else
        recovery.onLoaded(start + event.after);
    }
    EXPECT_EQ(seen, answers);
  }
}

}  // namespace
}  // namespace kelbo
