/*
 * Answers the demo server's requests about a doctor's own clinic: which services are open,
 * appointment orders, suspended sessions, the family doctor's offer and the phone doctor. The
 * routes `install` registers lead either to fixed replies built from the tables here or to
 * handlers working on `kept_`, which is keyed by doctor id. The constructor fills `kept_` with
 * built-in data and lays the store's section over it. Handlers lock `mutex_` themselves while they
 * touch `kept_`. Those that change it are run through `changed`, which hands the change and `keep`
 * to the store together, under a second mutex.
 */
#include "demo/DemoClinic.h"

#include <algorithm>
#include <memory>

#include "base/Date.h"
#include "base/Files.h"
#include "demo/DemoRoster.h"
#include "demo/DemoSession.h"
#include "demo/DemoStore.h"
#include "demo/DemoText.h"
#include "net/DemoServer.h"

namespace {

// The first and second demo doctors (DemoAccounts).
constexpr const char* kOpenClinicPid = "10086";
constexpr const char* kClosedClinicPid = "10088";

// Question area not open, appointment slots and phone doctor not open, family doctor not open.
constexpr DemoClinic::State kNothingOpen{0, 0, 0, 5};

// The order states and their captions.
constexpr int kWaiting = 1;
constexpr int kAccepted = 2;
constexpr int kVisited = 3;
constexpr int kNoShow = 4;
// The order is the meaning: `orderMenuReply` numbers the captions from `kWaiting` up, so the
// third, "已就诊", is sent as state "3" and has to stay at the place of `kVisited`.
constexpr const char* kColumns[] = {"待确认", "已接受", "已就诊", "已爽约"};

// One built-in appointment. The constructor splits it: `state` is kept beside the row for
// filtering, the rest becomes the row the application gets, with `age` turned into text and
// `confirmed` left a number.
struct DemoOrder {
  int state;
  const char* name;
  const char* sex;
  int age;
  const char* date;
  const char* week;
  const char* halfday;
  int confirmed;
};

// The place in the table gives the id, so a row put in the middle renumbers those after it. The
// weekday is written by hand and has to be changed together with the date. The twelve waiting
// orders fill more than one page of the default size, which gives a second page of two.
constexpr DemoOrder kOrders[] = {
    {kWaiting, "张晓燕", "女", 45, "2026-12-21", "星期一", "上午", 0},
    {kWaiting, "李建国", "男", 62, "2026-12-21", "星期一", "上午", 0},
    {kWaiting, "刘芳", "女", 33, "2026-12-21", "星期一", "下午", 0},
    {kWaiting, "陈伟", "男", 51, "2026-12-22", "星期二", "上午", 0},
    {kWaiting, "杨丽娟", "女", 28, "2026-12-22", "星期二", "下午", 0},
    {kWaiting, "黄志强", "男", 70, "2026-12-23", "星期三", "上午", 0},
    {kWaiting, "周敏", "女", 39, "2026-12-23", "星期三", "下午", 0},
    {kWaiting, "吴海涛", "男", 44, "2026-12-24", "星期四", "上午", 0},
    {kWaiting, "徐静", "女", 56, "2026-12-24", "星期四", "下午", 0},
    {kWaiting, "孙磊", "男", 25, "2026-12-25", "星期五", "上午", 0},
    {kWaiting, "马秀英", "女", 67, "2026-12-25", "星期五", "下午", 0},
    {kWaiting, "朱明", "男", 48, "2026-12-28", "星期一", "上午", 0},
    {kAccepted, "王丽", "女", 36, "2026-12-18", "星期五", "上午", 1},
    {kAccepted, "赵强", "男", 58, "2026-12-18", "星期五", "下午", 0},
    {kVisited, "郑秀兰", "女", 61, "2024-12-11", "星期三", "上午", 1},
    {kNoShow, "何军", "男", 42, "2024-12-07", "星期六", "下午", 1},
};
// With the sixteen rows above the ids run from 1001 to 1016; the first accepted order, 王丽, is
// 1013.
constexpr int kFirstOrderNumber = 1001;
constexpr int kDefaultPageSize = 10;

// The first demo doctor's phone-doctor orders: twelve waiting, one under way, two done and
// one cancelled, numbered from kFirstPhoneOrder.
struct DemoPhoneOrder {
  // Uses the same numbers as the appointment states, but is shown with the captions of
  // `kPhoneStateNames`.
  int state;
  const char* realname;
  const char* fee;
  const char* talkTime;
};

// Numbered by place like the appointments, from 2001 to 2016, whatever state is asked for. These
// rows are read straight from the table at each request and never enter `kept_`.
constexpr DemoPhoneOrder kPhoneOrders[] = {
    {kWaiting, "张晓燕", "30元", "2026-12-21 08:30"},  {kWaiting, "李建国", "50元", "2026-12-21 09:00"},
    {kWaiting, "刘芳", "30元", "2026-12-21 09:30"},    {kWaiting, "陈伟", "80元", "2026-12-22 08:00"},
    {kWaiting, "杨丽娟", "30元", "2026-12-22 08:30"},  {kWaiting, "黄志强", "50元", "2026-12-22 09:00"},
    {kWaiting, "周敏", "30元", "2026-12-23 08:00"},    {kWaiting, "吴海涛", "80元", "2026-12-23 09:00"},
    {kWaiting, "徐静", "30元", "2026-12-24 08:30"},    {kWaiting, "孙磊", "50元", "2026-12-24 09:30"},
    {kWaiting, "马秀英", "30元", "2026-12-25 08:00"},  {kWaiting, "朱明", "50元", "2026-12-25 09:00"},
    {kAccepted, "王丽", "50元", "2026-12-14 09:30"},   {kVisited, "赵强", "30元", "2024-12-11 08:30"},
    {kVisited, "郑秀兰", "80元", "2024-12-10 09:00"},  {kNoShow, "何军", "30元", "2024-12-07 08:00"},
};
constexpr int kFirstPhoneOrder = 2001;
// Indexed by state minus one, so `kNoShow` (4) reads "已取消" here, though the same number is "已爽约"
// for an appointment. A new state needs a caption at its place, or the lookup runs past the end.
constexpr const char* kPhoneStateNames[] = {"待处理", "进行中", "已完成", "已取消"};

// A refusal is an ordinary reply with `code` 1 and a message to show. Handlers return it before
// they touch `kept_`, or after a lookup that changed nothing.
base::Value refusal(const char* message) { return {{"code", 1}, {"msg", message}}; }
base::Value done(const char* message) { return {{"code", 0}, {"msg", message}}; }

using DemoText::parameter;

// The most places a family doctor's offer takes, and the longest phone a service takes.
constexpr long long kMostPlaces = 99999;
// Counted in bytes, which equals characters for the digits, "-" and "+" that `phoneSaveReply` lets
// through.
constexpr std::size_t kLongestPhone = 20;

// Whether `text` is a whole number from 0 to `most`, written in ASCII digits alone.
bool isWholeNumber(const std::string& text, long long most) {
  // The order of the tests matters: `all_of` is true for an empty text and `std::stoll` throws on
  // one, so emptiness is refused first. Eighteen digits fit in a `long long`, so the conversion
  // below cannot overflow. Leading zeros are accepted: "007" counts as 7.
  if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), [](char c) {
        return c >= '0' && c <= '9';
      }))
    return false;
  // Reached only with 1 to 18 digits. For the places of an offer "99999" passes and "100000" does
  // not.
  return std::stoll(text) <= most;
}

