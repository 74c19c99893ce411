/*
 * Prints the message with an explicit length, since a string_view need not end in a null
 * character, then aborts.
 */
#include "core/startup_failure.h"

#include <cstdio>
#include <cstdlib>

namespace kelbo {

void abortStartup(std::string_view message) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::abort();
}

}  // namespace kelbo
