// What an Application holds on GTK; visible to the GTK test support.
#pragma once

#include <glib.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/command_dispatch.h"
#include "core/shell.h"
#include "platform/gtk/data_folder_guard.h"
#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/web_window.h"

namespace kelbo {

struct Application::State {
  // First, so that it goes last: the folder stays claimed until the web context has gone.
  std::unique_ptr<gtk::DataFolderClaim> folderClaim;
  Manifest manifest;
  HostEnvironment environment;
  ShellOptions options;
  CommandDispatch dispatch;
  gtk::StoredDocumentCheck storedDocumentCheck;
  gtk::GObjectPtr<WebKitWebContext> webContext;
  std::map<std::string, std::unique_ptr<gtk::WebWindow>, std::less<>> windows;
  std::unique_ptr<GMainLoop, decltype(&g_main_loop_unref)> loop{g_main_loop_new(nullptr, FALSE),
                                                                g_main_loop_unref};
  // 1 once a window went with its page's last document not on the disk.
  int exitStatus = 0;
};

}  // namespace kelbo
