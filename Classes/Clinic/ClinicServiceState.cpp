#include "Clinic/ClinicServiceState.h"

#include <cmath>
#include <limits>

#include "Clinic/ClinicTexts.h"

namespace {

namespace labels = ClinicTexts::State;

constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();

std::int32_t inRange(std::int64_t value) {
  return value < kLowest || value > kHighest ? 0 : static_cast<std::int32_t>(value);
}

// Values the question area, appointment slots and the phone doctor share.
const char* commonLabel(std::int32_t value) {
  if (value == -1 || value == -2) return labels::kNotAvailable;
  return labels::kNotOpen;
}

}  // namespace

std::int32_t ClinicServiceState::number(const base::Value& value) {
  switch (value.type()) {
    case base::Value::value_t::number_integer:
      return inRange(value.get<std::int64_t>());
    case base::Value::value_t::number_unsigned: {
      const auto unsignedValue = value.get<std::uint64_t>();
      return unsignedValue > static_cast<std::uint64_t>(kHighest) ? 0 : static_cast<std::int32_t>(unsignedValue);
    }
    case base::Value::value_t::number_float: {
      const double truncated = std::trunc(value.get<double>());
      if (!std::isfinite(truncated) || truncated < static_cast<double>(kLowest) ||
          truncated > static_cast<double>(kHighest))
        return 0;
      return static_cast<std::int32_t>(truncated);
    }
    case base::Value::value_t::boolean:
      return value.get<bool>() ? 1 : 0;
    case base::Value::value_t::string:
      // Read as 64 bits (which clamps), so that a longer number is seen to be out of range.
      return inRange(base::integerValue(std::string_view(value.get_ref<const std::string&>())));
    default:
      return 0;
  }
}

std::optional<ClinicServiceState> ClinicServiceState::from(const base::Value& data) {
  if (!data.is_object()) return std::nullopt;
  ClinicServiceState state;
  state.dati = number(base::member(data, "dati"));
  state.yuyue = number(base::member(data, "yuyue"));
  state.phone = number(base::member(data, "phone"));
  state.family = number(base::member(data, "family"));
  state.iszj = base::boolValue(base::member(data, "iszj"));
  state.isjob = base::stringValue(base::member(data, "isjob"));
  state.isdoctor = base::stringValue(base::member(data, "isdoctor"));
  return state;
}

const char* ClinicServiceState::datiLabel(std::int32_t value) {
  return value == 1 ? labels::kOpen : commonLabel(value);
}

const char* ClinicServiceState::yuyueLabel(std::int32_t value) {
  switch (value) {
    case 1: return labels::kUnderReview;
    case 2:
    case 4: return labels::kOpen;
    case 3: return labels::kRefused;
    default: return commonLabel(value);
  }
}

const char* ClinicServiceState::phoneLabel(std::int32_t value) {
  switch (value) {
    case 1: return labels::kUnderReview;
    case 2: return labels::kOpen;
    case 3: return labels::kRefused;
    default: return commonLabel(value);
  }
}

const char* ClinicServiceState::familyLabel(std::int32_t value) {
  switch (value) {
    case 1: return labels::kOpen;
    case 0: return labels::kUnderReview;
    case 2: return labels::kRefused;
    case 5: return labels::kNotOpen;
    default: return labels::kNotAvailable;
  }
}
