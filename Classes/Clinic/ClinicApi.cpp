/*
 * Builds the signed requests of the clinic, family-doctor and phone-doctor services and turns
 * their replies into models. Each request reads the signed-in pid, fills a parameter object, and
 * gives the session manager a success and a failure handler that both report to the caller's done.
 * Reading commands convert the reply through a model or a static ...From method, which needs no
 * network, while writing commands pass the whole reply on. The address methods send nothing: they
 * return a URL for a page to load. The services differ in parameter names and in where their rows
 * sit, so their helpers are not interchangeable.
 */
#include "Clinic/ClinicApi.h"

#include <utility>

#include "Account/DoctorInfo.h"
#include "Tool/ApiPaths.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "base/Clock.h"
#include "base/Settings.h"

namespace {

const std::string kDoctorApp(ApiPaths::kDoctorApp);
const std::string kYuyueApp(ApiPaths::kYuyueApp);
const std::string kIndex(ApiPaths::kIndex);
const std::string kFamilyOpen(ApiPaths::kFamilyOpen);
const std::string kFamily(ApiPaths::kFamily);
const std::string kPhoneApp(ApiPaths::kPhoneApp);
// What a visitor's pid is in a sign: the text a missing value printed as.
constexpr const char* kNoPidInSign = "(null)";

// Read again for each request and not kept here, so a request uses the pid that DoctorInfo gives
// at that moment.
std::string signedInPid() { return DoctorInfo::doctorInfo().pid; }

// `command`, `userid`, `sign` of the pid: the shape of the clinic's reading commands.
base::Value userCommand(const char* name, const std::string& pid, const std::string& signedPid) {
  // The pid to send and the pid to sign come separately because banners signs a placeholder when
  // there is no pid; the other callers pass the same one twice.
  base::Value parameters = base::Value::object();
  parameters["command"] = name;
  parameters["userid"] = pid;
  parameters["sign"] = ApiSign::user(signedPid);
  return parameters;
}

// "orderlist" of a service's orders: page `page` of those in `state`, ten a page.
base::Value orderListParameters(const std::string& state, int page) {
  // One pid serves both "userid" and the sign, so the two agree. Page and page size go out as
  // text: state "1" and page 2 are sent as state=1 and page=2. Both the clinic's orders and the
  // phone orders use this shape, so a change here reaches both.
  const std::string pid = signedInPid();
  base::Value parameters = base::Value::object();
  parameters["command"] = "orderlist";
  parameters["userid"] = pid;
  parameters["state"] = state;
  parameters["sign"] = ApiSign::user(pid);
  parameters["pagesize"] = std::to_string(ClinicApi::kOrderPageSize);
  parameters["page"] = std::to_string(page);
  return parameters;
}

// The address of a page the server makes from `script` and the query `pairs`, in their
// order, every value escaped.
std::string pageAddress(const std::string& script, const net::form::Pairs& pairs) {
  // The host comes from the settings at the time of the call, so an address built earlier does not
  // follow a later change of server.
  return ApiPaths::withQuery(ApiPaths::onHost(base::Settings::shared().apiBaseURL(), script), pairs);
}

// The writing commands answer with the envelope alone.
ApiAnswer<base::Value> wholeReply(const base::Value& reply) { return ApiAnswer<base::Value>::accepted(reply); }

}  // namespace

// The same command can go out as POST or GET, as the caller chooses; parameters and handling of
// the reply are the same. The answer holds an optional, so an accepted reply can still carry no
// state, and callers have to check for that as well as for refusal.
void ClinicApi::serviceState(Method method, ApiDone<std::optional<ClinicServiceState>> done) {
  const std::string pid = signedInPid();
  const base::Value parameters = userCommand("zhensuo", pid, pid);
  using State = std::optional<ClinicServiceState>;
  // done is copied here and not moved, because the failure handler below needs it too. The other
  // requests share it between their two handlers in the same way.
  auto success = ApiReply::answering<State>(done, [](const base::Value& reply) {
    return ApiAnswer<State>::accepted(ClinicServiceState::from(base::member(reply, "data")));
  });
  auto manager = ApiSessionManager::manager();
  if (method == Method::Post)
    manager->POST(kYuyueApp, parameters, std::move(success), ApiReply::failing(done));
  else
    manager->GET(kYuyueApp, parameters, std::move(success), ApiReply::failing(done));
}

