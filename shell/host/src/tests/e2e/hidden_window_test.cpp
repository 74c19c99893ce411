// A hidden window: nothing in the page moves until it is seen again.
#include <gtest/gtest.h>

#include <string>

#include "platform/gtk/testing/event_loop.h"
#include "test_shell.h"

namespace kelbo {
namespace {

using namespace std::chrono_literals;
using testkit::runEventLoopFor;

// Stores a project (so "Start" has one) before the page's scripts run, and counts the animation
// frames that the page's callbacks get.
constexpr std::string_view setupScript = R"js((() => {
  if (localStorage.getItem('kelbo-time-tracker') === null) {
    localStorage.setItem('kelbo-time-tracker', JSON.stringify({
      v: 1,
      projects: [{ id: 'p1', kunde: 'Kunde', name: 'Alpha', rate: 60, archived: false, color: '#7CC4FF', created: 0 }],
      entries: [],
      running: null,
      settings: { person: '', firma: '', round: 0, vat: 19, view: 'timer', welcomed: true, lastPid: 'p1' },
    }));
  }
  window.__frames = 0;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    window.__frames++;
    callback(time);
  });
})();
)js";

// Counts what the engine itself reports as running, so animations that are paused or finished drop
// out of the number.
constexpr std::string_view runningAnimations =
    "return document.getAnimations().filter((a) => a.playState === 'running').length";

// Both members are built before SetUp, so the window is already opening when a test's fixture
// starts to wait for the tracker.
class HiddenWindow : public ::testing::Test {
 protected:
  void SetUp() override { page.waitFor(trackerShown); }

  // The page's counter only grows, so the frames of a span are the difference of two readings: 40
  // before and 70 after give 30. The event loop has to run in between, as a plain sleep would hold
  // up the window as well.
  int framesIn(std::chrono::milliseconds span) {
    const int before = page.run("return window.__frames").get<int>();
    runEventLoopFor(span);
    return page.run("return window.__frames").get<int>() - before;
  }

  // Returns only when the page itself reports the change, so a measurement that follows does not
  // begin in the old state.
  void hide() {
    page.setShown(false);
    page.waitFor("document.visibilityState === 'hidden'");
  }

  void show() {
    page.setShown(true);
    page.waitFor("document.visibilityState === 'visible'");
  }

  // Declared before the page because the page's initializer calls it; members are built in this
  // order and destroyed in reverse.
  TestShell shell;
  testkit::PageDriver page = shell.openMainWindow({{std::string(setupScript), true}});
};

TEST_F(HiddenWindow, SparksStopWhileHiddenAndGoOnWhenShown) {
  page.waitFor("document.querySelector('#tBtn:not(.stop) > canvas.magic') !== null");
  EXPECT_GT(framesIn(500ms), 0) << "the sparks move";
  hide();
  // Lets a frame already requested at the moment of hiding pass, since the next line accepts not
  // even one.
  runEventLoopFor(100ms);
  EXPECT_EQ(framesIn(600ms), 0);
  show();
  EXPECT_GT(framesIn(500ms), 0);
}

TEST_F(HiddenWindow, TheLiveDotRestsWhileHiddenAndPulsesWhenShown) {
  page.run("document.querySelector('#tBtn').click()");
  // The dot belongs to a running timer, which the click can start because the setup script has
  // stored a project.
  page.waitFor("!document.querySelector('#barLive').hidden");
  EXPECT_GT(page.run(runningAnimations).get<int>(), 0) << "the live dot pulses";
  hide();
  EXPECT_EQ(page.run(runningAnimations).get<int>(), 0);
  show();
  EXPECT_GT(page.run(runningAnimations).get<int>(), 0);
}

}  // namespace
}  // namespace kelbo
