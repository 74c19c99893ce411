#include "core/download_outcome.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "kelbo/build_settings.h"

namespace kelbo {

namespace {

// File names and system messages need not be UTF-8: what is not comes through as U+FFFD.
std::string jsonText(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string reasonFor(DownloadFailure failure, std::string_view folder, std::string_view cause) {
  const std::string in(folder);
  switch (failure) {
    case DownloadFailure::folderNotCreated:
      return "der Ordner " + in + " kann nicht angelegt werden (" + std::string(cause) + ")";
    case DownloadFailure::fileNotCreated:
      return "im Ordner " + in + " kann keine Datei angelegt werden (" + std::string(cause) + ")";
    case DownloadFailure::notWritten:
      return "die Datei in " + in + " kann nicht geschrieben werden (" + std::string(cause) + ")";
  }
  return {};
}

}  // namespace

std::string savedDownloadDetail(std::string_view source, std::string_view path) {
  const std::filesystem::path saved(path);
  return jsonText({{"source", source},
                   {"saved", true},
                   {"name", saved.filename().string()},
                   {"folder", saved.parent_path().string()}});
}

std::string failedDownloadDetail(std::string_view source, DownloadFailure failure,
                                 std::string_view folder, std::string_view cause) {
  return jsonText(
      {{"source", source}, {"saved", false}, {"reason", reasonFor(failure, folder, cause)}});
}

std::string downloadOutcomeScript(std::string_view detail) {
  // The detail travels as a string literal, so nothing in it is read as script.
  return "document.dispatchEvent(new CustomEvent(" + jsonText(settings::downloadEvent) +
         ", { detail: " + jsonText(detail) + " }));";
}

}  // namespace kelbo
