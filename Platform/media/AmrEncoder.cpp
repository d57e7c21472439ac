/*
 * Each encoder owns one opencore-amr state, created in the constructor and freed exactly once, by
 * the destructor or by a move assignment over it. The vector overload of encode goes through the
 * span overload, which is where the codec is called.
 */
#include "media/AmrEncoder.h"

#include <algorithm>
#include <array>
#include <utility>

#include <opencore-amrnb/interf_enc.h>

namespace media {

AmrEncoder::AmrEncoder(bool dtx) : state_(Encoder_Interface_init(dtx ? 1 : 0)) {}

AmrEncoder::~AmrEncoder() {
  if (state_) Encoder_Interface_exit(state_);
}

// The source is left with a null state, so its destructor frees nothing and its encode returns 0.
AmrEncoder::AmrEncoder(AmrEncoder&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}

AmrEncoder& AmrEncoder::operator=(AmrEncoder&& other) noexcept {
  if (this != &other) {
    if (state_) Encoder_Interface_exit(state_);
    state_ = std::exchange(other.state_, nullptr);
  }
  return *this;
}

int AmrEncoder::encode(std::span<const std::int16_t, kFrameSamples> samples,
                       std::span<std::uint8_t, kMaxFrameBytes> out, Mode mode) {
  if (!state_) return 0;
  // The codec filters its input in place despite the const in its signature, so it gets a copy.
  std::array<std::int16_t, kFrameSamples> speech;
  std::copy(samples.begin(), samples.end(), speech.begin());
  int written = Encoder_Interface_Encode(state_, static_cast<enum ::Mode>(mode), speech.data(), out.data(), 0);
  // A negative result becomes 0 here, so the vector overload never casts one to a huge size for
  // resize.
  return written > 0 ? written : 0;
}

std::vector<std::uint8_t> AmrEncoder::encode(std::span<const std::int16_t, kFrameSamples> samples, Mode mode) {
  std::vector<std::uint8_t> frame(kMaxFrameBytes);
  frame.resize(static_cast<std::size_t>(encode(samples, std::span<std::uint8_t, kMaxFrameBytes>(frame), mode)));
  return frame;
}

}  // namespace media
