// kv_fetch as the program routes it, over libcurl against the loopback test hub.
#include <curl/curl.h>
#include <glib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "core/task_runtime.h"
#include "platform/curl/curl_exchange.h"
#include "platform/gtk/main_thread.h"
#include "test_hub.h"

namespace kelbo {
namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;
using testing::HasSubstr;

// The outcome of one kv_fetch call. The payload is JSON text when the call resolved and a bare
// message when it was rejected, so the accessors below are for resolved calls: parsing a text such
// as "nicht erlaubt" throws.
struct Settled {
  bool resolved = false;
  std::string payload;

  Json answer() const { return Json::parse(payload); }
  // The body travels as base64 inside the JSON: "c3RhdHVzIDQwNA==" decodes to the ten bytes
  // "status 404". The string is built from pointer and length because a body may hold zero bytes,
  // as those of patternBytes do.
  std::string body() const {
    const std::string text = answer()["body"];
    gsize length = 0;
    guchar* bytes = g_base64_decode(text.c_str(), &length);
    std::string decoded(reinterpret_cast<const char*>(bytes), length);
    g_free(bytes);
    return decoded;
  }
  // What the hub's /echo saw.
  Json echoed() const { return Json::parse(body()); }
};

// The echo lists headers as pairs of name and value, so a header that arrived twice gives two
// values. Comparing with a list of one therefore also proves that nothing was sent double. Names
// are compared without regard to ASCII case; an absent header gives an empty list.
std::vector<std::string> echoedValues(const Json& echo, std::string_view name) {
  std::vector<std::string> values;
  for (const auto& header : echo["headers"])
    if (g_ascii_strcasecmp(header[0].get<std::string>().c_str(), std::string(name).c_str()) == 0)
      values.push_back(header[1]);
  return values;
}

// The period of 251 does not divide a power of two, so a lost, repeated or swapped buffer shows as
// a shift: byte 256 is 5, not 0.
std::string patternBytes(std::size_t length) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

// One hub serves every test of the suite, so its request count runs on from test to test. Tests
// therefore compare it with a count they took before, not with a fixed number.
class HubFetch : public testing::Test {
 protected:
  static void SetUpTestSuite() { hub = new TestHub(); }
  static void TearDownTestSuite() { delete hub; }

  // The default base address is evaluated at each call, which is why it may use the hub that
  // exists only after SetUpTestSuite. A test that passes its own base moves the prefix the page's
  // address has to start with.
  static HubBridge bridge(std::string trusted, std::string hubBaseUrl = hub->baseUrl()) {
    return HubBridge{
        .hubBaseUrl = std::move(hubBaseUrl),
        .exchange =
            curlExchange({.trustedCertificates = std::move(trusted), .userAgent = "KelboTest/1"}),
        .spawnBlocking = spawnBlocking,
    };
  }

  // Sends kv_fetch through the program's routing (no local storage behind it) and waits for it to
  // settle.
  static Settled fetch(Json args, HubBridge through = bridge(hub->authority())) {
    const InvokeHandler route = routeCommands(systemCommands(std::move(through), ""), spawnTask);
    // Shared with the responder, so an answer that comes after the wait below has given up still
    // finds a living promise.
    auto settled = std::make_shared<std::promise<Settled>>();
    auto future = settled->get_future();
    PageCommand command{"kv_fetch", std::move(args),
                        Responder([settled](bool resolved, std::string payload) {
                          settled->set_value({resolved, std::move(payload)});
                        })};
    EXPECT_TRUE(route(command));
    // The test's thread blocks here and turns no event loop, so the answer must not depend on one.
    // The limit turns a lost answer into a failure instead of a hang.
    if (future.wait_for(60s) != std::future_status::ready) throw std::runtime_error("no answer");
    return future.get();
  }

  static Settled get(const std::string& path) {
    return fetch({{"url", hub->baseUrl() + path}, {"method", "GET"}});
  }

  // Asking for the count does not raise it; the comparisons with an earlier count rely on that.
  static int requestsSoFar() { return std::stoi(get("count").body()); }

