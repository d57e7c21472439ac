// Writes the demo patient's voice message: three seconds of a hummed, rising and falling
// tone in the AMR-NB storage format ("#!AMR\n" and 150 frames at 12.2 kbit/s), made with the
// application's own encoder so that the file plays back through its own decoder.
//   cmake --build build --target demo-voice && build/apps/doctor-app/demo-voice Resources/demo/voice/voice1.amr
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <vector>

#include "media/AmrEncoder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.amr\n", argv[0]);
    return 2;
  }
  constexpr int kRate = 8000;
  constexpr int kFrames = 150;  // 3 s of 20 ms frames
  media::AmrEncoder encoder;
  std::ofstream out(argv[1], std::ios::binary);
  out << "#!AMR\n";
  double phase = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    std::int16_t samples[media::AmrEncoder::kFrameSamples];
    for (int i = 0; i < media::AmrEncoder::kFrameSamples; ++i) {
      const double t = double(frame * media::AmrEncoder::kFrameSamples + i) / kRate;
      // Three "syllables" a second, the pitch gliding between 140 and 220 Hz.
      const double pitch = 180 + 40 * std::sin(2 * std::numbers::pi * 0.5 * t);
      phase += 2 * std::numbers::pi * pitch / kRate;
      const double envelope = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * 3 * t);
      const double voice = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase);
      samples[i] = static_cast<std::int16_t>(6000 * envelope * voice);
    }
    const auto bytes = encoder.encode(std::span<const std::int16_t, media::AmrEncoder::kFrameSamples>(samples));
    if (bytes.empty()) return 1;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  return out ? 0 : 1;
}
