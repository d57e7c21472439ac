// Arbitrary bytes as the JSON of a services-tab reply, read as the clinic state, the banner
// list and the circle count. No reply may crash a reading; a state comes only from an
// object, every value stays in 32 bits, every banner comes from an object row and carries
// its load moment, and the count is the sum of two 32-bit values.

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicServiceState.h"
#include "FuzzSupport.h"
#include "base/Value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = base::parseJson(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;
  const base::Value& payload = base::member(reply, "data");

  const auto state = ClinicServiceState::from(payload);
  if (state.has_value() != payload.is_object()) std::abort();
  if (state) {
    for (const std::int32_t value : {state->dati, state->yuyue, state->phone, state->family}) {
      if (!ClinicServiceState::datiLabel(value) || !ClinicServiceState::yuyueLabel(value) ||
          !ClinicServiceState::phoneLabel(value) || !ClinicServiceState::familyLabel(value))
        std::abort();
    }
  }

  const auto banners = ClinicApi::bannersFrom(payload, 1741915800.5);
  std::size_t rows = 0;
  if (payload.is_array())
    for (const auto& row : payload) rows += row.is_object() ? 1 : 0;
  if (banners.size() != rows) std::abort();
  for (const auto& banner : banners)
    if (banner.htmlUrl.find("&time=1741915800.500000") == std::string::npos) std::abort();

  const std::int64_t count = ClinicApi::circleUnreadFrom(reply);
  constexpr std::int64_t kLimit = 2LL * std::numeric_limits<std::int32_t>::max();
  if (count > kLimit || count < -kLimit - 2) std::abort();
  return 0;
}