// Whether `text` is a day as the form writes it, "2026-12-08".
bool isDate(const std::string& text) {
  // The length is tested first, so that positions 4 and 7 exist. The fixed width, with year before
  // month before day, is what lets `familyOfferReply` compare two dates as plain text.
  return text.size() == 10 && text[4] == '-' && text[7] == '-' &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

// A field that is missing, zero or negative gives `fallback`, so callers can subtract 1 from the
// result or use it as a size without a further test.
int positive(const std::string* text, int fallback) {
  const int value = text ? base::intValue(*text) : 0;
  return value > 0 ? value : fallback;
}

// The rows of page `page` (from 1, `pagesize` a page) of `rows`; an odd page reads as the first.
base::Value pageOf(const std::vector<base::Value>& rows, const net::form::Pairs& parameters) {
  // At least 1 after `positive`, which keeps `page - 1` below from going negative before it is
  // turned into an unsigned number.
  const int page = positive(net::form::find(parameters, "page"), 1);
  const int pageSize = positive(net::form::find(parameters, "pagesize"), kDefaultPageSize);
  base::Value shown = base::Value::array();
  // Both factors are widened before they are multiplied, so large numbers from the request do not
  // overflow an `int`. With 12 rows, page 2 of 10 starts at index 10 and gives the last two.
  const auto first = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(pageSize);
  // The test against `rows.size()` ends a short last page, and makes a page past the end an empty
  // array rather than an error.
  for (std::size_t i = first; i < rows.size() && i < first + static_cast<std::size_t>(pageSize); ++i)
    shown.push_back(rows[i]);
  return shown;
}

// The conversion handed to `DemoStore::mapOf` and `DemoStore::valueOf` for maps whose values are
// JSON already and need no change either way.
base::Value same(const base::Value& value) { return value; }

}  // namespace

