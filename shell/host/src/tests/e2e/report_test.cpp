// The report's CSV file and timesheet made from the real window: the file in the download folder,
// the timesheet printed to a PDF file instead of a printer.
#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gtk/testing/event_loop.h"
#include "test_shell.h"

namespace kelbo {
namespace {

using namespace std::chrono_literals;

// A month of the current calendar month in storage before the page's script reads it: a project
// with a rate worked on twice a day, one without a rate once a day; enough for more than one page.
constexpr std::string_view seededMonth = R"js((() => {
  const now = new Date();
  const at = (day, hour, minute) => new Date(now.getFullYear(), now.getMonth(), day, hour, minute).getTime();
  const entries = [];
  for (let day = 1; day <= 28; day++) {
    entries.push({ id: 'f' + day, pid: 'film', note: 'Schnitt', start: at(day, 9, 0), end: at(day, 9, 45) });
    entries.push({ id: 'g' + day, pid: 'film', note: '', start: at(day, 14, 0), end: at(day, 15, 30) });
    entries.push({ id: 'w' + day, pid: 'web', note: 'Texte', start: at(day, 11, 0), end: at(day, 11, 30) });
  }
  localStorage.setItem('kelbo-time-tracker', JSON.stringify({
    v: 1,
    projects: [
      { id: 'film', kunde: 'Musterkunde GmbH', name: 'Imagefilm', rate: 85, archived: false, color: '#B49CE0', created: 0 },
      { id: 'web', kunde: '', name: 'Website', rate: 0, archived: false, color: '#7CC4FF', created: 0 },
    ],
    entries,
    running: null,
    settings: { person: 'Eva Muster', firma: 'Quorvane UG (haftungsbeschränkt)', round: 0, vat: 19, view: 'auswertung', welcomed: true },
  }));
})();
)js";

constexpr double pointsPerMm = 72 / 25.4;
constexpr double a4Width = 210 * pointsPerMm;
constexpr double a4Height = 297 * pointsPerMm;

std::string quoted(const std::filesystem::path& file) {
  char* text = g_shell_quote(file.c_str());
  std::string out = text;
  g_free(text);
  return out;
}

std::string outputOf(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return {};
  std::string out;
  std::array<char, 4096> chunk{};
  while (const size_t read = std::fread(chunk.data(), 1, chunk.size(), pipe.get()))
    out.append(chunk.data(), read);
  return out;
}

struct PrintedPage {
  double width = 0;
  double height = 0;
  // The box around every word on the page, in points from the top left corner.
  double left = 1e9;
  double top = 1e9;
  double right = 0;
  double bottom = 0;
};

// Pages and word boxes as poppler's pdftotext reads them.
std::vector<PrintedPage> printedPages(const std::string& file) {
  const std::string boxes = outputOf("pdftotext -bbox " + file + " -");
  const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)")re");
  const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)")re");
  std::vector<PrintedPage> pages;
  std::istringstream lines(boxes);
  for (std::string line; std::getline(lines, line);) {
    std::smatch found;
    if (std::regex_search(line, found, page)) {
      pages.push_back({std::stod(found[1]), std::stod(found[2])});
    } else if (!pages.empty() && std::regex_search(line, found, word)) {
      PrintedPage& last = pages.back();
      last.left = std::min(last.left, std::stod(found[1]));
      last.top = std::min(last.top, std::stod(found[2]));
      last.right = std::max(last.right, std::stod(found[3]));
      last.bottom = std::max(last.bottom, std::stod(found[4]));
    }
  }
  return pages;
}

// The grey value of one point of the first page, drawn at 72 dots per inch (one dot per point).
int grayAt(const std::string& file, int x, int y) {
  const std::string pgm = outputOf("pdftoppm -r 72 -f 1 -l 1 -gray -x " + std::to_string(x) +
                                   " -y " + std::to_string(y) + " -W 1 -H 1 " + file);
  return pgm.rfind("P5\n1 1\n255\n", 0) == 0 && pgm.size() == 12
             ? static_cast<unsigned char>(pgm.back())
             : -1;
}