  static TestHub* hub;
};

TestHub* HubFetch::hub = nullptr;

TEST_F(HubFetch, OnlyAddressesWithinTheHubAreSent) {
  const std::string base = hub->baseUrl();
  const std::string port = std::to_string(hub->port());
  const int before = requestsSoFar();
  // The base without its last character, then other spellings of the same server. Capitals in
  // scheme or host and the numeric loopback address would reach the hub too, yet are refused: the
  // test compares text, not meaning.
  for (const std::string& url : {
           base.substr(0, base.size() - 1),
           "https://LOCALHOST:" + port + "/echo",
           "HTTPS://localhost:" + port + "/echo",
           "http://localhost:" + port + "/echo",
           "https://127.0.0.1:" + port + "/echo",
       }) {
    const Settled refused = fetch({{"url", url}, {"method", "GET"}});
    EXPECT_FALSE(refused.resolved) << url;
    EXPECT_EQ(refused.payload, "nicht erlaubt") << url;
  }
  // The refusal happens before anything is sent, so the hub has seen no new request.
  EXPECT_EQ(requestsSoFar(), before);

  // The base itself, dot segments and escapes pass the test as they are; the client resolves them.
  for (const char* path : {"", "a/../echo", "%65cho", "./status/204"}) {
    const Settled sent = get(path);
    EXPECT_TRUE(sent.resolved) << path << ": " << sent.payload;
  }
  // One request for each of the four paths, the empty one included.
  EXPECT_EQ(requestsSoFar(), before + 4);
}

// The method keeps its case, "get" as well as "GET". A body that is absent or null arrives as
// none, while an empty string arrives as a body of no bytes, hence null against "" in the
// expectations. Text goes out as UTF-8: the six bytes of the umlaut case become "Z3LDvMOf".
TEST_F(HubFetch, MethodAndBodyGoAsGiven) {
  const struct {
    Json args;
    std::string method;
    Json body;  // base64 of what arrived, null for none
  } cases[] = {
      {{{"method", "get"}}, "get", nullptr},
      {{{"method", "GET"}, {"body", nullptr}}, "GET", nullptr},
      {{{"method", "POST"}}, "POST", nullptr},
      {{{"method", "POST"}, {"body", ""}}, "POST", ""},
      {{{"method", "POST"}, {"body", "gr\xc3\xbc\xc3\x9f"}}, "POST", "Z3LDvMOf"},
      {{{"method", "put"}, {"body", "{\"a\":1}"}}, "put", "eyJhIjoxfQ=="},
      {{{"method", "DELETE"}, {"body", "x"}}, "DELETE", "eA=="},
  };
  // A copy, because the cases are const and the address, known only at run time, is added to the
  // arguments.
  for (auto c : cases) {
    c.args["url"] = hub->baseUrl() + "echo";
    const Settled settled = fetch(c.args);
    ASSERT_TRUE(settled.resolved) << c.args << settled.payload;
    const Json echo = settled.echoed();
    EXPECT_EQ(echo["method"], c.method) << c.args;
    EXPECT_EQ(echo["body"], c.body) << c.args;
    // The client adds no content type of its own.
    EXPECT_THAT(echoedValues(echo, "content-type"), testing::IsEmpty()) << c.args;
    // libcurl can add an Expect header of its own to a request with a body; none may show up here.
    EXPECT_THAT(echoedValues(echo, "expect"), testing::IsEmpty()) << c.args;
  }
}

TEST_F(HubFetch, RequestHeadersOfThePageWithTheClientsOwn) {
  const Json plain = get("echo").echoed();
  EXPECT_EQ(echoedValues(plain, "user-agent"), std::vector<std::string>{"KelboTest/1"});
  EXPECT_EQ(echoedValues(plain, "accept"), std::vector<std::string>{"*/*"});
  EXPECT_EQ(echoedValues(plain, "host"),
            std::vector<std::string>{"localhost:" + std::to_string(hub->port())});

  // Host and Content-Length follow the address and the body whatever the page says: "abc" is three
  // bytes, so 3 arrives and not 99. User-Agent and Accept of the page take the place of the
  // client's own values.
  const Json given = fetch({{"url", hub->baseUrl() + "echo"},
                            {"method", "POST"},
                            {"body", "abc"},
                            {"headers",
                             {{"Host", "evil.example"},
                              {"CONTENT-LENGTH", "99"},
                              {"User-Agent", "Page/2"},
                              {"accept", "text/plain"},
                              {"Content-Type", "text/plain; charset=latin1"},
                              {"X-Empty", ""},
                              {"X-Tab", "a\tb"}}}})
                         .echoed();
  EXPECT_EQ(echoedValues(given, "host"),
            std::vector<std::string>{"localhost:" + std::to_string(hub->port())});
  EXPECT_EQ(echoedValues(given, "content-length"), std::vector<std::string>{"3"});
  EXPECT_EQ(echoedValues(given, "user-agent"), std::vector<std::string>{"Page/2"});
  EXPECT_EQ(echoedValues(given, "accept"), std::vector<std::string>{"text/plain"});
  EXPECT_EQ(echoedValues(given, "content-type"),
            std::vector<std::string>{"text/plain; charset=latin1"});
  // libcurl drops a header line that ends right after its colon and has a separate form for an
  // empty value, so this one needs its own check.
  EXPECT_EQ(echoedValues(given, "x-empty"), std::vector<std::string>{""});
  EXPECT_EQ(echoedValues(given, "x-tab"), std::vector<std::string>{"a\tb"});
  EXPECT_EQ(given["body"], "YWJj");
}

TEST_F(HubFetch, HeadersThatWouldLeaveTheirLineNeverReachTheHub) {
  const int before = requestsSoFar();
  // Line breaks are tried in a value, a name and the method, next to a value outside ASCII and a
  // name with a space. The literal is split before "e" because a hex escape takes in every hex
  // digit that follows it.
  const struct {
    Json headers;
    std::string method;
  } cases[] = {
      {{{"X-A", "a\r\nX-Injected: 1"}}, "GET"},
      {{{"X-A",
         "Gr\xc3\xbc\xc3\x9f"
         "e"}},
       "GET"},
      {{{"Bad Name", "1"}}, "GET"},
      {{{"X-A: 1\r\nX-B", "1"}}, "GET"},
      {Json::object(), "GET /echo HTTP/1.1\r\nX-Injected: 1\r\n\r\nGET"},
  };
  for (const auto& c : cases) {
    const Settled settled =
        fetch({{"url", hub->baseUrl() + "echo"}, {"method", c.method}, {"headers", c.headers}});
    EXPECT_FALSE(settled.resolved) << c.headers;
    EXPECT_THAT(settled.payload, HasSubstr("invalid HTTP")) << c.headers;
  }
  // The address itself was allowed, so only the check of headers and method kept these requests
  // from the hub.
  EXPECT_EQ(requestsSoFar(), before);
}

// An error status still resolves: a call is rejected when no answer could be had, not when the
// answer is unwelcome. The pattern at the end has to match the whole payload, so no further member
// may stand before or after the three.
TEST_F(HubFetch, EveryStatusIsAnAnswerWithItsBody) {
  const struct {
    std::string path;
    int status;
    std::string body;
  } cases[] = {
      {"status/404", 404, "status 404"},     {"status/500", 500, "status 500"},
      {"status/201", 201, "status 201"},     {"status/204", 204, ""},
      {"nothing/here", 404, "no such path"},
  };
  for (const auto& c : cases) {
    const Settled settled = get(c.path);
    ASSERT_TRUE(settled.resolved) << c.path << settled.payload;
    EXPECT_EQ(settled.answer()["status"], c.status) << c.path;
    EXPECT_EQ(settled.body(), c.body) << c.path;
  }
  // Member order and no white space, as written.
  EXPECT_THAT(
      get("status/404").payload,
      testing::MatchesRegex(R"(\{"status":404,"headers":\{.*\},"body":"c3RhdHVzIDQwNA=="\})"));
}

TEST_F(HubFetch, RedirectsAreFollowedFourInARow) {
  const Settled four = get("redirect/4");
  ASSERT_TRUE(four.resolved) << four.payload;
  EXPECT_EQ(four.answer()["status"], 200);
  EXPECT_EQ(four.body(), "arrived");

  // The fifth redirect in a row is an error of the call; the last 302 is not handed over as an
  // answer.
  const Settled five = get("redirect/5");
  EXPECT_FALSE(five.resolved);
  EXPECT_THAT(five.payload, HasSubstr("redirect"));

  // The prefix test is for the page's address only.
  const Settled away = get("redirect-away");
  ASSERT_TRUE(away.resolved) << away.payload;
  // OnlyAddressesWithinTheHubAreSent shows this very host refused when the page names it; reached
  // through a redirect it is accepted.
  EXPECT_EQ(echoedValues(away.echoed(), "host"),
            std::vector<std::string>{"127.0.0.1:" + std::to_string(hub->port())});

  // Without a Location there is nowhere to go, so the 302 itself is the answer.
  const Settled bare = get("redirect-bare");
  ASSERT_TRUE(bare.resolved) << bare.payload;
  EXPECT_EQ(bare.answer()["status"], 302);
  EXPECT_EQ(bare.body(), "no location");
}

// The answer's headers form a JSON object with one value for each name, unlike the pairs of the
// echo, so a repeated header has to be reduced to one. Names come in lower case, which the last
// check proves for all of them.
TEST_F(HubFetch, AnswerHeadersKeepTheirFirstPrintableValue) {
  const Settled settled = get("headers");
  ASSERT_TRUE(settled.resolved) << settled.payload;
  const Json headers = settled.answer()["headers"];
  EXPECT_EQ(headers["x-twice"], "first");
  EXPECT_EQ(headers["x-padded"], "padded value");
  EXPECT_EQ(headers["x-inner-tab"], "a\tb");
  EXPECT_EQ(headers["x-latin-later"], "plain");
  EXPECT_EQ(headers["content-length"], "2");
  EXPECT_FALSE(headers.contains("x-latin"));
  EXPECT_FALSE(headers.contains("x-utf8"));
  for (const auto& [name, value] : headers.items())
    EXPECT_TRUE(std::ranges::none_of(name, [](char c) { return c >= 'A' && c <= 'Z'; })) << name;
}

// The body arrives unpacked, 1000 times 12 characters, but the content-encoding header stays. Who
// reads the answer must not unpack it a second time.
TEST_F(HubFetch, GzipIsAskedForAndDecoded) {
  const Settled settled = get("gzip");
  ASSERT_TRUE(settled.resolved) << settled.payload;
  std::string expected;
  for (int i = 0; i < 1000; ++i) expected += "zipped text ";
  EXPECT_EQ(settled.body(), expected);
  EXPECT_EQ(settled.answer()["headers"]["content-encoding"], "gzip");
}

// A longer body is cut at the cap and the call still resolves, without a sign that something is
// missing. The lengths lie one below, at, one above and 3 MiB above 67,108,864 bytes, so an error
// by one shows as well as an overrun by many buffers.
TEST_F(HubFetch, BodiesStopAtSixtyFourMebibytes) {
  constexpr std::size_t cap = 64 * 1024 * 1024;
  const std::string whole = patternBytes(cap);
  for (const std::size_t length : {cap - 1, cap, cap + 1, cap + 3 * 1024 * 1024}) {
    const Settled settled = get("bytes/" + std::to_string(length));
    ASSERT_TRUE(settled.resolved) << length << settled.payload;
    const std::string body = settled.body();
    ASSERT_EQ(body.size(), std::min(length, cap)) << length;
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both bodies, up to 64 MiB each, on
    // a mismatch.
    EXPECT_TRUE(body == std::string_view(whole).substr(0, body.size())) << length;
  }
}

TEST_F(HubFetch, OnlyTheGivenAuthoritiesAreTrusted) {
  const Settled trusted = get("status/200");
  EXPECT_TRUE(trusted.resolved) << trusted.payload;

  // The system's store, even when it is made to hold the hub's authority, plays no part.
  setenv("SSL_CERT_FILE", hub->authorityFile().c_str(), 1);
  setenv("SSL_CERT_DIR", hub->authorityFile().parent_path().c_str(), 1);
  // If the TLS library followed the two variables, it would find the hub's authority there and
  // this call would resolve.
  const Settled stranger =
      fetch({{"url", hub->baseUrl() + "echo"}, {"method", "GET"}}, bridge(hub->stranger()));
  // Taken back before the expectations, because the environment belongs to the whole process and
  // later tests would inherit it.
  unsetenv("SSL_CERT_FILE");
  unsetenv("SSL_CERT_DIR");
  EXPECT_FALSE(stranger.resolved);
  EXPECT_THAT(stranger.payload, HasSubstr("certificate"));

  // An empty list trusts nobody; it does not switch the check off.
  const Settled none = fetch({{"url", hub->baseUrl() + "echo"}, {"method", "GET"}}, bridge(""));
  EXPECT_FALSE(none.resolved) << none.payload;

  // The CA file and folder that libcurl was built with (/etc/ssl/certs) are cleared on every
  // handle: its own report of the handshake names neither.
  const CurlExchange exchange({.trustedCertificates = hub->authority(), .userAgent = "x"});
  // A bare handle instead of kv_fetch, because the report of the handshake can only be had through
  // libcurl's debug function.
  const CurlHandle handle = exchange.newHandle();
  std::string report;
  const std::string url = hub->baseUrl() + "status/200";
  curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle.get(), CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(handle.get(), CURLOPT_DEBUGDATA, &report);
  // The plus sign turns the lambda into a plain function pointer. curl_easy_setopt takes variadic
  // arguments, so a closure object would not be converted by itself.
  curl_easy_setopt(
      handle.get(), CURLOPT_DEBUGFUNCTION,
      +[](CURL*, curl_infotype type, char* text, std::size_t size, void* into) {
        // The debug function also receives headers and raw data; only libcurl's own remarks belong
        // in the report.
        if (type == CURLINFO_TEXT) static_cast<std::string*>(into)->append(text, size);
        return 0;
      });
  // Without a write function libcurl prints the body to standard output. Returning the full size
  // says that all was taken; another number would abort the transfer.
  curl_easy_setopt(
      handle.get(), CURLOPT_WRITEFUNCTION,
      +[](char*, std::size_t size, std::size_t count, void*) { return size * count; });
  ASSERT_EQ(curl_easy_perform(handle.get()), CURLE_OK) << report;
  // This line proves that the report covers the certificate check, so the two absences below mean
  // something.
  EXPECT_THAT(report, HasSubstr("certificate verify ok"));
  EXPECT_THAT(report, testing::Not(HasSubstr("CAfile:")));
  EXPECT_THAT(report, testing::Not(HasSubstr("CApath:")));
}

// A request that followed one of these variables would go to port 9, where nothing listens, and
// fail. That it resolves shows a direct connection.
TEST_F(HubFetch, ProxiesOfTheEnvironmentAreNotUsed) {
  for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "ALL_PROXY", "all_proxy"})
    setenv(name, "http://127.0.0.1:9", 1);
  const Settled settled = get("status/200");
  for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "ALL_PROXY", "all_proxy"})
    unsetenv(name);
  EXPECT_TRUE(settled.resolved) << settled.payload;
}

