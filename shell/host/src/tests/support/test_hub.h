// The test hub (test_hub.py) in a child process: HTTPS on the loopback interface, with an
// authority made for this run that only the tests hand to the exchange.
#pragma once

#include <memory>
#include <string>

#include "child_process.h"
#include "core/kv_fetch_command.h"
#include "temp_folder.h"

namespace kelbo {

class TestHub {
 public:
  TestHub();
  ~TestHub();

  // "https://localhost:<port>/", the hub base address for the tests.
  const std::string& baseUrl() const { return baseUrl_; }
  int port() const { return port_; }
  // PEM of the authority that signed the hub's certificate.
  const std::string& authority() const { return authority_; }
  // PEM of an authority that signed nothing the hub shows.
  const std::string& stranger() const { return stranger_; }
  std::filesystem::path authorityFile() const { return folder_.path() / "authority.pem"; }

 private:
  TempFolder folder_;
  std::unique_ptr<ChildProcess> server_;
  int port_ = 0;
  std::string baseUrl_;
  std::string authority_;
  std::string stranger_;
};

// kv_fetch's settings for the test hub: its address as the hub base, over libcurl on the blocking
// pool, trusting `trusted` (PEM) only.
HubBridge testHubBridge(std::string hubBaseUrl, std::string trusted);

}  // namespace kelbo
