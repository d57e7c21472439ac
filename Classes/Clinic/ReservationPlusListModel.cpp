/*
 * Builds a list row from a server record and picks its state picture. The state is the one the
 * list asked for, not a member of the record. The picture name also steers the pages: the list and
 * the decision page compare it to choose what a doctor may do.
 */
#include "Clinic/ReservationPlusListModel.h"

#include "Clinic/ClinicServiceState.h"
#include "Clinic/ClinicTexts.h"

namespace {

namespace ordersTexts = ClinicTexts::Orders;

constexpr int kWaiting = 1;
constexpr int kAccepted = 2;
constexpr int kVisited = 3;

}  // namespace

ReservationPlusListModel ReservationPlusListModel::fromRow(const base::Value& row, const std::string& state) {
  ReservationPlusListModel model;
  model.reservationId = base::stringMember(row, "id");
  model.name = base::stringMember(row, "name");
  model.sex = base::stringMember(row, "sex");
  model.age = base::stringMember(row, "age");
  model.date = base::stringMember(row, "date");
  model.week = base::stringMember(row, "week");
  model.halfday = base::stringMember(row, "halfday");
  model.stateImageUrl = stateImage(state, isConfirmed(base::member(row, "is_confirm")));
  return model;
}

const char* ReservationPlusListModel::stateImage(const std::string& state, bool confirmed) {
  switch (ClinicServiceState::number(base::Value(state))) {
    case kWaiting: return ordersTexts::kWaitSure;
    // Confirmation matters for this state alone: "2" gives kReceived when confirmed and kWaitAudit
    // when not.
    case kAccepted: return confirmed ? ordersTexts::kReceived : ordersTexts::kWaitAudit;
    case kVisited: return ordersTexts::kVisited;
    default: return ordersTexts::kBrokenPromise;
  }
}

bool ReservationPlusListModel::isConfirmed(const base::Value& value) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    // Only the first character counts, so "1" and "10" are confirmed, while "0", "01" and an empty
    // text are not.
    return !text.empty() && text.front() >= '1' && text.front() <= '9';
  }
  if (value.is_boolean()) return value.get<bool>();
  // Fractions are tested as doubles before the integer case, since 0.5 read as an integer would
  // become 0.
  if (value.is_number_float()) return value.get<double>() != 0;
  if (value.is_number()) return value.get<std::int64_t>() != 0;
  return false;
}
