#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "Messaging/EMVoiceConverter.h"
#include "VoiceFiles.h"
#include "base/Files.h"
#include "media/AmrDecoder.h"
#include "media/AmrEncoder.h"
#include "media/AudioPlayer.h"
#include "media/WavFile.h"
#include "support/Sandbox.h"

namespace messaging_test {
namespace {

namespace fs = std::filesystem;
using Mode = media::AmrEncoder::Mode;

class VoiceConverterTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;

  std::string path(const std::string& name) const { return (sandbox.home() / name).string(); }
  std::string write(const std::string& name, const std::string& bytes) const {
    EXPECT_TRUE(base::files::writeAtomically(path(name), bytes));
    return path(name);
  }
  std::string read(const std::string& name) const { return base::files::read(path(name)).value_or("<missing>"); }
  // The files of the sandbox's top folder: a failed run leaves none of its own.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(sandbox.home()))
      if (entry.is_regular_file() && entry.path().filename() != "settings.json")
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The samples of a WAV file written by the conversion, after checking its 48-byte header.
std::vector<std::int16_t> samplesOf(const std::string& wav, std::size_t frames) {
  EXPECT_EQ(wav.size(), 48 + 320 * frames);
  EXPECT_EQ(le32(wav, 4), 320 * frames + 40);
  EXPECT_EQ(le32(wav, 44), 320 * frames);
  std::vector<std::int16_t> out;
  for (std::size_t at = 48; at + 1 < wav.size(); at += 2) out.push_back(static_cast<std::int16_t>(le16(wav, at)));
  return out;
}

TEST_F(VoiceConverterTest, TheHeaderDescribesNFramesOfEightKilohertzMono) {
  for (int n : {0, 1, 250, 3000}) {
    SCOPED_TRACE(n);
    std::FILE* file = std::fopen(path("header.wav").c_str(), "wb");
    ASSERT_TRUE(file);
    writeWavHeader(file, n);
    std::fclose(file);
    const std::string h = read("header.wav");
    ASSERT_EQ(h.size(), 48u);
    EXPECT_EQ(h.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(h, 4), 320u * n + 40);
    EXPECT_EQ(h.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(h, 16), 20u);
    EXPECT_EQ(le16(h, 20), 1u);
    EXPECT_EQ(le16(h, 22), 1u);
    EXPECT_EQ(le32(h, 24), 8000u);
    EXPECT_EQ(le32(h, 28), 16000u);
    EXPECT_EQ(le16(h, 32), 2u);
    EXPECT_EQ(le16(h, 34), 16u);
    EXPECT_EQ(le32(h, 36), 0u);
    EXPECT_EQ(h.substr(40, 4), "data");
    EXPECT_EQ(le32(h, 44), 320u * n);
  }
}

TEST_F(VoiceConverterTest, AVoiceFileDecodesFrameByFrameIntoAWavThePlayerPlays) {
  const auto frames = encode(voiceLike(25 * 160), Mode::MR122);
  ASSERT_EQ(frames.size(), 25u);
  ASSERT_EQ(frames[0].size(), 32u);
  ASSERT_EQ(frames[0][0], 0x3C);
  write("in.amr", amrFile(frames));

  EXPECT_EQ(amrFileToWavFile(path("in.amr").c_str(), path("out.wav").c_str()), 25);
  EXPECT_EQ(samplesOf(read("out.wav"), 25), decodeAll(frames));

  // The stored header, with its 20-byte format chunk, is one the application's player reads.
  auto wav = media::WavFile::read(path("out.wav"));
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->format(), (media::WavFormat{8000, 1, 16}));
  EXPECT_EQ(wav->samples(), decodeAll(frames));
  auto player = media::AudioPlayer::create(path("out.wav"));
  ASSERT_TRUE(player);
  EXPECT_DOUBLE_EQ(player->duration(), 0.5);
}

TEST_F(VoiceConverterTest, EachFrameIsReadAtItsOwnLength) {
  const auto speech = voiceLike(12 * 160);
  auto slice = [&](int from, int count) {
    return std::vector<std::int16_t>(speech.begin() + from * 160, speech.begin() + (from + count) * 160);
  };
  // Speech at 12.2 kbit/s, then at 7.95 and 4.75 (other senders' encoders switch modes).
  auto modeChange = encode(slice(0, 4), Mode::MR122);
  for (auto f : encode(slice(4, 4), Mode::MR795)) modeChange.push_back(f);
  for (auto f : encode(slice(8, 4), Mode::MR475)) modeChange.push_back(f);
  ASSERT_EQ(modeChange[4].size(), 21u);
  ASSERT_EQ(modeChange[8].size(), 13u);
  // Speech, then silence that an encoder with discontinuous transmission sends as
  // silence descriptors and "no data" frames, then speech again.
  auto silence = encode(slice(0, 3), Mode::MR122, true);
  for (auto f : encode(std::vector<std::int16_t>(30 * 160, 0), Mode::MR122, true)) silence.push_back(f);
  for (auto f : encode(slice(3, 3), Mode::MR122, true)) silence.push_back(f);
  auto hasType = [&](int type) {
    for (const auto& f : silence)
      if (((f[0] >> 3) & 0x0F) == type) return true;
    return false;
  };
  ASSERT_TRUE(hasType(8)) << "a silence descriptor";
  ASSERT_TRUE(hasType(15)) << "a no-data frame";

  for (const auto& [name, frames] : {std::pair{"mode change", modeChange}, std::pair{"silence", silence}}) {
    SCOPED_TRACE(name);
    write("in.amr", amrFile(frames));
    EXPECT_EQ(amrFileToWavFile(path("in.amr").c_str(), path("out.wav").c_str()), static_cast<int>(frames.size()));
    EXPECT_EQ(samplesOf(read("out.wav"), frames.size()), decodeAll(frames)) << "what the codec makes of each frame";
  }
}

TEST_F(VoiceConverterTest, BytesThatStartNoFrameAreSkipped) {
  const auto frames = encode(voiceLike(3 * 160), Mode::MR122);
  std::string bytes = amrFile({frames[0]});
  bytes += '\xFF';  // padding bits set: no frame starts here
  bytes += amrFile({frames[1], frames[2]}).substr(6);
  write("in.amr", bytes);
  EXPECT_EQ(amrFileToWavFile(path("in.amr").c_str(), path("out.wav").c_str()), 3);
  EXPECT_EQ(samplesOf(read("out.wav"), 3), decodeAll(frames));
}

TEST_F(VoiceConverterTest, AFrameCutShortIsDropped) {
  const auto frames = encode(voiceLike(3 * 160), Mode::MR122);
  write("in.amr", amrFile(frames).substr(0, 6 + 2 * 32 + 20));
  EXPECT_EQ(amrFileToWavFile(path("in.amr").c_str(), path("out.wav").c_str()), 2);
  EXPECT_EQ(samplesOf(read("out.wav"), 2), decodeAll({frames[0], frames[1]}));
}

TEST_F(VoiceConverterTest, AmrFilesWithoutAFrameFailAndLeaveNoWav) {
  std::mt19937 random(7);
  std::string noise(4000, '\0');
  for (auto& c : noise) c = static_cast<char>(random() & 0xFF);
  std::string reserved = "#!AMR\n";
  for (int type = 9; type <= 14; ++type) reserved += std::string(40, static_cast<char>(type << 3 | 0x04));
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"the magic alone", "#!AMR\n"},
      {"the magic cut short", "#!AMR"},
      {"random bytes", noise},
      {"reserved frame types only", reserved},
      {"a first frame cut short", "#!AMR\n" + std::string("\x3C\x01\x02", 3)},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write("in.amr", c.bytes);
    EXPECT_EQ(amrFileToWavFile(path("in.amr").c_str(), path("out.wav").c_str()), 0);
    EXPECT_EQ(EMVoiceConverter::amrToWav(path("in.amr"), path("out.wav")), 1);
    EXPECT_EQ(files(), std::vector<std::string>{"in.amr"}) << "no WAV, no half-written file";
  }
}

