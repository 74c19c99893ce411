// The main window with the real served files, driven in its page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/gtk/testing/dialogs.h"
#include "platform/gtk/testing/event_loop.h"
#include "test_shell.h"

namespace kelbo {
namespace {

using namespace std::chrono_literals;
using testkit::PageDriver;
using testkit::runEventLoopFor;
using testkit::runEventLoopUntil;

// Notes every document it runs in, what the document held at that moment, and which listeners
// scripts after it add to the window.
constexpr std::string_view recorderScript = R"js((() => {
  const documents = JSON.parse(sessionStorage.getItem('kelbo-test:documents') || '[]');
  documents.push(location.href);
  sessionStorage.setItem('kelbo-test:documents', JSON.stringify(documents));
  const windowListeners = [];
  const add = EventTarget.prototype.addEventListener;
  EventTarget.prototype.addEventListener = function (type, ...rest) {
    if (this === window) windowListeners.push(type);
    return add.call(this, type, ...rest);
  };
  window.__kelboTest = { readyState: document.readyState, scripts: document.scripts.length, windowListeners };
})();
)js";

// Every test gets a shell and a window of its own, so opened addresses and the recorder's list in
// session storage start afresh.
class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override { page.waitFor(trackerShown); }

  // Waits a little for anything the page set off to arrive.
  static void settle() { runEventLoopFor(300ms); }

  TestShell shell;
  // The recorder goes in as an init script because it must wrap addEventListener before the page's
  // own scripts register anything.
  PageDriver page = shell.openMainWindow({{std::string(recorderScript), true}});
};

TEST_F(MainWindow, TheRootForwardsToTheTrackerAndBackDoesNotReturnToIt) {
  // Session storage outlives a navigation within the same origin, so the list written by the
  // root's document is still there for the tracker's to extend.
  EXPECT_EQ(
      page.run("return JSON.parse(sessionStorage.getItem('kelbo-test:documents'))"),
      (nlohmann::json{"kelbo://localhost/", "kelbo://localhost/kelbo-time-tracker/index.html"}));
  // Asked twice, of the window and of the page: forwarding has to replace the root's history
  // entry, as an added one would make the length 2 and let Back return to the root.
  EXPECT_FALSE(page.canGoBack());
  EXPECT_EQ(page.run("return history.length"), 1);
}

// The forwarding page's relative address, taken below a folder, must not lead to itself again.
TEST_F(MainWindow, AnUnknownPathBelowAFolderOpensTheTrackerAndStaysThere) {
  // A relative address resolves against the folder of the current one: from /a/b the tracker's
  // path becomes /a/kelbo-time-tracker/index.html. That path must answer with the tracker, not
  // with the forwarding page, which would add another folder each time.
  page.run("location.href = 'kelbo://localhost/a/b'");
  const std::string trackerBelowTheFolder =
      "location.pathname === '/a/kelbo-time-tracker/index.html' && "
      "document.querySelector('#main') && document.querySelector('#main').childElementCount > 0";
  page.waitFor(trackerBelowTheFolder);
  // Gives a repeated forwarding time to show itself, either in the path or as an extra document in
  // the list.
  runEventLoopFor(1000ms);
  EXPECT_EQ(page.run("return location.pathname"), "/a/kelbo-time-tracker/index.html");
  // The four are the root, the tracker it forwards to, /a/b and the tracker below /a/. A loop
  // would have recorded more.
  EXPECT_EQ(page.run("return JSON.parse(sessionStorage.getItem('kelbo-test:documents'))").size(),
            4u);
}

TEST_F(MainWindow, ServesFilesWithTheirContentType) {
  // The page fetches the paths itself, so the answers pass through the window's own scheme with
  // the status and headers a script sees. The object is keyed by path for the checks below.
  const auto answer = page.run(R"js(
    const answers = {};
    for (const path of ['/kelbo-time-tracker/manifest.webmanifest', '/kelbo-time-tracker/', '/no/such/file']) {
      const response = await fetch(path);
      answers[path] = { status: response.status, type: response.headers.get('content-type'), text: await response.text() };
    }
    return answers;)js");
  const auto& manifest = answer["/kelbo-time-tracker/manifest.webmanifest"];
  EXPECT_EQ(manifest["status"], 200);
  EXPECT_EQ(manifest["type"], "application/manifest+json");
  // Parsing the text, not just searching it, also shows that the manifest arrived whole.
  EXPECT_EQ(nlohmann::json::parse(manifest["text"].get<std::string>())["name"],
            "Kelbo Time Tracker");
  EXPECT_EQ(answer["/kelbo-time-tracker/"]["type"], "text/html");
  EXPECT_NE(answer["/kelbo-time-tracker/"]["text"].get<std::string>().find("<main id=\"main\">"),
            std::string::npos);
  // A path that matches nothing gets the forwarding page.
  EXPECT_EQ(answer["/no/such/file"]["status"], 200);
  EXPECT_NE(answer["/no/such/file"]["text"].get<std::string>().find("location.replace"),
            std::string::npos);
}

