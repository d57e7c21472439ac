// Arbitrary bytes as a WAV file: the reader must refuse or read them, never crash
// or read past the end, and what it reads must be consistent.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzSupport.h"
#include "media/WavFile.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kMediaMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string problem;
  auto wav = media::WavFile::parse(bytes, &problem);
  if (!wav) {
    if (problem.empty()) std::abort();
    return 0;
  }
  const auto& format = wav->format();
  if (format.channels < 1 || format.channels > 2 || wav->samples().size() % format.channels != 0) std::abort();
  if (wav->samples().size() * (format.bitsPerSample / 8) > size) std::abort();
  auto mono = wav->mono(8000);
  if (mono.size() > wav->frameCount() * 8000 / format.sampleRate + 1) std::abort();
  return 0;
}
