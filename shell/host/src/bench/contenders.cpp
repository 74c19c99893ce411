/*
 * Builds the command line and environment of each program to compare, without starting any. They
 * share a copy of the caller's environment whose XDG folders point below the given data folder.
 * Drawing mode and seed travel as environment variables to the program itself and as arguments to
 * the bare window. Chromium gets the seed through a script written into a copy of the page, and no
 * drawing mode.
 */
#include "contenders.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "first_render_probe.h"

extern char** environ;

namespace kelbo::bench {

namespace {

namespace fs = std::filesystem;

// Inherited KELBO_BENCH_ variables are dropped so that a setting left in the calling shell cannot
// change a run. Callers must therefore append their own after this call.
std::vector<std::string> environmentWithFolders(const fs::path& folders) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string variable(*entry);
    if (!variable.starts_with("XDG_DATA_HOME=") && !variable.starts_with("XDG_CACHE_HOME=") &&
        !variable.starts_with("XDG_CONFIG_HOME=") && !variable.starts_with("KELBO_BENCH_"))
      environment.push_back(variable);
  }
  environment.push_back("XDG_DATA_HOME=" + (folders / "data").string());
  environment.push_back("XDG_CACHE_HOME=" + (folders / "cache").string());
  environment.push_back("XDG_CONFIG_HOME=" + (folders / "config").string());
  environment.push_back("NO_AT_BRIDGE=1");
  return environment;
}

std::string text(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

const char* drawingName(HardwareAcceleration drawing) {
  return drawing == HardwareAcceleration::on ? "compositing on" : "compositing off";
}

Contender kelbo(HardwareAcceleration drawing, const std::optional<fs::path>& seed,
                const fs::path& dataFolders) {
  Contender contender{std::string("Kelbo, ") + drawingName(drawing),
                      {KELBO_STARTUP_PROBE},
                      environmentWithFolders(dataFolders)};
  contender.environment.push_back(std::string("KELBO_BENCH_ACCELERATION=") +
                                  (drawing == HardwareAcceleration::on ? "on" : "off"));
  // Left out rather than set empty, since the probe goes by whether the variable exists.
  if (seed) contender.environment.push_back("KELBO_BENCH_SEED=" + seed->string());
  return contender;
}

Contender bareWebKit(HardwareAcceleration drawing, const std::optional<fs::path>& seed,
                     const fs::path& dataFolders) {
  // The canonical path is absolute, as a file address needs, and resolving it throws if the built
  // files are missing. The optional seed goes last, so its absence shifts no other argument.
  Contender contender{
      std::string("bare WebKitGTK, ") + drawingName(drawing),
      {KELBO_BARE_WEB_VIEW, "file://" + (fs::canonical(KELBO_DIST_DIR) / "index.html").string(),
       drawing == HardwareAcceleration::on ? "on" : "off"},
      environmentWithFolders(dataFolders)};
  if (seed) contender.command.push_back(seed->string());
  return contender;
}

std::optional<Contender> chromium(const std::optional<fs::path>& seed,
                                  const fs::path& dataFolders) {
  if (!fs::exists(KELBO_CHROMIUM)) return std::nullopt;
  const fs::path copy = dataFolders / "dist";
  // A copy that exists is reused with the scripts it already has, so a different seed needs a
  // different data folder.
  if (!fs::exists(copy)) {
    fs::create_directories(dataFolders);
    fs::copy(KELBO_DIST_DIR, copy, fs::copy_options::recursive);
    // The scripts go into the time tracker's own page, not into the top index.html that the
    // command line opens.
    const fs::path page = copy / "kelbo-time-tracker" / "index.html";
    std::string html = text(page);
    const auto head = html.find("<head>");
    if (head == std::string::npos) throw std::runtime_error("no <head> in " + page.string());
    std::string scripts = "<script>" + firstRenderProbe("console.log(report)") + "</script>";
    if (seed) scripts += "<script>" + seedScript(text(*seed)) + "</script>";
    // Six is the length of "<head>": a tag found at 15 puts the scripts at 21, ahead of the rest
    // of the head, so they run before any script there.
    html.insert(head + 6, scripts);
    std::ofstream(page) << html;
  }
  // Logging to stderr carries the probe's console.log line into the pipe that Launched reads.
  Contender contender{
      "Chromium --app",
      {KELBO_CHROMIUM, "--app=file://" + (copy / "index.html").string(),
       "--user-data-dir=" + (dataFolders / "chromium").string(), "--window-position=0,0",
       "--window-size=" + std::to_string(windowWidth) + "," + std::to_string(windowHeight),
       "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
       "--disable-component-update", "--disable-sync", "--enable-logging=stderr", "--v=0"},
      environmentWithFolders(dataFolders)};
  // Chromium refuses to start as root with its sandbox on.
  if (geteuid() == 0) contender.command.push_back("--no-sandbox");
  return contender;
}

}  // namespace kelbo::bench