TEST_F(MainWindow, InitScriptsRunBeforeThePagesScriptsInTheMainFrameOnly) {
  const auto seen = page.run("return window.__kelboTest");
  // "loading" with no script element yet means the recorder ran before the parser had reached the
  // page's first script.
  EXPECT_EQ(seen["readyState"], "loading");
  EXPECT_EQ(seen["scripts"], 0);
  // The page's own script registers its pagehide save after the init script has run.
  EXPECT_THAT(seen["windowListeners"].get<std::vector<std::string>>(),
              ::testing::Contains("pagehide"));

  // Three kinds of frame that the page may look into: a served file, a blank page and inline
  // markup. The check below reads their windows directly, which a frame of another origin would
  // refuse.
  page.run(R"js(
    for (const source of ['/kelbo-time-tracker/index.html', 'about:blank']) {
      const frame = document.createElement('iframe');
      frame.src = source;
      document.body.append(frame);
    }
    const inline = document.createElement('iframe');
    inline.srcdoc = '<p>inline</p>';
    document.body.append(inline);)js");
  // A frame's globals tell nothing until its document has loaded, so all three must be complete
  // before they are read.
  page.waitFor(
      "[...document.querySelectorAll('iframe')].every((f) => f.contentDocument && "
      "f.contentDocument.readyState === "
      "'complete' && f.contentDocument.body)");
  EXPECT_EQ(
      page.run(R"js(
    return [...document.querySelectorAll('iframe')].map((f) => ({
      init: typeof f.contentWindow.__kelboTest, bridge: typeof f.contentWindow.__SHELL_INTERNALS__ }));)js"),
      nlohmann::json::parse(
          R"([{"init":"undefined","bridge":"undefined"},{"init":"undefined","bridge":"undefined"},
                                      {"init":"undefined","bridge":"undefined"}])"));
}

TEST_F(MainWindow, TheBridgeAnswersThePagesCommands) {
  // The page's await settles only once the command is answered, so the opened address can be
  // compared straight away without waiting.
  EXPECT_EQ(page.run("return await __SHELL_INTERNALS__.invoke('open_url', { url: "
                     "'https://example.org/from-page' })"),
            nullptr);
  EXPECT_EQ(shell.opened(), std::vector<std::string>{"https://example.org/from-page"});

  // A refused command rejects with plain text, which the loop collects in order. The last name
  // ends in a space to show that names must match exactly; its message therefore has two spaces
  // before "not".
  EXPECT_EQ(page.run(R"js(
    const outcomes = [];
    for (const [command, args] of [['no_such_command', {}], ['open_url', { url: 'file:///etc/passwd' }], ['kv_fetch ', {}]]) {
      try { outcomes.push(await __SHELL_INTERNALS__.invoke(command, args)); } catch (error) { outcomes.push(error); }
    }
    return outcomes;)js"),
            (nlohmann::json{"Command no_such_command not found", "Command open_url not allowed",
                            "Command kv_fetch  not found"}));
  // Still the one address from the first call, so the refused file address was not opened.
  EXPECT_EQ(shell.opened().size(), 1u);
}