// Sends the same command as reservationSettings and reads the same "data" member, but keeps only
// the list of times. A change to the command or its parameters concerns both methods.
void ClinicApi::clinicTimes(ApiDone<std::vector<ClinicTime>> done) {
  const std::string pid = signedInPid();
  using Times = std::vector<ClinicTime>;
  ApiSessionManager::manager()->POST(kYuyueApp, userCommand("yuyuedoc", pid, pid),
                                     ApiReply::answering<Times>(done,
                                                                [](const base::Value& reply) {
                                                                  return ApiAnswer<Times>::accepted(
                                                                      ClinicTime::listFrom(base::member(reply, "data")));
                                                                }),
                                     ApiReply::failing(done));
}

void ClinicApi::banners(ApiDone<std::vector<TopImageModel>> done) {
  const std::string pid = signedInPid();
  // With an empty pid "userid" is sent empty, while the sign is made over the text "(null)". With
  // a pid the two agree.
  const base::Value parameters = userCommand("banner", pid, pid.empty() ? kNoPidInSign : pid);
  using Banners = std::vector<TopImageModel>;
  ApiSessionManager::manager()->GET(kDoctorApp, parameters,
                                    ApiReply::answering<Banners>(done,
                                                                 [](const base::Value& reply) {
                                                                   // The wall clock is read once, when the reply is
                                                                   // converted, so the banners of one reply share a
                                                                   // single load time.
                                                                   return ApiAnswer<Banners>::accepted(bannersFrom(
                                                                       base::member(reply, "data"),
                                                                       base::Clock::current().wallNow()));
                                                                 }),
                                    ApiReply::failing(done));
}

// Data that is not an array gives an empty list, and rows that are not objects are skipped; the
// rest keep the server's order. An empty result therefore does not tell a lack of banners from
// data of another shape.
std::vector<TopImageModel> ClinicApi::bannersFrom(const base::Value& data, double loadedAt) {
  std::vector<TopImageModel> banners;
  if (!data.is_array()) return banners;
  for (const auto& row : data)
    if (row.is_object()) banners.push_back(TopImageModel::fromBannerRow(row, loadedAt));
  return banners;
}

// The first count is widened before the addition, which makes the sum 64 bits wide. Two counts of
// 2,147,483,647 then give 4,294,967,294, which a 32-bit int could not hold.
std::int64_t ClinicApi::circleUnreadFrom(const messageMode& counters) {
  // Each count is read as a state value is (nothing beyond 32 bits), then added without overflow.
  return static_cast<std::int64_t>(ClinicServiceState::number(counters.sunread)) +
         ClinicServiceState::number(counters.nunread);
}

void ClinicApi::orderMenu(ApiDone<std::vector<ReservationPlusColumnModel>> done) {
  const std::string pid = signedInPid();
  using Columns = std::vector<ReservationPlusColumnModel>;
  ApiSessionManager::manager()->GET(kYuyueApp, userCommand("ordermenu", pid, pid),
                                    ApiReply::answering<Columns>(done,
                                                                 [](const base::Value& reply) {
                                                                   return ApiAnswer<Columns>::accepted(
                                                                       columnsFrom(base::member(reply, "data")));
                                                                 }),
                                    ApiReply::failing(done));
}

// Treats its input as bannersFrom does: no array gives no columns, and rows that are not objects
// are left out. The server's order becomes the order of the columns.
std::vector<ReservationPlusColumnModel> ClinicApi::columnsFrom(const base::Value& data) {
  std::vector<ReservationPlusColumnModel> columns;
  if (!data.is_array()) return columns;
  for (const auto& row : data)
    if (row.is_object()) columns.push_back({base::stringMember(row, "state"), base::stringMember(row, "name")});
  return columns;
}

// The handler captures the state by value, because the reply comes after this call has returned
// and the caller's string may be gone by then. The rows need it, since each model is built with
// the state it was asked for.
void ClinicApi::orderList(const std::string& state, int page, ApiDone<OrderPage> done) {
  ApiSessionManager::manager()->GET(kYuyueApp, orderListParameters(state, page),
                                    ApiReply::answering<OrderPage>(done,
                                                                   [state](const base::Value& reply) {
                                                                     return ApiAnswer<OrderPage>::accepted(
                                                                         ordersFrom(base::member(reply, "data"), state));
                                                                   }),
                                    ApiReply::failing(done));
}