TEST_F(HubFetch, ConnectionFailuresRejectWithTheClientsText) {
  // Port 9 (discard) on the loopback interface: nothing listens there.
  const Settled settled = fetch({{"url", "https://localhost:9/x"}, {"method", "GET"}},
                                bridge(hub->authority(), "https://localhost:9/"));
  EXPECT_FALSE(settled.resolved);
  // Without its first letter the word matches both "Connect" and "connect".
  EXPECT_THAT(settled.payload, HasSubstr("onnect"));
}

// Answers come back in the order the requests finish, while the event loop goes on.
TEST_F(HubFetch, CallsRunAtOnceAndAnswerInTheOrderTheyFinish) {
  const InvokeHandler route =
      routeCommands(systemCommands(bridge(hub->authority()), ""), spawnTask);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  // The list and both tick counts are touched only on the thread that runs the loop, since the
  // responder hands its work to onMainThread; so they need no lock.
  std::vector<std::string> order;
  int ticks = 0;
  const guint ticker = g_timeout_add(
      10,
      [](gpointer counter) -> gboolean {
        ++*static_cast<int*>(counter);
        return G_SOURCE_CONTINUE;
      },
      &ticks);
  int ticksAtFirstAnswer = -1;
  // The slow request goes first. If calls ran one after the other, "delay/1500" would also answer
  // first and the order below would not come out.
  for (const std::string path : {"delay/1500", "delay/100"}) {
    PageCommand command{"kv_fetch",
                        {{"url", hub->baseUrl() + path}, {"method", "GET"}},
                        Responder([&, path](bool resolved, std::string payload) {
                          // Back on the main thread, as the bridge answers a page.
                          gtk::onMainThread([&, path, resolved, payload = std::move(payload)] {
                            // A failure puts its text into the list, so the comparison at the end
                            // prints the reason.
                            order.push_back(path + (resolved ? "" : " failed: " + payload));
                            if (order.size() == 1) ticksAtFirstAnswer = ticks;
                            if (order.size() == 2) g_main_loop_quit(loop);
                          });
                        })};
    ASSERT_TRUE(route(command));
  }
  // Ends the loop when an answer never comes. The list is then too short and the test fails
  // instead of hanging.
  const guint guard = g_timeout_add_seconds(
      30,
      [](gpointer l) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(l));
        return G_SOURCE_REMOVE;
      },
      loop);
  g_main_loop_run(loop);
  // The ticker holds a pointer to a local variable, so it must be gone before the test returns.
  g_source_remove(ticker);
  g_source_remove(guard);
  g_main_loop_unref(loop);

  EXPECT_EQ(order, (std::vector<std::string>{"delay/100", "delay/1500"}));
  // The loop turned while both requests were under way, and went on between the answers (how
  // often depends on the machine's load; that it turned at all is the point).
  EXPECT_GT(ticksAtFirstAnswer, 0);
  // About 1400 ms lie between the answers, room for some 140 ticks of 10 ms; asking for more than
  // 5 leaves space for a busy machine.
  EXPECT_GT(ticks - ticksAtFirstAnswer, 5);
}

}  // namespace
}  // namespace kelbo
