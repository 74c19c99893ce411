// What a page is told once one of its downloads has ended: the file it was saved as, or why no file
// was written, in words for the user.
#pragma once

#include <string>
#include <string_view>

namespace kelbo {

// Why a download was not saved.
enum class DownloadFailure {
  folderNotCreated,  // the download folder is missing and cannot be made
  fileNotCreated,    // no file can be made in the download folder
  notWritten,        // the file was made but its content could not be written into it
};

// The detail for a download saved at `path`.
std::string savedDownloadDetail(std::string_view source, std::string_view path);
// The detail for a download that was not saved into `folder`; `cause` is the system's words.
std::string failedDownloadDetail(std::string_view source, DownloadFailure failure,
                                 std::string_view folder, std::string_view cause);

// The script that dispatches the build settings' download event on the page's `document`, with
// `detail`: a JSON text with `source`, the address the download was started from, and either
// `saved: true`, `name` and `folder`, or `saved: false` and `reason`.
std::string downloadOutcomeScript(std::string_view detail);

}  // namespace kelbo
