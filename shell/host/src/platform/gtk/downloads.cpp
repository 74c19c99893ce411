#include "platform/gtk/downloads.h"

#include <gio/gio.h>

#include <optional>

#include "core/download_name.h"

namespace kelbo::gtk {

namespace {

// Tried names are taken by creating the file, so two downloads can never pick the same one.
std::optional<std::string> reserveFreePath(const std::string& directory, const char* suggested) {
  g_mkdir_with_parents(directory.c_str(), 0755);
  for (unsigned attempt = 0;; ++attempt) {
    char* path =
        g_build_filename(directory.c_str(), downloadFileName(suggested, attempt).c_str(), nullptr);
    GFile* file = g_file_new_for_path(path);
    GError* error = nullptr;
    GFileOutputStream* created = g_file_create(file, G_FILE_CREATE_NONE, nullptr, &error);
    std::optional<std::string> reserved;
    if (created) reserved = path;
    const bool taken = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_EXISTS);
    if (created) g_object_unref(created);
    if (error) g_error_free(error);
    g_object_unref(file);
    g_free(path);
    if (!taken) return reserved;
  }
}

void removeReservation(WebKitDownload* download, GError*, gpointer) {
  if (const char* destination = webkit_download_get_destination(download)) {
    GFile* file = g_file_new_for_uri(destination);
    g_file_delete(file, nullptr, nullptr);
    g_object_unref(file);
  }
}

gboolean decideDestination(WebKitDownload* download, gchar* suggested, gpointer directory) {
  const auto path = reserveFreePath(*static_cast<const std::string*>(directory), suggested);
  if (!path) {
    webkit_download_cancel(download);
    return TRUE;
  }
  char* uri = g_filename_to_uri(path->c_str(), nullptr, nullptr);
  webkit_download_set_destination(download, uri);
  g_free(uri);
  // The reserved file is ours to replace.
  webkit_download_set_allow_overwrite(download, TRUE);
  g_signal_connect(download, "failed", G_CALLBACK(removeReservation), nullptr);
  return TRUE;
}

void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer directory) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(decideDestination), directory);
}

}  // namespace

void saveDownloadsIn(WebKitWebContext* context, const std::string& directory) {
  g_signal_connect(context, "download-started", G_CALLBACK(onDownloadStarted),
                   const_cast<std::string*>(&directory));
}

}  // namespace kelbo::gtk
