#pragma once
// The commands of the online clinic's screens, one function per command: typed arguments
// in, the parameters in the server's order with their sign (the doctor's pid and the API
// key), the shared client, and one answer on the main run loop (ApiAnswer). The doctor a
// command concerns is the signed-in one.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Circle/CircleScreens.h"
#include "Clinic/CallDoctorListModel.h"
#include "Clinic/ClinicServiceState.h"
#include "Clinic/ClinicTime.h"
#include "Clinic/FamilyDoctorEvaluteModel.h"
#include "Clinic/FamilyDoctorOrderModel.h"
#include "Clinic/OrderPage.h"
#include "Clinic/PhoneDoctorFeeModel.h"
#include "Clinic/ReservationPlusColumnModel.h"
#include "Clinic/ReservationPlusInfoModel.h"
#include "Clinic/ReservationPlusListModel.h"
#include "Clinic/StopDiagnosisListModel.h"
#include "Clinic/TopImageModel.h"
#include "Tool/ApiAnswer.h"
#include "Tool/ApiPage.h"
#include "base/KeyValue.h"
#include "base/Value.h"

class ClinicApi {
 public:
  enum class Method { Get, Post };

  // "zhensuo": the state of the doctor's clinic services; My clinic POSTs it, the others
  // GET it. Accepted with the state, or with nothing when the reply's `data` is no object
  // (the reader keeps what it holds).
  static void serviceState(Method method, ApiDone<std::optional<ClinicServiceState>> done);

  // "yuyuedoc", a POST: the half-days of the doctor's clinic, in the server's order (see
  // ClinicTime::listFrom).
  static void clinicTimes(ApiDone<std::vector<ClinicTime>> done);

  // "banner", a GET: the banners of the services tab, in the server's order. A visitor
  // sends an empty `userid` and, by the server's contract, signs the text "(null)".
  static void banners(ApiDone<std::vector<TopImageModel>> done);
  // The banners of a reply's `data` loaded at `loadedAt` (seconds since 1970): none when it
  // is no list, and none for a row that is no object.
  static std::vector<TopImageModel> bannersFrom(const base::Value& data, double loadedAt);

  // The unread posts of the real-name and anonymous circles together, as the services tab
  // shows them on its circle tile: `sunread` plus `nunread`, each read as a state value is
  // (ClinicServiceState::number): 0 for what is missing or no number.
  static std::int64_t circleUnreadFrom(const messageMode& counters);

  // "ordermenu", a GET: the columns of the appointment-slot orders, in the server's order.
  static void orderMenu(ApiDone<std::vector<ReservationPlusColumnModel>> done);
  // The columns of a reply's `data`: none when it is no list; a row that is no object is
  // left out, a missing caption or state reads empty.
  static std::vector<ReservationPlusColumnModel> columnsFrom(const base::Value& data);

  // One page of appointment-slot orders and the number the state holds in all.
  using OrderPage = OrderPageOf<ReservationPlusListModel>;
  static constexpr int kOrderPageSize = 10;
  // "orderlist", a GET: page `page` (from 1, ten a page) of the orders in `state`.
  static void orderList(const std::string& state, int page, ApiDone<OrderPage> done);
  // The page of a reply's `data` for `state`: its `data` rows that are objects, and `total`
  // read as a state value is (0 when missing or no number).
  static OrderPage ordersFrom(const base::Value& data, const std::string& state);

  // "ordersub", a GET: the doctor's decision `state` ("1" agree, "2" refuse, "3" visited,
  // "4" no-show) on order `orderId`. Accepted with the reply.
  static void orderDecision(const std::string& orderId, const std::string& state, ApiDone<base::Value> done);
  // The address of the server's page of order `orderId`, signed over the raw pid and order
  // id; the values it carries are escaped, so an id cannot add parameters of its own.
  static std::string orderDetailAddress(const std::string& orderId);

  // What the appointment-slot application sends.
  struct Application {
    std::string istrue;
    std::string treatlimit;
    std::string plusline;
    std::string detail;  // the chosen half-day codes, comma-separated
    std::string plusRange;
  };
  // "subscribe", a POST: the application, with the signed-in doctor's phone as `movephone`.
  static void subscribe(const Application& application, ApiDone<base::Value> done);

  // "yuyuedoc", a POST: the stored settings of the doctor's appointment slots.
  static void reservationSettings(ApiDone<ReservationPlusInfoModel> done);

  static constexpr int kStopPageSize = 5;
  // The notices of a "stoplist" reply, newest first, and whether it held a list of them at all
  // (a reply without one says nothing of them).
  struct StopNotices {
    std::vector<StopDiagnosisListModel> notices;
    bool listed = false;
  };
  // "stoplist", a POST: the first page (five) of the doctor's stop-diagnosis notices.
  static void stopList(ApiDone<StopNotices> done);
  // "addstop", a POST: a new notice from `starttime` to `endtime` ("yyyy-MM-dd") for `reason`.
  static void addStop(const std::string& starttime, const std::string& endtime, const std::string& reason,
                      ApiDone<base::Value> done);

  // The family doctor's free or discounted offer, as the discount page sends it.
  struct FamilyOffer {
    int discount = 0;       // 0 free, 1 to 9 that many tenths of the fee
    std::string maxnum;     // the places, as typed
    std::string timeend;    // "yyyy-MM-dd"
    std::string timebegin;  // "yyyy-MM-dd"
  };
  // "open_free_or_discount" of the family doctor, a POST; `category` "3" for a free offer,
  // "4" for a discount. Accepted with the reply.
  static void openFreeOrDiscount(const FamilyOffer& offer, ApiDone<base::Value> done);
  // "form_exec" of the family doctor without values, a POST: the form's data. Accepted with
  // the reply's `data` (null when missing).
  static void familyForm(ApiDone<base::Value> done);
  // What the family-doctor application sends.
  struct FamilyApplication {
    std::string words;
    std::string time;  // the answer hours, "day_hour" tokens comma-separated
    std::string month;
    std::string week;
    std::string special;
  };
  // "form_exec" of the family doctor with the application's values, a POST. Accepted with the reply.
  static void familyApply(const FamilyApplication& application, ApiDone<base::Value> done);

