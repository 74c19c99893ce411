#include "platform/gtk/downloads.h"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <variant>

#include "core/download_name.h"
#include "core/download_outcome.h"

namespace kelbo::gtk {

namespace {

// Why a download got no file, kept for `failed`: the error of the cancel that follows says only
// that it was cancelled.
constexpr char refusalKey[] = "kelbo-download-refusal";
// Set once the page was told of a failure, so that `finished`, which follows it, says nothing.
constexpr char failedKey[] = "kelbo-download-failed";

std::string sourceOf(WebKitDownload* download) {
  return webkit_uri_request_get_uri(webkit_download_get_request(download));
}

std::string displayName(const std::string& path) {
  char* shown = g_filename_display_name(path.c_str());
  std::string name(shown);
  g_free(shown);
  return name;
}

void tellPage(WebKitDownload* download, const std::string& detail) {
  WebKitWebView* view = webkit_download_get_web_view(download);
  if (!view) return;
  webkit_web_view_evaluate_javascript(view, downloadOutcomeScript(detail).c_str(), -1, nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

// Why no file could be reserved: the step that failed and its errno.
struct Refusal {
  DownloadFailure failure;
  int error;
};

// Tried names are taken by creating the file, so two downloads can never pick the same one.
std::variant<std::string, Refusal> reserveFreePath(const std::string& directory,
                                                   const char* suggested) {
  if (g_mkdir_with_parents(directory.c_str(), 0755) != 0)
    return Refusal{DownloadFailure::folderNotCreated, errno};
  for (unsigned attempt = 0;; ++attempt) {
    char* path =
        g_build_filename(directory.c_str(), downloadFileName(suggested, attempt).c_str(), nullptr);
    const int created = g_open(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
    const int error = errno;
    const std::string reserved(path);
    g_free(path);
    if (created >= 0) {
      g_close(created, nullptr);
      return reserved;
    }
    if (error != EEXIST) return Refusal{DownloadFailure::fileNotCreated, error};
  }
}

std::string destinationPath(WebKitDownload* download) {
  const char* destination = webkit_download_get_destination(download);
  if (!destination) return {};
  char* path = g_filename_from_uri(destination, nullptr, nullptr);
  std::string local(path ? path : "");
  g_free(path);
  return local;
}

// Why the file of `download` could not be written into `directory`. WebKit's own words say only
// that the transfer stopped; a file system without room for the file is the usual cause, so that is
// named when it is the case.
std::string writeFailureCause(WebKitDownload* download, const std::string& directory,
                              const GError* error) {
  WebKitURIResponse* response = webkit_download_get_response(download);
  const guint64 size = response ? webkit_uri_response_get_content_length(response) : 0;
  struct statvfs space;
  if (statvfs(directory.c_str(), &space) == 0 &&
      guint64(space.f_bavail) * space.f_frsize < std::max<guint64>(size, 1))
    return g_strerror(ENOSPC);
  return error->message;
}

void onFailed(WebKitDownload* download, GError* error, gpointer data) {
  const auto& directory = *static_cast<const std::string*>(data);
  g_object_set_data(G_OBJECT(download), failedKey, GINT_TO_POINTER(1));
  if (const auto* refusal =
          static_cast<const std::string*>(g_object_get_data(G_OBJECT(download), refusalKey)))
    return tellPage(download, *refusal);
  // The reservation, or what was written of the file, is not left behind.
  if (const std::string path = destinationPath(download); !path.empty()) g_unlink(path.c_str());
  tellPage(download, failedDownloadDetail(sourceOf(download), DownloadFailure::notWritten,
                                          displayName(directory),
                                          writeFailureCause(download, directory, error)));
}

void onFinished(WebKitDownload* download, gpointer) {
  if (g_object_get_data(G_OBJECT(download), failedKey)) return;
  tellPage(download,
           savedDownloadDetail(sourceOf(download), displayName(destinationPath(download))));
}

gboolean decideDestination(WebKitDownload* download, gchar* suggested, gpointer data) {
  const auto& directory = *static_cast<const std::string*>(data);
  const auto reserved = reserveFreePath(directory, suggested);
  if (const auto* refusal = std::get_if<Refusal>(&reserved)) {
    auto* detail = new std::string(failedDownloadDetail(
        sourceOf(download), refusal->failure, displayName(directory), g_strerror(refusal->error)));
    g_object_set_data_full(G_OBJECT(download), refusalKey, detail,
                           [](gpointer held) { delete static_cast<std::string*>(held); });
    webkit_download_cancel(download);
    return TRUE;
  }
  char* uri = g_filename_to_uri(std::get<std::string>(reserved).c_str(), nullptr, nullptr);
  webkit_download_set_destination(download, uri);
  g_free(uri);
  // The reserved file is ours to replace.
  webkit_download_set_allow_overwrite(download, TRUE);
  return TRUE;
}

void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer directory) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(decideDestination), directory);
  g_signal_connect(download, "failed", G_CALLBACK(onFailed), directory);
  g_signal_connect(download, "finished", G_CALLBACK(onFinished), nullptr);
}

}  // namespace

void saveDownloadsIn(WebKitWebContext* context, const std::string& directory) {
  g_signal_connect(context, "download-started", G_CALLBACK(onDownloadStarted),
                   const_cast<std::string*>(&directory));
}

}  // namespace kelbo::gtk
