// Build-time tool: makes the served-file table from the served tree. Every file below the tree
// becomes one entry: its path is "/" and the path below the tree, its data the file's bytes
// brotli-compressed with the default window. Entries are written sorted by path, so the program
// finds them by binary search and builds nothing at run time.
//
// usage: generate_served_files <served tree> <output .cpp>

#include <brotli/encode.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cpp_source.h"
#include "file_bytes.h"

namespace fs = std::filesystem;

namespace kelbo {
namespace {

std::vector<fs::path> filesBelow(const fs::path& root) {
  if (!fs::is_directory(root)) throw std::runtime_error(root.string() + " is not a folder");
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

std::string servedPath(const fs::path& root, const fs::path& file) {
  std::string path = "/";
  path += file.lexically_relative(root).generic_string();
  return path;
}

std::vector<std::uint8_t> compress(std::span<const std::uint8_t> plain) {
  std::vector<std::uint8_t> compressed(BrotliEncoderMaxCompressedSize(plain.size()));
  std::size_t size = compressed.size();
  if (compressed.empty() ||
      !BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             plain.size(), plain.data(), &size, compressed.data())) {
    throw std::runtime_error("brotli could not compress the data");
  }
  compressed.resize(size);
  return compressed;
}

std::string tableSource(const fs::path& root, const std::vector<fs::path>& files) {
  std::vector<std::pair<std::string, fs::path>> entries;
  for (const fs::path& file : files) entries.emplace_back(servedPath(root, file), file);
  std::ranges::sort(entries);

  std::ostringstream out;
  out << "// Generated at build time by generate_served_files; edits are lost.\n"
         "#include <array>\n#include <cstdint>\n\n#include \"kelbo/served_files.h\"\n\n"
         "namespace kelbo {\n\nnamespace {\n\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    writeByteArray(out, "file" + std::to_string(i), compress(readFileBytes(entries[i].second)));
  }
  out << "\nconstexpr std::array<ServedFile, " << entries.size() << "> entries{\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    out << "    ServedFile{" << cppStringLiteral(entries[i].first) << ", file" << i << "},\n";
  }
  out << "};\n\n}  // namespace\n\n"
         "ServedFileTable embeddedServedFiles() { return ServedFileTable(entries); }\n\n"
         "}  // namespace kelbo\n";
  return out.str();
}

// Leaves an unchanged table untouched, so that it is not compiled again.
void writeIfChanged(const fs::path& output, const std::string& source) {
  if (fs::exists(output) &&
      readFileBytes(output) == std::vector<std::uint8_t>(source.begin(), source.end())) {
    return;
  }
  writeTextFile(output, source);
}

}  // namespace
}  // namespace kelbo

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: generate_served_files <served tree> <output .cpp>\n";
    return 2;
  }
  try {
    const fs::path root = fs::absolute(argv[1]);
    kelbo::writeIfChanged(argv[2], kelbo::tableSource(root, kelbo::filesBelow(root)));
  } catch (const std::exception& error) {
    std::cerr << "generate_served_files: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
