// The shell's shared runtime for work off the main thread. Its threads are created when first
// needed; nothing waits for a task.
#pragma once

#include <functional>

namespace kelbo {

using Task = std::function<void()>;

// Command tasks and the shell's own work, on a few worker threads.
void spawnTask(Task task);
// Blocking work such as a network request: a thread for each piece under way.
void spawnBlocking(Task task);

}  // namespace kelbo
