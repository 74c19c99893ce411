#include "brotli_stream.h"

#include <brotli/decode.h>

#include <algorithm>
#include <memory>

namespace kelbo {

namespace {

struct DecoderDeleter {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> decompressBrotliStream(
    std::span<const std::uint8_t> compressed) {
  std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) return std::nullopt;

  std::size_t availableIn = compressed.size();
  const std::uint8_t* nextIn = compressed.data();
  // A first guess (text shrinks to about half); the buffer doubles whenever the decoder needs more.
  std::vector<std::uint8_t> plain(std::max<std::size_t>(4 * compressed.size(), 4096));
  std::size_t produced = 0;
  for (;;) {
    std::size_t availableOut = plain.size() - produced;
    std::uint8_t* nextOut = plain.data() + produced;
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(
        decoder.get(), &availableIn, &nextIn, &availableOut, &nextOut, nullptr);
    produced = plain.size() - availableOut;
    switch (result) {
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        plain.resize(2 * plain.size());
        continue;
      case BROTLI_DECODER_RESULT_SUCCESS:
        // Bytes after the end of the stream mean the entry is not one stream.
        if (availableIn != 0) return std::nullopt;
        plain.resize(produced);
        return plain;
      default:  // an error, or the input ended inside the stream
        return std::nullopt;
    }
  }
}

}  // namespace kelbo
