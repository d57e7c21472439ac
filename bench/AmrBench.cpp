// AMR-NB speed as a multiple of real time: seconds of 8 kHz speech coded per second
// of processor time (the "realtime" counter). Voice messages are encoded after the
// recording stops, so encoding speed is what the user waits for.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "BenchSupport.h"
#include "media/AmrDecoder.h"
#include "media/AmrEncoder.h"

namespace {

constexpr int kRate = 8000;
constexpr int kSeconds = 10;

// Voice-like input: a few harmonics of a wandering pitch with some noise.
std::vector<std::int16_t> speechLike() {
  std::vector<std::int16_t> samples(kRate * kSeconds);
  std::mt19937 random(42);
  std::normal_distribution<double> noise(0, 300);
  double phase = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    double pitch = 140 + 40 * std::sin(2 * std::numbers::pi * 0.7 * i / kRate);
    phase += 2 * std::numbers::pi * pitch / kRate;
    double v = 0;
    for (int h = 1; h <= 5; ++h) v += 3000.0 / h * std::sin(h * phase);
    samples[i] = static_cast<std::int16_t>(std::clamp(v + noise(random), -32768.0, 32767.0));
  }
  return samples;
}

void BM_AmrEncode(benchmark::State& state) {
  const auto input = speechLike();
  media::AmrEncoder encoder;
  std::array<std::uint8_t, media::AmrEncoder::kMaxFrameBytes> frame{};
  for (auto _ : state) {
    for (std::size_t at = 0; at + 160 <= input.size(); at += 160) {
      int n = encoder.encode(std::span<const std::int16_t, 160>(input.data() + at, 160), frame);
      benchmark::DoNotOptimize(n);
      if (n <= 0) state.SkipWithError("a frame was not encoded");
    }
  }
  state.counters["realtime"] = benchmark::Counter(static_cast<double>(kSeconds), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AmrEncode)->Unit(benchmark::kMillisecond);

void BM_AmrDecode(benchmark::State& state) {
  const auto input = speechLike();
  media::AmrEncoder encoder;
  std::vector<std::vector<std::uint8_t>> frames;
  for (std::size_t at = 0; at + 160 <= input.size(); at += 160)
    frames.push_back(encoder.encode(std::span<const std::int16_t, 160>(input.data() + at, 160)));
  media::AmrDecoder decoder;
  for (auto _ : state)
    for (const auto& frame : frames) {
      auto samples = decoder.decode(frame);
      benchmark::DoNotOptimize(samples);
      if (!samples) state.SkipWithError("a frame was not decoded");
    }
  state.counters["realtime"] = benchmark::Counter(static_cast<double>(kSeconds), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AmrDecode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runSelected(&argc, argv) ? 0 : 1; }