// The rows sit in a "data" member inside the reply's own "data", next to "total".
ClinicApi::OrderPage ClinicApi::ordersFrom(const base::Value& data, const std::string& state) {
  OrderPage page;
  page.total = ClinicServiceState::number(base::member(data, "total"));
  page.rows = OrderPage::rowsOf(base::member(data, "data"),
                                [&state](const base::Value& row) { return ReservationPlusListModel::fromRow(row, state); });
  // Tells a page that came with an empty array from one that came without an array; the rows alone
  // cannot show the difference.
  page.listed = base::member(data, "data").is_array();
  return page;
}

// Sends the decision on one order as a GET. State and order id go out as the caller gave them, and
// the accepted answer carries the whole reply, so the order list has to be requested again to show
// the effect.
void ClinicApi::orderDecision(const std::string& orderId, const std::string& state, ApiDone<base::Value> done) {
  const std::string pid = signedInPid();
  base::Value parameters = base::Value::object();
  parameters["command"] = "ordersub";
  parameters["userid"] = pid;
  parameters["state"] = state;
  parameters["order_id"] = orderId;
  parameters["sign"] = ApiSign::user(pid);
  ApiSessionManager::manager()->GET(
      kYuyueApp, parameters,
      ApiReply::answering<base::Value>(done, wholeReply),
      ApiReply::failing(done));
}

// The sign covers the pid and the order id, in that order, so an address holds for one order only
// and cannot be reused by replacing "order_id".
std::string ClinicApi::orderDetailAddress(const std::string& orderId) {
  const std::string pid = signedInPid();
  return pageAddress(kYuyueApp, {{"command", "orderdetail"},
                                 {"userid", pid},
                                 {"sign", ApiSign::userRecord({pid, orderId})},
                                 {"order_id", orderId},
                                 {"template", "1"}});
}

// The setting is joined to the path without a separator, so it has to end in a slash. Contribute,
// Activity and About return a fixed address before the pid is read; Home leaves the switch and
// gets the pid, a sign and a timestamp. There is no default case, so a page added to the enum gets
// the Home address until it has a case of its own.
std::string ClinicApi::doctorDayAddress(DoctorDayPage page) {
  const std::string column = base::Settings::shared().string("CommunitySiteURL") + "doctorDay/web/";
  switch (page) {
    case DoctorDayPage::Contribute: return column + "tou/?from=clr";
    case DoctorDayPage::Activity: return column + "active/?from=clr";
    case DoctorDayPage::About: return column + "join/?from=clr";
    case DoctorDayPage::Home: break;
  }
  const std::string pid = signedInPid();
  return ApiPaths::withQuery(column, {{"from", "clr"},
                                     {"userid", pid},
                                     {"sign", ApiSign::user(pid)},
                                     {"timestamp", ApiSign::currentTimestamp()}});
}

// Takes the doctor's record once, so the pid, the sign made from it and the phone number belong to
// the same doctor. The phone number comes from that record and not from the application; the other
// fields are passed on as the caller filled them.
void ClinicApi::subscribe(const Application& application, ApiDone<base::Value> done) {
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  base::Value parameters = base::Value::object();
  parameters["command"] = "subscribe";
  parameters["sign"] = ApiSign::user(doctor.pid);
  parameters["userid"] = doctor.pid;
  parameters["istrue"] = application.istrue;
  parameters["movephone"] = doctor.phone;
  parameters["treatlimit"] = application.treatlimit;
  parameters["plusline"] = application.plusline;
  parameters["detail"] = application.detail;
  parameters["plus_range"] = application.plusRange;
  ApiSessionManager::manager()->POST(
      kYuyueApp, parameters,
      ApiReply::answering<base::Value>(done, wholeReply),
      ApiReply::failing(done));
}

// Reads the "data" of a "yuyuedoc" reply as the full settings, where clinicTimes takes only the
// times from it.
void ClinicApi::reservationSettings(ApiDone<ReservationPlusInfoModel> done) {
  const std::string pid = signedInPid();
  ApiSessionManager::manager()->POST(kYuyueApp, userCommand("yuyuedoc", pid, pid),
                                     ApiReply::answering<ReservationPlusInfoModel>(
                                         done,
                                         [](const base::Value& reply) {
                                           return ApiAnswer<ReservationPlusInfoModel>::accepted(
                                               ReservationPlusInfoModel::from(base::member(reply, "data")));
                                         }),
                                     ApiReply::failing(done));
}

