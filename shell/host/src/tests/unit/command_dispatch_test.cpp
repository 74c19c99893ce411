/*
 * Sends page messages through a real CommandDispatch and checks who gets to run a command and what
 * the page is told. The fixture wires open_url to a list of opened addresses and kv_fetch to a
 * list of routed commands, so a test sees both the answer and whether anything took effect. A
 * message passes through send, which also sets the page and the window it seems to come from.
 * Tasks run at once on the calling thread, so both lists are complete when send returns.
 */
#include "core/command_dispatch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "core/open_url_command.h"

namespace kelbo {
namespace {

constexpr std::string_view key = "0123456789abcdef0123456789abcdef";
constexpr std::string_view trackerPage = "kelbo://localhost/kelbo-time-tracker/index.html";

// `payload` is the text handed to the responder: "null" for an opened address, a plain message for
// a refusal.
struct Answer {
  bool resolved;
  std::string payload;
};

// The shell's dispatch as the program assembles it, with a stand-in for the system's handler and a
// command table that holds kv_fetch.
class Dispatch : public testing::Test {
 protected:
  // The callbacks capture `this` and fill `opened` and `routed`, so the fixture has to stay where
  // it was built.
  Dispatch()
      : dispatch_(
            std::string(key), PermissionSet{},
            {{"open_url",
              openUrlCommand([this](const std::string& address) -> std::optional<Error> {
                opened.push_back(address);
                return std::nullopt;
              })}},
            routeCommands({{"kv_fetch",
                            [this](PageCommand command) { routed.push_back(std::move(command)); }}},
                          [](Task task) { task(); })) {}

  // Returns nothing when the command was left unanswered. The responder writes into a local
  // variable of this call, so it must answer before dispatch returns and not be used later.
  std::optional<Answer> send(const nlohmann::json& message, std::string_view page = trackerPage,
                             std::string_view window = "main") {
    std::optional<Answer> answer;
    dispatch_.dispatch(message.dump(), {window, page},
                       Responder([&answer](bool resolved, std::string payload) {
                         answer = Answer{resolved, payload};
                       }));
    return answer;
  }

  // A message with the right key, so that a refusal has to come from something else the test
  // changed.
  static nlohmann::json call(std::string_view command,
                             nlohmann::json args = nlohmann::json::object()) {
    return {{"key", key}, {"cmd", command}, {"args", std::move(args)}};
  }

  std::vector<std::string> opened;
  std::vector<PageCommand> routed;

 private:
  CommandDispatch dispatch_;
};

TEST_F(Dispatch, OpenUrlOpensAddressesWithinItsScopeFromTheOwnPages) {
  // One address for each scheme in the scope; the comparison with `opened` below shows that query,
  // fragment and order arrive unchanged.
  for (const char* address :
       {"https://example.org/a?b#c", "http://example.org/", "mailto:a@example.org", "tel:+49301"}) {
    const auto answer = send(call("open_url", {{"url", address}}));
    ASSERT_TRUE(answer) << address;
    EXPECT_TRUE(answer->resolved) << address;
    EXPECT_EQ(answer->payload, "null");
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a?b#c", "http://example.org/",
                                              "mailto:a@example.org", "tel:+49301"}));
}

