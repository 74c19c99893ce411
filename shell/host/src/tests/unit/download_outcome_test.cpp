/*
 * Checks what a page is told about a finished download. The detail is a JSON text, with the file's
 * name and folder after success or a German reason after failure, and downloadOutcomeScript wraps
 * it into a script that dispatches an event. The details are compared after parsing, so neither
 * the order of members nor the way of escaping matters.
 */
#include "core/download_outcome.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "kelbo/build_settings.h"

namespace kelbo {
namespace {

constexpr std::string_view source = "blob:kelbo://localhost/5e0c";

TEST(DownloadOutcome, SavedNamesTheFileAndItsFolder) {
  const struct {
    std::string path;
    std::string name;
    std::string folder;
  } cases[] = {
      {"/home/eva/Downloads/Sicherung (1).json", "Sicherung (1).json", "/home/eva/Downloads"},
      {"/home/eva/Bericht \"März\".csv", "Bericht \"März\".csv", "/home/eva"},
      // not UTF-8: shown with a replacement character instead of failing
      {"/tmp/a\xff.csv", "a\xef\xbf\xbd.csv", "/tmp"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nlohmann::json::parse(savedDownloadDetail(source, c.path)),
              (nlohmann::json{
                  {"source", source}, {"saved", true}, {"name", c.name}, {"folder", c.folder}}))
        << c.path;
  }
}

TEST(DownloadOutcome, FailedSaysWhyInGerman) {
  // Each reason names the folder and ends with the system's own message in parentheses.
  const struct {
    DownloadFailure failure;
    std::string reason;
  } cases[] = {
      {DownloadFailure::folderNotCreated,
       "der Ordner /home/eva/Downloads kann nicht angelegt werden (Not a directory)"},
      {DownloadFailure::fileNotCreated,
       "im Ordner /home/eva/Downloads kann keine Datei angelegt werden (Not a directory)"},
      {DownloadFailure::notWritten,
       "die Datei in /home/eva/Downloads kann nicht geschrieben werden (Not a directory)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nlohmann::json::parse(failedDownloadDetail(source, c.failure, "/home/eva/Downloads",
                                                         "Not a directory")),
              (nlohmann::json{{"source", source}, {"saved", false}, {"reason", c.reason}}));
  }
}

TEST(DownloadOutcome, TheScriptCarriesTheDetailAsOneStringLiteral) {
  // The quote, backslash and line break in this name would end or break the literal if they were
  // inserted as they are.
  const std::string detail = savedDownloadDetail(source, "/tmp/x\"); alert(1); (\"\\\n.json");
  const std::string script = downloadOutcomeScript(detail);
  const std::string prefix = "document.dispatchEvent(new CustomEvent(" +
                             nlohmann::json(settings::downloadEvent).dump() + ", { detail: ";
  const std::string suffix = " }));";
  // Both ends are asserted first, because the literal is cut out by their lengths.
  ASSERT_EQ(script.rfind(prefix, 0), 0u) << script;
  ASSERT_TRUE(script.ends_with(suffix)) << script;
  const std::string literal =
      script.substr(prefix.size(), script.size() - prefix.size() - suffix.size());
  // The detail is encoded twice, as JSON and then as a string literal, so parsing once gives back
  // the JSON text. Anything left outside the literal would make the parse fail.
  EXPECT_EQ(nlohmann::json::parse(literal), detail);
}

}  // namespace
}  // namespace kelbo