class Report : public ::testing::Test {
 protected:
  void SetUp() override {
    page.waitFor(
        "document.querySelector('#sheetAll') && !document.querySelector('#sheetAll').disabled");
    period = page.run("return document.querySelector('.mnav b').textContent");
  }

  TestShell shell;
  testkit::PageDriver page = shell.openMainWindow({{std::string(seededMonth), true}});
  std::string period;  // the month shown, such as "Dezember 2026"
};

TEST_F(Report, TheCsvFileLandsInTheDownloadFolderAsUtf8WithItsByteOrderMark) {
  const auto file = shell.downloads() / ("Kelbo Time Tracker " + period + ".csv");
  page.click("#csv");
  // Complete once it ends with the last field's closing quote: the header and 84 entries.
  std::string content;
  ASSERT_TRUE(testkit::runEventLoopUntil([&] {
    std::ifstream in(file, std::ios::binary);
    content.assign(std::istreambuf_iterator<char>(in), {});
    return std::count(content.begin(), content.end(), '\n') == 3 * 28 && content.back() == '"';
  })) << content;
  const std::string header =
      "\xEF\xBB\xBF"
      R"("Datum";"Von";"Bis";"Kunde";"Projekt";"Tätigkeit";)";
  EXPECT_EQ(content.rfind(header, 0), 0u);
  EXPECT_EQ(std::count(content.begin(), content.end(), '\r'), 3 * 28);
  const std::string firstEntry =
      R"("Musterkunde GmbH";"Imagefilm";"Schnitt";"0:45";"0,75";"85,00";"63,75")"
      "\r\n";
  EXPECT_NE(content.find(firstEntry), std::string::npos);
}

TEST_F(Report, TheTimesheetPrintsAloneOnA4PortraitWithItsMargins) {
  TempFolder folder;
  const auto pdf = folder.path() / "stundenzettel.pdf";
  const auto printed = page.printNextTo(pdf);
  page.click("#sheetAll");
  ASSERT_TRUE(testkit::runEventLoopUntil([&] { return printed->has_value(); }, 30s));
  ASSERT_EQ(**printed, "");

  const std::string file = quoted(pdf);
  EXPECT_NE(outputOf("pdfinfo " + file).find("(A4)"), std::string::npos);
  const auto pages = printedPages(file);
  ASSERT_GE(pages.size(), 2u);
  // Portrait A4; the text starts at the top, left and right margins of
  // 16 mm and the first page is filled down to the bottom margin of 18
  // mm, less at most about one table row.
  const PrintedPage& first = pages.front();
  EXPECT_NEAR(first.width, a4Width, 1);
  EXPECT_NEAR(first.height, a4Height, 1);
  EXPECT_NEAR(first.left, 16 * pointsPerMm, 1);
  EXPECT_NEAR(first.right, a4Width - 16 * pointsPerMm, 1.5);
  EXPECT_GE(first.top, 16 * pointsPerMm);
  EXPECT_LE(first.top, 16 * pointsPerMm + 3);
  EXPECT_LE(first.bottom, a4Height - 18 * pointsPerMm);
  EXPECT_GE(first.bottom, a4Height - 18 * pointsPerMm - 25);
  // Right of the meta lines nothing is drawn: the page's dark background stays off the paper.
  EXPECT_EQ(grayAt(file, 400, 120), 255);

  const std::string text = outputOf("pdftotext -layout " + file + " -");
  const std::vector<std::string> sheetTexts{".stundenzettel",
                                            period,
                                            "Imagefilm · Musterkunde GmbH",
                                            "Website",
                                            "Datum, Unterschrift Auftragnehmer",
                                            "Datum, Unterschrift Auftraggeber"};
  for (const std::string& expected : sheetTexts)
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
  const std::vector<std::string> frameTexts{"Zeiterfassung", "Einstellungen", "Auswertung",
                                            "Stunden und Beträge"};
  for (const std::string& frame : frameTexts)
    EXPECT_EQ(text.find(frame), std::string::npos) << frame << " in:\n" << text;
}

}  // namespace
}  // namespace kelbo
