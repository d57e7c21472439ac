#include "media/AmrDecoder.h"

#include <utility>

#include <opencore-amrnb/interf_dec.h>

namespace media {

namespace {
// Whole frame sizes by frame type (bits 3-6 of the header byte): eight speech
// rates, the silence descriptor, three types this codec does not carry, three
// reserved ones and "no data".
constexpr std::array<int, 16> kFrameSizes = {13, 14, 16, 18, 20, 21, 27, 32, 6, 0, 0, 0, 0, 0, 0, 1};
}  // namespace

AmrDecoder::AmrDecoder() : state_(Decoder_Interface_init()) {}

AmrDecoder::~AmrDecoder() {
  if (state_) Decoder_Interface_exit(state_);
}

AmrDecoder::AmrDecoder(AmrDecoder&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}

AmrDecoder& AmrDecoder::operator=(AmrDecoder&& other) noexcept {
  if (this != &other) {
    if (state_) Decoder_Interface_exit(state_);
    state_ = std::exchange(other.state_, nullptr);
  }
  return *this;
}

int AmrDecoder::frameSize(std::uint8_t header) { return kFrameSizes[(header >> 3) & 0x0F]; }

std::optional<AmrDecoder::Samples> AmrDecoder::decode(std::span<const std::uint8_t> frame) {
  if (!state_ || frame.empty()) return std::nullopt;
  int size = frameSize(frame[0]);
  if (size == 0 || frame.size() < static_cast<std::size_t>(size)) return std::nullopt;
  Samples samples{};
  Decoder_Interface_Decode(state_, frame.data(), samples.data(), 0);
  return samples;
}

}  // namespace media
