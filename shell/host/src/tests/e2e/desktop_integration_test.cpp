// The desktop integration script in the real window: on fixture pages of the window's own origin,
// with stand-ins for the hub and the system browser, and on the time tracker page.
#include <glib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fixture_files.h"
#include "kelbo/build_settings.h"
#include "kelbo/desktop_integration.h"
#include "platform/gtk/testing/event_loop.h"
#include "test_shell.h"

namespace kelbo {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testkit::PageDriver;
using testkit::runEventLoopFor;
using testkit::runEventLoopUntil;

// Stands in for the hub command: notes each request and answers with it as a JSON body; an address
// with "/api/bytes" gets every byte value once, "status=N" in it sets the status, "/api/refuse" is
// rejected as the shell would refuse it.
class HubStandIn {
 public:
  SystemCommand command() {
    return {"kv_fetch", [this](PageCommand call) {
              {
                // The inner block releases the lock before the answer goes out, so it guards the
                // list alone. A refused request is noted here too, because noting comes before the
                // check for refusal.
                const std::lock_guard lock(mutex_);
                requests_.push_back(call.args);
              }
              const std::string url = call.args.value("url", "");
              if (url.find("/api/refuse") != std::string::npos)
                return call.responder.reject("nicht erlaubt");
              // The echo is the whole argument object of the command. A page that parses the
              // response as JSON gets back exactly what the script handed to the shell.
              std::string body = call.args.dump();
              if (url.find("/api/bytes") != std::string::npos) {
                body.clear();
                // Bytes 0 to 255 include the null byte and sequences that are not valid UTF-8,
                // which a JSON string could not carry as they are; hence the base64 body below.
                for (int byte = 0; byte < 256; ++byte) body.push_back(static_cast<char>(byte));
              }
              // The digits begin 7 characters after the match, the length of "status=":
              // "/api/echo?status=404" gives "404", and stoi stops at the first character that is
              // no digit. Without a match the status is 200; a match with no number behind it
              // would make stoi throw.
              const auto status = url.find("status=");
              char* encoded =
                  g_base64_encode(reinterpret_cast<const guchar*>(body.data()), body.size());
              call.responder.resolve(json{
                  {"status", status == std::string::npos ? 200 : std::stoi(url.substr(status + 7))},
                  {"headers", {{"content-type", "application/json"}, {"x-hub", "stand-in"}}},
                  {"body", encoded}}.dump());
              // GLib allocated the text, so it is released here and not with delete. The JSON
              // object copied it and was already dumped to a string of its own.
              g_free(encoded);
            }};
  }

  // Returns a copy made under the lock, so a test can go through it while further requests come
  // in.
  std::vector<json> requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  // Mutable, because the const reader has to lock it as well.
  mutable std::mutex mutex_;
  std::vector<json> requests_;
};

// Builds the address the hub command is expected to receive. The base loses its last character
// because the paths given here bring their own leading slash; the base must not be empty, or
// pop_back is undefined.
std::string hubAddress(std::string_view pathAndQuery) {
  std::string address(settings::hubBaseUrl);
  address.pop_back();
  return address + std::string(pathAndQuery);
}

// GoogleTest builds a new object for each test, so the noted requests and the opened addresses
// start empty every time.
class FixturePage : public ::testing::Test {
 protected:
  void SetUp() override { page.waitFor(trackerShown); }

  // Setting location.href only starts the navigation. The old page may already be complete, so
  // readyState alone could end the wait too early; the path shows that the new page is the one
  // answering.
  void open(const std::string& fixture) {
    const std::string path = "/fixtures/" + fixture;
    page.run("location.href = '" + path + "'");
    page.waitFor("location.pathname === '" + path + "' && document.readyState === 'complete'");
  }

  // Gives calls to the system browser time to arrive. A fixed wait is needed because the tests
  // also check that nothing more was opened, and no condition can signal that.
  static void settle() { runEventLoopFor(300ms); }