// Built-in data goes in first and stored data second, so a stored entry replaces a doctor's
// built-in one whole, with no merging. As `keep` writes the maps whole, the first saved change of
// any doctor also stores the built-in entries of the others; from then on, editing the tables
// above does not alter what that home shows.
DemoClinic::DemoClinic(std::shared_ptr<DemoStore> store) : store_(std::move(store)) {
  // In the same shape as `familyOfferReply` keeps an offer: text throughout, and category "4"
  // because the discount is not "0".
  kept_.offersByDoctor[kOpenClinicPid] = {{"maxnum", "20"},
                                     {"discount", "8"},
                                     {"category", "4"},
                                     {"timebegin", "2027-01-01"},
                                     {"timeend", "2027-03-31"}};
  kept_.byDoctor[kOpenClinicPid] = {1, 2, 2, 1};
  // Its family-doctor application was refused.
  kept_.byDoctor[kClosedClinicPid] = {0, 0, 0, 2};
  // The expert has applied for the phone doctor and waits for the review.
  kept_.byDoctor[DemoRoster::kExpert] = {0, 0, 1, 5};
  // A reference into the map, so the rows pushed below land in `kept_` directly.
  auto& orders = kept_.ordersByDoctor[kOpenClinicPid];
  int number = kFirstOrderNumber;
  for (const auto& order : kOrders)
    orders.push_back({order.state,
                      {{"id", std::to_string(number++)},
                       {"name", order.name},
                       {"sex", order.sex},
                       {"age", std::to_string(order.age)},
                       {"date", order.date},
                       {"week", order.week},
                       {"halfday", order.halfday},
                       {"is_confirm", order.confirmed}}});
  // What earlier runs kept takes the place of the first state, doctor by doctor.
  const base::Value section = store_ ? store_->section(kSection) : base::Value();
  for (auto& [pid, state] : DemoStore::mapOf<State>(base::member(section, "states"), base::kv::from<State>))
    kept_.byDoctor[pid] = state;
  for (auto& [pid, orders] :
       DemoStore::mapOf<std::vector<Order>>(base::member(section, "orders"), base::kv::arrayOf<Order>))
    kept_.ordersByDoctor[pid] = std::move(orders);
  for (auto& [pid, offer] : DemoStore::mapOf<base::Value>(base::member(section, "offers"), same))
    kept_.offersByDoctor[pid] = std::move(offer);
  // Read by hand rather than through `mapOf`, so that a doctor whose stored value is not an array
  // gets an empty list.
  for (const auto& [pid, stops] : base::member(section, "stops").items())
    kept_.stopsByDoctor[pid] = stops.is_array() ? std::vector<base::Value>(stops.begin(), stops.end())
                                                : std::vector<base::Value>();
  for (auto& [pid, application] : DemoStore::mapOf<base::Value>(base::member(section, "applications"), same))
    kept_.phoneApplications[pid] = std::move(application);
}

// Writes the five maps whole under the keys the constructor reads back; a key renamed in one place
// must be renamed in the other. Without a store it reports success, and changes last as long as
// this object. It reads `kept_` without locking, so it belongs inside `changed` and is not for a
// handler to call.
bool DemoClinic::keep() const {
  if (!store_) return true;
  const auto orders = [](const std::vector<Order>& list) {
    base::Value out = base::Value::array();
    for (const Order& order : list) out.push_back(base::kv::toValue(order));
    return out;
  };
  // Turns the vector into one JSON array, the form the constructor expects for a doctor's stops.
  const auto stops = [](const std::vector<base::Value>& list) { return base::Value(list); };
  return store_->save(kSection, {{"states", DemoStore::valueOf(kept_.byDoctor, base::kv::toValue<State>)},
                                 {"orders", DemoStore::valueOf(kept_.ordersByDoctor, orders)},
                                 {"offers", DemoStore::valueOf(kept_.offersByDoctor, same)},
                                 {"stops", DemoStore::valueOf(kept_.stopsByDoctor, stops)},
                                 {"applications", DemoStore::valueOf(kept_.phoneApplications, same)}});
}

// Runs one changing handler and saves its result. `reply` is a pointer to a member function, so
// the table in `install` can name the handler and one lambda can serve all its routes.
base::Value DemoClinic::changed(base::Value (DemoClinic::*reply)(const net::form::Pairs&),
                                const net::form::Pairs& parameters) {
  // Held over both the change and its saving, so that two requests cannot interleave and store
  // each other's half-made state. The handler takes `mutex_` itself, so this has to be a different
  // mutex, locked before that one.
  std::lock_guard changing(changeMutex_);
  return DemoStore::keepChange(mutex_, kept_, [&] { return (this->*reply)(parameters); }, [this] { return keep(); });
}

// Reads the store directly, with no clinic needed, so it sees stops that were saved and not those
// merely in memory. The reasons come newest first, because `addStopReply` puts each new stop at
// the front; a doctor without stops gives an empty list.
std::vector<std::string> DemoClinic::keptStopsOf(const DemoStore& store, const std::string& pid) {
  std::vector<std::string> out;
  const base::Value section = store.section(kSection);
  for (const auto& stop : base::member(base::member(section, "stops"), pid))
    out.push_back(base::stringMember(stop, "reason"));
  return out;
}

