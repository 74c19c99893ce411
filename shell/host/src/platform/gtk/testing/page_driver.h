// Drives a window of the shell from a test: scripts in its page, its title, its close box.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/shell.h"

namespace kelbo::testkit {

struct ScreenPoint {
  int x, y;
};

class PageDriver {
 public:
  PageDriver(Application& app, std::string_view windowLabel);

  // Runs `body` as an async function in the main frame's page world and returns what it returns
  // (awaited) as JSON; throws std::runtime_error with the script's error or on a timeout.
  nlohmann::json run(std::string_view body) const;
  // Polls the expression `condition` in the page until it is true; throws on a timeout.
  void waitFor(std::string_view condition,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(15000)) const;

  // From now on collects what the window's documents post with
  // window.webkit.messageHandlers.kelboTest.postMessage(text), as it reaches the shell.
  std::shared_ptr<std::vector<std::string>> listenToPage() const;

  // The middle of the first element that `selector` matches, on the screen; throws when none does.
  ScreenPoint screenPointOf(std::string_view selector) const;

  // Clicks the centre of the first element that matches `selector` with the pointer of the X
  // display (xdotool), as a user would.
  void click(std::string_view selector) const;

  // The next print request of the page goes to `pdf` without a dialog, with the paper the program
  // set up. The result holds the outcome once printing ended: empty, or the failure.
  std::shared_ptr<std::optional<std::string>> printNextTo(const std::filesystem::path& pdf) const;

  struct FileChooserSeen {
    std::vector<std::string> mimeTypes;  // the types the page's input accepts
    bool multiple = false;
  };
  // The next file chooser of the page is answered with `file` without a dialog. The result holds
  // what the chooser was asked to offer, once it was asked.
  std::shared_ptr<std::optional<FileChooserSeen>> chooseNextFile(
      const std::filesystem::path& file) const;

  std::string address() const;
  std::string windowTitle() const;
  // The window's id on the X display, for reading what other programs see of it.
  unsigned long xWindow() const;
  bool canGoBack() const;
  // Hides or shows the window, as minimising and restoring it do.
  void setShown(bool shown) const;
  // Whether printing the page also prints its backgrounds.
  bool printsBackgrounds() const;
  // Whether the engine's WebDriver may drive the window or already does.
  bool automationActive() const;
  // What a click on the window's close box does.
  void close() const;
  bool isOpen() const;

 private:
  Application& app_;
  std::string label_;
};

}  // namespace kelbo::testkit
