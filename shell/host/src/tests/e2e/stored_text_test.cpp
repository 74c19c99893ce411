// Odd stored text in the real window: set aside without loss, too large to copy, odd members.
#include <gtest/gtest.h>

#include <string>

#include "platform/gtk/testing/event_loop.h"
#include "test_shell.h"

namespace kelbo {
namespace {

using namespace std::chrono_literals;

// Puts `items` (a script object literal of key → text) into local storage before the first page
// of a fresh data folder reads it.
InitScript storedBeforeTheFirstStart(const std::string& items) {
  // The guard looks at the main key only. Once that key exists, later page loads leave the store
  // alone; `items` without it would be written again on each load until the page stores its own
  // document.
  return {
      "if (localStorage.getItem('kelbo-time-tracker') === null) {"
      "  for (const [key, text] of Object.entries(" +
          items +
          ")) localStorage.setItem(key, text);"
          "}",
      true};
}

// '{broken' is not valid JSON, and the first name for a copy is already taken, so the text has to
// go to the name ending in '.2' while 'erste Kopie' stays as it was.
TEST(StoredText, ASecondUnreadableTextGoesBesideTheFirstCopy) {
  TestShell shell;
  const auto page = shell.openMainWindow({storedBeforeTheFirstStart(
      "{ 'kelbo-time-tracker': '{broken', 'kelbo-time-tracker.unlesbar': 'erste Kopie' }")});
  page.waitFor(trackerShown);
  page.waitFor("localStorage.getItem('kelbo-time-tracker.unlesbar.2') !== null");
  EXPECT_EQ(page.run("return localStorage.getItem('kelbo-time-tracker.unlesbar')"), "erste Kopie");
  EXPECT_EQ(page.run("return localStorage.getItem('kelbo-time-tracker.unlesbar.2')"), "{broken");
}

TEST(StoredText, UnreadableTextTooLargeToCopyStaysAndTheWarningShowsOverTheSplash) {
  TestShell shell;
  // The text is '{' and 3,000,000 times 'x', so 3,000,001 characters. A copy beside it would need
  // 6,000,002 in all, which the test counts on the store refusing.
  const auto page = shell.openMainWindow(
      {storedBeforeTheFirstStart("{ 'kelbo-time-tracker': '{' + 'x'.repeat(3000000) }")});
  page.waitFor(trackerShown);
  page.waitFor("document.querySelector('#toast').classList.contains('on')");
  EXPECT_EQ(page.run("return document.querySelector('#toast').textContent"),
            "Gespeicherte Daten unlesbar und zu groß für eine Kopie – sie bleiben unverändert, "
            "Änderungen werden nicht gespeichert.");
  EXPECT_EQ(page.run("return !document.querySelector('#splash').hidden"), true);
  testkit::runEventLoopFor(500ms);
  // Computed z-index values are strings, hence Number; 95 against 90 puts the warning above the
  // splash.
  EXPECT_EQ(page.run("return ['#toast', '#splash'].map((id) => "
                     "Number(getComputedStyle(document.querySelector(id)).zIndex))"),
            (nlohmann::json{95, 90}));
  EXPECT_EQ(page.run("return localStorage.getItem('kelbo-time-tracker').length"), 3000001);
  // One key means that the attempt to copy left nothing behind.
  EXPECT_EQ(page.run("return localStorage.length"), 1);
}

TEST(StoredText, MembersStoredAsObjectsNeverBlankAPage) {
  TestShell shell;
  // JSON.stringify takes this object without trouble, but turning it into a string or number
  // throws a TypeError, as neither member is a function. A page that puts such a value into its
  // text unguarded would break off while drawing. The entry refers to project 'p', so the odd
  // names reach the views of entries too.
  const std::string odd = "{ toString: 1, valueOf: 1 }";
  const auto page = shell.openMainWindow({storedBeforeTheFirstStart(
      "{ 'kelbo-time-tracker': JSON.stringify({ v: 1, projects: [{ id: 'p', kunde: " + odd +
      ", name: " + odd + ", rate: " + odd +
      ", archived: false, color: '#B49CE0', created: 0 }, { id: 'q', kunde: 'Kunde', name: "
      "'Projekt', rate: 80, archived: false, color: '#B49CE0', created: 0 }], entries: [{ id: "
      "'e', pid: 'p', note: " +
      odd +
      ", start: Date.now() - 3600000, end: Date.now() - 60000 }], running: null, settings: { "
      "round: " +
      odd + ", vat: 19, view: 'projekte', welcomed: true } }) }")});
  page.waitFor(trackerShown);
  // Ctrl with 1, 2 and 3 goes through the pages, and after each key #main has to hold a drawn
  // page.
  for (const char* key : {"1", "2", "3"}) {
    page.run(std::string("document.dispatchEvent(new KeyboardEvent('keydown', { key: '") + key +
             "', ctrlKey: true, bubbles: true }))");
    page.waitFor("document.querySelector('#main .page') !== null");
  }
  EXPECT_EQ(page.run("return document.querySelector('#main').textContent.includes('Projekt')"),
            true);
}

}  // namespace
}  // namespace kelbo
