/*
 * Runs the AMR narrowband encoder and decoder against each other and against known frame sizes.
 * Samples are 8 kHz, 16-bit mono and go in blocks of 160, which is 20 ms; each block becomes one
 * frame whose first byte tells its type and so its length. A codec object carries state from frame
 * to frame, so a round trip keeps one encoder and one decoder for the whole signal. The other
 * tests cover bad or short frames and codecs that have been moved from.
 */
#include "media/AmrDecoder.h"
#include "media/AmrEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "support/Sandbox.h"

using media::AmrDecoder;
using media::AmrEncoder;

namespace {

struct AmrCodecTest : ::testing::Test {
  testing_support::Sandbox sandbox;
};

// A sine at 8 kHz. A length of 0.02 s gives 0.02 * 8000 = 160 samples, exactly one frame.
std::vector<std::int16_t> tone(double hertz, double seconds, double amplitude = 8000) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 8000));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(amplitude * std::sin(2 * std::numbers::pi * hertz * i / 8000.0));
  return samples;
}

// Signal-to-noise ratio in dB of `decoded` against `original`, after finding the
// codec's delay (the lag that matches best).
double snrAfterDelay(const std::vector<std::int16_t>& original, const std::vector<std::int16_t>& decoded) {
  // The best over lags 0 to 199 is returned, since the decoded signal comes out later than the
  // original by an amount not known here.
  double best = -1e9;
  // Stopping 400 samples early keeps decoded[i + lag] in range: for 8000 samples the highest index
  // is 7599 + 199 = 7798. The original must be longer than 2000 samples, or nothing is left to
  // compare.
  const std::size_t from = 1600, to = original.size() - 400;  // past the codec's start-up
  for (std::size_t lag = 0; lag < 200; ++lag) {
    double signal = 0, noise = 0;
    for (std::size_t i = from; i < to; ++i) {
      double diff = static_cast<double>(decoded[i + lag]) - original[i];
      signal += static_cast<double>(original[i]) * original[i];
      noise += diff * diff;
    }
    // The floor of 1.0 keeps a perfect match from dividing by zero.
    best = std::max(best, 10 * std::log10(signal / std::max(noise, 1.0)));
  }
  return best;
}

TEST_F(AmrCodecTest, ToneRoundTripsThroughThirtyTwoByteFramesWithBoundedError) {
  auto input = tone(1000, 1.0);
  AmrEncoder encoder;
  AmrDecoder decoder;
  std::vector<std::int16_t> output;
  for (std::size_t at = 0; at + 160 <= input.size(); at += 160) {
    auto frame = encoder.encode(std::span<const std::int16_t, 160>(input.data() + at, 160));
    ASSERT_EQ(frame.size(), 32u) << "12.2 kbit/s frames are 32 bytes";
    EXPECT_EQ(frame[0], 0x3C) << "header byte of a 12.2 kbit/s speech frame";
    auto samples = decoder.decode(frame);
    ASSERT_TRUE(samples.has_value());
    output.insert(output.end(), samples->begin(), samples->end());
  }
  ASSERT_EQ(output.size(), input.size());
  EXPECT_EQ(input, tone(1000, 1.0)) << "the caller's samples are left as they were";
  // Above 10 dB the error has less than a tenth of the signal's power; the codec is lossy, so
  // equal samples cannot be asked for.
  EXPECT_GT(snrAfterDelay(input, output), 10.0);
}

TEST_F(AmrCodecTest, LowerModesWriteTheirOwnFrameSizes) {
  auto input = tone(440, 0.02);
  AmrEncoder encoder;
  // Sizes are the bits of 20 ms rounded up to bytes, plus the header: 4.75 kbit/s gives 95 bits,
  // 12 bytes, 13 in all; 12.2 kbit/s gives 244 bits, 31 bytes, 32 in all.
  const std::pair<AmrEncoder::Mode, std::size_t> cases[] = {
      {AmrEncoder::Mode::MR475, 13}, {AmrEncoder::Mode::MR67, 18}, {AmrEncoder::Mode::MR102, 27}, {AmrEncoder::Mode::MR122, 32}};
  for (auto [mode, size] : cases) {
    auto frame = encoder.encode(std::span<const std::int16_t, 160>(input.data(), 160), mode);
    EXPECT_EQ(frame.size(), size) << "mode " << static_cast<int>(mode);
    EXPECT_EQ(AmrDecoder::frameSize(frame[0]), static_cast<int>(size));
  }
}

TEST_F(AmrCodecTest, FrameSizesFollowTheHeaderByte) {
  // The type sits in bits 3 to 6: 0x3C >> 3 is 7, the 12.2 mode, and 0x44 >> 3 is 8, the comfort
  // noise frame of 6 bytes. Type 15 (0x7C) is the header alone, and types with no frame give 0.
  const std::pair<std::uint8_t, int> cases[] = {
      {0x04, 13}, {0x0C, 14}, {0x14, 16}, {0x1C, 18}, {0x24, 20}, {0x2C, 21}, {0x34, 27}, {0x3C, 32},
      {0x44, 6},  {0x7C, 1},  {0x4C, 0},  {0x64, 0},  {0x74, 0},
  };
  for (auto [header, size] : cases) EXPECT_EQ(AmrDecoder::frameSize(header), size) << "header " << int(header);
}

TEST_F(AmrCodecTest, DecoderRefusesFramesShorterThanTheirHeaderSaysOrOfReservedTypes) {
  AmrDecoder decoder;
  std::vector<std::uint8_t> shortFrame(31, 0);
  shortFrame[0] = 0x3C;
  EXPECT_FALSE(decoder.decode(shortFrame).has_value()) << "12.2 frame one byte short";
  EXPECT_FALSE(decoder.decode({}).has_value());
  // Full 32 bytes long, so that the type is what gets it refused and not its length.
  std::vector<std::uint8_t> reserved(32, 0);
  reserved[0] = 0x6C;  // type 13
  EXPECT_FALSE(decoder.decode(reserved).has_value());

  std::vector<std::uint8_t> noData{0x7C};
  auto silence = decoder.decode(noData);
  ASSERT_TRUE(silence.has_value()) << "a no-data frame is a lost frame, not an error";
  std::vector<std::uint8_t> longer(40, 0);
  longer[0] = 0x3C;
  EXPECT_TRUE(decoder.decode(longer).has_value()) << "bytes after the frame are ignored";
}

TEST_F(AmrCodecTest, MovedCodecsKeepWorkingAndLeaveTheSourceEmpty) {
  auto input = tone(1000, 0.02);
  AmrEncoder first;
  AmrEncoder second(std::move(first));
  EXPECT_EQ(second.encode(std::span<const std::int16_t, 160>(input.data(), 160)).size(), 32u);
  // A moved-from encoder answers with an empty frame, a moved-from decoder below with no value;
  // neither may touch the state it gave away.
  EXPECT_TRUE(first.encode(std::span<const std::int16_t, 160>(input.data(), 160)).empty());  // NOLINT(bugprone-use-after-move)
  AmrDecoder decoder;
  AmrDecoder moved = std::move(decoder);
  std::vector<std::uint8_t> noData{0x7C};
  EXPECT_TRUE(moved.decode(noData).has_value());
  EXPECT_FALSE(decoder.decode(noData).has_value());  // NOLINT(bugprone-use-after-move)
}

}  // namespace