TEST_F(MainWindow, FramesCannotReachTheBridge) {
  // A frame of another origin tries every way it has; one of the own origin has no bridge of its
  // own.
  page.run(R"js(
    window.frameReports = [];
    addEventListener('message', (event) => window.frameReports.push(event.data));
    const attempt = `<script>
      const report = { bridge: typeof __SHELL_INTERNALS__, webkit: typeof window.webkit };
      try { top.__SHELL_INTERNALS__.invoke('open_url', { url: 'https://example.org/from-frame' }); report.top = 'reached'; }
      catch (error) { report.top = error.name; }
      const call = JSON.stringify({ id: 1, key: '', cmd: 'open_url', args: { url: 'https://example.org/from-frame' } });
      document.dispatchEvent(new CustomEvent('kelbo-shell:invoke', { detail: call }));
      parent.postMessage(report, '*');
    </script>`;
    const foreign = document.createElement('iframe');
    foreign.src = 'data:text/html,' + encodeURIComponent(attempt);
    document.body.append(foreign);)js");
  page.waitFor("window.frameReports.length === 1");
  EXPECT_EQ(page.run("return window.frameReports[0]"),
            nlohmann::json::parse(
                R"({"bridge":"undefined","webkit":"undefined","top":"SecurityError"})"));

  // This frame shares the page's origin, so the page can reach in and dispatch the forged call on
  // the frame's document, using the frame's own event class.
  page.run(R"js(
    const own = document.createElement('iframe');
    own.srcdoc = '<p>own</p>';
    own.onload = () => {
      own.contentDocument.dispatchEvent(new own.contentWindow.CustomEvent('kelbo-shell:invoke', {
        detail: JSON.stringify({ id: 1, key: '', cmd: 'open_url', args: { url: 'https://example.org/from-frame' } }) }));
      window.ownFrameTried = true;
    };
    document.body.append(own);)js");
  page.waitFor("window.ownFrameTried");
  // A call that is ignored gives no sign to wait for, so time is allowed before the list is
  // checked. The check covers the attempts of both frames.
  settle();
  EXPECT_TRUE(shell.opened().empty());
}

TEST_F(MainWindow, WhatThePageCallsWhileBeingLeftCountsForItsOwnOrigin) {
  // Closing names the blank page's address at once, while the page being left still calls from its
  // pagehide.
  page.run(R"js(
    addEventListener('pagehide', () => __SHELL_INTERNALS__.invoke('open_url', { url: 'https://example.org/left' }));)js");
  // The call is made during pagehide, so the address is compared only after the window has gone.
  page.close();
  ASSERT_TRUE(runEventLoopUntil([&] { return !page.isOpen(); }, 5s));
  EXPECT_EQ(shell.opened(), std::vector<std::string>{"https://example.org/left"});
}

TEST_F(MainWindow, OutsideAddressesGoToTheSystemBrowserAndThePageStays) {
  // The flag lives on the window object and would be lost if another document replaced this one,
  // even one at the same address.
  page.run("window.stillHere = true; location.href = 'https://example.org/navigated';");
  // Setting location.href navigates after the script has returned. Waiting here keeps this address
  // first in the list, whose order is compared below.
  ASSERT_TRUE(runEventLoopUntil([&] { return shell.opened().size() == 1; }));
  EXPECT_EQ(page.run("return window.open('https://example.org/opened')"), nullptr);
  page.run(R"js(
    const link = document.createElement('a');
    link.href = 'https://example.org/clicked';
    link.target = '_blank';
    link.textContent = 'outside';
    document.body.append(link);
    link.click();)js");
  settle();
  EXPECT_EQ(shell.opened(),
            (std::vector<std::string>{"https://example.org/navigated", "https://example.org/opened",
                                      "https://example.org/clicked"}));
  // Yields the address only if the flag has survived, and false otherwise, so one comparison
  // covers both. The next line asks the window for its address as well, not only the page.
  EXPECT_EQ(page.run("return window.stillHere === true && location.href"),
            "kelbo://localhost/kelbo-time-tracker/index.html");
  EXPECT_EQ(page.address(), "kelbo://localhost/kelbo-time-tracker/index.html");
}

TEST_F(MainWindow, LocalAddressesStayInTheWindow) {
  page.run("location.href = '/kelbo-time-tracker/'");
  // The test starts at /kelbo-time-tracker/index.html, so the shorter path cannot match the
  // document being left. The optional chaining makes the condition false, not an error, while
  // #main does not exist yet.
  page.waitFor(
      "location.pathname === '/kelbo-time-tracker/' && "
      "document.querySelector('#main')?.childElementCount > 0");
  settle();
  EXPECT_TRUE(shell.opened().empty());
}

TEST_F(MainWindow, KeepsTheProductNameAsTitleWhateverThePageCallsItself) {
  page.run("document.title = '0:42 · Kelbo läuft'");
  // The window title must not change, which leaves nothing to wait for; the pause gives a wrong
  // change time to arrive.
  settle();
  EXPECT_EQ(page.run("return document.title"), "0:42 · Kelbo läuft");
  EXPECT_EQ(page.windowTitle(), "Kelbo Time Tracker");
}

