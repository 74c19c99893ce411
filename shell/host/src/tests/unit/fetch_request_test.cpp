/*
 * Checks how the arguments of kv_fetch become a request that may be sent, in the three steps
 * readFetchRequest, withinHub and prepareForSending. Reading takes parsed JSON and yields either a
 * FetchRequest or an Error, so the tests ask which alternative is held before they take it out.
 * The prefix test looks only at the text of the address. Preparing changes the request in place
 * and returns a value only when it refuses. The steps are tested apart here, with no network
 * involved.
 */
#include "core/fetch_request.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace kelbo {
namespace {

using Json = nlohmann::json;

TEST(FetchRequest, ReadsTheMembersAndIgnoresOthers) {
  const auto read = readFetchRequest(Json::parse(R"({
    "url": "https://hub.example/x", "method": "post", "body": "héllo",
    "headers": {"X-A": "1", "x-b": ""}, "extra": 5})"));
  // The streamed text is evaluated only when the assertion fails. On the passing path
  // std::get<Error> is not reached, where it would throw because the variant holds a FetchRequest.
  ASSERT_TRUE(std::holds_alternative<FetchRequest>(read)) << std::get<Error>(read).text;
  const auto& request = std::get<FetchRequest>(read);
  EXPECT_EQ(request.url, "https://hub.example/x");
  EXPECT_EQ(request.method, "post");
  // The body is compared as UTF-8 bytes: the é of the JSON text has to arrive as the two bytes C3
  // A9, whatever encoding the reader of this file assumes.
  EXPECT_EQ(request.body, "h\xc3\xa9llo");
  // The size is asserted, not just expected, because the next lines index the list. X-A comes
  // before x-b both as written and in byte order, so the indexes do not depend on which of the two
  // orders the parser keeps.
  ASSERT_EQ(request.headers.size(), 2u);
  EXPECT_EQ(request.headers[0].name, "X-A");
  EXPECT_EQ(request.headers[1].value, "");
}

TEST(FetchRequest, AbsentAndNullBodyAndHeadersMeanNone) {
  for (const char* args : {R"({"url": "u", "method": "GET"})",
                           R"({"url": "u", "method": "GET", "body": null, "headers": null})"}) {
    const auto read = readFetchRequest(Json::parse(args));
    ASSERT_TRUE(std::holds_alternative<FetchRequest>(read)) << args;
    EXPECT_FALSE(std::get<FetchRequest>(read).body.has_value()) << args;
    EXPECT_TRUE(std::get<FetchRequest>(read).headers.empty()) << args;
  }
  // An empty text is a body of its own: the optional holds "" here, while an absent or null member
  // leaves it without a value.
  const auto emptyBody =
      readFetchRequest(Json::parse(R"({"url": "u", "method": "GET", "body": ""})"));
  EXPECT_EQ(std::get<FetchRequest>(emptyBody).body, "");
}

// The first member that fails, in the order url, method, body, headers, is named with the command.
TEST(FetchRequest, TheFirstFailingMemberGivesTheArgumentError) {
  // Rows with several faults pin the order of the checks. With {"url": ["u"], "body": 1} both
  // members are wrong, and only url may be named.
  const struct {
    const char* args;
    const char* member;
  } cases[] = {
      {R"({})", "url"},
      {R"({"method": 5})", "url"},
      {R"({"url": null, "method": "GET"})", "url"},
      {R"({"url": 5, "method": "GET"})", "url"},
      {R"({"url": ["u"], "body": 1})", "url"},
      {R"({"url": "u"})", "method"},
      {R"({"url": "u", "method": null})", "method"},
      {R"({"url": "u", "method": true, "body": 1})", "method"},
      {R"({"url": "u", "method": "GET", "body": 1, "headers": 1})", "body"},
      {R"({"url": "u", "method": "GET", "body": {}})", "body"},
      {R"({"url": "u", "method": "GET", "headers": "X-A: 1"})", "headers"},
      {R"({"url": "u", "method": "GET", "headers": ["X-A"]})", "headers"},
      {R"({"url": "u", "method": "GET", "headers": {"X-A": 1}})", "headers"},
      {R"({"url": "u", "method": "GET", "headers": {"X-A": "1", "X-B": null}})", "headers"},
  };
  for (const auto& c : cases) {
    const auto read = readFetchRequest(Json::parse(c.args));
    ASSERT_TRUE(std::holds_alternative<Error>(read)) << c.args;
    const std::string& text = std::get<Error>(read).text;
    // The member is searched with its quotation marks, so that the bare word elsewhere in the
    // message does not count as naming it.
    EXPECT_NE(text.find('"' + std::string(c.member) + '"'), std::string::npos) << text;
    EXPECT_NE(text.find("kv_fetch"), std::string::npos) << text;
    // The other three names must be missing, which shows that reading stops at the first failure
    // and does not list the rest.
    for (const std::string other : {"url", "method", "body", "headers"}) {
      if (other == c.member) continue;
      EXPECT_EQ(text.find('"' + other + '"'), std::string::npos) << text;
    }
  }
}

TEST(FetchRequest, ArgumentsThatAreNotAnObjectAreRefused) {
  for (const char* args : {"null", "[]", R"("https://hub.example/")", "7"}) {
    const auto read = readFetchRequest(Json::parse(args));
    ASSERT_TRUE(std::holds_alternative<Error>(read)) << args;
    EXPECT_NE(std::get<Error>(read).text.find("kv_fetch"), std::string::npos);
  }
}

// Nothing is normalised before the comparison. "/../x" and "/%2e%2e/x" count as within because
// their first bytes equal the prefix, while a host in capitals or a leading space does not match,
// though a URL parser might treat it as the same address.
TEST(FetchRequest, ThePrefixTestComparesBytesOnly) {
  constexpr std::string_view hub = "https://hub.example/";
  const struct {
    std::string_view url;
    bool within;
  } cases[] = {
      {"https://hub.example/", true},       {"https://hub.example/api/x?y=1", true},
      {"https://hub.example/../x", true},   {"https://hub.example/%2e%2e/x", true},
      {"https://hub.example", false},       {"https://HUB.example/", false},
      {"HTTPS://hub.example/", false},      {"http://hub.example/", false},
      {"https://hub.example.evil/", false}, {"https://hub.exampl/", false},
      {" https://hub.example/", false},     {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(withinHub(c.url, hub), c.within) << c.url;
}

TEST(FetchRequest, HostAndContentLengthAreLeftToTheClient) {
  // The two names are matched whole and in any case: "hOsT" and "CONTENT-length" go, "Hosts"
  // stays. Host appears twice to show that each occurrence is removed, and an empty value is no
  // reason to drop a field.
  FetchRequest request{"u",
                       "GET",
                       std::nullopt,
                       {{"Host", "evil"},
                        {"X-A", "1"},
                        {"CONTENT-length", "9"},
                        {"hOsT", "x"},
                        {"Hosts", "kept"},
                        {"X-Empty", ""}}};
  ASSERT_FALSE(prepareForSending(request));
  std::vector<std::string> names;
  for (const auto& field : request.headers) names.push_back(field.name);
  // The comparison covers the order too: the fields that stay keep their sequence.
  EXPECT_EQ(names, (std::vector<std::string>{"X-A", "Hosts", "X-Empty"}));
}

// Nothing that could end a line or the request line goes on the wire.
TEST(FetchRequest, MethodsAndHeadersThatWouldLeaveTheirLineAreRefused) {
  // Each row pairs one method with one header, and a refused row has a fault in just one of them.
  // The value with a NUL gives its length, 3, since the string would otherwise end at "a". "Grüße"
  // is split before its last letter because a hex escape would take the e as a further digit.
  const struct {
    std::string method;
    HeaderField header;
    bool refused;
  } cases[] = {
      {"GET", {"X-A", "plain value, with \"quotes\"\tand tab ~"}, false},
      {"get", {"X-A", "1"}, false},
      {"M-SEARCH", {"!#$%&'*+-.^_`|~09azAZ", "1"}, false},
      {"GET", {"X-A", "a\r\nX-Injected: 1"}, true},
      {"GET", {"X-A", "a\nb"}, true},
      {"GET",
       {"X-A",
        "Gr\xc3\xbc\xc3\x9f"
        "e"},
       true},
      {"GET", {"X-A", std::string("a\0b", 3)}, true},
      {"GET", {"X-A", "del\x7f"}, true},
      {"GET", {"Bad Name", "1"}, true},
      {"GET", {"X:Y", "1"}, true},
      {"GET", {"", "1"}, true},
      {"GET", {"X-\xc3\xa4", "1"}, true},
      {"GET /x HTTP/1.1\r\nX-Injected: 1\r\n", {"X-A", "1"}, true},
      {"GET ", {"X-A", "1"}, true},
      {"", {"X-A", "1"}, true},
  };
  for (const auto& c : cases) {
    // The header is copied into a fresh request, since prepareForSending may change the list it is
    // given and the table is const.
    FetchRequest request{"u", c.method, std::nullopt, {c.header}};
    EXPECT_EQ(prepareForSending(request).has_value(), c.refused)
        << c.method << " / " << c.header.name << ": " << c.header.value;
  }
}

}  // namespace
}  // namespace kelbo
