// Voice files as the voice folder converts them: 60 s of voice-like audio from a WAV file
// to AMR-NB and back to WAV, through files (a recording sent, then played), against a
// bare baseline measured in the same run: the same 3,000 frames through AmrEncoder and
// AmrDecoder in memory. Goals: within 1.3x the bare codec, and at least 100x real time
// (the "realtime" counter: seconds of voice per second). main() prints the figures and
// the ratio.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Messaging/EMVoiceConverter.h"
#include "media/AmrDecoder.h"
#include "media/AmrEncoder.h"
#include "media/WavFile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 8000;
constexpr int kSeconds = 60;
constexpr int kFrame = 160;

// A few harmonics of a wandering pitch with some noise, in syllables with short pauses.
std::vector<std::int16_t> voiceLike() {
  std::vector<std::int16_t> samples(kRate * kSeconds);
  std::mt19937 random(42);
  std::normal_distribution<double> noise(0, 300);
  double phase = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double pitch = 140 + 40 * std::sin(2 * std::numbers::pi * 0.7 * t);
    phase += 2 * std::numbers::pi * pitch / kRate;
    const double envelope = std::max(0.0, std::sin(2 * std::numbers::pi * 2.5 * t));
    double v = 0;
    for (int h = 1; h <= 5; ++h) v += 3000.0 / h * std::sin(h * phase);
    samples[i] = static_cast<std::int16_t>(std::clamp(v * envelope + noise(random), -32768.0, 32767.0));
  }
  return samples;
}

class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "voice-bench-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
  }
  ~Folder() {
    std::error_code ec;
    if (path_.filename().string().starts_with("voice-bench-")) fs::remove_all(path_, ec);
  }
  std::string file(const char* name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

const std::vector<std::int16_t>& input() {
  static const auto samples = voiceLike();
  return samples;
}

void realTime(benchmark::State& state) {
  state.counters["realtime"] = benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_VoiceFilesWavToAmrToWav(benchmark::State& state) {
  Folder folder;
  const std::string wav = folder.file("msg.wav"), amr = folder.file("msg.amr"), back = folder.file("played.wav");
  if (!media::WavFile::write(wav, {kRate, 1, 16}, input())) {
    state.SkipWithError("the input cannot be written");
    return;
  }
  for (auto _ : state) {
    if (EMVoiceConverter::wavToAmr(wav, amr) != 0 || EMVoiceConverter::amrToWav(amr, back) != 0) {
      state.SkipWithError("a conversion failed");
      return;
    }
  }
  realTime(state);
}
BENCHMARK(BM_VoiceFilesWavToAmrToWav)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

// The codec alone: the same frames encoded and decoded in memory, with an encoder and a
// decoder made for the run as the conversions make theirs for a file.
void BM_BareCodecEncodeDecode(benchmark::State& state) {
  const auto& samples = input();
  std::vector<std::array<std::uint8_t, media::AmrEncoder::kMaxFrameBytes>> frames(samples.size() / kFrame);
  std::vector<std::int16_t> decoded(samples.size());
  for (auto _ : state) {
    media::AmrEncoder encoder;
    bool coded = true;
    for (std::size_t f = 0; f < frames.size(); ++f)
      coded = encoder.encode(std::span<const std::int16_t, kFrame>(samples.data() + f * kFrame, kFrame), frames[f]) > 0 &&
              coded;
    media::AmrDecoder decoder;
    for (std::size_t f = 0; f < frames.size(); ++f) {
      auto out = decoder.decode(frames[f]);
      if (out) std::copy(out->begin(), out->end(), decoded.begin() + static_cast<std::ptrdiff_t>(f * kFrame));
      coded = out.has_value() && coded;
    }
    if (!coded) state.SkipWithError("a frame was not coded");
    benchmark::DoNotOptimize(decoded.data());
  }
  realTime(state);
}
BENCHMARK(BM_BareCodecEncodeDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
  auto times = bench::runSelected(&argc, argv);
  if (!times) return 1;
  auto& ms = *times;
  const double files = ms["BM_VoiceFilesWavToAmrToWav"], bare = ms["BM_BareCodecEncodeDecode"];
  if (files > 0 && bare > 0)
    std::printf("\n%d s of voice, WAV -> AMR -> WAV: through files %.1f ms (%.0fx real time, goal 100x); "
                "bare codec %.1f ms (%.0fx real time); files / bare %.2fx (goal 1.3x)\n",
                kSeconds, files, kSeconds * 1000 / files, bare, kSeconds * 1000 / bare, files / bare);
  return 0;
}