// Each handler that needs the clinic captures the shared pointer, so the clinic lives as long as
// the server holds those handlers, after this function has returned.
void DemoClinic::install(net::DemoServer& server, const DemoSession& session, std::shared_ptr<DemoStore> store) {
  auto clinic = std::make_shared<DemoClinic>(std::move(store));
  // The folder and root address are copied into the handler when it is registered, so the server
  // itself is not captured.
  server.answer(kBannerRoute, [folder = server.folder(), root = server.rootURL()](const net::form::Pairs&) {
    return bannerReply(folder, root);
  });
  server.answer(kOrderMenuRoute, [](const net::form::Pairs&) { return orderMenuReply(); });
  server.answer(kPhoneFeeRoute, [](const net::form::Pairs&) { return phoneFeeReply(); });
  using Reply = base::Value (DemoClinic::*)(const net::form::Pairs&);
  // The doctor's own clinic, by the id each command names him with; whether the route changes it.
  const struct {
    const char* route;
    // The parameter that carries the doctor's id, given to the session's guard. It has to be the
    // same name the handler reads, or the guard would look at one field and the handler act on
    // another.
    const char* doctorKey;
    Reply reply;
    // True sends the request through `changed`. A handler that writes `kept_` but is marked false
    // would alter memory without saving it. `familyFormReply` is marked true because the same
    // route both shows the form and takes the application.
    bool changes;
  } own[] = {
      {kStateRoute, "userid", &DemoClinic::stateReply, false},
      {kOrderListRoute, "userid", &DemoClinic::orderListReply, false},
      {kOrderSubRoute, "userid", &DemoClinic::orderSubReply, true},
      {kSubscribeRoute, "userid", &DemoClinic::subscribeReply, true},
      {kStopListRoute, "userid", &DemoClinic::stopListReply, false},
      {kAddStopRoute, "userid", &DemoClinic::addStopReply, true},
      {kFamilyFormRoute, "uid", &DemoClinic::familyFormReply, true},
      {kFamilyOfferRoute, "uid", &DemoClinic::familyOfferReply, true},
      {kPhoneSaveRoute, "userid", &DemoClinic::phoneSaveReply, true},
      {kFamilyDiscountRoute, "uid", &DemoClinic::familyDiscountReply, false},
      {kPhoneSettingsRoute, "userid", &DemoClinic::phoneSettingsReply, false},
  };
  // `own` is local to this function, so the lambda copies `reply` and `changes` out of the row
  // instead of referring to it.
  for (const auto& route : own)
    server.answer(route.route, session.guarded(route.doctorKey, [clinic, reply = route.reply,
                                                                 changes = route.changes](const net::form::Pairs& p) {
      return changes ? clinic->changed(reply, p) : ((*clinic).*reply)(p);
    }));
  // From here on the handlers are static: they read tables and parameters, share no state, and
  // need neither the clinic nor a lock.
  server.answer(kSettingsRoute, session.guarded("userid", [](const net::form::Pairs& p) { return settingsReply(p); }));
  server.answer(kPhoneOrderListRoute,
                session.guarded("userid", [](const net::form::Pairs& p) { return phoneOrderListReply(p); }));
  server.answer(kFamilyOrdersRoute, session.guarded("id", [](const net::form::Pairs& p) { return familyOrdersReply(p); }));
  server.answer(kFamilyCommentsRoute, session.guarded("id", [](const net::form::Pairs& p) {
    // The clock is read here and passed in, so that `familyCommentsReply` depends on its arguments
    // alone.
    return familyCommentsReply(p, base::Date::now().timeIntervalSince1970());
  }));
}

// The file is looked up and read at each request, so an edited banner shows without a restart. If
// it is not found or cannot be read, the reply is a JSON null rather than an object with a `code`.
base::Value DemoClinic::bannerReply(const std::filesystem::path& folder, const std::string& rootURL) {
  const auto file = net::DemoServer::replyFile(folder, "club/doctorApp.interface.php", "command=banner");
  if (!file) return nullptr;
  const auto text = base::files::read(*file);
  if (!text) return nullptr;
  return DemoStore::resolved(base::parseJson(*text), rootURL);
}

base::Value DemoClinic::stateReply(const net::form::Pairs& parameters) {
  const std::string* userid = net::form::find(parameters, "userid");
  // The answer for a request without `userid` and for a doctor with no entry. Looking up with
  // `find` leaves `kept_` as it is, so asking never creates an entry.
  State state = kNothingOpen;
  {
    // Held just long enough to copy the state; the reply is built from the copy after the lock is
    // released.
    std::lock_guard lock(mutex_);
    if (userid)
      if (auto found = kept_.byDoctor.find(*userid); found != kept_.byDoctor.end()) state = found->second;
  }
  return {{"code", 0},
          {"msg", "获取成功"},
          {"data",
           {{"dati", state.dati}, {"yuyue", state.yuyue}, {"phone", state.phone}, {"family", state.family}, {"iszj", 0}}}};
}

// The numbers sent here as text come back as the `state` of the order list, where they are
// compared with `Order::state`.
base::Value DemoClinic::orderMenuReply() {
  base::Value columns = base::Value::array();
  int state = kWaiting;
  for (const char* name : kColumns) columns.push_back({{"name", name}, {"state", std::to_string(state++)}});
  return {{"code", 0}, {"msg", "获取成功"}, {"data", columns}};
}

// Filters by state first and cuts the page afterwards, so `total` counts the orders in that state
// and not the rows sent. With the built-in orders, state 1 and page 2 give two rows and a `total`
// of 12.
base::Value DemoClinic::orderListReply(const net::form::Pairs& parameters) {
  const std::string* userid = net::form::find(parameters, "userid");
  const std::string* stateText = net::form::find(parameters, "state");
  // A missing state becomes 0, which no built-in order has, so the list is then empty.
  const int state = stateText ? base::intValue(*stateText) : 0;
  std::vector<base::Value> inState;
  {
    std::lock_guard lock(mutex_);
    if (userid)
      if (auto found = kept_.ordersByDoctor.find(*userid); found != kept_.ordersByDoctor.end())
        for (const auto& order : found->second)
          if (order.state == state) inState.push_back(order.row);
  }
  return {{"code", 0},
          {"msg", "获取成功"},
          {"data", {{"data", pageOf(inState, parameters)}, {"total", static_cast<std::int64_t>(inState.size())}}}};
}

