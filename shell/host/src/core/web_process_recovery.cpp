/*
 * Grants a reload after a death, but gives up when the page dies during that reload or within
 * `retryWindow` after it.
 */
#include "core/web_process_recovery.h"

namespace kelbo {

PageRecovery WebProcessRecovery::onDeath(Clock::time_point now) {
  if (reloading_ || (back_ && now - *back_ < retryWindow)) return PageRecovery::giveUp;
  reloading_ = true;
  return PageRecovery::reload;
}

void WebProcessRecovery::onLoaded(Clock::time_point now) {
  if (!reloading_) return;
  reloading_ = false;
  back_ = now;
}

}  // namespace kelbo
