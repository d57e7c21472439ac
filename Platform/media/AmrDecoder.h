#pragma once
// AMR-NB speech decoding over opencore-amr: one storage-format frame (header byte
// and payload) in, 160 samples at 8 kHz out. Frames are checked against the
// length their header announces before the codec sees them.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace media {

class AmrDecoder {
 public:
  static constexpr int kFrameSamples = 160;
  using Samples = std::array<std::int16_t, kFrameSamples>;

  AmrDecoder();
  ~AmrDecoder();
  AmrDecoder(AmrDecoder&& other) noexcept;
  AmrDecoder& operator=(AmrDecoder&& other) noexcept;
  AmrDecoder(const AmrDecoder&) = delete;
  AmrDecoder& operator=(const AmrDecoder&) = delete;

  // Bytes of a whole frame (header byte included) for its header byte: 13 to 32
  // for speech, 6 for a silence descriptor, 1 for "no data"; 0 for the reserved
  // frame types, which carry no defined length.
  static int frameSize(std::uint8_t header);

  // Decodes one frame; nothing when it is shorter than its header announces, of
  // a reserved type, empty, or when the decoder could not be made. Extra bytes
  // after the frame are ignored.
  std::optional<Samples> decode(std::span<const std::uint8_t> frame);

 private:
  void* state_ = nullptr;
};

}  // namespace media