  // The doctor's-day column of the community web site (the setting "CommunitySiteURL").
  enum class DoctorDayPage { Home, Contribute, Activity, About };
  // The address of a page of the column. The home page carries the signed-in doctor's pid
  // (empty without one), the sign of that pid and the key, and the time stamp of this call.
  static std::string doctorDayAddress(DoctorDayPage page);
  // The family doctor's offer as the server keeps it, each value as sent.
  struct FamilyDiscount {
    std::string maxnum;  // the places
    std::string price;   // the discount, in tenths of the fee
    std::string timebegin;
    std::string timeend;

    static auto fields() {
      return std::tuple(base::kv::field("maxnum", &FamilyDiscount::maxnum), base::kv::field("price", &FamilyDiscount::price),
                        base::kv::field("timebegin", &FamilyDiscount::timebegin),
                        base::kv::field("timeend", &FamilyDiscount::timeend));
    }
  };
  // "get_discount" of the family doctor, a POST: the doctor's current offer.
  static void familyDiscount(ApiDone<FamilyDiscount> done);
  // The offer of a reply's `data`: a value that is no text or number reads empty, and so
  // does all of it when `data` is no object.
  static FamilyDiscount discountFrom(const base::Value& data);

  // "doctime", a GET: the fee options of the phone-doctor service, a fresh list with none
  // chosen (see PhoneDoctorFeeModel::listFrom).
  static void phoneDoctorFees(ApiDone<PhoneDoctorFeeModel::List> done);

  // What the phone-doctor application sends.
  struct PhoneApplication {
    std::string phone;
    std::string phone1;
    std::string phone2;
    std::string explanation;
    std::string fee;        // the chosen option's key
    std::string phoneTime;  // the slot texts, comma-separated
  };
  // "phonedoc_save", a POST: the phone-doctor application.
  static void phoneDoctorSave(const PhoneApplication& application, ApiDone<base::Value> done);

  // The family doctor's orders and evaluations come ten a page; `is_more` 1 says more follow.
  static constexpr int kFamilyPageSize = 10;
  static constexpr const char* kFamilyInService = "1";
  static constexpr const char* kFamilyServed = "-1";
  using FamilyOrderPage = ApiPage<FamilyDoctorOrderModel>;
  // "service_list" of the family doctor, a GET: page `page` (from 1) of the orders of `type`
  // (kFamilyInService or kFamilyServed).
  static void serviceList(const std::string& type, int page, ApiDone<FamilyOrderPage> done);
  // The page of an accepted reply: its "list" rows that are objects, and "is_more".
  static FamilyOrderPage serviceListFrom(const base::Value& reply);
  struct FamilyEvaluationPage : ApiPage<FamilyDoctorEvaluteModel> {
    std::string totalscore;  // the doctor's overall score, as "%@" writes it
    std::string rank;        // the percentage of doctors beaten, as "%@" writes it
  };
  // "doctor_comment" of the family doctor, a GET: page `page` (from 1) of the evaluations.
  static void doctorComment(int page, ApiDone<FamilyEvaluationPage> done);
  // The page of an accepted reply: its "list" rows that are objects, "is_more", the score and rank.
  static FamilyEvaluationPage doctorCommentFrom(const base::Value& reply);
  // One page of phone-doctor orders and the number the state holds in all.
  using PhoneOrderPage = OrderPageOf<CallDoctorListModel>;
  // "orderlist" of the phone doctor, a GET: page `page` (from 1, ten a page) of the orders
  // in `state` ("1" to "4").
  static void phoneOrderList(const std::string& state, int page, ApiDone<PhoneOrderPage> done);
  // The page of a reply's `data`: its `list` rows that are objects, and `total` read as a
  // state value is (0 when missing or no number).
  static PhoneOrderPage phoneOrdersFrom(const base::Value& data);
  // The address of the server's page of phone-doctor order `orderId`, signed over the raw
  // pid and order id; the values it carries are escaped, so an id cannot add parameters of
  // its own.
  static std::string phoneOrderDetailAddress(const std::string& orderId);
  // The stored settings of the phone-doctor service.
  struct PhoneSettings {
    std::string phone;
    std::string phone1;
    std::string phone2;
    std::string explanation;
    // The call length of the stored fee option; none when "price" has no first element
    // that names one.
    std::optional<std::string> feeTime;
    // The answering slots by weekday ("week1" Monday to "week7" Sunday); an empty object
    // when the reply's "times" is none.
    base::Value times = base::Value::object();

    static auto fields() {
      return std::tuple(base::kv::field("phone", &PhoneSettings::phone), base::kv::field("phone1", &PhoneSettings::phone1),
                        base::kv::field("phone2", &PhoneSettings::phone2),
                        base::kv::field("explanation", &PhoneSettings::explanation));
    }
  };
  // "phonedoc", a GET: the doctor's stored phone-doctor settings.
  static void phoneDoctorSettings(ApiDone<PhoneSettings> done);
  // The settings of a reply's `data`: its object "list"; empty when that is no object.
  static PhoneSettings phoneSettingsFrom(const base::Value& data);
};
