// What a window does when the process that runs its page has died.
#pragma once

#include <chrono>
#include <optional>

namespace kelbo {

enum class PageRecovery {
  reload,  // load the page again: it reads the stored document afresh
  giveUp,  // the page dies again right away: tell the user instead of looping
};

class WebProcessRecovery {
 public:
  using Clock = std::chrono::steady_clock;
  // A page that dies again this soon after it was back is not worth another try.
  static constexpr std::chrono::seconds retryWindow{10};

  PageRecovery onDeath(Clock::time_point now);
  // The page has loaded; after a reload, it is back from then on.
  void onLoaded(Clock::time_point now);

 private:
  bool reloading_ = false;
  std::optional<Clock::time_point> back_;
};

}  // namespace kelbo