// Asks for page 1 only, so this call returns no more notices than the server puts on one page of
// kStopPageSize.
void ClinicApi::stopList(ApiDone<StopNotices> done) {
  const std::string pid = signedInPid();
  base::Value parameters = userCommand("stoplist", pid, pid);
  parameters["pagesize"] = kStopPageSize;
  parameters["page"] = 1;
  ApiSessionManager::manager()->POST(
      kYuyueApp, parameters,
      ApiReply::answering<StopNotices>(done,
                                       [](const base::Value& reply) {
                                         // listFrom gets this member whole, while the flag beside
                                         // it looks one level deeper, at the inner "data", and
                                         // records whether an array was there.
                                         const base::Value& data = base::member(reply, "data");
                                         return ApiAnswer<StopNotices>::accepted(
                                             {StopDiagnosisListModel::listFrom(data),
                                              base::member(data, "data").is_array()});
                                       }),
      ApiReply::failing(done));
}

// The times and the reason are sent as given. Neither their format nor the order of start and end
// is checked here, so that is up to the caller.
void ClinicApi::addStop(const std::string& starttime, const std::string& endtime, const std::string& reason,
                        ApiDone<base::Value> done) {
  const std::string pid = signedInPid();
  base::Value parameters = base::Value::object();
  parameters["command"] = "addstop";
  parameters["sign"] = ApiSign::user(pid);
  parameters["userid"] = pid;
  parameters["starttime"] = starttime;
  parameters["endtime"] = endtime;
  parameters["reason"] = reason;
  ApiSessionManager::manager()->POST(
      kYuyueApp, parameters,
      ApiReply::answering<base::Value>(done, wholeReply),
      ApiReply::failing(done));
}

namespace {

// The family commands name the pid "uid" and the command "func", where userCommand writes "userid"
// and "command". The callers add their own fields to the returned object.
base::Value familyCommand(const char* func) {
  const std::string pid = signedInPid();
  base::Value parameters = base::Value::object();
  parameters["sign"] = ApiSign::user(pid);
  parameters["uid"] = pid;
  parameters["func"] = func;
  return parameters;
}

}  // namespace

// The category follows from the discount and is not chosen by the caller: a discount of 0 sends
// "3", and any other value sends "4".
void ClinicApi::openFreeOrDiscount(const FamilyOffer& offer, ApiDone<base::Value> done) {
  base::Value parameters = familyCommand("open_free_or_discount");
  parameters["discount"] = std::to_string(offer.discount);
  parameters["maxnum"] = offer.maxnum;
  parameters["timeend"] = offer.timeend;
  parameters["timebegin"] = offer.timebegin;
  parameters["category"] = offer.discount == 0 ? "3" : "4";
  ApiSessionManager::manager()->POST(kFamilyOpen, parameters, ApiReply::answering<base::Value>(done, wholeReply),
                                     ApiReply::failing(done));
}

// Sends "form_exec" without the application's fields, and familyApply sends the same func with
// them. Only those fields set the two requests apart, so adding one here would make this request
// look like an application. This method answers with the "data" member, familyApply with the whole
// reply.
void ClinicApi::familyForm(ApiDone<base::Value> done) {
  ApiSessionManager::manager()->POST(kFamilyOpen, familyCommand("form_exec"),
                                     ApiReply::answering<base::Value>(done,
                                                                      [](const base::Value& reply) {
                                                                        return ApiAnswer<base::Value>::accepted(
                                                                            base::member(reply, "data"));
                                                                      }),
                                     ApiReply::failing(done));
}

void ClinicApi::familyApply(const FamilyApplication& application, ApiDone<base::Value> done) {
  base::Value parameters = familyCommand("form_exec");
  parameters["words"] = application.words;
  parameters["time"] = application.time;
  parameters["month"] = application.month;
  parameters["week"] = application.week;
  parameters["special"] = application.special;
  ApiSessionManager::manager()->POST(kFamilyOpen, parameters, ApiReply::answering<base::Value>(done, wholeReply),
                                     ApiReply::failing(done));
}

