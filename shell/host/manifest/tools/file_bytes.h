// Whole files as bytes, for the build-time generators and the tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace kelbo {

// Throws std::runtime_error naming the file when it cannot be read.
std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& file);

// Writes `text` to `file` in one go; throws std::runtime_error naming the file when that fails.
void writeTextFile(const std::filesystem::path& file, std::string_view text);

}  // namespace kelbo
