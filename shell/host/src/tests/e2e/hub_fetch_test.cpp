// The hub bridge end to end: a page of the window's own origin fetches "/api/…", the desktop
// integration script hands the request to kv_fetch, and the test hub's answer comes back as a
// response. The integration script is the program's, with the test hub in place of the hub address.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "kelbo/build_settings.h"
#include "test_hub.h"
#include "test_shell.h"

namespace kelbo {
namespace {

using testkit::PageDriver;

// How the integration script writes a hub address: without the final "/", in single quotes.
std::string asScriptText(std::string_view hubBaseUrl) {
  std::string text(1, '\'');
  text.append(hubBaseUrl.substr(0, hubBaseUrl.size() - 1));
  text.push_back('\'');
  return text;
}

class HubFetchInWindow : public testing::Test {
 protected:
  static void SetUpTestSuite() { hub = new TestHub(); }
  static void TearDownTestSuite() { delete hub; }

  PageDriver openWindow() {
    WindowSettings settings = mainWindowSettings(shell.app());
    const std::string programHub = asScriptText(settings::hubBaseUrl);
    const std::string testHub = asScriptText(hub->baseUrl());
    std::size_t replaced = 0;
    for (InitScript& script : settings.init_script) {
      for (auto at = script.source.find(programHub); at != std::string::npos;
           at = script.source.find(programHub, at + testHub.size())) {
        script.source.replace(at, programHub.size(), testHub);
        ++replaced;
      }
    }
    if (replaced != 1) throw std::runtime_error("the hub address is not in the integration script");
    if (auto error = shell.app().createWindow(std::move(settings)))
      throw std::runtime_error(error->text);
    PageDriver driver(shell.app(), "main");
    driver.waitFor(trackerShown);
    return driver;
  }

  static TestHub* hub;
  TestShell shell{TestShell::DataFolder::fresh,
                  {},
                  setupMainWindow,
                  testHubBridge(hub->baseUrl(), hub->authority())};
  PageDriver page = openWindow();
};

TestHub* HubFetchInWindow::hub = nullptr;

TEST_F(HubFetchInWindow, APagesFetchReceivesTheHubsStatusHeadersAndBody) {
  const auto echo = page.run(R"js(
    const response = await fetch('/api/echo?x=1', {
      method: 'post', body: 'gr\u00fc\u00df', headers: { 'X-Page': 'eins' } });
    return { status: response.status, type: response.headers.get('content-type'),
             seen: await response.json() };)js");
  EXPECT_EQ(echo["status"], 200);
  EXPECT_EQ(echo["type"], "application/json");
  EXPECT_EQ(echo["seen"]["method"], "POST");
  EXPECT_EQ(echo["seen"]["path"], "/api/echo?x=1");
  EXPECT_EQ(echo["seen"]["body"], "Z3LDvMOf");  // the UTF-8 bytes of the text
  EXPECT_THAT(echo["seen"]["headers"].get<std::vector<std::vector<std::string>>>(),
              testing::Contains(std::vector<std::string>{"x-page", "eins"}));

  // Any bytes, a status that is not 2xx, and the first of two header values.
  const auto answers = page.run(R"js(
    const bytes = new Uint8Array(await (await fetch('/api/bytes/1000')).arrayBuffer());
    const missing = await fetch('/api/no/such/path');
    const headers = (await fetch('/.netlify/headers')).headers;
    return { bytesRight: bytes.length === 1000 && bytes.every((b, i) => b === i % 251),
             missing: [missing.status, await missing.text()],
             twice: headers.get('x-twice'), latin: headers.get('x-latin') };)js");
  EXPECT_EQ(answers["bytesRight"], true);
  EXPECT_EQ(answers["missing"], (nlohmann::json{404, "no such path"}));
  EXPECT_EQ(answers["twice"], "first");
  EXPECT_EQ(answers["latin"], nullptr);
}

TEST_F(HubFetchInWindow, FailuresRejectAndCallsAnswerInTheOrderTheyFinish) {
  const auto outcome = page.run(R"js(
    const failed = await fetch('/api/redirect/5').then(() => 'resolved', (e) => String(e));
    const order = [];
    let frames = 0;
    const count = () => { frames++; slowDone || setTimeout(count, 10); };
    let slowDone = false;
    count();
    const slow = fetch('/api/delay/1200').then(async (r) => { order.push(await r.text()); slowDone = true; });
    const fast = fetch('/api/delay/50').then(async (r) => order.push(await r.text()));
    await Promise.all([slow, fast]);
    return { failed, order, frames };)js");
  EXPECT_THAT(outcome["failed"].get<std::string>(), testing::HasSubstr("redirect"));
  EXPECT_EQ(outcome["order"], (nlohmann::json{"after 50", "after 1200"}));
  // The page went on running while both requests were under way.
  EXPECT_GT(outcome["frames"].get<int>(), 5);
}

}  // namespace
}  // namespace kelbo