TEST_F(MainWindow, PrintingOpensThePrintDialog) {
  // Set up before printing, so that it is in place when the dialog appears. The result is filled
  // in with the dialog's type name, hence the check that it holds a value before it is read.
  const auto dialog = testkit::cancelNextDialog();
  page.run("window.print()");
  ASSERT_TRUE(*dialog);
  EXPECT_EQ(**dialog, "GtkPrintUnixDialog");
}

// A page that hangs may hold changes it never stored: the close box asks, and the window ends, its
// page with it, once told to.
TEST_F(MainWindow, ClosingAPageThatHangsAsksAndEndsTheWindowWhenTold) {
  // The delay lets this call return before the endless loop begins; a loop started directly would
  // keep the test waiting for its answer.
  page.run("setTimeout(() => { for (;;) {} }, 100)");
  // Longer than the page's 100 ms, so the page is already hanging when the close is requested.
  runEventLoopFor(400ms);
  page.close();
  ASSERT_TRUE(awaitCloseQuestion());
  // The question alone must not end the window; it stays until the button is pressed.
  EXPECT_TRUE(page.isOpen());
  EXPECT_TRUE(testkit::pressInShownMessageDialog("Trotzdem schließen"));
  EXPECT_TRUE(runEventLoopUntil([&] { return !page.isOpen(); }, 5s));
}

// Gives an empty text for a file that does not exist yet, so a caller can poll for a download
// without checking for the file first.
std::string contentOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(MainWindow, DownloadsNeverReplaceAFileAlreadyThere) {
  // The folder has to exist before the older file can be written. That stream is a temporary,
  // closed at the end of its statement, so the file is complete before the first download starts.
  std::filesystem::create_directories(shell.downloads());
  std::ofstream(shell.downloads() / "Sicherung.json") << "older";
  // Both downloads ask for the name already taken: "first" has to land in "Sicherung (1).json" and
  // "second" in "Sicherung (2).json".
  for (const char* content : {"first", "second"}) {
    page.run(std::string(R"js(
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([')js") +
             content + R"js(']));
      link.download = 'Sicherung.json';
      link.click();)js");
    // Waits for the content and not just the name, as a file may appear before it is fully
    // written. The second download starts only after the first is in place, which settles their
    // numbers.
    ASSERT_TRUE(runEventLoopUntil([&] {
      const auto copy =
          shell.downloads() /
          (content == std::string("first") ? "Sicherung (1).json" : "Sicherung (2).json");
      return contentOf(copy) == content;
    }));
  }
  EXPECT_EQ(contentOf(shell.downloads() / "Sicherung.json"), "older");
}

// WebKitGTK's own style dims no disabled select or field; the page's style sheet gives them the
// look of a disabled button, so that the project select of a running timer does not look usable.
TEST(TimerPage, ADisabledSelectOrFieldLooksLikeADisabledButton) {
  // Opens its own shell instead of using the fixture, because the timer can only start if the
  // window begins with a project.
  TestShell shell;
  const PageDriver page = shell.openMainWindow({oneProjectOnFirstStart("timer")});
  page.waitFor(std::string(trackerShown) + " && document.querySelector('#tBtn')");
  page.run("document.querySelector('#tBtn').click()");
  // The select is disabled by the running timer, so this is the real state and not one set by the
  // test.
  page.waitFor("document.querySelector('#tProj').disabled");
  // No disabled field or button need exist on the page, so the probe adds them below #main, where
  // the page's style sheet applies to them. Opacity is read back as text, such as "1".
  const auto opacity = page.run(R"js(
    const probe = (tag, className) => {
      const element = document.createElement(tag);
      element.className = className;
      element.disabled = true;
      return document.querySelector('#main').appendChild(element);
    };
    const of = (element) => getComputedStyle(element).opacity;
    return { select: of(document.querySelector('#tProj')), input: of(probe('input', 'in')), button: of(probe('button', 'btn')) };)js");
  // Without this, the two comparisons below would also hold if nothing were dimmed at all.
  EXPECT_NE(opacity["button"], "1");
  EXPECT_EQ(opacity["select"], opacity["button"]);
  EXPECT_EQ(opacity["input"], opacity["button"]);
}

}  // namespace
}  // namespace kelbo
