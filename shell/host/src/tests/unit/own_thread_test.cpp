/*
 * Checks that runOnOwnThread runs a callable on a separate thread with the given name and stack
 * size, and that it hands back an error when no such thread can be created. The callable writes
 * its findings into locals of the test by reference and the assertions read them right after the
 * call, which relies on the work being finished by then.
 */
#include "app/own_thread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstddef>
#include <string>

namespace kelbo {
namespace {

constexpr std::size_t eightMiB = 8 * 1024 * 1024;

TEST(OwnThread, RunsTheWorkOnANamedThreadWithTheStackAskedFor) {
  std::string name;
  std::size_t stackBytes = 0;
  bool otherThread = false;
  const pthread_t caller = pthread_self();
  const auto error = runOnOwnThread("manifest creation", eightMiB, [&] {
    char buffer[16] = {};
    pthread_getname_np(pthread_self(), buffer, sizeof buffer);
    name = buffer;
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &stackBytes);
    pthread_attr_destroy(&attributes);
    otherThread = !pthread_equal(pthread_self(), caller);
  });
  EXPECT_FALSE(error);
  EXPECT_TRUE(otherThread);
  // Linux keeps the first 15 bytes of the name.
  EXPECT_EQ(name, "manifest creati");
  // At least, not exactly: the system may round a stack size up.
  EXPECT_GE(stackBytes, eightMiB);
}

TEST(OwnThread, ReportsTheSystemsErrorWhenTheThreadCannotBeCreated) {
  bool ran = false;
  // 2^62 bytes exceed any address space, so creation fails before the work can start.
  const auto error = runOnOwnThread("too big", std::size_t{1} << 62, [&ran] { ran = true; });
  ASSERT_TRUE(error);
  EXPECT_FALSE(ran);
  EXPECT_THAT(error->text, testing::MatchesRegex(".+ \\(os error [0-9]+\\)"));
}

}  // namespace
}  // namespace kelbo