// The converted offer comes from the "data" member; discountFrom maps it by key, so the fields
// FamilyDiscount declares decide what is read.
void ClinicApi::familyDiscount(ApiDone<FamilyDiscount> done) {
  ApiSessionManager::manager()->POST(kFamilyOpen, familyCommand("get_discount"),
                                     ApiReply::answering<FamilyDiscount>(done,
                                                                         [](const base::Value& reply) {
                                                                           return ApiAnswer<FamilyDiscount>::accepted(
                                                                               discountFrom(base::member(reply, "data")));
                                                                         }),
                                     ApiReply::failing(done));
}

ClinicApi::FamilyDiscount ClinicApi::discountFrom(const base::Value& data) {
  return base::kv::from<FamilyDiscount>(data);
}

// Goes to the phone service, with the same parameter shape as the clinic's reading commands.
void ClinicApi::phoneDoctorFees(ApiDone<PhoneDoctorFeeModel::List> done) {
  const std::string pid = signedInPid();
  using Fees = PhoneDoctorFeeModel::List;
  ApiSessionManager::manager()->GET(kPhoneApp, userCommand("doctime", pid, pid),
                                    ApiReply::answering<Fees>(done,
                                                              [](const base::Value& reply) {
                                                                return ApiAnswer<Fees>::accepted(
                                                                    PhoneDoctorFeeModel::listFrom(
                                                                        base::member(reply, "data")));
                                                              }),
                                    ApiReply::failing(done));
}

// The three phone numbers, the explanation, the fee and the call time are sent as the application
// holds them, without a check here. The accepted answer is the whole reply and not the stored
// settings; phoneDoctorSettings reads those.
void ClinicApi::phoneDoctorSave(const PhoneApplication& application, ApiDone<base::Value> done) {
  const std::string pid = signedInPid();
  base::Value parameters = base::Value::object();
  parameters["command"] = "phonedoc_save";
  parameters["sign"] = ApiSign::user(pid);
  parameters["userid"] = pid;
  parameters["phone"] = application.phone;
  parameters["phone1"] = application.phone1;
  parameters["phone2"] = application.phone2;
  parameters["explanation"] = application.explanation;
  parameters["fee"] = application.fee;
  parameters["phoneTime"] = application.phoneTime;
  ApiSessionManager::manager()->POST(
      kPhoneApp, parameters,
      ApiReply::answering<base::Value>(done, wholeReply),
      ApiReply::failing(done));
}

namespace {

// `a`, `id`, `sign` of the pid and the page: the shape of the family doctor's list requests.
base::Value familyListCommand(const char* name, int page) {
  // A third set of names: the command is "a" and the pid is "id". The page size is the family
  // lists' own, apart from that of the orders.
  const std::string pid = signedInPid();
  base::Value parameters = base::Value::object();
  parameters["a"] = name;
  parameters["id"] = pid;
  parameters["sign"] = ApiSign::user(pid);
  parameters["pagesize"] = std::to_string(ClinicApi::kFamilyPageSize);
  parameters["page"] = std::to_string(page);
  return parameters;
}

// Only the number 1 announces a further page; 0 or 2 ends the list.
bool isMore(const base::Value& reply) { return base::intValue(base::member(reply, "is_more")) == 1; }

// Serves models whose fromRow needs nothing but the row. ordersFrom cannot use it, because its
// model also takes the state.
template <typename Model>
std::vector<Model> objectRows(const base::Value& rows) {
  return ApiPage<Model>::rowsOf(rows, Model::fromRow);
}

}  // namespace

// The type is added to the shared list parameters and goes out unchanged. The handler passes on
// the whole reply, since this service puts its rows beside "is_more" and not under "data".
void ClinicApi::serviceList(const std::string& type, int page, ApiDone<FamilyOrderPage> done) {
  base::Value parameters = familyListCommand("service_list", page);
  parameters["type"] = type;
  ApiSessionManager::manager()->GET(kFamily, parameters,
                                    ApiReply::answering<FamilyOrderPage>(done,
                                                                         [](const base::Value& reply) {
                                                                           return ApiAnswer<FamilyOrderPage>::accepted(
                                                                               serviceListFrom(reply));
                                                                         }),
                                    ApiReply::failing(done));
}

// The braces fill the page in the order its members are declared, first the rows and then the flag
// for more. This page has no total, so that flag is what tells a caller whether to ask for
// another.
ClinicApi::FamilyOrderPage ClinicApi::serviceListFrom(const base::Value& reply) {
  return {objectRows<FamilyDoctorOrderModel>(base::member(reply, "list")), isMore(reply)};
}