  // The order of the three members matters: the shell takes a command that points into the hub,
  // and the page comes from the shell. Destruction runs in reverse, so the hub goes last.
  HubStandIn hub;
  TestShell shell{embeddedServedFilesWithFixtures(), {hub.command()}};
  PageDriver page = shell.openMainWindow();
};

// The script has already run when the page loaded; here it runs a second time by hand. A repeated
// run could wrap the functions twice, add another style sheet or add a second click listener, and
// each of these has its own check.
TEST_F(FixturePage, ASecondRunOfTheScriptChangesNothing) {
  open("browser-page.html");
  const std::string script = [] {
    const auto bytes = embeddedDesktopIntegrationScript();
    return std::string(bytes.begin(), bytes.end());
  }();
  // Kept on window, so that the values are still there for the later, separate calls of run.
  page.run(
      "window.before = { open: window.open, fetch: window.fetch, styles: "
      "document.head.children.length };");
  page.run(script);
  EXPECT_EQ(page.run(R"js(
    return [window.__kelboWin, window.open === before.open, window.fetch === before.fetch,
            document.head.children.length === before.styles];)js"),
            json::parse("[1, true, true, true]"));
  // A doubled click listener would leave the comparisons above unchanged but open the address
  // twice, so the list below must hold it exactly once.
  page.run("document.getElementById('outside').click()");
  settle();
  EXPECT_EQ(shell.opened(), std::vector<std::string>{"https://example.org/a?b=1#c"});
}

TEST_F(FixturePage, NewWindowsForOutsideAddressesOpenInTheSystemBrowser) {
  open("browser-page.html");
  // What is not taken goes to the web view's own window.open, which opens nothing in this shell and
  // throws on an address it cannot parse.
  EXPECT_EQ(page.run(R"js(
    return ['https://example.org/w', 'http://127.0.0.1/w', 'http://app.localhost/w', '/kelbo-time-tracker/', 'http://[::1/']
      .map((address) => {
        try {
          return window.open(address);
        } catch (error) {
          return error.name;
        }
      });)js"),
            json::parse(R"j([null, null, null, null, "SyntaxError"])j"));
  settle();
  EXPECT_EQ(shell.opened(),
            (std::vector<std::string>{"https://example.org/w", "http://127.0.0.1/w"}));
}

TEST_F(FixturePage, LinksToOutsideAddressesOpenInTheSystemBrowserAndStillReachThePage) {
  open("browser-page.html");
  // The page sees every click after the script and keeps the window where it is.
  const auto seen = page.run(R"js(
    const seen = {};
    document.addEventListener('click', (event) => {
      const link = event.target.closest('a');
      seen[link.id] = event.defaultPrevented;
      event.preventDefault();
    });
    for (const link of document.querySelectorAll('#links a')) (link.firstElementChild || link).click();
    return seen;)js");
  // Taken by the script: the default action was already prevented when the page saw the click.
  EXPECT_EQ(seen, json::parse(R"j({"outside": true, "loopback": true, "localhostLink": false,
    "plainLocalhost": false, "ownOrigin": false, "download": false, "broken": false, "mail": false,
    "lookalike": true, "withChild": true})j"));
  settle();
  // The four links marked true above, in document order. The host localhost.example.org merely
  // begins like localhost and therefore counts as outside.
  EXPECT_EQ(shell.opened(), (std::vector<std::string>{
                                "https://example.org/a?b=1#c", "http://127.0.0.1:8080/x",
                                "https://localhost.example.org/x", "https://example.org/child"}));
  EXPECT_EQ(page.run("return location.pathname"), "/fixtures/browser-page.html");
}

TEST_F(FixturePage, ALogoInsideAnOutsideLinkOpensTheMakersSiteOnceAndThePageDoesNotSeeIt) {
  open("logo-in-link.html");
  // One listener each on the document, the link and the logo, so a click that gets through at any
  // level of the path is noted. The document has no id and is noted by name.
  page.run(R"js(
    window.pageSaw = [];
    for (const target of [document, document.getElementById('brand'), document.getElementById('logo')])
      target.addEventListener('click', () => pageSaw.push(target.id || 'document'));
    document.getElementById('logoImage').click();)js");
  settle();
  // A single entry also shows that the surrounding link's own address was not opened along with
  // the maker's site.
  EXPECT_EQ(shell.opened(), std::vector<std::string>{std::string(settings::makerSite)});
  EXPECT_EQ(page.run("return pageSaw"), json::array());

  // The counterpart: a click on the same link beside the logo opens the link's address and reaches
  // the page. It also proves that the listeners work, without which the empty list above would say
  // nothing.
  page.run("document.getElementById('brandText').click()");
  settle();
  // The shell's list keeps growing through a test, so the address from the first click is still in
  // front.
  EXPECT_EQ(shell.opened(), (std::vector<std::string>{std::string(settings::makerSite),
                                                      "https://example.org/elsewhere"}));
  // Bubbling order, from the link up to the document. The logo is missing because it does not
  // enclose the text that was clicked.
  EXPECT_EQ(page.run("return pageSaw"), json::parse(R"j(["brand", "document"])j"));
}

TEST_F(FixturePage, ACanvasAppGetsNoAdjustmentsButItsLinksWindowsAndRequestsAreHandled) {
  open("canvas-app.html");
  // Longer than the 700 ms after which the drawn window test takes both runs as passed, so
  // adjustments that come late would show as well.
  runEventLoopFor(900ms);
  // No style element was added, the text still speaks of the browser, and the body has the
  // transparent background that is the initial value in CSS.
  EXPECT_EQ(page.run(R"js(
    return [document.querySelectorAll('style').length, document.getElementById('said').textContent,
            document.querySelectorAll('.qvl').length, getComputedStyle(document.body).backgroundColor];)js"),
            json::parse(R"j([0, "Test im Browser", 1, "rgba(0, 0, 0, 0)"])j"));
  // Without the logo rule a click on the logo is the link's.
  page.run("document.getElementById('logoImage').click(); window.open('https://example.org/w');");
  EXPECT_EQ(page.run("return (await fetch('/api/x')).status"), 200);
  settle();
  EXPECT_EQ(shell.opened(),
            (std::vector<std::string>{"https://example.org/elsewhere", "https://example.org/w"}));
  EXPECT_EQ(hub.requests().size(), 1u);
}

TEST_F(FixturePage, HubRequestsOfTheOwnOriginGoThroughTheShell) {
  // Every entry of the result is the argument object the hub received for that call, so the
  // expectations below compare address, method, body and headers at once.
  open("browser-page.html");
  // Each case: what the page calls fetch with; the hub's echo shows what was sent.
  const auto sent = page.run(R"js(
    const echo = async (...args) => (await fetch(...args)).json();
    const request = new Request('/api/echo', { method: 'POST', body: 'text', headers: { 'X-Own': '1' } });
    const form = new FormData();
    form.append('a', '1');
    return {
      query: await echo('/api/echo?x=1&y=%20#fragment'),
      emptyQuery: await echo('/api/echo?'),
      netlify: await echo('/.netlify/functions/f'),
      requestOnly: await echo(request),
      requestWithInit: await echo(request, { method: 'put', body: 'b', headers: { 'X-A': '1' } }),
      form: await echo('/api/echo', { method: 'POST', body: form }),
      bytes: await echo('/api/echo', { method: 'POST', body: new Uint8Array([1, 2]) }),
      lowerCase: await echo('/api/echo', { method: 'patch' }),
      urlObject: await echo(new URL('/api/echo', location.href)),
      refusedHeaders: await echo('/api/echo', { headers: { 'bad name': 'x' } }),
      repeatedHeader: await echo('/api/echo', { headers: [['X-A', '1'], ['x-a', '2']] }),
    };)js");
  // By default the body is null and the headers are an empty object, which is what the script
  // sends when there is nothing to carry over.
  const auto request = [](std::string_view path, std::string_view method, json body = nullptr,
                          json headers = json::object()) {
    return json{
        {"url", hubAddress(path)}, {"method", method}, {"body", body}, {"headers", headers}};
  };
  // The fragment is cut off, while the query stays encoded as written: %20 does not turn into a
  // space.
  EXPECT_EQ(sent["query"], request("/api/echo?x=1&y=%20", "GET"));
  // The bare question mark is kept, although URL.search reads as empty for such an address.
  EXPECT_EQ(sent["emptyQuery"], request("/api/echo?", "GET"));
  EXPECT_EQ(sent["netlify"], request("/.netlify/functions/f", "GET"));
  // From a Request given alone the address and method are carried over; its text body and its
  // X-Own header do not appear.
  EXPECT_EQ(sent["requestOnly"], request("/api/echo", "POST"));
  // Init values win over those of the Request: "put" replaces POST and is sent in capitals, and
  // the header name arrives in lower case.
  EXPECT_EQ(sent["requestWithInit"], request("/api/echo", "PUT", "b", {{"x-a", "1"}}));
  // A body that is not a string, here a form and below a byte array, arrives as null while the
  // request itself is still sent.
  EXPECT_EQ(sent["form"], request("/api/echo", "POST"));
  EXPECT_EQ(sent["bytes"], request("/api/echo", "POST"));
  // The fetch standard leaves "patch" as it is written, unlike "put" or "post", so the capitals
  // here come from the script.
  EXPECT_EQ(sent["lowerCase"], request("/api/echo", "PATCH"));
  EXPECT_EQ(sent["urlObject"], request("/api/echo", "GET"));
  // A space is not allowed in a header name. The call does not fail over it; the request goes out
  // without headers.
  EXPECT_EQ(sent["refusedHeaders"], request("/api/echo", "GET"));
  // Names that differ only in case are one header, and the values are joined with a comma and a
  // space.
  EXPECT_EQ(sent["repeatedHeader"], request("/api/echo", "GET", nullptr, {{"x-a", "1, 2"}}));
}

TEST_F(FixturePage, OtherRequestsGoToTheWebViewsOwnFetch) {
  open("browser-page.html");
  // Returns response.url because it tells the two ways apart: an answer built from the hub's has
  // an empty one, the web view's own fetch fills it in.
  const auto outcomes = page.run(R"js(
    const outcome = async (...args) => {
      try {
        const response = await fetch(...args);
        return response.url;
      } catch (error) {
        return error.name;
      }
    };
    return [await outcome('/API/echo'), await outcome('/api'), await outcome('/apix/echo'),
            await outcome('https://other.example/api/echo'),
            await outcome('/api/echo', { method: 5 })];)js");
  // The prefix is matched with its case and its closing slash, so /API/echo, /api and /apix/echo
  // are not taken. A method that is no string also leaves the call to the web view, even for a hub
  // path.
  EXPECT_EQ(outcomes,
            (json{"kelbo://localhost/API/echo", "kelbo://localhost/api",
                  "kelbo://localhost/apix/echo", "TypeError", "kelbo://localhost/api/echo"}));
  EXPECT_TRUE(hub.requests().empty());
}

TEST_F(FixturePage, TheHubsAnswerBecomesAResponseOrARejection) {
  open("browser-page.html");
  // For an empty array every() is true as well, so the byte length is returned to prove that all
  // 256 values came. It takes a second fetch because a response body can be read once.
  const auto answers = page.run(R"js(
    const bytes = await fetch('/api/bytes');
    const notFound = await fetch('/api/echo?status=404');
    const failure = async (address) => {
      try {
        await fetch(address);
        return 'resolved';
      } catch (error) {
        return typeof error === 'string' ? error : error.name;
      }
    };
    return {
      bytes: [...new Uint8Array(await bytes.arrayBuffer())].every((value, index) => value === index)
        && (await fetch('/api/bytes').then((r) => r.arrayBuffer())).byteLength,
      status: bytes.status, statusText: bytes.statusText, url: bytes.url,
      headers: [bytes.headers.get('content-type'), bytes.headers.get('x-hub')],
      notFound: notFound.status,
      noContent: await failure('/api/echo?status=204'),
      refused: await failure('/api/refuse'),
    };)js");
  // A 404 resolves like any other answer. A 204 rejects with TypeError because a Response with
  // that status may not have a body and the hub sends one. The shell's refusal reaches the page as
  // a plain string, not as an Error.
  EXPECT_EQ(answers, json::parse(R"j({"bytes": 256, "status": 200, "statusText": "", "url": "",
    "headers": ["application/json", "stand-in"], "notFound": 404, "noContent": "TypeError",
    "refused": "nicht erlaubt"})j"));
}

TEST_F(FixturePage, TheStyleSheetComesLastAndRestylesThePage) {
  open("browser-page.html");
  // Reading the last element of the head checks the position too: among rules of equal weight the
  // later sheet wins. Keyframes have no selectorText, so they are listed by name.
  EXPECT_EQ(
      page.run(R"js(
    const sheet = document.head.lastElementChild.sheet;
    return [...sheet.cssRules].map((rule) => rule.selectorText || rule.name);)js"),
      json::parse(R"j([".back, .qv-back, .qv-wa", "body", ".win", ".tb .l", ".win", ".win > .body",
      ".qvl", ".qvl .flip", ".qvl .face", ".qvl .face.mark", ".qvl.qv-spin .flip", ".qvl.qv-spin .word",
      ".qvl.qv-spin .mark", ".qvl.qv-unspin .flip", ".qvl.qv-unspin .word", ".qvl.qv-unspin .mark",
      "qvspin", "qvspinBack", "qvhideA", "qvshowA", "qvhideB", "qvshowB"])j"));
  // Computed widths are in pixels, so the equality means that the window fills its frame.
  EXPECT_EQ(page.run(R"js(
    const look = (id) => getComputedStyle(document.getElementById(id));
    return [look('back').display, getComputedStyle(document.body).backgroundColor,
            getComputedStyle(document.body).paddingTop, look('win').display, look('win').flexDirection,
            look('win').width === getComputedStyle(document.getElementById('frame')).width];)js"),
            json::parse(R"j(["none", "rgb(28, 28, 30)", "0px", "flex", "column", true])j"));
}

TEST_F(FixturePage, TheWebVersionChipAndShownTextsAreRewrittenAlsoWhenAddedLater) {
  open("browser-page.html");
  // Three kinds of late change: a new element, a text node appended to a paragraph that was
  // already rewritten, and a new chip.
  page.run(R"js(
    const added = document.createElement('p');
    added.id = 'added';
    added.textContent = 'Jetzt im Browser';
    document.body.append(added);
    document.getElementById('said').append(' und im Browser');
    const chip = document.createElement('span');
    chip.className = 'chip b';
    chip.id = 'lateChip';
    chip.textContent = 'Webversion 1.0';
    document.body.append(chip);)js");
  settle();
  // The paragraph has the phrase replaced in both its first text and the appended one. The chip
  // added later keeps its text, as do the value and title of the field, so what a user typed is
  // not altered.
  EXPECT_EQ(page.run(R"js(
    const text = (id) => document.getElementById(id).textContent;
    const field = document.getElementById('field');
    return [text('chip'), text('plainChip'), text('said'), text('added'), text('lateChip'),
            document.getElementById('notes').value, field.value, field.title];)js"),
            (json{std::string("Windows \u00b7 ") + std::string(settings::productVersion),
                  "Webversion 1.0", "Test in der App und in der App", "Jetzt in der App",
                  "Webversion 1.0", "Läuft auf diesem PC", "Test im Browser", "Test im Browser"}));
}

TEST_F(FixturePage, ADrawnWindowLosesItsButtonsAndCorners) {
  open("browser-page.html");
  // Both runs have passed.
  runEventLoopFor(700ms);
  // Reads inline styles and marks important ones with "!". An unset property gives an empty
  // string, which shows that the close button and the banner group were left alone.
  EXPECT_EQ(
      page.run(R"js(
    const inline = (element, name) =>
      element.style.getPropertyValue(name) + (element.style.getPropertyPriority(name) ? '!' : '');
    const byId = (id) => document.getElementById(id);
    return {
      buttons: inline(byId('buttons'), 'display'),
      frame: ['border-radius', 'box-shadow', 'max-width', 'width', 'margin'].map((name) => inline(byId('frame'), name)),
      close: inline(byId('close'), 'border-radius'),
      bannerGroup: inline(byId('bannerGroup'), 'display'),
      body: [inline(document.body, 'padding'), inline(document.body, 'margin')],
    };)js"),
      json::parse(R"j({"buttons": "none!", "frame": ["0px!", "none!", "none!", "100%!", "0px!"],
      "close": "", "bannerGroup": "", "body": ["0px!", "0px!"]})j"));
}

TEST_F(FixturePage, TheHeaderWordMarkBecomesALogoFlip) {
  open("browser-page.html");
  // The class is read after each event. The repeated mouseleave checks that a state is set and not
  // piled up: the class name stays "qvl qv-unspin".
  const auto flip = page.run(R"js(
    const wrapper = document.querySelector('.qvl');
    const [word, mark] = wrapper.firstElementChild.children;
    const events = [];
    for (const type of ['mouseenter', 'mouseleave', 'mouseleave', 'mouseenter']) {
      wrapper.dispatchEvent(new MouseEvent(type));
      events.push(wrapper.className);
    }
    return {
      structure: [wrapper.tagName, wrapper.parentElement.tagName, wrapper.firstElementChild.className,
                  word.id, word.className, mark.className, mark.getAttribute('src'), mark.alt],
      heights: [word.style.height, mark.style.height],
      footer: document.getElementById('footerWord').className,
      events,
    };)js");
  EXPECT_EQ(flip["structure"],
            json::parse(R"j(["SPAN", "HEADER", "flip", "word", "face word", "face mark",
                            "/assets/logo-mark-white.png", ""])j"));
  // The mark is 0.72 times as high as the word: 20 px gives 14.4 px.
  EXPECT_EQ(flip["heights"], json::parse(R"j(["20px", "14.4px"])j"));
  // A word mark outside the header gets no class and is not wrapped.
  EXPECT_EQ(flip["footer"], "");
  EXPECT_EQ(flip["events"],
            json::parse(R"j(["qvl qv-spin", "qvl qv-unspin", "qvl qv-unspin", "qvl qv-spin"])j"));
}

TEST_F(FixturePage, ARecreatedLogoGetsItsFlipAfterTheNextClick) {
  open("browser-page.html");
  // Past the last timed look for a logo.
  page.waitFor("performance.now() > 2700", 10s);
  // The old word image disappears with its wrapper. The new one has a fixed size and a data
  // address, so its layout does not depend on a file being served.
  page.run(R"js(
    document.querySelector('.qvl').remove();
    const word = document.createElement('img');
    word.src = 'data:image/svg+xml,' + encodeURIComponent('<svg xmlns="http://www.w3.org/2000/svg" width="100" height="20"/>');
    word.style.cssText = 'display:block;width:100px;height:20px';
    document.querySelector('header').append(word);)js");
  runEventLoopFor(500ms);
  // Without a click nothing may wrap the new logo; otherwise the wait below would prove nothing
  // about the click.
  EXPECT_EQ(page.run("return document.querySelectorAll('.qvl').length"), 0);
  page.run("document.getElementById('said').click();");
  page.waitFor("document.querySelector('.qvl')", 2s);
  EXPECT_EQ(page.run("return document.querySelector('.qvl .mark').getAttribute('src')"),
            "/assets/logo-mark-white.png");
}

TEST_F(FixturePage, StartingOneMediumPausesTheOthersThatPlay) {
  open("browser-page.html");
  // The play event is enough: the elements say they play and note when they are paused.
  EXPECT_EQ(page.run(R"js(
    const paused = [];
    for (const media of document.querySelectorAll('audio,video')) {
      Object.defineProperty(media, 'paused', { get: () => false });
      media.pause = () => paused.push(media.id);
    }
    const rounds = [];
    for (const started of [document.getElementById('said'), document.getElementById('video')]) {
      started.dispatchEvent(new Event('play'));
      rounds.push(paused.splice(0));
    }
    return rounds;)js"),
            json::parse(R"j([[], ["audio", "otherVideo"]])j"));
}

// The time tracker page with the real served files and commands.
class TrackerPage : public ::testing::Test {
 protected:
  void SetUp() override { page.waitFor(trackerShown); }

