/*
 * Checks splitUrl, which takes an address apart into scheme, host and port, and originOf, which
 * joins these parts again without user info, path, query or fragment. An address without a host
 * has the origin "null", and so does the empty one, which splitUrl refuses.
 */
#include "core/url_parts.h"

#include <gtest/gtest.h>

#include <string>

namespace kelbo {
namespace {

TEST(UrlParts, SplitsSchemeHostAndPort) {
  const struct {
    std::string address;
    std::string scheme;
    std::optional<std::string> host;
    std::string port;
  } cases[] = {
      {"kelbo://localhost/kelbo-time-tracker/index.html", "kelbo", "localhost", ""},
      {"https://example.org", "https", "example.org", ""},
      {"http://localhost:8080/x?y#z", "http", "localhost", "8080"},
      {"https://user:pw@example.org:444/", "https", "example.org", "444"},
      {"https://localhost@evil.example/", "https", "evil.example", ""},
      {"https://evil.example#@localhost/", "https", "evil.example", ""},
      {"https://evil.example?@localhost/", "https", "evil.example", ""},
      {"http://[::1]:3000/", "http", "[::1]", "3000"},
      {"mailto:someone@example.org", "mailto", std::nullopt, ""},
      {"about:blank", "about", std::nullopt, ""},
      {"file:///etc/hosts", "file", std::nullopt, ""},
      {"data:text/html,<b>x</b>", "data", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const auto parts = splitUrl(c.address);
    ASSERT_TRUE(parts) << c.address;
    EXPECT_EQ(parts->scheme, c.scheme) << c.address;
    // Brought to the type of the expected value, with a missing host kept apart from an empty one.
    EXPECT_EQ(parts->host ? std::optional<std::string>(*parts->host) : std::nullopt, c.host)
        << c.address;
    EXPECT_EQ(parts->port, c.port) << c.address;
  }
}

// A scheme needs a colon after it, at least one character, a letter at the start and no blank.
TEST(UrlParts, RefusesAddressesWithoutAScheme) {
  for (const char* address :
       {"", "/kelbo-time-tracker/", "localhost", ":x", "1http://x", "ht tp://x"})
    EXPECT_FALSE(splitUrl(address)) << address;
}

TEST(UrlParts, OriginIsSchemeHostAndPort) {
  const struct {
    std::string address;
    std::string origin;
  } cases[] = {
      {"kelbo://localhost/kelbo-time-tracker/index.html", "kelbo://localhost"},
      {"kelbo://localhost", "kelbo://localhost"},
      {"http://localhost:1420/", "http://localhost:1420"},
      {"https://localhost@evil.example/", "https://evil.example"},
      {"about:blank", "null"},
      {"data:text/html,x", "null"},
      {"", "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(originOf(c.address), c.origin) << c.address;
}

}  // namespace
}  // namespace kelbo
