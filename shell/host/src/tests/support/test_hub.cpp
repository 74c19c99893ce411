/*
 * Starts the hub script with a temporary folder as its argument and learns from the files written
 * there how to reach it. The constructor blocks until the file `port` appears, then reads the port
 * and the two PEM texts, so the accessors need no further waiting. testHubBridge turns an address
 * and a PEM text into settings for a real exchange.
 */
#include "test_hub.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "core/task_runtime.h"
#include "platform/curl/curl_exchange.h"

namespace kelbo {

namespace {

std::string fileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

TestHub::TestHub() {
  server_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"/usr/bin/python3", KELBO_TEST_HUB_SCRIPT, folder_.path().string()},
      EnvironmentChanges{});
  const auto portFile = folder_.path() / "port";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Only `port` is waited for; the PEM files are read right after it, so the script must have
  // written them by then.
  while (!std::filesystem::exists(portFile)) {
    if (!server_->running() || std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("the test hub did not start: " + server_->wait().errorOutput);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  port_ = std::stoi(fileText(portFile));
  baseUrl_ = "https://localhost:" + std::to_string(port_) + "/";
  authority_ = fileText(authorityFile());
  stranger_ = fileText(folder_.path() / "stranger.pem");
}

TestHub::~TestHub() = default;

HubBridge testHubBridge(std::string hubBaseUrl, std::string trusted) {
  return HubBridge{
      .hubBaseUrl = std::move(hubBaseUrl),
      .exchange =
          curlExchange({.trustedCertificates = std::move(trusted), .userAgent = "KelboTest/1"}),
      .spawnBlocking = spawnBlocking,
  };
}

}  // namespace kelbo