TEST_F(VoiceConverterTest, AFailedConversionKeepsTheFileItWouldHaveReplaced) {
  write("old.wav", "an earlier conversion");
  write("empty.amr", "#!AMR\n");
  EXPECT_EQ(EMVoiceConverter::amrToWav(path("empty.amr"), path("old.wav")), 1);
  EXPECT_EQ(read("old.wav"), "an earlier conversion");
  write("old.amr", "an earlier recording");
  write("short.wav", wavFile(1, 16, std::string(100, '\0')));
  EXPECT_EQ(EMVoiceConverter::wavToAmr(path("short.wav"), path("old.amr")), 1) << "less than one frame";
  EXPECT_EQ(read("old.amr"), "an earlier recording");
  EXPECT_EQ(files(), (std::vector<std::string>{"empty.amr", "old.amr", "old.wav", "short.wav"}));
}

TEST_F(VoiceConverterTest, AHundredMegabyteVoiceFileFailsQuicklyWithoutAWav) {
  // One-byte "no data" frames, 320 bytes of samples each; and bytes that start no frame.
  for (char fill : {'\x7C', '\xFF'}) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(fill)));
    {
      std::FILE* file = std::fopen(path("long.amr").c_str(), "wb");
      ASSERT_TRUE(file);
      std::fwrite("#!AMR\n", 1, 6, file);
      const std::string block(1 << 20, fill);
      for (int i = 0; i < 100; ++i) std::fwrite(block.data(), 1, block.size(), file);
      std::fclose(file);
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(EMVoiceConverter::amrToWav(path("long.amr"), path("long.wav")), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(files(), std::vector<std::string>{"long.amr"});
  }
}

