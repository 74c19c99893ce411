/*
 * Builds the German sentences for a window that closes while its last changes may not be on the
 * disk. The reason functions each give one part of the explanation; unsavedCloseQuestion sets it
 * into a dialog, and unsavedExitLine puts it after the program's name on a single line. Both share
 * the constants below, so dialog and exit line use the same words. No state is kept, and nothing
 * here checks the disk or closes a window.
 */
#include "core/unsaved_changes.h"

namespace kelbo {

namespace {

// Ends without a full stop because the heading adds "." and the exit line adds ". " before the
// reason.
constexpr std::string_view notStored = "Die letzten Änderungen sind nicht gespeichert";
constexpr std::string_view maybeNotStored =
    "Die letzten Änderungen sind vielleicht nicht gespeichert";
constexpr std::string_view makeBackup =
    "Bitte unter Einstellungen mit „Sichern“ eine Sicherung erstellen.";
constexpr std::string_view closeAnyway = "Trotzdem schließen";

}  // namespace

// The checks run in order of precedence: a folder that cannot be written to is named even when it
// is also full, since free space alone would not help there.
std::string unstoredReason(const StoreRoom& room, unsigned waitedSeconds) {
  if (!room.writable) return "In den Ordner " + room.folder + " kann nicht geschrieben werden.";
  // Exactly enough room is not "full": with 4096 bytes needed, 4095 free gives this sentence,
  // while 4096 free goes on to the database one.
  if (room.freeBytes < room.neededBytes)
    return "Der Datenträger mit dem Ordner " + room.folder + " ist voll.";
  // "sie" means the changes, so this sentence makes sense only after a text that has named them,
  // as the heading and the exit line do.
  return "Die Datenbank in " + room.folder + " hat sie nach " + std::to_string(waitedSeconds) +
         " Sekunden noch nicht übernommen.";
}

std::string refusedReason(LocalStorageRefusal refusal) {
  switch (refusal) {
    case LocalStorageRefusal::room:
      return "Der Speicherplatz für die Daten dieses Programms ist aufgebraucht. " +
             std::string(makeBackup);
    case LocalStorageRefusal::unreadable:
      return "Die gespeicherten Daten sind unlesbar und bleiben unverändert. " +
             std::string(makeBackup);
  }
  // A value that matches no case gives an empty reason.
  return {};
}

std::string silentPageReason(unsigned waitedSeconds) {
  return "Die Seite hat nach " + std::to_string(waitedSeconds) + " Sekunden nicht geantwortet.";
}

std::string unclearAnswerReason() {
  return "Die Seite hat nicht gesagt, was sie zuletzt gespeichert hat.";
}

CloseQuestion unsavedCloseQuestion(const std::string& reason) {
  return {
      .heading = std::string(notStored) + ".",
      .text = reason +
              "\n\nWird das Fenster jetzt geschlossen, gehen sie verloren. Bleibt es offen, "
              "kann zuerst Platz geschaffen oder unter Einstellungen eine Sicherung erstellt "
              "werden; die Änderungen werden dann wieder gespeichert.",
      .keep = "Offen lassen",
      .closeAnyway = std::string(closeAnyway),
  };
}

CloseQuestion silentPageQuestion() {
  return {
      .heading = "Die Seite antwortet nicht.",
      .text = std::string(maybeNotStored) +
              ". Wird das Fenster jetzt geschlossen, gehen sie verloren. Beim Weiterwarten "
              "schließt es sich, sobald die Seite ihren letzten Stand gespeichert hat.",
      .keep = "Weiter warten",
      .closeAnyway = std::string(closeAnyway),
  };
}

std::string unsavedExitLine(std::string_view productName, const std::string& reason) {
  return std::string(productName) + ": " + std::string(notStored) + ". " + reason;
}

std::string silentPageExitLine(std::string_view productName, unsigned waitedSeconds) {
  return std::string(productName) + ": " + std::string(maybeNotStored) + ". " +
         silentPageReason(waitedSeconds);
}

}  // namespace kelbo
