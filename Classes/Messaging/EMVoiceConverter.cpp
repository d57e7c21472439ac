#include "Messaging/EMVoiceConverter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "base/Files.h"
#include "base/Log.h"
#include "media/AmrDecoder.h"
#include "media/AmrEncoder.h"

namespace {

constexpr std::string_view kAmrMagic = "#!AMR\n";
constexpr std::string_view kId3Tag = "ID3";
constexpr int kFrameSamples = 160;
constexpr std::uint32_t kFrameBytes = kFrameSamples * 2;
constexpr int kSampleRate = 8000;
constexpr std::uint16_t kFormatPcm = 1;
// The format chunk as written: the 16 bytes of PCM and 4 reserved ones.
constexpr std::uint32_t kWrittenFormatSize = 20;
constexpr std::uint32_t kPcmFormatSize = 16;
// RIFF size = header past its own size field (40) + samples.
constexpr std::uint32_t kRiffOverhead = 40;
constexpr std::size_t kWavHeaderSize = 48;

// The file a conversion writes: made beside the target, renamed over it only once the
// whole file is written, removed otherwise.
using base::files::PendingFile;

struct ReadFile {
  explicit ReadFile(const char* path) : file(path ? std::fopen(path, "rb") : nullptr) {}
  ~ReadFile() {
    if (file) std::fclose(file);
  }
  ReadFile(const ReadFile&) = delete;
  ReadFile& operator=(const ReadFile&) = delete;
  std::FILE* file;
};

void put16(std::uint8_t* at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v & 0xFF);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}
std::uint16_t get16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }
std::uint32_t get32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// The whole frame's length for a byte that can start a frame; 0 for any other byte: one
// with its padding bits set, or of a frame type without a defined length.
std::size_t frameLength(std::uint8_t header) {
  if (header & 0x83) return 0;
  return static_cast<std::size_t>(media::AmrDecoder::frameSize(header));
}

int fileHasPrefix(const char* path, std::string_view prefix) {
  ReadFile in(path);
  if (!in.file) return 0;
  std::array<char, 8> head{};
  if (std::fread(head.data(), 1, prefix.size(), in.file) != prefix.size()) return 0;
  return std::string_view(head.data(), prefix.size()) == prefix ? 1 : 0;
}

// Moves the file past the WAV header to the first sample and answers the data chunk's
// size; nothing for a file that is not PCM of the asked channels and sample size at 8 kHz,
// or that has no "data" chunk. Chunks are walked by their sizes (padded to even lengths).
std::optional<std::uint32_t> skipWavHeader(std::FILE* in, int channels, int bitsPerSample) {
  std::array<std::uint8_t, 12> riff{};
  if (std::fread(riff.data(), 1, riff.size(), in) != riff.size() || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
      std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  bool formatSeen = false;
  for (;;) {
    std::array<std::uint8_t, 8> chunk{};
    if (std::fread(chunk.data(), 1, chunk.size(), in) != chunk.size()) return std::nullopt;
    const std::uint32_t size = get32(chunk.data() + 4);
    if (std::memcmp(chunk.data(), "data", 4) == 0) {
      if (!formatSeen) return std::nullopt;
      return size;
    }
    std::int64_t skip = static_cast<std::int64_t>(size) + (size & 1);
    if (std::memcmp(chunk.data(), "fmt ", 4) == 0) {
      std::array<std::uint8_t, kPcmFormatSize> format{};
      if (size < kPcmFormatSize || std::fread(format.data(), 1, format.size(), in) != format.size())
        return std::nullopt;
      if (get16(format.data()) != kFormatPcm || get16(format.data() + 2) != channels ||
          get32(format.data() + 4) != kSampleRate || get16(format.data() + 14) != bitsPerSample)
        return std::nullopt;
      formatSeen = true;
      skip -= kPcmFormatSize;
    }
    // A chunk that claims more than the file holds ends the walk at the next read.
    if (skip > 0 && std::fseek(in, static_cast<long>(skip), SEEK_CUR) != 0) return std::nullopt;
  }
}

}  // namespace

void writeWavHeader(std::FILE* file, int frames) {
  const std::uint32_t data = static_cast<std::uint32_t>(frames) * kFrameBytes;
  std::array<std::uint8_t, kWavHeaderSize> h{};
  std::memcpy(h.data(), "RIFF", 4);
  put32(h.data() + 4, data + kRiffOverhead);
  std::memcpy(h.data() + 8, "WAVEfmt ", 8);
  put32(h.data() + 16, kWrittenFormatSize);
  put16(h.data() + 20, kFormatPcm);
  put16(h.data() + 22, 1);
  put32(h.data() + 24, kSampleRate);
  put32(h.data() + 28, kSampleRate * 2);
  put16(h.data() + 32, 2);
  put16(h.data() + 34, 16);
  // Bytes 36 to 39 stay zero: the format chunk's reserved part.
  std::memcpy(h.data() + 40, "data", 4);
  put32(h.data() + 44, data);
  std::fwrite(h.data(), 1, h.size(), file);
}