// Finds the order by doctor and id together, so an id from another doctor's list is answered
// "订单不存在" like an unknown one.
base::Value DemoClinic::orderSubReply(const net::form::Pairs& parameters) {
  const std::string userid = parameter(parameters, "userid");
  const std::string id = parameter(parameters, "order_id");
  const int decision = base::intValue(parameter(parameters, "state"));
  // Kept to the end of the function, because `order` points into the doctor's list and another
  // request could move or erase its elements.
  std::lock_guard lock(mutex_);
  // Uses `find` and not `[]`, which would add an empty list for an unknown doctor.
  auto doctor = kept_.ordersByDoctor.find(userid);
  if (doctor == kept_.ordersByDoctor.end()) return refusal("订单不存在");
  auto& orders = doctor->second;
  auto order = std::find_if(orders.begin(), orders.end(),
                            [&](const Order& candidate) { return base::stringMember(candidate.row, "id") == id; });
  if (order == orders.end()) return refusal("订单不存在");
  // The decision is not the state it leads to: 1 accepts and sets state 2, 2 refuses and removes
  // the order from the list, while 3 and 4 set the states of the same number. Other values change
  // nothing.
  switch (decision) {
    case 1:
      order->state = kAccepted;
      // The row carries its own mark for the application, apart from `state`, so accepting has to
      // set both.
      order->row["is_confirm"] = 1;
      return done("已同意预约");
    case 2: orders.erase(order); return done("已拒绝预约");
    case 3: order->state = kVisited; return done("已确认就诊");
    case 4: order->state = kNoShow; return done("已标记爽约");
    default: return refusal("操作无效");
  }
}

base::Value DemoClinic::subscribeReply(const net::form::Pairs& parameters) {
  const std::string userid = parameter(parameters, "userid");
  if (userid.empty()) return refusal("请先登录");
  std::lock_guard lock(mutex_);
  // `try_emplace` leaves an existing entry alone, so applying for appointments does not reset the
  // other services: doctor 10088 keeps family state 2. A new doctor starts from `kNothingOpen`.
  auto found = kept_.byDoctor.try_emplace(userid, kNothingOpen).first;
  found->second.yuyue = 1;
  return done("申请已提交");
}

base::Value DemoClinic::settingsReply(const net::form::Pairs& parameters) {
  // The same keys as the filled list, left empty, for doctors without settings, so the reply has
  // one shape for everybody.
  base::Value list = {{"plus_range", ""}, {"plusline", ""}, {"treatlimit", ""}, {"istrue", ""},
                      {"time", base::Value::array()}};
  if (parameter(parameters, "userid") == kOpenClinicPid)
    list = {{"plus_range", "高血压、冠心病等心血管疾病"},
            {"plusline", "就诊当日凭短信到门诊分诊台领取"},
            {"treatlimit", "1"},
            {"istrue", "2"},
            {"time",
             {{{"week", 1}, {"halfday", 1}, {"type", 1}},
              {{"week", 3}, {"halfday", 2}, {"type", 0}},
              {{"week", 5}, {"halfday", 3}, {"type", 5}}}}};
  base::Value data = base::Value::object();
  data["list"] = std::move(list);
  return {{"code", 0}, {"msg", "获取成功"}, {"data", data}};
}

// Gives the front of the list, which is its newest part, up to `pagesize` stops, or ten when the
// request gives no positive number.
base::Value DemoClinic::stopListReply(const net::form::Pairs& parameters) {
  const std::string userid = parameter(parameters, "userid");
  const int pageSize = positive(net::form::find(parameters, "pagesize"), kDefaultPageSize);
  base::Value rows = base::Value::array();
  {
    std::lock_guard lock(mutex_);
    if (auto found = kept_.stopsByDoctor.find(userid); found != kept_.stopsByDoctor.end())
      for (std::size_t i = 0; i < found->second.size() && i < static_cast<std::size_t>(pageSize); ++i)
        rows.push_back(found->second[i]);
  }
  base::Value data = base::Value::object();
  data["data"] = std::move(rows);
  return {{"code", 0}, {"msg", "获取成功"}, {"data", data}};
}

base::Value DemoClinic::addStopReply(const net::form::Pairs& parameters) {
  const std::string userid = parameter(parameters, "userid");
  const std::string start = parameter(parameters, "starttime");
  const std::string end = parameter(parameters, "endtime");
  const std::string reason = parameter(parameters, "reason");
  if (userid.empty() || start.empty() || end.empty() || DemoText::isBlank(reason)) return refusal("请完善信息");
  // Compares as text, which follows the calendar for dates of one fixed, zero-padded form. Equal
  // ends are accepted, so a stop from 2026-12-08 to 2026-12-08 covers a single day.
  if (end < start) return refusal("结束时间应该大于开始时间");
  std::lock_guard lock(mutex_);
  // Here `[]` is wanted: a doctor's first stop creates his list. It comes after the refusals, so a
  // bad request leaves no empty list behind.
  auto& stops = kept_.stopsByDoctor[userid];
  base::Value stop = {{"startdate", start}, {"enddate", end}, {"reason", reason}, {"state_name", "已发布"}};
  // Put at the front to keep the list newest first, the order in which `stopListReply` and
  // `keptStopsOf` hand it out.
  stops.insert(stops.begin(), std::move(stop));
  return done("发布成功");
}

