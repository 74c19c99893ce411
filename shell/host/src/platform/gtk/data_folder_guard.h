// Before the web view touches the data folder: one program per folder, and a folder that works.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/data_folder.h"
#include "kelbo/manifest.h"

namespace kelbo::gtk {

// Held for the program's life: the folder's lock and, where there is a session bus, the name
// under which a second start finds this program.
class DataFolderClaim {
 public:
  explicit DataFolderClaim(std::string busName) : busName_(std::move(busName)) {}
  ~DataFolderClaim();
  DataFolderClaim(const DataFolderClaim&) = delete;
  DataFolderClaim& operator=(const DataFolderClaim&) = delete;

  DataFolderLock lock;

  // From now on, a later start on the same folder calls `present` instead of running on its own.
  void answerLaterStarts(std::function<void()> present);

 private:
  std::string busName_;
  std::function<void()> present_;
  guint nameOwner_ = 0;
  guint registration_ = 0;
  GDBusConnection* connection_ = nullptr;

  static void onBusAcquired(GDBusConnection* connection, const gchar*, gpointer self);
};

// Claims `folder` for this program. When another program holds it, brings that one's window to
// the front through the session bus (unless `handOver` is false) or says that it runs, and ends
// the process; when the folder or its stored files cannot be used, says why and ends the process.
std::unique_ptr<DataFolderClaim> claimDataFolder(const std::string& folder,
                                                 const ProductInfo& product, bool handOver);

}  // namespace kelbo::gtk
