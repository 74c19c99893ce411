// Work on a thread of its own with a stack of a chosen size, waited for.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "core/error.h"

namespace kelbo {

// Runs `work` on a new thread named `name` (cut to the 15 bytes a Linux thread name holds) with a
// stack of `stackBytes`, and returns when it has ended. The error is the system's, with its code,
// when the thread cannot be created.
std::optional<Error> runOnOwnThread(std::string_view name, std::size_t stackBytes,
                                    std::function<void()> work);

}  // namespace kelbo
