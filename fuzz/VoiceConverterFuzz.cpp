// Arbitrary bytes as a voice file, converted as the voice folder converts them: the first
// byte picks the direction (and for a WAV the channels and sample size), the rest is the
// file. A conversion either writes a whole target whose size matches the frames it
// reports, or fails and leaves no file at all, never a half-written one.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "FuzzSupport.h"
#include "Messaging/EMVoiceConverter.h"
#include "base/Files.h"

namespace {

namespace fs = std::filesystem;

std::size_t filesIn(const fs::path& folder) {
  std::error_code ec;
  std::size_t count = 0;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kMediaMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const fs::path folder = fuzz::ScratchHome::path() / "voice";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  const fs::path in = folder / "in", out = folder / "out";
  if (!base::files::writeAtomically(in, fuzz::text(data + 1, size - 1))) std::abort();

  const std::uint8_t pick = data[0];
  if ((pick & 1) == 0) {
    const int frames = amrFileToWavFile(in.c_str(), out.c_str());
    if (frames < 0 || frames > kMaxVoiceFrames) std::abort();
    if (frames == 0 ? base::files::exists(out) : base::files::size(out) != 48u + 320u * static_cast<unsigned>(frames))
      std::abort();
  } else {
    static constexpr int kFormats[4][2] = {{1, 16}, {2, 16}, {1, 8}, {2, 8}};
    const auto& format = kFormats[(pick >> 1) & 3];
    const int frames = wavFileToAmrFile(in.c_str(), out.c_str(), format[0], format[1]);
    // Every frame at 12.2 kbit/s takes 32 bytes; each needs 160 samples of input.
    if (frames < 0 || static_cast<std::size_t>(frames) * 160 * format[0] * (format[1] / 8) > size) std::abort();
    if (frames == 0 ? base::files::exists(out) : base::files::size(out) != 6u + 32u * static_cast<unsigned>(frames))
      std::abort();
  }
  // Nothing but the input and, on success, the target: no file left half-written beside it.
  if (filesIn(folder) != (base::files::exists(out) ? 2u : 1u)) std::abort();
  return 0;
}
