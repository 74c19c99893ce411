// Assembles the one served page document from its template, style sheets, scripts and inline
// assets.
//
// Markers: @@style@@ and @@script@@ in the template take the listed files in order; then, in the
// whole document, @@NAME@@ takes a --define and @@data:PATH@@ becomes a base64 data URL of PATH
// (relative to --root). An unresolved marker fails the build, so a typo never reaches the page.
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/media_types.h"

namespace {

// Binary mode keeps the bytes as they are on disk, which images and fonts need and which leaves
// line ends in text alone. An empty file gives an empty string, not an error; only a file that
// cannot be opened throws.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Takes three bytes at a time as one 24-bit number and writes it as four 6-bit digits; one or two
// bytes left over are padded with '=' to a full group of four.
std::string base64(const std::string& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts matter where char is signed: a byte of 0x80 or more would otherwise be negative
    // and set the bits of its neighbours.
    unsigned n = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 |
                 (unsigned char)bytes[i + 2];
    out += alphabet[n >> 18 & 63];
    out += alphabet[n >> 12 & 63];
    out += alphabet[n >> 6 & 63];
    out += alphabet[n & 63];
  }
  // One or two bytes remain. "Ma" (77, 97) gives the digits 19, 22 and 4, so "TWE="; "M" alone
  // gives 19 and 16, so "TQ==".
  if (i < bytes.size()) {
    unsigned n = (unsigned char)bytes[i] << 16;
    if (i + 1 < bytes.size()) n |= (unsigned char)bytes[i + 1] << 8;
    out += alphabet[n >> 18 & 63];
    out += alphabet[n >> 12 & 63];
    out += i + 1 < bytes.size() ? alphabet[n >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

// An extension without a known type stops the build, as the data URL could not name its type.
std::string mediaTypeOf(const std::string& path) {
  const auto type = kelbo::mediaTypeOfExtension(path);
  if (!type) throw std::runtime_error("no media type for " + path);
  return std::string(*type);
}

// Joins the files in the order given, each starting on a new line, so the last line of one cannot
// run into the first of the next.
std::string concat(const std::vector<std::string>& paths) {
  std::string out;
  for (const auto& path : paths) {
    std::string text = readFile(path);
    // An inline script or style ends at the first closing tag, wherever it stands.
    if (text.find("</script") != std::string::npos || text.find("</style") != std::string::npos)
      throw std::runtime_error(path + " contains a closing script or style tag");
    out += text;
    if (!text.empty() && text.back() != '\n') out += '\n';
  }
  // Each non-empty file has left a line feed at the end, so exactly that one is dropped: "a" and
  // "b\n" become "a\nb".
  if (!out.empty()) out.pop_back();
  return out;
}

// Replaces the first occurrence only. A second one stays in the page and is then looked up by
// resolveMarkers like any other name.
void replaceOnce(std::string& text, const std::string& marker, const std::string& value) {
  auto at = text.find(marker);
  if (at == std::string::npos) throw std::runtime_error("template lacks " + marker);
  text.replace(at, marker.size(), value);
}

// Copies the text from left to right and puts each value straight into the output, so inserted
// values are not searched for markers themselves. In "a@@X@@b" open is 1, close is 4, the name is
// "X" and the scan goes on at 6. A single @, as in a style rule, is plain text.
std::string resolveMarkers(const std::string& text,
                           const std::map<std::string, std::string>& values,
                           const std::string& root) {
  std::string out;
  std::size_t pos = 0;
  while (true) {
    auto open = text.find("@@", pos);
    if (open == std::string::npos) break;
    auto close = text.find("@@", open + 2);
    if (close == std::string::npos) throw std::runtime_error("unterminated marker");
    std::string name = text.substr(open + 2, close - open - 2);
    out.append(text, pos, open - pos);
    if (name.rfind("data:", 0) == 0) {
      std::string path = root + "/" + name.substr(5);
      out += "data:" + mediaTypeOf(path) + ";base64," + base64(readFile(path));
    } else {
      auto value = values.find(name);
      if (value == values.end()) throw std::runtime_error("unknown marker @@" + name + "@@");
      out += value->second;
    }
    pos = close + 2;
  }
  out.append(text, pos);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::string templatePath, outPath, root = ".";
    std::vector<std::string> styles, scripts;
    std::map<std::string, std::string> values;
    // Where bare arguments go: --style and --script set it and may be followed by many paths,
    // while each option that takes one value clears it.
    std::vector<std::string>* list = nullptr;
    for (int i = 1; i < argc; ++i) {
      std::string arg = argv[i];
      // Moves the loop's own index on, so the value is not read again as an option, even when it
      // starts with "--".
      auto next = [&]() -> std::string {
        if (++i >= argc) throw std::runtime_error(arg + " needs a value");
        return argv[i];
      };
      if (arg == "--template")
        templatePath = next(), list = nullptr;
      else if (arg == "--out")
        outPath = next(), list = nullptr;
      else if (arg == "--root")
        root = next(), list = nullptr;
      else if (arg == "--define") {
        std::string pair = next();
        // Splits at the first '=', so the value may contain more of them; a name defined twice
        // keeps the later value.
        auto eq = pair.find('=');
        if (eq == std::string::npos) throw std::runtime_error("--define needs NAME=VALUE");
        values[pair.substr(0, eq)] = pair.substr(eq + 1);
        list = nullptr;
      } else if (arg == "--style")
        list = &styles;
      else if (arg == "--script")
        list = &scripts;
      else if (list)
        list->push_back(arg);
      else
        throw std::runtime_error("unexpected argument " + arg);
    }
    if (templatePath.empty() || outPath.empty())
      throw std::runtime_error("--template and --out are required");

    // Sources are put in first, so their own markers (font and image data) resolve in the second
    // pass.
    std::string page = readFile(templatePath);
    replaceOnce(page, "@@style@@", concat(styles));
    replaceOnce(page, "@@script@@", concat(scripts));
    page = resolveMarkers(page, values, root);

    // Opening empties an existing file, so this waits until the page is complete: a missing source
    // or unknown marker leaves the former page in place.
    std::ofstream out(outPath, std::ios::binary);
    out << page;
    if (!out) throw std::runtime_error("cannot write " + outPath);
    std::cout << "page " << outPath << ": " << page.size() << " bytes\n";
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "assemble_page: " << error.what() << '\n';
    return 1;
  }
}
