/*
 * Checks the file name proposed for each attempt at saving a download.
 */
#include "core/download_name.h"

#include <gtest/gtest.h>

#include <string>

namespace kelbo {
namespace {

TEST(DownloadName, NumbersFurtherCopiesBeforeTheExtension) {
  // Attempt 0 keeps the name; later ones put the number before the last dot, so archive.tar.gz
  // becomes "archive.tar (1).gz". A dot at the very start begins no extension, and an empty
  // suggestion becomes "download".
  const struct {
    std::string suggested;
    unsigned attempt;
    std::string name;
  } cases[] = {
      {"Kelbo Time Tracker Sicherung 2025-03-01.json", 0,
       "Kelbo Time Tracker Sicherung 2025-03-01.json"},
      {"Kelbo Time Tracker Sicherung 2025-03-01.json", 1,
       "Kelbo Time Tracker Sicherung 2025-03-01 (1).json"},
      {"Kelbo Time Tracker März 2025.csv", 12, "Kelbo Time Tracker März 2025 (12).csv"},
      {"notes", 2, "notes (2)"},
      {".profile", 1, ".profile (1)"},
      {"archive.tar.gz", 1, "archive.tar (1).gz"},
      {"", 0, "download"},
      {"", 3, "download (3)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(downloadFileName(c.suggested, c.attempt), c.name) << c.suggested;
}

}  // namespace
}  // namespace kelbo
