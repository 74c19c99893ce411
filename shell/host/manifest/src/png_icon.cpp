/*
 * Decodes a PNG in memory with libpng's simplified interface in two steps: the first reads the
 * picture's size, the second writes the pixels into a buffer of that size. A failure in either
 * gives no icon.
 */
#include "png_icon.h"

#include <png.h>

namespace kelbo {

namespace {

// Releases what libpng holds for the image on every way out, failures included.
class PngReader {
 public:
  // libpng checks the version when reading begins, so it is set first.
  PngReader() { image_.version = PNG_IMAGE_VERSION; }
  // A copy would free the same libpng data twice.
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;
  ~PngReader() { png_image_free(&image_); }

  png_image& image() { return image_; }

 private:
  png_image image_{};
};

}  // namespace

std::optional<Icon> decodePngIcon(std::span<const std::uint8_t> png) {
  PngReader reader;
  png_image& image = reader.image();
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  // The buffer size follows from the format set above: 3 × 2 pixels in RGBA take 24 bytes.
  Icon icon{.width = image.width,
            .height = image.height,
            .rgba = std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, icon.rgba.data(), 0, nullptr)) return std::nullopt;
  return icon;
}

}  // namespace kelbo
