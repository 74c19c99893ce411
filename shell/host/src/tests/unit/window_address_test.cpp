/*
 * Pins how an origin and a served path join into one address with a single slash between them.
 */
#include "core/window_address.h"

#include <gtest/gtest.h>

namespace kelbo {
namespace {

TEST(WindowAddress, OpensServedPathsBelowTheOriginAndIndexAtTheRoot) {
  EXPECT_EQ(windowAddress("kelbo://localhost", "index.html"), "kelbo://localhost/");
  EXPECT_EQ(windowAddress("kelbo://localhost", "/index.html"), "kelbo://localhost/");
  // An index below the root keeps its file name, unlike the root one.
  EXPECT_EQ(windowAddress("kelbo://localhost", "kelbo-time-tracker/index.html"),
            "kelbo://localhost/kelbo-time-tracker/index.html");
  EXPECT_EQ(windowAddress("kelbo://localhost", ""), "kelbo://localhost/");
}

}  // namespace
}  // namespace kelbo
