// The programs the benchmarks compare, all showing the built time tracker in a window of the main
// window's size at the screen's top left: the program, a bare WebKitGTK window and Chromium in
// app mode. Each gets its own data folders below a work folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/hardware_acceleration.h"

namespace kelbo::bench {

inline constexpr int windowWidth = 1440;
inline constexpr int windowHeight = 900;

struct Contender {
  std::string name;
  std::vector<std::string> command;
  std::vector<std::string> environment;
};

// `seed`: a file whose text becomes the stored data at the first start, or none for a first start
// without data. `dataFolders`: below which the contender keeps its data.
Contender kelbo(HardwareAcceleration drawing, const std::optional<std::filesystem::path>& seed,
                const std::filesystem::path& dataFolders);
Contender bareWebKit(HardwareAcceleration drawing, const std::optional<std::filesystem::path>& seed,
                     const std::filesystem::path& dataFolders);
// Nothing when Chromium is not installed. Its page is a copy of the built files, with the probe
// (and the seed) in its head, made in `dataFolders`.
std::optional<Contender> chromium(const std::optional<std::filesystem::path>& seed,
                                  const std::filesystem::path& dataFolders);

const char* drawingName(HardwareAcceleration drawing);

}  // namespace kelbo::bench
