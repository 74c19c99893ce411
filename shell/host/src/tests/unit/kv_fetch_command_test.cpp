/*
 * Checks the whole kv_fetch command, from the page's arguments to the one answer it gets.
 * Arguments and address are judged at once, inside the call. What passes becomes a task for the
 * blocking pool, where the headers are prepared and the exchange runs. The fixture replaces pool
 * and exchange, so a test decides when a task runs and what the client returns.
 */
#include "core/kv_fetch_command.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kelbo {
namespace {

// What the page would see: a resolved or rejected promise and its text.
struct Answer {
  bool resolved;
  std::string payload;
};

// kv_fetch with a recording stand-in for the exchange and a blocking pool that only collects.
class KvFetch : public testing::Test {
 protected:
  // The responder appends to answers, so their order there is the order in which the calls were
  // answered.
  void call(nlohmann::json args) {
    command({"kv_fetch", std::move(args), Responder([this](bool resolved, std::string payload) {
               answers.push_back({resolved, std::move(payload)});
             })});
  }

  std::vector<FetchRequest> sent;
  // Read when the exchange runs, not when the command is built, so a test can set another result
  // before it runs the tasks.
  Result<HttpAnswer> exchangeResult = HttpAnswer{200, {"X-A: 1"}, "hi"};
  std::vector<Task> blocking;
  std::vector<Answer> answers;
  std::function<void(PageCommand)> command = kvFetchCommand({
      .hubBaseUrl = "https://hub.example/",
      .exchange =
          [this](const FetchRequest& request) {
            sent.push_back(request);
            return exchangeResult;
          },
      .spawnBlocking = [this](Task task) { blocking.push_back(std::move(task)); },
  });
};

TEST_F(KvFetch, RefusalsBeforeTheWorkerSendNothing) {
  const struct {
    nlohmann::json args;
    std::string startOfText;
  } cases[] = {
      {{{"method", "GET"}}, "invalid argument \"url\" of command kv_fetch"},
      {{{"url", "https://hub.example/"}, {"method", "GET"}, {"body", 1}},
       "invalid argument \"body\" of command kv_fetch"},
      {nlohmann::json::array(), "invalid arguments of command kv_fetch"},
      {{{"url", "https://other.example/"}, {"method", "GET"}}, "nicht erlaubt"},
      {{{"url", "https://hub.example"}, {"method", "GET"}}, "nicht erlaubt"},
  };
  for (const auto& c : cases) {
    // Only the answers are cleared for each row. blocking and sent gather over all rows, so the
    // two checks after the loop cover every refusal.
    answers.clear();
    call(c.args);
    ASSERT_EQ(answers.size(), 1u) << c.args;
    EXPECT_FALSE(answers[0].resolved);
    EXPECT_TRUE(answers[0].payload.starts_with(c.startOfText)) << answers[0].payload;
  }
  EXPECT_TRUE(blocking.empty());
  EXPECT_TRUE(sent.empty());
}

TEST_F(KvFetch, TheExchangeRunsOnTheBlockingPoolAndItsAnswerResolves) {
  call({{"url", "https://hub.example/api/x"},
        {"method", "POST"},
        {"body", ""},
        {"headers", {{"Host", "evil"}, {"X-A", "1"}}}});
  // The call has returned without an answer, and only running the collected task brings one.
  EXPECT_TRUE(answers.empty());
  ASSERT_EQ(blocking.size(), 1u);
  blocking[0]();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].url, "https://hub.example/api/x");
  EXPECT_EQ(sent[0].body, "");
  // Of the two headers one is left: Host was taken out before the exchange saw the request.
  ASSERT_EQ(sent[0].headers.size(), 1u);
  EXPECT_EQ(sent[0].headers[0].name, "X-A");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].resolved);
  EXPECT_EQ(answers[0].payload, R"({"status":200,"headers":{"x-a":"1"},"body":"aGk="})");
}

TEST_F(KvFetch, ClientFailuresReject) {
  exchangeResult = Error{"Could not resolve host: hub.example"};
  call({{"url", "https://hub.example/"}, {"method", "GET"}});
  call({{"url", "https://hub.example/"}, {"method", "GET"}, {"headers", {{"X-A", "a\r\nB: 1"}}}});
  // Both calls are made before any task runs. Were the bad header refused inside the call, its
  // answer would come first. That it comes second shows that the check belongs to the task.
  for (Task& task : blocking) task();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].payload, "Could not resolve host: hub.example");
  EXPECT_FALSE(answers[0].resolved);
  EXPECT_EQ(answers[1].payload, "invalid HTTP header value of X-A");
  EXPECT_FALSE(answers[1].resolved);
  // The refused header never reached the client.
  EXPECT_EQ(sent.size(), 1u);
}

}  // namespace
}  // namespace kelbo