void ClinicApi::doctorComment(int page, ApiDone<FamilyEvaluationPage> done) {
  using Page = FamilyEvaluationPage;
  ApiSessionManager::manager()->GET(kFamily, familyListCommand("doctor_comment", page),
                                    ApiReply::answering<Page>(done,
                                                              [](const base::Value& reply) {
                                                                return ApiAnswer<Page>::accepted(
                                                                    doctorCommentFrom(reply));
                                                              }),
                                    ApiReply::failing(done));
}

// The inner braces fill the rows and the flag, as in serviceListFrom, and the two texts after them
// the score and the rank. The order has to match the declaration, and score and rank, both texts,
// could be swapped without an error from the compiler.
ClinicApi::FamilyEvaluationPage ClinicApi::doctorCommentFrom(const base::Value& reply) {
  return {{objectRows<FamilyDoctorEvaluteModel>(base::member(reply, "list")), isMore(reply)},
          base::stringValue(base::member(reply, "totalscore")),
          base::stringValue(base::member(reply, "rank"))};
}

// Shares its parameters with orderList but goes to the phone service, and the handler needs no
// state because these rows are built without one.
void ClinicApi::phoneOrderList(const std::string& state, int page, ApiDone<PhoneOrderPage> done) {
  ApiSessionManager::manager()->GET(kPhoneApp, orderListParameters(state, page),
                                    ApiReply::answering<PhoneOrderPage>(done,
                                                                        [](const base::Value& reply) {
                                                                          return ApiAnswer<PhoneOrderPage>::accepted(
                                                                              phoneOrdersFrom(
                                                                                  base::member(reply, "data")));
                                                                        }),
                                    ApiReply::failing(done));
}

// Phone orders lie under "list", where ordersFrom looks under "data"; the total is read alike. The
// listed flag again tells an empty list from a missing one.
ClinicApi::PhoneOrderPage ClinicApi::phoneOrdersFrom(const base::Value& data) {
  PhoneOrderPage page;
  page.total = ClinicServiceState::number(base::member(data, "total"));
  page.rows = PhoneOrderPage::rowsOf(base::member(data, "list"), CallDoctorListModel::fromRow);
  page.listed = base::member(data, "list").is_array();
  return page;
}

// Signed over pid and order id like orderDetailAddress, but for the phone service and without the
// "template" pair.
std::string ClinicApi::phoneOrderDetailAddress(const std::string& orderId) {
  const std::string pid = signedInPid();
  return pageAddress(kPhoneApp, {{"command", "orderdetail"},
                                 {"userid", pid},
                                 {"order_id", orderId},
                                 {"sign", ApiSign::userRecord({pid, orderId})}});
}

// Reads the saved settings with "phonedoc"; the fees on offer come from phoneDoctorFees.
void ClinicApi::phoneDoctorSettings(ApiDone<PhoneSettings> done) {
  const std::string pid = signedInPid();
  ApiSessionManager::manager()->GET(kPhoneApp, userCommand("phonedoc", pid, pid),
                                    ApiReply::answering<PhoneSettings>(done,
                                                                       [](const base::Value& reply) {
                                                                         return ApiAnswer<PhoneSettings>::accepted(
                                                                             phoneSettingsFrom(
                                                                                 base::member(reply, "data")));
                                                                       }),
                                    ApiReply::failing(done));
}

ClinicApi::PhoneSettings ClinicApi::phoneSettingsFrom(const base::Value& data) {
  // The settings sit in "list", which is read here as an object with named members, although
  // phoneOrdersFrom finds an array under the same name.
  const base::Value& list = base::member(data, "list");
  // Comes first because it makes the whole object; the two steps below then replace single fields
  // of it.
  PhoneSettings settings = base::kv::from<PhoneSettings>(list);
  // The fee time is the "time" of the first price entry: a price of [{"time":"15"},{"time":"30"}]
  // gives "15", and later entries are ignored. If that member is neither text nor a number,
  // feeTime keeps the value it had from the mapping.
  const base::Value& fee = base::member(base::at(base::member(list, "price"), 0), "time");
  if (fee.is_string() || fee.is_number()) settings.feeTime = base::stringValue(fee);
  const base::Value& times = base::member(list, "times");
  // Replaced only by an object, so code that looks up keys in the times does not get an array or a
  // bare value from this step.
  if (times.is_object()) settings.times = times;
  return settings;
}
