// Arbitrary bytes as a run of AMR-NB frames, each taken at the length its header byte
// announces: the decoder must refuse short or reserved frames and decode the rest
// without reading past them.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "FuzzSupport.h"
#include "media/AmrDecoder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kMediaMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  media::AmrDecoder decoder;
  std::size_t at = 0;
  while (at < size) {
    const int frameSize = media::AmrDecoder::frameSize(data[at]);
    const std::size_t take = frameSize > 0 ? std::min<std::size_t>(static_cast<std::size_t>(frameSize), size - at) : 1;
    // A copy of exactly the frame's bytes, so a read past it is caught by the sanitizer.
    std::vector<std::uint8_t> frame(data + at, data + at + take);
    auto samples = decoder.decode(frame);
    const bool complete = frameSize > 0 && take == static_cast<std::size_t>(frameSize);
    if (samples.has_value() != complete) std::abort();
    at += take;
  }
  return 0;
}
