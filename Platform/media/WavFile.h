#pragma once
// Linear PCM WAV files as the recorder writes and the player reads them: the
// format, the samples as signed 16-bit values (8-bit files are widened), and
// whether the data ended before its chunk said it would.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace media {

struct WavFormat {
  int sampleRate = 8000;
  int channels = 1;
  int bitsPerSample = 16;
  bool operator==(const WavFormat&) const = default;
};

class WavFile {
 public:
  WavFile() = default;
  WavFile(WavFormat format, std::vector<std::int16_t> samples) : format_(format), samples_(std::move(samples)) {}

  // Reads a file's bytes; nothing (and `problem` says why) for anything that is not
  // PCM WAV at 8 or 16 bits with 1 or 2 channels. Samples cut short by the end of
  // the file are kept and the file is marked truncated.
  static std::optional<WavFile> parse(std::string_view bytes, std::string* problem = nullptr);
  static std::optional<WavFile> read(const std::filesystem::path& path, std::string* problem = nullptr);

  // The 44-byte header for `sampleCount` samples (all channels together) of 16-bit data.
  static std::string header(const WavFormat& format, std::uint32_t sampleCount);
  // The whole file, header and samples, written atomically; `format` must say 16 bits.
  static bool write(const std::filesystem::path& path, const WavFormat& format, const std::vector<std::int16_t>& samples);

  const WavFormat& format() const { return format_; }
  // Interleaved when there are two channels.
  const std::vector<std::int16_t>& samples() const { return samples_; }
  bool truncated() const { return truncated_; }
  std::size_t frameCount() const { return format_.channels > 0 ? samples_.size() / format_.channels : 0; }
  double duration() const {
    return format_.sampleRate > 0 ? static_cast<double>(frameCount()) / format_.sampleRate : 0.0;
  }
  // The samples mixed down to one channel at `sampleRate` (linear interpolation).
  std::vector<std::int16_t> mono(int sampleRate) const;

 private:
  WavFormat format_;
  std::vector<std::int16_t> samples_;
  bool truncated_ = false;
};

}  // namespace media
