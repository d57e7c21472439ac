/*
 * Reads the clinic's service states from a reply and turns each number into a display label. The
 * services number their states differently: 1 means open for dati and family but under review for
 * yuyue and phone, so a value must go to its own service's function.
 */
#include "Clinic/ClinicServiceState.h"

#include "Clinic/ClinicTexts.h"

namespace {

namespace labels = ClinicTexts::State;

// Values the question area, appointment slots and the phone doctor share.
const char* commonLabel(std::int32_t value) {
  // Everything except -1 and -2 ends as not open, including 0 and unknown numbers. For example, 4
  // has no case in phoneLabel and lands here, while yuyueLabel shows it as open.
  if (value == -1 || value == -2) return labels::kNotAvailable;
  return labels::kNotOpen;
}

}  // namespace

std::int32_t ClinicServiceState::number(const base::Value& value) { return base::intValue(value); }

std::optional<ClinicServiceState> ClinicServiceState::from(const base::Value& data) {
  // An empty optional means there was no object to read, which differs from an object whose states
  // are zero.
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

// This scale does not use commonLabel: 0 is under review, not open has its own value 5, and
// unlisted values such as 3 or -1 read as not available.
const char* ClinicServiceState::familyLabel(std::int32_t value) {
  switch (value) {
    case 1: return labels::kOpen;
    case 0: return labels::kUnderReview;
    case 2: return labels::kRefused;
    case 5: return labels::kNotOpen;
    default: return labels::kNotAvailable;
  }
}
