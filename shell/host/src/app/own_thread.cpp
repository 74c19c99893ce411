/*
 * Starts a pthread with the requested stack size and blocks the caller until the work has ended.
 * System failures come back as an Error, while a std::exception thrown by the work prints its
 * message and aborts the process.
 */
#include "app/own_thread.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

namespace kelbo {

namespace {

// Linux keeps 15 bytes of a thread's name and a terminating zero.
constexpr std::size_t threadNameBytes = 15;

Error systemError(int code) {
  return Error{std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")"};
}

struct ThreadStart {
  std::string name;
  std::function<void()> work;
};

void* runWork(void* argument) {
  auto& start = *static_cast<ThreadStart*>(argument);
  pthread_setname_np(pthread_self(), start.name.c_str());
  try {
    start.work();
  } catch (const std::exception& failure) {
    // A failure of the work ends the process at once with its message.
    std::fprintf(stderr, "%s\n", failure.what());
    std::abort();
  }
  return nullptr;
}

}  // namespace

std::optional<Error> runOnOwnThread(std::string_view name, std::size_t stackBytes,
                                    std::function<void()> work) {
  // Handed to the thread by address, so this frame must outlive it; the join below sees to that.
  // The name is cut first because pthread_setname_np refuses a longer one instead of shortening
  // it.
  ThreadStart start{std::string(name.substr(0, threadNameBytes)), std::move(work)};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // A refused size skips the creation and is reported like a failed one.
  int status = pthread_attr_setstacksize(&attributes, stackBytes);
  pthread_t thread;
  if (status == 0) status = pthread_create(&thread, &attributes, runWork, &start);
  pthread_attr_destroy(&attributes);
  if (status != 0) return systemError(status);

  pthread_join(thread, nullptr);
  return std::nullopt;
}

}  // namespace kelbo
