#pragma once
// AMR-NB speech encoding over opencore-amr: one 20 ms frame of 160 samples at
// 8 kHz in, one storage-format frame (header byte and payload) out.

#include <cstdint>
#include <span>
#include <vector>

namespace media {

class AmrEncoder {
 public:
  static constexpr int kFrameSamples = 160;
  // The largest frame the encoder writes: 12.2 kbit/s, header byte included.
  static constexpr int kMaxFrameBytes = 32;

  // The eight speech rates, 4.75 to 12.2 kbit/s.
  enum class Mode { MR475 = 0, MR515, MR59, MR67, MR74, MR795, MR102, MR122 };

  // `dtx` lets the encoder send silence descriptors instead of speech frames.
  explicit AmrEncoder(bool dtx = false);
  ~AmrEncoder();
  AmrEncoder(AmrEncoder&& other) noexcept;
  AmrEncoder& operator=(AmrEncoder&& other) noexcept;
  AmrEncoder(const AmrEncoder&) = delete;
  AmrEncoder& operator=(const AmrEncoder&) = delete;

  // Encodes one frame into `out` (at least kMaxFrameBytes long) and returns the
  // number of bytes written: 32 at 12.2 kbit/s; 0 when the encoder could not be made.
  int encode(std::span<const std::int16_t, kFrameSamples> samples, std::span<std::uint8_t, kMaxFrameBytes> out,
             Mode mode = Mode::MR122);
  std::vector<std::uint8_t> encode(std::span<const std::int16_t, kFrameSamples> samples, Mode mode = Mode::MR122);

 private:
  void* state_ = nullptr;
};

}  // namespace media