  TestShell shell;
  PageDriver page = shell.openMainWindow();
};

TEST_F(TrackerPage, ShowsOnTheDarkBodyAndRewritesShownNotesButNotTheStoredOnes) {
  // Stored after the page's own last save as it is left.
  page.run(R"js(
    // Early today, so that the timer page lists it at any time of day.
    const today = new Date().setHours(0, 0, 0, 0);
    addEventListener('pagehide', () => localStorage.setItem('kelbo-time-tracker', JSON.stringify({
      v: 1, running: null,
      projects: [{ id: 'a', kunde: 'Kunde', name: 'Dreh', rate: 60, archived: false, color: '#7CC4FF', created: 0 }],
      entries: [{ id: 'e1', pid: 'a', note: 'Test im Browser', start: today, end: today + 60000 }],
      settings: { person: '', firma: '', round: 0, vat: 19, view: 'timer', welcomed: true },
    })));
    location.reload();)js");
  // The row exists once the stored entry has been loaded, so the wait covers the page after the
  // reload and not just any shown tracker.
  page.waitFor(std::string(trackerShown) + " && document.querySelector('#main .row .nt')");
  // The stored note must keep its wording: the rewriting concerns what is displayed, and saved
  // data must not change with it.
  EXPECT_EQ(page.run(R"js(
    return [getComputedStyle(document.body).backgroundColor, document.querySelector('#main .row .nt').textContent,
            JSON.parse(localStorage.getItem('kelbo-time-tracker')).entries[0].note];)js"),
            json::parse(R"j(["rgb(28, 28, 30)", "Test in der App", "Test im Browser"])j"));
}

TEST_F(TrackerPage, TheLogoOpensTheMakersSiteOnceUnseenByThePage) {
  // Counts clicks on the logo's own element and on the document, so one that gets through at
  // either level makes the number differ from zero.
  page.run(R"js(
    window.pageSaw = 0;
    document.getElementById('qvl').addEventListener('click', () => pageSaw++);
    document.addEventListener('click', () => pageSaw++);
    document.querySelector('#qvl .word').click();)js");
  runEventLoopFor(300ms);
  EXPECT_EQ(shell.opened(), std::vector<std::string>{std::string(settings::makerSite)});
  EXPECT_EQ(page.run("return pageSaw"), 0);
  // The site went to the system browser, and the window itself did not navigate away.
  EXPECT_EQ(page.address(), "kelbo://localhost/kelbo-time-tracker/index.html");
}

TEST_F(TrackerPage, PrintsWithoutBackgroundsAndAllowsNoAutomation) {
  // The body is dark in this window, so printing backgrounds would put that colour on paper.
  EXPECT_FALSE(page.printsBackgrounds());
  EXPECT_FALSE(page.automationActive());
}

}  // namespace
}  // namespace kelbo
