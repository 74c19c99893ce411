// The task runtime on GLib thread pools, which start threads only when work arrives.
#include "core/task_runtime.h"

#include <glib.h>

#include <memory>
#include <utility>

namespace kelbo {

namespace {

void runTask(gpointer task, gpointer) {
  std::unique_ptr<Task>(static_cast<Task*>(task))->operator()();
}

GThreadPool* newPool(int maxThreads) {
  return g_thread_pool_new(runTask, nullptr, maxThreads, FALSE, nullptr);
}

// A pool that cannot start a thread would leave the work waiting unanswered: that ends the process
// with the pool's message instead, like the shell's other fatal errors.
void push(GThreadPool* pool, Task task) {
  GError* error = nullptr;
  if (!g_thread_pool_push(pool, new Task(std::move(task)), &error))
    g_error("the task runtime cannot start a thread: %s", error->message);
}

}  // namespace

void spawnTask(Task task) {
  static GThreadPool* const workers = newPool(static_cast<int>(g_get_num_processors()));
  push(workers, std::move(task));
}

void spawnBlocking(Task task) {
  static GThreadPool* const blockingPool = newPool(-1);
  push(blockingPool, std::move(task));
}

}  // namespace kelbo
