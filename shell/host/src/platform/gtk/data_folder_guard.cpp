/*
 * Claims a data folder for one program at a time and checks that the folder can be used.
 * claimDataFolder creates the folder, takes its lock, then tests writing and the stored files; it
 * either returns the claim or ends the process. The claim's holder can afterwards export an object
 * on the session bus. A later start that finds the lock taken calls Present on that object and
 * exits.
 */
#include "platform/gtk/data_folder_guard.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/instance_bus_name.h"
#include "kelbo/build_settings.h"
#include "platform/gtk/error_dialog.h"
#include "platform/sqlite/local_storage_check.h"

namespace kelbo::gtk {

namespace {

constexpr const char* presentInterface = R"(<node>
  <interface name="example.quorvane.KelboTimeTracker.Instance">
    <method name="Present"/>
  </interface>
</node>)";

// Parsed on the first call and never freed, since the returned interface belongs to the node.
GDBusInterfaceInfo* instanceInterface() {
  static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(presentInterface, nullptr);
  return node->interfaces[0];
}

// GDBus turns away methods the registered interface lacks, so the method name needs no look here.
void onMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                  GVariant*, GDBusMethodInvocation* invocation, gpointer present) {
  (*static_cast<std::function<void()>*>(present))();
  // Sent after `present` has returned, so a reply tells the later start that the call was carried
  // out.
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

// Asks the program that owns `busName` to bring its window to the front; true when it did.
bool askRunningProgramToPresent(const std::string& busName) {
  GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!connection) return false;
  // No owner, an error or no answer within 5000 ms all give a null reply, and the caller then
  // shows a message instead.
  GVariant* reply = g_dbus_connection_call_sync(
      connection, busName.c_str(), "/", instanceInterface()->name, "Present", nullptr, nullptr,
      G_DBUS_CALL_FLAGS_NO_AUTO_START, 5000, nullptr, nullptr);
  g_object_unref(connection);
  if (!reply) return false;
  g_variant_unref(reply);
  return true;
}

[[noreturn]] void endWithMessage(const ProductInfo& product, const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  showErrorDialog(product.name, text);
  std::exit(1);
}

[[noreturn]] void endWithFolderProblem(const ProductInfo& product, const std::string& folder,
                                       const std::string& reason) {
  endWithMessage(product, "Der Datenordner " + folder +
                              " kann nicht benutzt werden. Damit keine Daten verloren gehen, "
                              "startet das Programm nicht.\n\n" +
                              reason);
}

}  // namespace

// `present_` is set first because the bus callback hands out its address. The callback gets a bare
// `this`, so the claim must stay where it is until its destructor has run.
void DataFolderClaim::answerLaterStarts(std::function<void()> present) {
  present_ = std::move(present);
  // Without a session bus nothing is owned, and a later start only says that this one runs.
  nameOwner_ = g_bus_own_name(G_BUS_TYPE_SESSION, busName_.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
                              onBusAcquired, nullptr, nullptr, this, nullptr);
}

// Runs before the name is requested, so the object is already there when a later start can find
// the name.
void DataFolderClaim::onBusAcquired(GDBusConnection* connection, const gchar*, gpointer data) {
  auto* self = static_cast<DataFolderClaim*>(data);
  static const GDBusInterfaceVTable methods{onMethodCall, nullptr, nullptr, {}};
  self->connection_ = G_DBUS_CONNECTION(g_object_ref(connection));
  self->registration_ = g_dbus_connection_register_object(
      connection, "/", instanceInterface(), &methods, &self->present_, nullptr, nullptr);
}

// Each step is guarded, as there may have been no bus or no call of answerLaterStarts.
// Unregistering needs the connection, so it comes before the release.
DataFolderClaim::~DataFolderClaim() {
  if (registration_) g_dbus_connection_unregister_object(connection_, registration_);
  if (connection_) g_object_unref(connection_);
  if (nameOwner_) g_bus_unown_name(nameOwner_);
}

std::unique_ptr<DataFolderClaim> claimDataFolder(const std::string& folder,
                                                 const ProductInfo& product, bool handOver) {
  if (auto problem = createdFolderProblem(folder)) endWithFolderProblem(product, folder, *problem);
  // One bus name per folder, however it was named (symbolic links, "..").
  std::error_code error;
  // Needs an existing folder, hence the creation above. If /srv/link points to /srv/data, both
  // give /srv/data and so one bus name; on an error the folder's name is used as given.
  const std::string canonical = std::filesystem::canonical(folder, error).string();
  const std::string busName =
      instanceBusName(product.identifier, error ? std::string_view(folder) : canonical);
  auto claim = std::make_unique<DataFolderClaim>(busName);
  // The lock comes before anything else is written: a start beside this one only hands over.
  const Result<bool> taken = claim->lock.take(folder);
  // An Error ends the process, false means another program holds the folder, and true lets the
  // checks below go on.
  if (auto* failed = std::get_if<Error>(&taken))
    endWithFolderProblem(product, folder, failed->text);
  if (!std::get<bool>(taken)) {
    // Handing over counts as success, status 0; otherwise the message ends this start with status
    // 1.
    if (handOver && askRunningProgramToPresent(busName)) std::exit(0);
    endWithMessage(product, product.name + " läuft bereits.");
  }
  if (auto problem = writeProblem(folder)) endWithFolderProblem(product, folder, *problem);
  // A missing one is made by the web view, like any folder in a data folder that takes writes.
  const std::string storage = localStorageFolder(folder);
  std::error_code missing;
  if (std::filesystem::exists(storage, missing)) {
    if (auto problem = dataFolderProblem(storage)) endWithFolderProblem(product, storage, *problem);
  }
  if (auto problem = storedFilesProblem(folder)) endWithFolderProblem(product, folder, *problem);
  if (auto problem =
          sqlite::localStorageProblem(localStorageDatabase(folder), settings::storageKey))
    endWithFolderProblem(product, folder, *problem);
  // The lock is part of the claim, so the caller keeps it as long as the folder is in use.
  return claim;
}

}  // namespace kelbo::gtk