TEST_F(VoiceConverterTest, AThousandSamplesMakeSixFramesAndTheRestIsDropped) {
  const auto samples = voiceLike(1000);
  write("in.wav", wavFile(1, 16, pcm16(samples)));
  EXPECT_EQ(wavFileToAmrFile(path("in.wav").c_str(), path("out.amr").c_str(), 1, 16), 6);
  const std::string amr = read("out.amr");
  ASSERT_EQ(amr.size(), 6u + 6u * 32u);
  EXPECT_EQ(amr, amrFile(encode(std::vector<std::int16_t>(samples.begin(), samples.begin() + 960), Mode::MR122)));
  EXPECT_EQ(EMVoiceConverter::isAMRFile(path("out.amr")), 1);
}

TEST_F(VoiceConverterTest, EachChannelCountAndSampleSizeBecomesOneChannelOfSixteenBits) {
  // Loud channels: the mean of two must not wrap around.
  std::vector<std::int16_t> left = voiceLike(320, 20000), right = voiceLike(320, 20000, 3);
  std::string mono16 = pcm16(left), stereo16, mono8, stereo8;
  std::vector<std::int16_t> mixed, mono8Speech, stereo8Speech;
  for (std::size_t i = 0; i < left.size(); ++i) {
    stereo16 += pcm16({left[i], right[i]});
    mixed.push_back(static_cast<std::int16_t>((left[i] + right[i]) >> 1));
    const auto l8 = static_cast<std::uint8_t>((left[i] >> 8) + 128), r8 = static_cast<std::uint8_t>((right[i] >> 8) + 128);
    mono8 += static_cast<char>(l8);
    stereo8 += static_cast<char>(l8);
    stereo8 += static_cast<char>(r8);
    // Eight-bit samples are taken as they are, shifted into the upper bits; of two channels the first.
    mono8Speech.push_back(static_cast<std::int16_t>(l8 << 7));
    stereo8Speech.push_back(static_cast<std::int16_t>(l8 << 7));
  }
  const struct {
    int channels, bits;
    std::string data;
    std::vector<std::int16_t> speech;
  } rows[] = {{1, 16, mono16, left}, {2, 16, stereo16, mixed}, {1, 8, mono8, mono8Speech}, {2, 8, stereo8, stereo8Speech}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.channels) + " channels, " + std::to_string(row.bits) + " bits");
    write("in.wav", wavFile(row.channels, row.bits, row.data));
    EXPECT_EQ(wavFileToAmrFile(path("in.wav").c_str(), path("out.amr").c_str(), row.channels, row.bits), 2);
    EXPECT_EQ(read("out.amr"), amrFile(encode(row.speech, Mode::MR122)));
    // The voice folder's conversion asks for one channel of 16 bits: another format is refused.
    if (row.channels != 1 || row.bits != 16) {
      EXPECT_EQ(EMVoiceConverter::wavToAmr(path("in.wav"), path("refused.amr")), 1);
      EXPECT_FALSE(base::files::exists(path("refused.amr")));
    }
  }
}

