/*
 * Checks WAV writing and parsing from both sides. Small helpers assemble files byte by byte, so
 * the parser is fed input that the writer had no part in, and the read helpers pick the writer's
 * output apart at fixed offsets. Most tests build a byte string and parse it in memory; the
 * sandbox's disk serves the round trip and the missing file. The last test constructs its samples
 * directly, to check duration, downmixing and resampling.
 */
#include "media/WavFile.h"

#include <gtest/gtest.h>

#include <string>

#include "base/Files.h"
#include "support/Sandbox.h"

using media::WavFile;
using media::WavFormat;

namespace {

struct WavFileTest : ::testing::Test {
  testing_support::Sandbox sandbox;
};

// Low byte first, as RIFF stores its numbers: 1000 becomes E8 03 00 00.
std::string le32(std::uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}
std::string le16(std::uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

// The fields fill exactly 16 bytes; a larger size pads the body with zeros, so 18 adds a two-byte
// extension size of 0. The byte rate and block align are derived, e.g. 8000 * 1 * 16 / 8 = 16000
// and 2.
std::string fmtChunk(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                     std::uint32_t size = 16) {
  std::string body = le16(tag) + le16(channels) + le32(rate) + le32(rate * channels * bits / 8) +
                     le16(static_cast<std::uint16_t>(channels * bits / 8)) + le16(bits);
  body.resize(size, '\0');
  return "fmt " + le32(size) + body;
}

// The RIFF size leaves out its own eight-byte header but counts "WAVE", hence the 4.
std::string riff(const std::string& chunks) { return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks; }

std::uint32_t read32(const std::string& b, std::size_t at) {
  // Going through unsigned char keeps bytes above 0x7F from sign-extending over the others; the
  // top byte is widened before its shift so that it can't run into an int's sign bit.
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8 |
         static_cast<unsigned char>(b[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t read16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

TEST_F(WavFileTest, WrittenFileHasTheStandardHeaderAndReadsBack) {
  auto path = sandbox.home() / "a.wav";
  std::vector<std::int16_t> samples = {0, 1000, -1000, 32767, -32768};
  ASSERT_TRUE(WavFile::write(path, WavFormat{8000, 1, 16}, samples));
  auto bytes = base::files::read(path).value();
  // 12 bytes of RIFF header, 24 of format chunk and 8 of data header make 44, then five samples of
  // two bytes. Asserted, because the reads below index into these bytes unchecked.
  ASSERT_EQ(bytes.size(), 44u + 10u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(read32(bytes, 4), 36u + 10u);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(read32(bytes, 16), 16u);
  EXPECT_EQ(read16(bytes, 20), 1) << "PCM";
  EXPECT_EQ(read16(bytes, 22), 1) << "mono";
  EXPECT_EQ(read32(bytes, 24), 8000u);
  EXPECT_EQ(read32(bytes, 28), 16000u) << "bytes per second";
  EXPECT_EQ(read16(bytes, 32), 2) << "block align";
  EXPECT_EQ(read16(bytes, 34), 16);
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(read32(bytes, 40), 10u);

  auto wav = WavFile::read(path);
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->format(), (WavFormat{8000, 1, 16}));
  EXPECT_EQ(wav->samples(), samples);
  EXPECT_FALSE(wav->truncated());
}

TEST_F(WavFileTest, BadFilesAreRefusedWithAReason) {
  // The bytes are held as std::string because most cases contain zero bytes, which would end a C
  // string early. The last case's size would wrap a 32-bit offset: 20 + 0xFFFFFFF0 comes to 4.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"only RIFF", "RIFF"},
      {"not WAVE", "RIFF" + le32(4) + "AVI "},
      {"format chunk too short", riff("fmt " + le32(8) + std::string(8, '\0'))},
      {"float samples", riff(fmtChunk(3, 1, 8000, 32) + "data" + le32(0))},
      {"24-bit samples", riff(fmtChunk(1, 1, 8000, 24) + "data" + le32(0))},
      {"three channels", riff(fmtChunk(1, 3, 8000, 16) + "data" + le32(0))},
      {"zero rate", riff(fmtChunk(1, 1, 0, 16) + "data" + le32(0))},
      // One sample a second: a few kilobytes would become gigabytes at a usual rate.
      {"one sample a second", riff(fmtChunk(1, 1, 1, 16) + "data" + le32(4) + "abcd")},
      {"a rate beyond any recorder", riff(fmtChunk(1, 1, 384001, 16) + "data" + le32(0))},
      {"data before format", riff("data" + le32(2) + "ab" + fmtChunk(1, 1, 8000, 16))},
      {"no data chunk", riff(fmtChunk(1, 1, 8000, 16))},
      {"chunk size past the end", riff("LIST" + le32(0xFFFFFFF0) + fmtChunk(1, 1, 8000, 16))},
  };
  for (const auto& [name, bytes] : cases) {
    // Fresh for each case, so a reason left by an earlier one can't pass for this one's.
    std::string problem;
    EXPECT_FALSE(WavFile::parse(bytes, &problem)) << name;
    EXPECT_FALSE(problem.empty()) << name;
  }
  std::string problem;
  EXPECT_FALSE(WavFile::read(sandbox.home() / "missing.wav", &problem));
  EXPECT_FALSE(problem.empty());
}

TEST_F(WavFileTest, DataCutShortIsKeptAndMarkedTruncated) {
  // Seven bytes stand where the chunk claims 1000; the odd last byte must not become a sample.
  std::string samples = le16(100) + le16(200) + le16(300) + "\x01";  // three samples and a half
  auto wav = WavFile::parse(riff(fmtChunk(1, 1, 8000, 16) + "data" + le32(1000) + samples));
  ASSERT_TRUE(wav);
  EXPECT_TRUE(wav->truncated());
  EXPECT_EQ(wav->samples(), (std::vector<std::int16_t>{100, 200, 300}));
}

TEST_F(WavFileTest, OtherChunksAndLongerFormatChunksAreSkipped) {
  // An 18-byte format chunk (with its extension size), an odd-sized chunk padded to even, then the data.
  std::string file = riff(fmtChunk(1, 1, 8000, 16, 18) + "LIST" + le32(3) + "abc" + std::string(1, '\0') + "data" + le32(4) +
                          le16(7) + le16(static_cast<std::uint16_t>(-7)));
  auto wav = WavFile::parse(file);
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->samples(), (std::vector<std::int16_t>{7, -7}));
}

TEST_F(WavFileTest, EightBitSamplesAreWidenedAroundTheirMiddle) {
  // The explicit length keeps the final zero byte. Unsigned 8-bit silence is 128, so 0x80 gives 0,
  // 0xFF gives 127 * 256 = 32512 and 0x00 gives -128 * 256 = -32768.
  auto wav = WavFile::parse(riff(fmtChunk(1, 1, 8000, 8) + "data" + le32(3) + std::string("\x80\xFF\x00", 3)));
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->samples(), (std::vector<std::int16_t>{0, 127 << 8, -32768}));
}

TEST_F(WavFileTest, StereoMixesDownAndResamples) {
  std::vector<std::int16_t> stereo;
  for (int i = 0; i < 1600; ++i) {
    stereo.push_back(1000);
    stereo.push_back(3000);
  }
  WavFile wav(WavFormat{16000, 2, 16}, stereo);
  // The 3200 values are 1600 left-right pairs, and 1600 / 16000 is 0.1 seconds; counting values
  // instead of pairs would give 0.2.
  EXPECT_DOUBLE_EQ(wav.duration(), 0.1);
  auto mono = wav.mono(8000);
  ASSERT_EQ(mono.size(), 800u) << "half the rate, half the samples";
  // Each pair averages to (1000 + 3000) / 2, and resampling a constant signal must leave it
  // unchanged, including at the ends.
  for (auto s : mono) ASSERT_EQ(s, 2000);
  EXPECT_EQ(wav.mono(16000).size(), 1600u);
}

}  // namespace
