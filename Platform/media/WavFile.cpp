/*
 * Walks the chunks of a RIFF file in order, takes the format from "fmt " and returns as soon as
 * "data" has been turned into signed 16-bit samples. read() hands a file's bytes to parse(), while
 * write() puts header() in front of the samples. mono() averages the channels first and resamples
 * afterwards. Numbers are put together and taken apart byte by byte, so the machine's own byte
 * order does not matter.
 */
#include "media/WavFile.h"

#include <algorithm>
#include <cstring>

#include "base/CheckedNumber.h"
#include "base/Files.h"

namespace media {

namespace {

// The caller must have checked that four bytes stand at `at`. Each goes through unsigned char
// first, since a signed char of 0x80 or more would spread its sign over the higher bytes.
std::uint32_t le32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t le16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

std::optional<WavFile> fail(std::string* problem, const char* why) {
  if (problem) *problem = why;
  return std::nullopt;
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 384000;

}  // namespace

std::optional<WavFile> WavFile::parse(std::string_view bytes, std::string* problem) {
  // The RIFF size in bytes 4 to 7 is passed over; the walk goes by the bytes really there.
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
    return fail(problem, "not a RIFF WAVE file");

  std::optional<WavFormat> format;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    std::string_view id = bytes.substr(at, 4);
    // Kept in 64 bits, so that adding the body's offset to a size near the 32-bit limit cannot
    // wrap.
    std::uint64_t size = le32(bytes, at + 4);
    std::size_t body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > bytes.size()) return fail(problem, "format chunk too short");
      std::uint16_t tag = le16(bytes, body);
      WavFormat f;
      f.channels = le16(bytes, body + 2);
      // A rate beyond an int is none, which the range below refuses.
      f.sampleRate = base::checkedNumber<int>(le32(bytes, body + 4)).value_or(0);
      f.bitsPerSample = le16(bytes, body + 14);
      if (tag != kFormatPcm && tag != kFormatExtensible) return fail(problem, "not linear PCM");
      if (f.channels < 1 || f.channels > 2) return fail(problem, "unsupported channel count");
      if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return fail(problem, "unsupported sample size");
      // Below the lowest rate of any real recording, converting a short file to a usual rate
      // would multiply it thousands of times.
      if (f.sampleRate < kMinSampleRate || f.sampleRate > kMaxSampleRate) return fail(problem, "unsupported sample rate");
      format = f;
    } else if (id == "data") {
      // Without the format the width of a sample is unknown, so "fmt " has to come first.
      if (!format) return fail(problem, "data before the format chunk");
      WavFile wav;
      wav.format_ = *format;
      std::size_t available = bytes.size() - body;
      // The chunk may claim more than the file holds; only what is there is taken.
      std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(size, available));
      wav.truncated_ = size > available;
      const std::size_t bytesPerFrame = static_cast<std::size_t>(format->channels) * (format->bitsPerSample / 8);
      // Drops an incomplete frame at the end: 16-bit stereo has 4 bytes a frame, so 10 bytes are
      // cut to 8, which is 4 samples.
      length -= length % bytesPerFrame;
      if (format->bitsPerSample == 16) {
        wav.samples_.resize(length / 2);
        for (std::size_t i = 0; i < wav.samples_.size(); ++i)
          wav.samples_[i] = static_cast<std::int16_t>(le16(bytes, body + 2 * i));
      } else {
        wav.samples_.resize(length);
        // 8-bit samples are unsigned around 128: 128 becomes 0, 255 becomes 127 * 256 = 32512 and
        // 0 becomes -32768.
        for (std::size_t i = 0; i < length; ++i)
          wav.samples_[i] = static_cast<std::int16_t>((static_cast<int>(static_cast<unsigned char>(bytes[body + i])) - 128) << 8);
      }
      return wav;
    }
    // Chunks are padded to an even length.
    std::uint64_t next = static_cast<std::uint64_t>(body) + size + (size & 1);
    // A 5-byte body at 20 puts the next chunk at 26. A position past the end stops the walk, and
    // testing it before the narrowing keeps `at` within the bytes.
    if (next > bytes.size()) break;
    at = static_cast<std::size_t>(next);
  }
  return fail(problem, format ? "no data chunk" : "no format chunk");
}

std::optional<WavFile> WavFile::read(const std::filesystem::path& path, std::string* problem) {
  auto bytes = base::files::read(path);
  if (!bytes) return fail(problem, "cannot read the file");
  return parse(*bytes, problem);
}

std::string WavFile::header(const WavFormat& format, std::uint32_t sampleCount) {
  const std::uint32_t dataBytes = sampleCount * 2;
  const std::uint16_t blockAlign = static_cast<std::uint16_t>(format.channels * 2);
  std::string out;
  out.reserve(44);
  out += "RIFF";
  // Counts everything after this field: the 36 header bytes still to come and the data. Four
  // samples are 8 bytes, so 44 is written.
  put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, kFormatPcm);
  put16(out, static_cast<std::uint16_t>(format.channels));
  put32(out, static_cast<std::uint32_t>(format.sampleRate));
  // Bytes a second: 8000 Hz mono gives 8000 * 2 = 16000.
  put32(out, static_cast<std::uint32_t>(format.sampleRate) * blockAlign);
  put16(out, blockAlign);
  // 16 whatever the format says, to agree with the two bytes a sample counted above.
  put16(out, 16);
  out += "data";
  put32(out, dataBytes);
  return out;
}

bool WavFile::write(const std::filesystem::path& path, const WavFormat& format, const std::vector<std::int16_t>& samples) {
  if (format.bitsPerSample != 16 || format.channels < 1) return false;
  std::string bytes = header(format, static_cast<std::uint32_t>(samples.size()));
  bytes.reserve(bytes.size() + samples.size() * 2);
  for (std::int16_t s : samples) put16(bytes, static_cast<std::uint16_t>(s));
  return base::files::writeAtomically(path, bytes);
}

std::vector<std::int16_t> WavFile::mono(int sampleRate) const {
  const std::size_t frames = frameCount();
  if (frames == 0 || sampleRate <= 0) return {};
  std::vector<double> mixed(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    double sum = 0;
    // Summed as double, so two loud channels cannot overflow 16 bits.
    for (int c = 0; c < format_.channels; ++c) sum += samples_[i * format_.channels + c];
    mixed[i] = sum / format_.channels;
  }
  if (sampleRate == format_.sampleRate) return {mixed.begin(), mixed.end()};
  // Source frames per output frame: from 16000 to 8000 Hz it is 2, and 100 frames become 50; from
  // 8000 to 16000 Hz it is 0.5, and they become 200.
  const double step = static_cast<double>(format_.sampleRate) / sampleRate;
  const auto count = static_cast<std::size_t>(static_cast<double>(frames) / step);
  std::vector<std::int16_t> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    double pos = i * step;
    auto left = static_cast<std::size_t>(pos);
    // The last frame has no right neighbour and stands in for it: of 100 frames, position 99.5
    // blends frame 99 with itself.
    std::size_t right = std::min(left + 1, frames - 1);
    double t = pos - left;
    out[i] = static_cast<std::int16_t>(mixed[left] * (1 - t) + mixed[right] * t);
  }
  return out;
}

}  // namespace media
