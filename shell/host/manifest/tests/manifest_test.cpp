/*
 * Builds manifests from a tiny PNG encoded here, from damaged variants of it and from the
 * compiled-in icon, and checks identity, pixels and files. The small picture has known pixels, so
 * the decoder can be checked byte for byte, which the real icon does not allow.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <regex>
#include <string>

#include "file_bytes.h"
#include "kelbo/build_settings.h"
#include "kelbo/manifest.h"
#include "png_header.h"

namespace kelbo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes in two passes: the first call only finds the size, the second fills a buffer of that
// size. A row stride of 0 means rows without gaps.
Bytes encodePng(unsigned width, unsigned height, const Bytes& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr));
  Bytes png(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr));
  // The second call stores the length really written in `size`, so the buffer is cut to it.
  png.resize(size);
  return png;
}

// 3 × 2 pixels, rows top to bottom; alpha from opaque to fully transparent.
const Bytes pixels{
    255, 0,  0,  255, 0,  255, 0,  128, 0,  0,  255, 0,  //
    28,  28, 30, 255, 24, 24,  24, 1,   10, 20, 30,  200,
};
// Has to stand below `pixels`: constants of one file are initialised from top to bottom, and the
// encoder reads them at start-up.
const Bytes iconPng = encodePng(3, 2, pixels);

// The version is compared with the settings and follows them; name and description are spelled out
// and must be changed here too.
TEST(BuildManifest, HoldsTheProductIdentity) {
  const Manifest manifest = build_manifest(ServedFileTable(), iconPng);
  EXPECT_EQ(manifest.product.name, "Kelbo Time Tracker");
  EXPECT_EQ(manifest.product.version.major, settings::productVersionMajor);
  EXPECT_EQ(manifest.product.version.minor, settings::productVersionMinor);
  EXPECT_EQ(manifest.product.version.patch, settings::productVersionPatch);
  // Needs at least two parts joined by dots, in lower-case letters, digits and hyphens: "a.b"
  // fits, "a" does not.
  EXPECT_TRUE(
      std::regex_match(manifest.product.identifier, std::regex(R"([a-z0-9-]+(\.[a-z0-9-]+)+)")))
      << manifest.product.identifier;
  EXPECT_EQ(manifest.packageDescription, "Kelbo App \u2013 Quorvane");
}

// The pixel 24, 24, 24 with alpha 1 would turn to 0, 0, 0 if colours were multiplied by alpha, so
// equality proves straight RGBA.
TEST(BuildManifest, DecodesTheWindowIconToStraightRgba) {
  const Manifest manifest = build_manifest(ServedFileTable(), iconPng);
  ASSERT_TRUE(manifest.windowIcon);
  EXPECT_EQ(manifest.windowIcon->width, 3U);
  EXPECT_EQ(manifest.windowIcon->height, 2U);
  EXPECT_EQ(manifest.windowIcon->rgba, pixels);
}

TEST(BuildManifest, GoesOnWithoutAnIcon) {
  // The last case keeps 33 bytes: the 8-byte signature and the 25-byte header chunk, which state
  // the size but hold no pixels.
  const struct {
    std::string_view what;
    Bytes png;
  } unreadable[] = {
      {"no bytes", {}},
      {"not a PNG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0}},
      {"cut short",
       Bytes(iconPng.begin(), iconPng.begin() + static_cast<std::ptrdiff_t>(iconPng.size() / 2))},
      {"only the header", Bytes(iconPng.begin(), iconPng.begin() + 33)},
  };
  // Besides the missing icon, each pass checks that name and files are still filled in.
  for (const auto& [what, png] : unreadable) {
    SCOPED_TRACE(what);
    const Manifest manifest = build_manifest(embeddedServedFiles(), png);
    EXPECT_EQ(manifest.windowIcon, std::nullopt);
    EXPECT_EQ(manifest.product.name, "Kelbo Time Tracker");
    EXPECT_TRUE(manifest.files.lookup("/index.html"));
  }
}

// The source picture's own header gives the expected size, so replacing the icon needs no change
// here.
TEST(BuildManifest, UsesTheIconCompiledIntoTheProgram) {
  const std::optional<test_support::PngHeader> source =
      test_support::readPngHeader(readFileBytes(KELBO_WINDOW_ICON_PNG));
  ASSERT_TRUE(source);
  const Manifest manifest = build_manifest(embeddedServedFiles());
  ASSERT_TRUE(manifest.windowIcon);
  EXPECT_EQ(manifest.windowIcon->width, source->width);
  EXPECT_EQ(manifest.windowIcon->height, source->height);
  // Widening the first factor makes the whole product std::size_t; four bytes per pixel.
  EXPECT_EQ(manifest.windowIcon->rgba.size(), std::size_t{source->width} * source->height * 4);
}

}  // namespace
}  // namespace kelbo