int amrFileToWavFile(const char* amrPath, const char* wavPath) {
  ReadFile in(amrPath);
  if (!in.file || !wavPath) return 0;
  std::array<char, kAmrMagic.size()> magic{};
  if (std::fread(magic.data(), 1, magic.size(), in.file) != magic.size() ||
      std::string_view(magic.data(), magic.size()) != kAmrMagic)
    return 0;
  PendingFile out(wavPath);
  if (!out.file()) return 0;
  writeWavHeader(out.file(), 0);

  media::AmrDecoder decoder;
  std::array<std::uint8_t, media::AmrEncoder::kMaxFrameBytes> frame{};
  std::array<std::uint8_t, kFrameBytes> pcm{};
  std::int64_t frames = 0;
  for (int c; (c = std::getc(in.file)) != EOF;) {
    const auto header = static_cast<std::uint8_t>(c);
    // Bytes that cannot start a frame are skipped: each frame says its own length, so a
    // file whose mode changes, or with silence frames among speech, reads on.
    const std::size_t length = frameLength(header);
    if (length == 0) continue;
    frame[0] = header;
    if (std::fread(frame.data() + 1, 1, length - 1, in.file) != length - 1) break;  // cut mid-frame
    const auto samples = decoder.decode(std::span<const std::uint8_t>(frame.data(), length));
    if (!samples) return 0;
    for (int i = 0; i < kFrameSamples; ++i) put16(pcm.data() + 2 * i, static_cast<std::uint16_t>((*samples)[i]));
    if (std::fwrite(pcm.data(), 1, pcm.size(), out.file()) != pcm.size()) return 0;
    if (++frames > kMaxVoiceFrames) {
      base::logWarning() << "voice: " << amrPath << " is longer than a voice message can be";
      return 0;
    }
  }
  if (std::ferror(in.file) || frames == 0) return 0;
  if (std::fseek(out.file(), 0, SEEK_SET) != 0) return 0;
  writeWavHeader(out.file(), static_cast<int>(frames));
  return out.commit() ? static_cast<int>(frames) : 0;
}

int wavFileToAmrFile(const char* wavPath, const char* amrPath, int channels, int bitsPerSample) {
  if ((channels != 1 && channels != 2) || (bitsPerSample != 8 && bitsPerSample != 16)) return 0;
  ReadFile in(wavPath);
  if (!in.file || !amrPath) return 0;
  const auto dataSize = skipWavHeader(in.file, channels, bitsPerSample);
  if (!dataSize) return 0;
  PendingFile out(amrPath);
  if (!out.file()) return 0;
  if (std::fwrite(kAmrMagic.data(), 1, kAmrMagic.size(), out.file()) != kAmrMagic.size()) return 0;

  media::AmrEncoder encoder;
  const std::size_t bytesPerFrame = static_cast<std::size_t>(channels) * (bitsPerSample / 8) * kFrameSamples;
  std::array<std::uint8_t, 2 * 2 * kFrameSamples> raw{};
  std::array<std::int16_t, kFrameSamples> speech{};
  std::array<std::uint8_t, media::AmrEncoder::kMaxFrameBytes> coded{};
  std::uint64_t left = *dataSize;
  int frames = 0;
  // A partial last frame is dropped.
  while (left >= bytesPerFrame && std::fread(raw.data(), 1, bytesPerFrame, in.file) == bytesPerFrame) {
    left -= bytesPerFrame;
    for (int i = 0; i < kFrameSamples; ++i) {
      if (bitsPerSample == 16 && channels == 1) {
        speech[i] = static_cast<std::int16_t>(get16(raw.data() + 2 * i));
      } else if (bitsPerSample == 16) {
        // The mean of both channels, without the wrap of a 16-bit sum.
        const int sum = static_cast<std::int16_t>(get16(raw.data() + 4 * i)) +
                        static_cast<std::int16_t>(get16(raw.data() + 4 * i + 2));
        speech[i] = static_cast<std::int16_t>(sum >> 1);
      } else {
        speech[i] = static_cast<std::int16_t>(raw[static_cast<std::size_t>(i * channels)] << 7);
      }
    }
    const int n = encoder.encode(speech, coded);
    if (n <= 0 || std::fwrite(coded.data(), 1, static_cast<std::size_t>(n), out.file()) != static_cast<std::size_t>(n))
      return 0;
    ++frames;
  }
  if (std::ferror(in.file) || frames == 0) return 0;
  return out.commit() ? frames : 0;
}

int fileHasId3Tag(const char* path) { return fileHasPrefix(path, kId3Tag); }

int fileHasAmrMagic(const char* path) { return fileHasPrefix(path, kAmrMagic); }

namespace {

// The routines take the paths as plain ASCII; any other path fails as if it could not be opened.
bool isAscii(const std::string& path) {
  return std::all_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

int EMVoiceConverter::amrToWav(const std::string& amrPath, const std::string& wavSavePath) {
  if (!isAscii(amrPath) || !isAscii(wavSavePath)) return 1;
  return amrFileToWavFile(amrPath.c_str(), wavSavePath.c_str()) > 0 ? 0 : 1;
}

int EMVoiceConverter::wavToAmr(const std::string& wavPath, const std::string& amrSavePath) {
  if (!isAscii(wavPath) || !isAscii(amrSavePath)) return 1;
  return wavFileToAmrFile(wavPath.c_str(), amrSavePath.c_str(), 1, 16) > 0 ? 0 : 1;
}

int EMVoiceConverter::isMP3File(const std::string& path) { return isAscii(path) ? fileHasId3Tag(path.c_str()) : 0; }

int EMVoiceConverter::isAMRFile(const std::string& path) { return isAscii(path) ? fileHasAmrMagic(path.c_str()) : 0; }
