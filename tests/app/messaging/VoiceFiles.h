#pragma once
// Voice files made byte by byte for the tests: voice-like samples, AMR-NB frames from the
// application's codec, AMR files, and WAV files with the chunks a test asks for.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "media/AmrDecoder.h"
#include "media/AmrEncoder.h"

namespace messaging_test {

inline std::uint32_t le32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b.at(at + i));
  return v;
}
inline std::uint32_t le16(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b.at(at)) | static_cast<unsigned char>(b.at(at + 1)) << 8;
}
inline std::string put32(std::uint32_t v) {
  std::string out;
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}
inline std::string put16(std::uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

// A few harmonics of a wandering pitch with some noise, at 8 kHz.
inline std::vector<std::int16_t> voiceLike(std::size_t count, double loudness = 3000, unsigned seed = 42) {
  std::vector<std::int16_t> samples(count);
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0, loudness / 10);
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double pitch = 140 + 40 * std::sin(2 * std::numbers::pi * 0.7 * static_cast<double>(i) / 8000);
    phase += 2 * std::numbers::pi * pitch / 8000;
    double v = 0;
    for (int h = 1; h <= 5; ++h) v += loudness / h * std::sin(h * phase);
    samples[i] = static_cast<std::int16_t>(std::clamp(v + noise(random), -32768.0, 32767.0));
  }
  return samples;
}

// Whole frames of 160 samples, each frame as the encoder writes it (header byte first).
inline std::vector<std::vector<std::uint8_t>> encode(const std::vector<std::int16_t>& samples,
                                                     media::AmrEncoder::Mode mode, bool dtx = false) {
  media::AmrEncoder encoder(dtx);
  std::vector<std::vector<std::uint8_t>> frames;
  for (std::size_t at = 0; at + 160 <= samples.size(); at += 160)
    frames.push_back(encoder.encode(std::span<const std::int16_t, 160>(samples.data() + at, 160), mode));
  return frames;
}

// The frames one decoder makes of them, in order.
inline std::vector<std::int16_t> decodeAll(const std::vector<std::vector<std::uint8_t>>& frames) {
  media::AmrDecoder decoder;
  std::vector<std::int16_t> out;
  for (const auto& frame : frames) {
    auto samples = decoder.decode(frame);
    if (samples) out.insert(out.end(), samples->begin(), samples->end());
  }
  return out;
}

inline std::string amrFile(const std::vector<std::vector<std::uint8_t>>& frames) {
  std::string out = "#!AMR\n";
  for (const auto& frame : frames) out.append(frame.begin(), frame.end());
  return out;
}

inline std::string pcm16(const std::vector<std::int16_t>& samples) {
  std::string out;
  for (auto s : samples) out += put16(static_cast<std::uint16_t>(s));
  return out;
}

// A chunk: its id, its size and its body, padded to an even length when asked.
inline std::string chunk(const std::string& id, const std::string& body, bool pad = false) {
  std::string out = id + put32(static_cast<std::uint32_t>(body.size())) + body;
  if (pad && body.size() % 2) out += '\0';
  return out;
}

// A PCM format chunk at 8 kHz whose body is `size` bytes (16, or longer with zeros).
inline std::string formatChunk(int channels, int bits, std::size_t size) {
  const int block = channels * bits / 8;
  std::string body = put16(1) + put16(static_cast<std::uint16_t>(channels)) + put32(8000) +
                     put32(static_cast<std::uint32_t>(8000 * block)) + put16(static_cast<std::uint16_t>(block)) +
                     put16(static_cast<std::uint16_t>(bits));
  body.resize(size, '\0');
  return chunk("fmt ", body);
}

inline std::string riff(const std::string& body) {
  return "RIFF" + put32(static_cast<std::uint32_t>(4 + body.size())) + "WAVE" + body;
}

// A WAV file as recorders write it: a 16-byte format chunk, then the data.
inline std::string wavFile(int channels, int bits, const std::string& data) {
  return riff(formatChunk(channels, bits, 16) + chunk("data", data));
}

}  // namespace messaging_test
