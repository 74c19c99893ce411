// Build-time tool: compiles one file into the program as bytes, behind a function
// `std::span<const std::uint8_t> <function>()` in namespace kelbo that <header> declares.
//
// usage: embed_file <input> <output .cpp> <header> <function>

#include <exception>
#include <iostream>
#include <sstream>

#include "cpp_source.h"
#include "file_bytes.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: embed_file <input> <output .cpp> <header> <function>\n";
    return 2;
  }
  try {
    std::ostringstream out;
    out << "// Generated at build time by embed_file; edits are lost.\n"
           "#include <array>\n#include <cstdint>\n#include <span>\n\n"
        << "#include " << kelbo::cppStringLiteral(argv[3])
        << "\n\nnamespace kelbo {\n\nnamespace {\n\n";
    kelbo::writeByteArray(out, "bytes", kelbo::readFileBytes(argv[1]));
    out << "\n}  // namespace\n\nstd::span<const std::uint8_t> " << argv[4]
        << "() { return bytes; }\n\n"
        << "}  // namespace kelbo\n";
    kelbo::writeTextFile(argv[2], out.str());
  } catch (const std::exception& error) {
    std::cerr << "embed_file: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
