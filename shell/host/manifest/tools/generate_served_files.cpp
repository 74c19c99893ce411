// Build-time tool: makes a served-file table from served trees. Every file below a tree becomes one
// entry: its path is "/" and the path below its tree, its data the file's bytes brotli-compressed
// with the default window. Entries are written sorted by path, so the program finds them by binary
// search and builds nothing at run time. The table is returned by `ServedFileTable <function>()`.
// Further trees add files to the first (the tests' fixture pages); a path may come from one only.
//
// usage: generate_served_files <output .cpp> <function> <served tree>...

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

using Entries = std::vector<std::pair<std::string, fs::path>>;

Entries entriesOf(const std::vector<fs::path>& roots) {
  Entries entries;
  for (const fs::path& root : roots) {
    for (const fs::path& file : filesBelow(root))
      entries.emplace_back(servedPath(root, file), file);
  }
  std::ranges::sort(entries);
  const auto twice = std::ranges::adjacent_find(entries, {}, &Entries::value_type::first);
  if (twice != entries.end()) throw std::runtime_error(twice->first + " is served from two trees");
  return entries;
}

std::string tableSource(const Entries& entries, const std::string& function) {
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
      << "ServedFileTable " << function << "() { return ServedFileTable(entries); }\n\n"
      << "}  // namespace kelbo\n";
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
  if (argc < 4) {
    std::cerr << "usage: generate_served_files <output .cpp> <function> <served tree>...\n";
    return 2;
  }
  try {
    std::vector<fs::path> roots;
    for (int tree = 3; tree < argc; ++tree) roots.push_back(fs::absolute(argv[tree]));
    kelbo::writeIfChanged(argv[1], kelbo::tableSource(kelbo::entriesOf(roots), argv[2]));
  } catch (const std::exception& error) {
    std::cerr << "generate_served_files: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