// Serves two requests on one route: with a `week` field it takes the application, without one it
// describes the form, filled in for the doctor with an open clinic.
base::Value DemoClinic::familyFormReply(const net::form::Pairs& parameters) {
  const std::string uid = parameter(parameters, "uid");
  if (uid.empty()) return refusal("请先登录");
  // The presence of the field decides, whatever it holds, so a form sent with an empty `week`
  // still counts as an application.
  if (net::form::find(parameters, "week")) {
    std::lock_guard lock(mutex_);
    auto found = kept_.byDoctor.try_emplace(uid, kNothingOpen).first;
    // Only the family state changes. For a doctor without an entry it goes from the 5 of
    // `kNothingOpen` to 0, and `stateReply` shows that from then on.
    found->second.family = 0;
    return done("申请已提交");
  }
  base::Value data = {{"week_price", {{"min", 10}, {"max", 50}}},
                      {"month_price", {{"min", 100}, {"max", 200}}},
                      {"is_discount", true}};
  {
    std::lock_guard lock(mutex_);
    // `count` does not create an entry. With `[]` an empty offer would appear, and
    // `familyDiscountReply` would then answer with it instead of refusing.
    data["is_set"] = kept_.offersByDoctor.count(uid) > 0;
  }
  if (uid == kOpenClinicPid) {
    data["productinfo"] = {{{"category", 1}, {"price", "30"}}, {{"category", 2}, {"price", "150"}}};
    data["words"] = "从医二十年，专注高血压和冠心病的长期管理，愿做您身边的家庭医生。";
    data["special"] = "高血压、冠心病、心律失常、心力衰竭等心血管常见病的诊治与长期随访。";
    base::Value week = base::Value::object();
    for (const char* day : {"monday", "tuesday", "wednesday", "thursday"})
      week[day] = {{{"start", 8}, {"end", 10}}};
    // Days without hours are still sent, as empty arrays, so all seven keys are present.
    for (const char* day : {"friday", "saturday", "sunday"}) week[day] = base::Value::array();
    data["onlinetime"] = std::move(week);
  }
  return {{"code", 0}, {"msg", "获取成功"}, {"data", data}};
}

base::Value DemoClinic::familyOfferReply(const net::form::Pairs& parameters) {
  const std::string uid = parameter(parameters, "uid");
  const std::string places = parameter(parameters, "maxnum");
  const std::string begin = parameter(parameters, "timebegin");
  const std::string end = parameter(parameters, "timeend");
  // Discount and category are not tested here: an empty discount is refused below as malformed,
  // and an empty category is filled in.
  if (uid.empty() || places.empty() || begin.empty() || end.empty()) return refusal("请完善您的设置！");
  // Each field holds what the form offers, as the service takes it: places a whole number, the
  // offer one of the form's (0 free, 1 to 9 tenths), its kind the one that offer makes, the days
  // dates; anything else is refused, never kept.
  const std::string discount = parameter(parameters, "discount");
  // The category follows from the discount: "0" makes "3" and the others make "4". So discount "8"
  // without a category is kept with "4", while discount "0" sent with category "4" is refused.
  const std::string offered = discount == "0" ? "3" : "4";
  const std::string sentCategory = parameter(parameters, "category");
  const std::string category = sentCategory.empty() ? offered : sentCategory;
  const bool wellFormed = isWholeNumber(places, kMostPlaces) && isWholeNumber(discount, 9) && category == offered &&
                          isDate(begin) && isDate(end);
  if (!wellFormed) return refusal("参数错误");
  // Comes after the format test, since comparing text orders the dates correctly only when both
  // have the form `isDate` accepts. An offer for a single day is allowed.
  if (end < begin) return refusal("结束时间不能小于开始时间");
  std::lock_guard lock(mutex_);
  // Replaces the whole offer, so nothing of an earlier one remains. The values stay text, as they
  // were sent.
  kept_.offersByDoctor[uid] = {{"maxnum", places},
                          {"discount", discount},
                          {"category", category},
                          {"timebegin", begin},
                          {"timeend", end}};
  return done("设置成功");
}

// The list of lengths and prices for a phone talk. `phoneSaveReply` accepts exactly these keys by
// name and `phoneSettingsReply` looks the time up here, so a new option has to be added to the
// check there too.
base::Value DemoClinic::phoneFeeReply() {
  base::Value options = base::Value::array();
  const struct {
    const char* key;
    const char* time;
    const char* money;
  } fees[] = {{"1", "10", "30"}, {"2", "20", "50"}, {"3", "30", "80"}};
  for (const auto& fee : fees) options.push_back({{"key", fee.key}, {"time", fee.time}, {"money", fee.money}});
  return {{"code", 0}, {"msg", "获取成功"}, {"data", options}};
}

base::Value DemoClinic::phoneSaveReply(const net::form::Pairs& parameters) {
  const std::string userid = parameter(parameters, "userid");
  if (userid.empty()) return refusal("请先登录");
  // Gathers the six fields under their request names, which are also the names they are stored and
  // read back by; other fields of the request are dropped.
  base::Value application = base::Value::object();
  for (const char* key : {"phone", "phone1", "phone2", "fee", "phoneTime", "explanation"})
    application[key] = parameter(parameters, key);
  if (base::stringMember(application, "phone").empty() || base::stringMember(application, "fee").empty() ||
      base::stringMember(application, "phoneTime").empty())
    return refusal("请完善您的设置！");
  // The phones are phones and the fee one of those offered (phoneFeeReply): anything else is
  // refused, never kept.
  const auto isPhone = [](const std::string& text) {
    // Counts digits apart from length, so that separators do not make up for missing digits:
    // "010-65288866" has 11 digits in 12 characters and passes, while "---12345" has too few.
    const auto digits = std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits >= 7 && text.size() <= kLongestPhone && std::all_of(text.begin(), text.end(), [](char c) {
             return (c >= '0' && c <= '9') || c == '-' || c == '+';
           });
  };
  const std::string fee = base::stringMember(application, "fee");
  // The first phone is required; the other two are tested only when they are filled in.
  // `phoneTime` is not parsed here: `weekOf` leaves out the slots it cannot read when the settings
  // are shown.
  if (!isPhone(base::stringMember(application, "phone")) ||
      (!base::stringMember(application, "phone1").empty() && !isPhone(base::stringMember(application, "phone1"))) ||
      (!base::stringMember(application, "phone2").empty() && !isPhone(base::stringMember(application, "phone2"))) ||
      (fee != "1" && fee != "2" && fee != "3"))
    return refusal("参数错误");
  std::lock_guard lock(mutex_);
  // A later application replaces the earlier one whole.
  kept_.phoneApplications[userid] = std::move(application);
  // Done under the same lock as the line above, so no reader finds the application without its
  // state. The value is the one the constructor gives an account waiting for review, and the other
  // services stay as they were.
  kept_.byDoctor.try_emplace(userid, kNothingOpen).first->second.phone = 1;
  return done("申请已提交");
}

