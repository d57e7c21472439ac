// Arbitrary bytes as a movie file, read for its duration: no input may crash the reading,
// a box may never be read past the end, and a duration, when there is one, is a number of
// seconds that is not negative.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzSupport.h"
#include "media/MovieFile.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kMediaMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  std::string why;
  const auto movie = media::MovieFile::parse(std::string_view(reinterpret_cast<const char*>(data), size), &why);
  if (movie && (!std::isfinite(movie->duration) || movie->duration < 0)) std::abort();
  if (!movie && why.empty()) std::abort();
  return 0;
}
