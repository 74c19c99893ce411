// One HTTP exchange with the hub, behind a narrow interface so that the bridge's rules need no
// network and the client stays replaceable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/fetch_request.h"

namespace kelbo {

// The most of an answer's body that is kept; the rest is not read.
inline constexpr std::size_t maxAnswerBodyBytes = 64 * 1024 * 1024;

struct HttpAnswer {
  std::uint16_t status = 0;
  // The header lines of the final answer as they arrived, without line ends.
  std::vector<std::string> headerLines;
  std::string body;  // at most maxAnswerBodyBytes
};

// Sends `request` (already prepared for sending) and waits for the whole answer; every status
// is an answer, and an error carries the client's description of what failed.
using HttpExchange = std::function<Result<HttpAnswer>(const FetchRequest& request)>;

}  // namespace kelbo