namespace {

struct DemoFamilyOrder {
  // Compared as text with the `type` of the request: "1" selects the first three rows below and
  // "-1" the last two.
  const char* type;
  int category;
  const char* name;
  const char* amount;
  const char* ordertime;
};

constexpr DemoFamilyOrder kFamilyOrders[] = {
    {"1", 1, "张晓燕", "30", "2024-12-08 10:15"},
    {"1", 2, "李建国", "150", "2024-12-02 16:40"},
    {"1", 3, "刘芳", "0", "2024-11-28 09:05"},
    {"-1", 4, "陈伟", "24", "2024-10-15 14:20"},
    {"-1", 7, "周敏", "20", "2024-09-30 11:00"},
};

struct DemoEvaluation {
  const char* name;
  const char* content;
  const char* star;
  // An age and not a date, so the evaluations look equally recent whenever the demo runs.
  int secondsBefore;
};

// The stars average (5 + 4.5 + 4) / 3 = 4.5, the `totalscore` that `familyCommentsReply` sends as
// a fixed text; changing a star means changing that too.
constexpr DemoEvaluation kEvaluations[] = {
    {"张晓燕", "医生回复很及时，讲解耐心细致，血压控制得比以前好多了。", "5", 30 * 60},
    {"李建国", "每周都会主动询问血压情况，调整用药很专业。", "4.5", 5 * 3600},
    {"刘芳", "态度很好，就是晚上有时回复稍慢。", "4", 3 * 86400},
};

// Only the first page of a doctor's family-doctor lists holds rows: they are fewer than ten.
bool isFirstFamilyPage(const net::form::Pairs& parameters, const char* pid) {
  return parameter(parameters, "id") == pid && positive(net::form::find(parameters, "page"), 1) == 1;
}

}  // namespace

base::Value DemoClinic::familyOrdersReply(const net::form::Pairs& parameters) {
  const std::string type = parameter(parameters, "type");
  base::Value rows = base::Value::array();
  if (isFirstFamilyPage(parameters, kOpenClinicPid))
    for (const auto& order : kFamilyOrders)
      if (type == order.type)
        rows.push_back({{"amount", order.amount},
                        {"docname", order.name},
                        {"photo", ""},
                        {"category", order.category},
                        {"ordertime", order.ordertime}});
  return {{"code", 0}, {"msg", "获取成功"}, {"is_more", 0}, {"list", rows}};
}

// `now` is in seconds since 1970 and its fraction is cut off. At 1000000 the first evaluation,
// 1800 seconds old, is dated "998200".
base::Value DemoClinic::familyCommentsReply(const net::form::Pairs& parameters, double now) {
  // Kept apart from the page test, so later pages still carry the score and rank although their
  // list is empty.
  const bool known = parameter(parameters, "id") == kOpenClinicPid;
  base::Value rows = base::Value::array();
  if (isFirstFamilyPage(parameters, kOpenClinicPid))
    for (const auto& evaluation : kEvaluations)
      rows.push_back({{"g_uname", evaluation.name},
                      {"g_cons", evaluation.content},
                      {"g_stat", evaluation.star},
                      {"g_date", std::to_string(static_cast<long long>(now) - evaluation.secondsBefore)}});
  return {{"code", 0},
          {"msg", "获取成功"},
          {"is_more", 0},
          {"totalscore", known ? "4.5" : "0"},
          {"rank", known ? "85" : "0"},
          {"list", rows}};
}

base::Value DemoClinic::phoneOrderListReply(const net::form::Pairs& parameters) {
  const int state = base::intValue(parameter(parameters, "state"));
  std::vector<base::Value> inState;
  if (parameter(parameters, "userid") == kOpenClinicPid) {
    int number = kFirstPhoneOrder;
    for (const auto& order : kPhoneOrders) {
      // The number advances before the filter, so an order has the same id in whichever list it
      // appears. The accepted one is 2013, and its order number is 20261200000 + 2013, sent as
      // "DH20261202013".
      const int id = number++;
      if (order.state != state) continue;
      inState.push_back({{"id", std::to_string(id)},
                         {"order_num", "DH" + std::to_string(20261200000LL + id)},
                         {"fee", order.fee},
                         {"talk_time", order.talkTime},
                         {"realname", order.realname},
                         {"state_name", kPhoneStateNames[order.state - 1]}});
    }
  }
  return {{"code", 0},
          {"msg", "获取成功"},
          {"data", {{"list", pageOf(inState, parameters)}, {"total", static_cast<std::int64_t>(inState.size())}}}};
}

