// Arbitrary bytes as the JSON of a clinic reply, read as the clinic state, the banner list,
// the circle count, the order columns, a page of orders and the weekly times. No reply may
// crash a reading; a state comes only from an object, every value stays in 32 bits, every
// banner, column and order comes from an object row, the count is the sum of two 32-bit
// values, every order carries one of the five state pictures, and the weekly times of
// anything but a list are empty. The stored appointment-slot settings come only from an
// object "list" and their grid always holds 32 entries; the stop-diagnosis notices come
// only from object rows of a list. The family doctor's fee options never pass the cap and
// climb by ten from the first; the phone doctor's come only from object rows of a list
// that carry a key, none of them chosen. The family doctor's orders and evaluations come
// only from object rows of a "list"; every order has one of the five icons, every score
// five star pictures, and every evaluation time a text. The phone doctor's orders come
// only from object rows of a list "list", and their total stays in 32 bits. The family
// doctor's prices come only from a list "productinfo", its offer only from an object; the
// phone doctor's stored settings only from an object "list", their times always an object
// and the stored fee's length only from the first element of "price".

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "Circle/CircleApi.h"
#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicServiceState.h"
#include "Clinic/FamilyDoctorEvaluateTableViewCell.h"
#include "Clinic/FamilyDoctorOrderTableViewCell.h"
#include "Clinic/FamilyDoctorInfoModel.h"
#include "Clinic/FamilyDoctorPriceOption.h"
#include "Clinic/MyClinicTimeInfoViewController.h"
#include "Clinic/PhoneDoctorFeeModel.h"
#include "Clinic/ReservationPlusInfoModel.h"
#include "Clinic/StopDiagnosisListModel.h"
#include "FuzzSupport.h"
#include "base/Value.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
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

  const std::int64_t count = ClinicApi::circleUnreadFrom(CircleApi::unreadFrom(reply).message);
  constexpr std::int64_t kLimit = 2LL * std::numeric_limits<std::int32_t>::max();
  if (count > kLimit || count < -kLimit - 2) std::abort();

  std::size_t objects = 0;
  if (payload.is_array())
    for (const auto& row : payload) objects += row.is_object() ? 1 : 0;
  if (ClinicApi::columnsFrom(payload).size() != objects) std::abort();

  const base::Value& orderRows = base::member(payload, "data");
  std::size_t orderObjects = 0;
  if (orderRows.is_array())
    for (const auto& row : orderRows) orderObjects += row.is_object() ? 1 : 0;
  for (const char* state : {"1", "2", "3", "4"}) {
    const auto page = ClinicApi::ordersFrom(payload, state);
    if (page.rows.size() != orderObjects) std::abort();
    for (const auto& order : page.rows) {
      const std::string& picture = order.stateImageUrl;
      if (picture != "reservationWaitSure" && picture != "reservstionHasReceive" && picture != "reservationWaitAudit" &&
          picture != "reservationSuccess" && picture != "reservationBreakPromise")
        std::abort();
    }
  }

  for (int day = 0; day < 7; ++day) {
    for (const bool phone : {false, true}) {
      const base::Value& slots = base::member(payload, MyClinicTimeInfoViewController::dayKey(day, phone));
      const std::string text = MyClinicTimeInfoViewController::slotsText(slots, phone);
      if (!slots.is_array() && !text.empty()) std::abort();
    }
  }
  const auto settings = ReservationPlusInfoModel::from(payload);
  if (!base::member(payload, "list").is_object() &&
      (!settings.plus_range.empty() || !settings.istrue.empty() || !settings.time.empty()))
    std::abort();
  for (const auto& record : settings.time)
    if (!record.is_object()) std::abort();
  if (settings.timeGrid().size() != 32) std::abort();

  if (StopDiagnosisListModel::listFrom(payload).size() != orderObjects) std::abort();

  for (const char* range : {"week_price", "month_price"}) {
    const auto options = FamilyDoctorPrices::build(base::member(payload, range), "30");
    if (options.size() > FamilyDoctorPrices::kMaxOptions) std::abort();
    for (std::size_t i = 1; i < options.size(); ++i)
      if (base::integerValue(options[i].fee) - base::integerValue(options[i - 1].fee) != FamilyDoctorPrices::kStep)
        std::abort();
  }
  const auto fees = PhoneDoctorFeeModel::listFrom(payload);
  if (fees.size() > objects) std::abort();
  for (const auto& fee : fees)
    if (fee->key.empty() || fee->selected) std::abort();
  if (!PhoneDoctorFeeModel::selectedKey(fees).empty()) std::abort();

  const base::Value& familyRows = base::member(reply, "list");
  std::size_t familyObjects = 0;
  if (familyRows.is_array())
    for (const auto& row : familyRows) familyObjects += row.is_object() ? 1 : 0;
  const auto familyOrders = ClinicApi::serviceListFrom(reply);
  if (familyOrders.rows.size() != familyObjects) std::abort();
  for (const auto& order : familyOrders.rows) {
    const std::string icon = FamilyDoctorOrderTableViewCell::iconName(order.orderType);
    if (icon != "familyDoctorWeek" && icon != "familyDoctorMonth" && icon != "familyDoctorFree" &&
        icon != "familyDoctorCharge" && icon != "familyDoctorOnce")
      std::abort();
  }
  const auto comments = ClinicApi::doctorCommentFrom(reply);
  if (comments.rows.size() != familyObjects) std::abort();
  const auto checkStars = [](const std::string& score) {
    for (const char* star : FamilyDoctorEvaluateTableViewCell::starImages(score)) {
      const std::string name = star ? star : "";
      if (name != "yellow_star" && name != "yellow_gray_star" && name != "gray_star") std::abort();
    }
  };
  checkStars(comments.totalscore);
  for (const auto& evaluation : comments.rows) {
    checkStars(evaluation.evaluateStar);
    if (FamilyDoctorEvaluateTableViewCell::stringWithDate(base::Date(base::intValue(evaluation.evaluteTime))).empty())
      std::abort();
  }
  const base::Value& phoneRows = base::member(payload, "list");
  std::size_t phoneObjects = 0;
  if (phoneRows.is_array())
    for (const auto& row : phoneRows) phoneObjects += row.is_object() ? 1 : 0;
  const auto phoneOrders = ClinicApi::phoneOrdersFrom(payload);
  if (phoneOrders.rows.size() != phoneObjects) std::abort();
  if (phoneOrders.total > std::numeric_limits<std::int32_t>::max() ||
      phoneOrders.total < std::numeric_limits<std::int32_t>::min())
    std::abort();
  const auto family = FamilyDoctorInfoModel::from(payload);
  if (!base::member(payload, "productinfo").is_array() && (!family.weekPrice.empty() || !family.monthPrice.empty()))
    std::abort();
  const auto offer = ClinicApi::discountFrom(payload);
  if (!payload.is_object() &&
      (!offer.maxnum.empty() || !offer.price.empty() || !offer.timebegin.empty() || !offer.timeend.empty()))
    std::abort();
  const auto phone = ClinicApi::phoneSettingsFrom(payload);
  if (!phone.times.is_object()) std::abort();
  if (!base::member(payload, "list").is_object() &&
      (!phone.phone.empty() || !phone.explanation.empty() || phone.feeTime || !phone.times.empty()))
    std::abort();
  if (phone.feeTime && !base::member(base::at(base::member(base::member(payload, "list"), "price"), 0), "time").is_primitive())
    std::abort();
  return 0;
}