TEST_F(Dispatch, OpenUrlRefusesOtherAddressesOriginsAndWindows) {
  // The first six rows vary the arguments: three other schemes, a number as the address, no
  // address at all, and a bare string in place of the object. The next three send an allowed
  // address from a foreign site, from another host of the kelbo scheme and from about:blank. The
  // last one changes only the window.
  const struct {
    nlohmann::json args;
    std::string page;
    std::string window;
  } cases[] = {
      {{{"url", "file:///etc/passwd"}}, std::string(trackerPage), "main"},
      {{{"url", "ftp://example.org/"}}, std::string(trackerPage), "main"},
      {{{"url", "javascript:alert(1)"}}, std::string(trackerPage), "main"},
      {{{"url", 42}}, std::string(trackerPage), "main"},
      {nlohmann::json::object(), std::string(trackerPage), "main"},
      {"https://example.org/", std::string(trackerPage), "main"},
      {{{"url", "https://example.org/"}}, "https://evil.example/page", "main"},
      {{{"url", "https://example.org/"}}, "kelbo://elsewhere/index.html", "main"},
      {{{"url", "https://example.org/"}}, "about:blank", "main"},
      {{{"url", "https://example.org/"}}, std::string(trackerPage), "other"},
  };
  for (const auto& c : cases) {
    const auto answer = send(call("open_url", c.args), c.page, c.window);
    ASSERT_TRUE(answer) << c.args << " " << c.page;
    EXPECT_FALSE(answer->resolved) << c.args << " " << c.page;
    // Every reason gets the same wording, so the page cannot tell from it whether the address, the
    // origin or the window was refused.
    EXPECT_EQ(answer->payload, "Command open_url not allowed");
  }
  EXPECT_TRUE(opened.empty());
}

TEST_F(Dispatch, SystemCommandsGoToTheInvokeHandlerUnanswered) {
  // This checks that no answer came, not that the command was refused: the answer is left to
  // whoever takes the routed command.
  EXPECT_FALSE(send(call("kv_fetch", {{"url", "https://tarnhalle.example/api/x"}})));
  ASSERT_EQ(routed.size(), 1u);
  EXPECT_EQ(routed[0].name, "kv_fetch");
  EXPECT_EQ(routed[0].args, (nlohmann::json{{"url", "https://tarnhalle.example/api/x"}}));
}

TEST_F(Dispatch, SystemCommandsAreForTheOwnPagesOnly) {
  // The refusal has to come before the routing, which is why `routed` must stay empty.
  const auto answer = send(call("kv_fetch"), "https://evil.example/");
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->resolved);
  EXPECT_EQ(answer->payload, "Command kv_fetch not allowed");
  EXPECT_TRUE(routed.empty());
}

TEST_F(Dispatch, NamesOutsideTheTablesAreNotFound) {
  // Near misses of kv_fetch in case, length and a trailing space, then an empty name and names
  // that no table holds. The name is quoted back as it was sent, without trimming: "kv_fetch "
  // keeps its space in the message.
  for (const char* name :
       {"KV_FETCH", "kv_fetch ", "kv_fetc", "kv_fetchx", "", "version", "plugin:opener|open_url"}) {
    const auto answer = send(call(name));
    ASSERT_TRUE(answer) << name;
    EXPECT_FALSE(answer->resolved) << name;
    EXPECT_EQ(answer->payload, "Command " + std::string(name) + " not found");
  }
  EXPECT_TRUE(routed.empty());
}

TEST_F(Dispatch, RefusesCallsWithoutTheKeyOfThisStart) {
  // The first message has no key and the second a wrong one. Both name commands that exist, so
  // only the key can be the reason for the refusal.
  for (const nlohmann::json& message :
       {nlohmann::json{{"cmd", "open_url"}, {"args", {{"url", "https://x.example/"}}}},
        nlohmann::json{{"key", "guess"}, {"cmd", "kv_fetch"}}}) {
    const auto answer = send(message);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->resolved);
  }
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(routed.empty());
}

TEST_F(Dispatch, RefusesMessagesThatAreNoCommand) {
  // The first two are no objects. The last two carry the right key, so they get past that check
  // and fail on a command name that is absent or a number.
  for (const nlohmann::json& message :
       {nlohmann::json("text"), nlohmann::json::array(), nlohmann::json{{"key", key}},
        nlohmann::json{{"key", key}, {"cmd", 7}}}) {
    const auto answer = send(message);
    ASSERT_TRUE(answer) << message;
    EXPECT_EQ(answer->payload, "Invalid page command");
  }
}

}  // namespace
}  // namespace kelbo