base::Value DemoClinic::familyDiscountReply(const net::form::Pairs& parameters) {
  const std::string uid = parameter(parameters, "uid");
  base::Value offer;
  {
    std::lock_guard lock(mutex_);
    auto found = kept_.offersByDoctor.find(uid);
    if (found == kept_.offersByDoctor.end()) return refusal("您还没有设置折扣");
    // Copied while locked, so the reply can be built after another request is free to replace the
    // offer.
    offer = found->second;
  }
  base::Value data = base::Value::object();
  data["maxnum"] = offer["maxnum"];
  // The application reads the discount under the name `price`: the built-in offer sends "8", which
  // is tenths and not an amount of money.
  data["price"] = offer["discount"];
  data["timebegin"] = offer["timebegin"];
  data["timeend"] = offer["timeend"];
  return {{"code", 0}, {"msg", "获取成功"}, {"data", data}};
}

namespace {

// Makes a slot with the same three text fields as `weekOf`, so built-in and applied-for times look
// alike to the application.
base::Value phoneSlot(int start, int end, int patients) {
  return {{"start_time", std::to_string(start)}, {"end_time", std::to_string(end)}, {"num", std::to_string(patients)}};
}

// Creates "week1" to "week7" up front, so a day without slots is an empty array and not a missing
// key.
base::Value emptyWeek() {
  base::Value week = base::Value::object();
  for (int day = 1; day <= 7; ++day) week["week" + std::to_string(day)] = base::Value::array();
  return week;
}

// The slots of an application's "phoneTime" ("day_period_begin_end_patients", comma-separated)
// by weekday; a slot that does not read so is left out.
base::Value weekOf(const std::string& phoneTime) {
  // For "1_1_8_10_5,4_2_19_21_2" the result has 8 to 10 with 5 patients under "week1" and 19 to 21
  // with 2 under "week4". The second part of a slot, its period, is not passed on.
  base::Value week = emptyWeek();
  std::size_t begin = 0;
  while (begin <= phoneTime.size()) {
    // `find` gives `npos` at the last slot; `min` turns that into the end of the text, so the last
    // slot is cut like the others.
    const std::size_t end = std::min(phoneTime.find(',', begin), phoneTime.size());
    const std::string slot = phoneTime.substr(begin, end - begin);
    // Moves on before the slot is examined, so that the `continue` lines below cannot repeat it
    // forever. After the last slot `begin` is one past the size, which ends the loop.
    begin = end + 1;
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t mark; (mark = slot.find('_', from)) != std::string::npos; from = mark + 1)
      parts.push_back(slot.substr(from, mark - from));
    parts.push_back(slot.substr(from));
    // An empty text or a trailing comma gives a slot with a single empty part, which is dropped
    // here.
    if (parts.size() != 5) continue;
    const int day = base::intValue(parts[0]);
    // Keeps the result to its seven keys; day 8 would otherwise add a "week8".
    if (day < 1 || day > 7) continue;
    week["week" + std::to_string(day)].push_back(
        {{"start_time", parts[2]}, {"end_time", parts[3]}, {"num", parts[4]}});
  }
  return week;
}

}  // namespace

// The doctor with an open clinic gets fixed settings; for the others the kept application is
// turned into the same shape, or refused when there is none.
base::Value DemoClinic::phoneSettingsReply(const net::form::Pairs& parameters) {
  const std::string userid = parameter(parameters, "userid");
  base::Value list = base::Value::object();
  if (userid == kOpenClinicPid) {
    list["phone"] = "010-65288866";
    list["phone1"] = "13800000000";
    list["phone2"] = "";
    list["explanation"] = "工作日晚间与周末可电话咨询高血压、冠心病的用药与复查问题，急症请直接就医。";
    list["price"] = base::Value::array({base::Value{{"time", "20"}}});
    base::Value week = emptyWeek();
    week["week1"] = base::Value::array({phoneSlot(8, 10, 5), phoneSlot(14, 16, 3)});
    week["week4"] = base::Value::array({phoneSlot(19, 21, 2)});
    list["times"] = std::move(week);
  } else {
    base::Value application;
    {
      std::lock_guard lock(mutex_);
      auto found = kept_.phoneApplications.find(userid);
      if (found == kept_.phoneApplications.end()) return refusal("您还没有申请电话医生");
      // Copied under the lock, so that the reading and parsing below work on a value no other
      // request can change.
      application = found->second;
    }
    for (const char* key : {"phone", "phone1", "phone2", "explanation"}) list[key] = application[key];
    list["price"] = base::Value::array();
    // Held in a variable, so that the value lives as long as the loop over its rows.
    const base::Value fees = phoneFeeReply();
    for (const auto& fee : fees["data"])
      if (fee["key"] == application["fee"]) list["price"].push_back({{"time", fee["time"]}});
    // The times are stored as the text that was sent and split at each request.
    list["times"] = weekOf(base::stringMember(application, "phoneTime"));
  }
  base::Value data = base::Value::object();
  data["list"] = std::move(list);
  return {{"code", 0}, {"msg", "获取成功"}, {"data", data}};
}