TEST_F(VoiceConverterTest, TheWavHeaderIsWalkedChunkByChunk) {
  const auto samples = voiceLike(2 * 160);
  const std::string data = pcm16(samples);
  const std::string expected = amrFile(encode(samples, Mode::MR122));
  const std::string format16 = formatChunk(1, 16, 16);
  const struct {
    const char* name;
    std::string body;  // after "RIFF" size "WAVE"
    bool converts;
  } cases[] = {
      {"a 16-byte format chunk, then another chunk before the data",
       format16 + chunk("LIST", "INFOISFT\x05\0\0\0Lavf\0", true) + chunk("data", data), true},
      {"an 18-byte format chunk", formatChunk(1, 16, 18) + chunk("data", data), true},
      {"the 48-byte header this converter writes", formatChunk(1, 16, 20) + chunk("data", data), true},
      {"a data chunk that claims more than the file holds", format16 + "data" + std::string("\xFF\xFF\xFF\x7F", 4) + data, true},
      {"no data chunk", format16 + chunk("LIST", std::string(40, 'x')), false},
      {"a chunk that claims four gigabytes", format16 + "junk" + std::string("\xF0\xFF\xFF\xFF", 4) + chunk("data", data),
       false},
      {"a format chunk past the end of the file", "fmt " + std::string("\x10\0\0\0\x01\0\x01\0", 8), false},
      {"data before any format chunk", chunk("data", data) + format16, false},
      {"a format chunk too short for PCM", chunk("fmt ", std::string(14, '\0')) + chunk("data", data), false},
      {"a compressed format", chunk("fmt ", std::string("\x11\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0", 16)) +
                                  chunk("data", data),
       false},
      {"another sample rate", chunk("fmt ", std::string("\x01\0\x01\0\x80\x3e\0\0\0\x7d\0\0\x02\0\x10\0", 16)) +
                                  chunk("data", data),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(path("out.amr"));
    write("in.wav", riff(c.body));
    EXPECT_EQ(EMVoiceConverter::wavToAmr(path("in.wav"), path("out.amr")), c.converts ? 0 : 1);
    if (c.converts)
      EXPECT_EQ(read("out.amr"), expected);
    else
      EXPECT_EQ(files(), std::vector<std::string>{"in.wav"});
  }
  std::string rifx = riff(format16 + chunk("data", data));
  rifx[3] = 'X';
  write("in.wav", rifx);
  EXPECT_EQ(EMVoiceConverter::wavToAmr(path("in.wav"), path("out.amr")), 1) << "not a RIFF file";
}

TEST_F(VoiceConverterTest, MissingFilesAndPathsFail) {
  write("in.amr", amrFile(encode(voiceLike(160), Mode::MR122)));
  write("in.wav", wavFile(1, 16, pcm16(voiceLike(160))));
  EXPECT_EQ(EMVoiceConverter::amrToWav(path("missing.amr"), path("out.wav")), 1);
  EXPECT_EQ(EMVoiceConverter::wavToAmr(path("missing.wav"), path("out.amr")), 1);
  EXPECT_EQ(EMVoiceConverter::amrToWav(path("in.amr"), path("no-folder/out.wav")), 1);
  EXPECT_EQ(EMVoiceConverter::wavToAmr(path("in.wav"), path("no-folder/out.amr")), 1);
  EXPECT_EQ(EMVoiceConverter::amrToWav(path("in.amr"), path("语音.wav")), 1) << "a path that is not plain ASCII";
  EXPECT_EQ(EMVoiceConverter::isAMRFile(path("missing.amr")), 0);
  EXPECT_EQ(EMVoiceConverter::isMP3File(path("missing.mp3")), 0);
  EXPECT_EQ(files(), (std::vector<std::string>{"in.amr", "in.wav"}));
  // Both still convert where they may.
  EXPECT_EQ(EMVoiceConverter::amrToWav(path("in.amr"), path("out.wav")), 0);
  EXPECT_EQ(EMVoiceConverter::wavToAmr(path("in.wav"), path("out.amr")), 0);
}

TEST_F(VoiceConverterTest, HeaderTestsCompareTheFirstBytes) {
  const struct {
    std::string bytes;
    int mp3, amr;
  } cases[] = {
      {"ID", 0, 0},         {"#!AMR", 0, 0},       {"ID3", 1, 0}, {"ID3\x04\0\0\0\0", 1, 0},
      {"#!AMR\n", 0, 1},    {"#!AMR-WB\n", 0, 0}, {"", 0, 0},    {"#!amr\n", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    write("head", c.bytes);
    EXPECT_EQ(fileHasId3Tag(path("head").c_str()), c.mp3);
    EXPECT_EQ(EMVoiceConverter::isMP3File(path("head")), c.mp3);
    EXPECT_EQ(fileHasAmrMagic(path("head").c_str()), c.amr);
    EXPECT_EQ(EMVoiceConverter::isAMRFile(path("head")), c.amr);
  }
}

}  // namespace
}  // namespace messaging_test
