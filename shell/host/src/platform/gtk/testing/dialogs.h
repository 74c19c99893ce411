// Watching for the shell's message dialogs, which block in a loop of their own, and answering them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelbo::testkit {

struct SeenMessageDialog {
  std::string title;
  std::string text;  // as shown, without markup
  bool errorIcon = false;
  std::vector<std::string> buttons;
  std::vector<std::string> links;
  bool stayedOpenAfterLink = false;
};

// From now on, watches for a message dialog; once one shows, follows its first link, notes what it
// saw into the result and presses OK.
std::shared_ptr<std::optional<SeenMessageDialog>> answerNextMessageDialog();

// The message dialog on screen now, left as it is (its links not followed).
std::optional<SeenMessageDialog> shownMessageDialog();

// Presses the button labelled `label` of the message dialog on screen now, as a program would (not
// as real input); false when there is no such dialog or button.
bool pressInShownMessageDialog(const std::string& label);

// From now on, watches for any dialog and cancels it once it shows; the result is its type's name.
std::shared_ptr<std::optional<std::string>> cancelNextDialog();

}  // namespace kelbo::testkit
