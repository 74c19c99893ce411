#include "app/navigation_rule.h"

#include <gtest/gtest.h>

#include <string>

namespace kelbo {
namespace {

TEST(NavigationRule, KeepsLocalAddressesAndSendsWebAddressesOutside) {
  using enum NavigationDecision;
  const struct {
    std::string address;
    NavigationDecision decision;
  } cases[] = {
      // The shell's own scheme and the content schemes.
      {"kelbo://localhost/", allow},
      {"kelbo://localhost/kelbo-time-tracker/index.html", allow},
      {"KELBO://localhost/", allow},
      {"kelbo://elsewhere.example/", allow},
      {"blob:kelbo://localhost/6c1f0b4e", allow},
      {"data:text/html,<p>x</p>", allow},
      {"about:blank", allow},
      {"about:srcdoc", allow},
      {"asset://localhost/file", allow},
      // Without a host.
      {"mailto:someone@example.org", allow},
      {"tel:+4930123456", allow},
      {"file:///home/user/x.html", allow},
      // localhost and hosts below it, any scheme, port and path.
      {"http://localhost/", allow},
      {"https://localhost:8443/any/path?q=1", allow},
      {"http://app.localhost:1420/", allow},
      {"ftp://localhost/file", allow},
      // Web addresses elsewhere.
      {"https://example.org/", openOutside},
      {"http://example.org/page#part", openOutside},
      {"HTTPS://example.org/", openOutside},
      {"https://localhost.example.org/", openOutside},
      {"https://notlocalhost/", openOutside},
      {"https://evil-localhost/", openOutside},
      {"https://localhost@evil.example/", openOutside},
      {"http://127.0.0.1:8080/", openOutside},
      {"https://LOCALHOST/", openOutside},
      // Anything else is the web view's matter.
      {"ftp://files.example.org/x", allow},
      {"ws://example.org/socket", allow},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decideNavigation(c.address, "kelbo"), c.decision) << c.address;
}

}  // namespace
}  // namespace kelbo
