/*
 * Checks the German sentences that tell the user why changes were not stored: the reason drawn
 * from the state of the folder, the reason for a refusal by local storage, and the lines given at
 * exit. The texts are compared in full, so a change of wording has to be made here as well.
 */
#include "core/unsaved_changes.h"

#include <gtest/gtest.h>

#include <string>

namespace kelbo {
namespace {

TEST(UnsavedChanges, TheReasonNamesWhatKeepsTheDocumentFromTheDisk) {
  // The folder's write permission is looked at first, then the space. With 1000 bytes needed, 999
  // free count as full, while exactly 1000 are enough and leave the waiting time as the reason.
  const struct {
    bool writable;
    std::uintmax_t freeBytes;
    const char* reason;
  } cases[] = {
      {false, 1 << 30, "In den Ordner /daten kann nicht geschrieben werden."},
      // an unwritable folder says more than a full disk does
      {false, 0, "In den Ordner /daten kann nicht geschrieben werden."},
      {true, 999, "Der Datenträger mit dem Ordner /daten ist voll."},
      {true, 1000, "Die Datenbank in /daten hat sie nach 4 Sekunden noch nicht übernommen."},
  };
  for (const auto& c : cases) {
    const StoreRoom room{
        .folder = "/daten", .writable = c.writable, .freeBytes = c.freeBytes, .neededBytes = 1000};
    EXPECT_EQ(unstoredReason(room, 4), c.reason);
  }
}

TEST(UnsavedChanges, ARefusalOfLocalStorageSaysToMakeABackup) {
  EXPECT_EQ(refusedReason(LocalStorageRefusal::room),
            "Der Speicherplatz für die Daten dieses Programms ist aufgebraucht. Bitte unter "
            "Einstellungen mit „Sichern“ eine Sicherung erstellen.");
  EXPECT_EQ(refusedReason(LocalStorageRefusal::unreadable),
            "Die gespeicherten Daten sind unlesbar und bleiben unverändert. Bitte unter "
            "Einstellungen mit „Sichern“ eine Sicherung erstellen.");
}

// The first line puts the given reason after a fixed sentence. The second has no reason to pass on
// and names the seconds waited instead.
TEST(UnsavedChanges, TheExitLineSaysNotStoredAndWhy) {
  EXPECT_EQ(unsavedExitLine("Kelbo Time Tracker", "Der Datenträger ist voll."),
            "Kelbo Time Tracker: Die letzten Änderungen sind nicht gespeichert. Der Datenträger "
            "ist voll.");
  // A page that does not answer may have stored its changes or not.
  EXPECT_EQ(silentPageExitLine("Kelbo Time Tracker", 2),
            "Kelbo Time Tracker: Die letzten Änderungen sind vielleicht nicht gespeichert. Die "
            "Seite hat nach 2 Sekunden nicht geantwortet.");
}

}  // namespace
}  // namespace kelbo
