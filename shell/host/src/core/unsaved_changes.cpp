#include "core/unsaved_changes.h"

namespace kelbo {

namespace {

constexpr std::string_view notStored = "Die letzten Änderungen sind nicht gespeichert";

}  // namespace

std::string unstoredReason(const StoreRoom& room, unsigned waitedSeconds) {
  if (!room.writable) return "In den Ordner " + room.folder + " kann nicht geschrieben werden.";
  if (room.freeBytes < room.neededBytes)
    return "Der Datenträger mit dem Ordner " + room.folder + " ist voll.";
  return "Die Datenbank in " + room.folder + " hat sie nach " + std::to_string(waitedSeconds) +
         " Sekunden noch nicht übernommen.";
}

UnsavedCloseQuestion unsavedCloseQuestion(const std::string& reason) {
  return {
      .heading = std::string(notStored) + ".",
      .text = reason +
              "\n\nWird das Fenster jetzt geschlossen, gehen sie verloren. Bleibt es offen, "
              "kann zuerst Platz geschaffen oder unter Einstellungen eine Sicherung erstellt "
              "werden; die nächste Änderung wird dann wieder gespeichert.",
      .keepOpen = "Offen lassen",
      .closeAnyway = "Trotzdem schließen",
  };
}

std::string unsavedExitLine(std::string_view productName, const std::string& reason) {
  return std::string(productName) + ": " + std::string(notStored) + ". " + reason;
}

}  // namespace kelbo
