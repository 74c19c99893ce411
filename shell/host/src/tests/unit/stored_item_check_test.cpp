#include "core/stored_item_check.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace kelbo {
namespace {

using namespace std::chrono_literals;

struct Answer {
  bool resolved;
  std::string payload;
};

const std::string written(64, 'a');
const std::string older(64, 'b');
const std::string later(64, 'c');

using Read = Result<std::optional<std::string>>;
const Read unreadable = Error{"database is locked"};
const Read noItem = std::optional<std::string>();

// The command with a database whose successive reads are scripted and a blocking pool that only
// collects, so a test decides when each check runs.
class StoredItemCheckTest : public testing::Test {
 protected:
  void call(nlohmann::json args) {
    command({"check_stored_item", std::move(args),
             Responder([this](bool resolved, std::string payload) {
               answers.push_back({resolved, std::move(payload)});
             })});
  }
  void runBlocking() {
    for (Task& task : blocking) task();
    blocking.clear();
  }

  std::deque<Read> reads;  // the last one repeats
  std::vector<std::string> keysRead;
  std::vector<Task> blocking;
  std::vector<Answer> answers;
  std::function<void(PageCommand)> command = storedItemCheckCommand({
      .reading = {.storedDigest =
                      [this](const std::string& key) {
                        keysRead.push_back(key);
                        auto read = reads.front();
                        if (reads.size() > 1) reads.pop_front();
                        return read;
                      },
                  .interval = 1ms,
                  .patience = 50ms},
      .spawnBlocking = [this](Task task) { blocking.push_back(std::move(task)); },
  });
};

TEST_F(StoredItemCheckTest, RefusesArgumentsItCannotCompareWithoutReading) {
  const nlohmann::json cases[] = {
      nlohmann::json::array(),
      {{"sha256", written}},
      {{"key", "k"}},
      {{"key", 1}, {"sha256", written}},
      {{"key", "k"}, {"sha256", std::string(63, 'a')}},
      {{"key", "k"}, {"sha256", std::string(64, 'A')}},
      {{"key", "k"}, {"sha256", std::string(63, 'a') + "g"}},
  };
  for (const auto& args : cases) {
    answers.clear();
    call(args);
    ASSERT_EQ(answers.size(), 1u) << args;
    EXPECT_FALSE(answers[0].resolved) << args;
  }
  EXPECT_TRUE(blocking.empty());
}

TEST_F(StoredItemCheckTest, AnswersWhetherTheValueReachedTheDatabaseInTime) {
  const struct {
    std::deque<Read> reads;
    std::string answer;
  } cases[] = {
      {{written}, R"({"stored":true})"},
      // the engine commits a moment later; a locked file cannot be read meanwhile
      {{unreadable, older, older, written}, R"({"stored":true})"},
      {{noItem, noItem, written}, R"({"stored":true})"},
      // a later write replaced it within one commit: the disk holds at least as much
      {{older, older, later}, R"({"stored":true})"},
      {{noItem, later}, R"({"stored":true})"},
      // a full disk: the file keeps the older value, or none
      {{older}, R"({"stored":false})"},
      {{noItem}, R"({"stored":false})"},
      // nothing read proves nothing: a value seen only after failed reads may be the older one
      {{unreadable}, R"({"stored":false})"},
      {{unreadable, older}, R"({"stored":false})"},
      // a value that vanished again is not kept
      {{older, noItem}, R"({"stored":false})"},
  };
  for (const auto& c : cases) {
    reads = c.reads;
    answers.clear();
    keysRead.clear();
    call({{"key", "kelbo-time-tracker"}, {"sha256", written}});
    EXPECT_TRUE(answers.empty()) << "answered before reading";
    runBlocking();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].resolved);
    EXPECT_EQ(answers[0].payload, c.answer);
    ASSERT_FALSE(keysRead.empty());
    EXPECT_EQ(keysRead[0], "kelbo-time-tracker");
  }
}

TEST_F(StoredItemCheckTest, ALaterCheckTakesOverWithoutTheEarlierOneReading) {
  reads = {written};
  call({{"key", "k"}, {"sha256", older}});
  call({{"key", "k"}, {"sha256", written}});
  runBlocking();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].payload, R"({"stored":null})");
  EXPECT_EQ(answers[1].payload, R"({"stored":true})");
  EXPECT_EQ(keysRead.size(), 1u);
}

}  // namespace
}  // namespace kelbo
