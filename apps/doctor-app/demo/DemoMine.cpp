/*
 * Answers the demo server's requests about a doctor's points, wallet, station page, invitations
 * and QR name card. Points, the last sign-in day, the wallet balance and the history rows sit in
 * one entry per doctor in a single section of the store. entryIn() supplies defaults for a doctor
 * without an entry, and changeEntry() edits a copy and puts it back within one store update.
 * Replies that touch the ledger take mutex_, while the station, money, invitation and QR replies
 * never read it. spendIn() differs: it changes a ledger value its caller is already holding.
 * installPoints() adds the password check and two more routes to an existing DemoMine.
 */
#include "demo/DemoMine.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <utility>

#include "base/CheckedNumber.h"
#include "base/Files.h"
#include "demo/DemoDay.h"
#include "demo/DemoRoster.h"
#include "demo/DemoSession.h"
#include "demo/DemoStore.h"
#include "demo/DemoText.h"
#include "media/QRCodeEncoder.h"
#include "net/DemoServer.h"
#include "ui/Image.h"

namespace {

constexpr const char* kPointsKey = "point";
constexpr const char* kSignedDayKey = "signed";

using DemoText::parameter;

base::Value noUser() { return {{"code", 1}, {"msg", "用户不存在"}}; }

// The first demo doctor: the station page, the earnings and the invitations are his alone.
constexpr const char* kFirstDoctor = DemoRoster::kDemoDoctor;

}  // namespace

// The store may be null: reads then give the default entry, and changes last for one answer only.
DemoMine::DemoMine(std::shared_ptr<DemoStore> store, std::function<std::string()> today)
    : store_(std::move(store)), today_(std::move(today)) {}

std::shared_ptr<DemoMine> DemoMine::install(net::DemoServer& server, std::shared_ptr<DemoStore> store,
                                            const DemoSession& session) {
  // The handlers that need the ledger share this one object, so its mutex_ covers them all; their
  // copies of the pointer keep it alive.
  auto mine = std::make_shared<DemoMine>(std::move(store), DemoDay::today);
  // The name given to guarded() is the parameter the reply itself reads the doctor's id from.
  // Change both together, or the id checked and the id answered would differ.
  server.answer(kInfoRoute, session.guarded("uid", [mine](const net::form::Pairs& p) { return mine->infoReply(p); }));
  server.answer(kSaveRoute, session.guarded("uid", [mine](const net::form::Pairs& p) { return mine->saveReply(p); }));
  server.answer(kStationRoute,
                session.guarded("userid", [](const net::form::Pairs& p) { return stationReply(parameter(p, "userid")); }));
  server.answer(kBillRoute, session.guarded("userid", [mine](const net::form::Pairs& p) { return mine->billReply(p); }));
  server.answer(kMoneyRoute,
                session.guarded("userid", [](const net::form::Pairs& p) { return moneyReply(parameter(p, "userid")); }));
  server.answer(kInvitationRoute,
                session.guarded("id", [](const net::form::Pairs& p) { return invitationReply(parameter(p, "id")); }));
  return mine;
}

// Counts only while the ledger has no entry for the doctor; after the first kept change the stored
// number rules. The 5 points of 10088 are below the 10 that DemoLiterature charges for a full
// text, while 350 covers 35 of them.
int DemoMine::startingPoints(const std::string& pid) {
  if (pid == "10086") return 350;
  if (pid == "10088") return 5;
  return 0;
}

// Takes no lock itself; the callers here hold mutex_ around it.
base::Value DemoMine::entry(const std::string& pid) const {
  return entryIn(store_ ? store_->section(kSection) : base::Value(), pid);
}

base::Value DemoMine::entryIn(const base::Value& ledger, const std::string& pid) {
  const base::Value& kept = base::member(ledger, pid);
  // A kept entry is returned as it stands, without filling in missing keys. Readers therefore have
  // to cope with an absent balance or history, as balanceIn() and addEntry() do.
  if (kept.is_object()) return kept;
  return {{kPointsKey, startingPoints(pid)}, {kSignedDayKey, ""}};
}

// Callers hold mutex_. `change` gets a copy of the entry and returns false to leave the ledger as
// it was, so a half-made edit is never put back.
bool DemoMine::changeEntry(const std::string& pid, const std::function<bool(base::Value& kept)>& change) {
  if (!store_) {
    // Nowhere to keep it: the change holds for this answer only.
    base::Value kept = entryIn(base::Value(), pid);
    change(kept);
    // True even when `change` declined, so callers must learn of a refusal through a variable they
    // capture, not from this result.
    return true;
  }
  return store_->update(kSection, [&](base::Value& ledger) {
    base::Value kept = entryIn(ledger, pid);
    if (!change(kept)) return false;
    // The section is not an object until something has been kept in it, and it must become one
    // before it can be indexed by doctor.
    if (!ledger.is_object()) ledger = base::Value::object();
    ledger[pid] = std::move(kept);
    return true;
  });
}

int DemoMine::points(const std::string& pid) const {
  std::lock_guard lock(mutex_);
  return base::intValue(base::member(entry(pid), kPointsKey));
}

base::Value DemoMine::infoReply(const net::form::Pairs& parameters) const {
  const std::string pid = parameter(parameters, "uid");
  if (pid.empty()) return noUser();
  std::lock_guard lock(mutex_);
  const base::Value kept = entry(pid);
  // The kept day is compared as text with today's, so today_() must keep giving one date format;
  // otherwise a doctor could sign in twice on a day.
  const bool signedToday = base::member(kept, kSignedDayKey) == base::Value(today_());
  // The same constant that saveReply() adds, so the points announced are the points given.
  const std::string score = std::to_string(kSignInPoints);
  base::Value data = {{"day_num", signedToday ? "1" : "0"},
                      {"chest", "0"},
                      {"point", std::to_string(base::intValue(base::member(kept, kPointsKey)))},
                      {"score", score},
                      {"score_new", score},
                      {"qd_flag", signedToday}};
  return {{"code", 0}, {"msg", "获取成功"}, {"data", std::move(data)}};
}

base::Value DemoMine::saveReply(const net::form::Pairs& parameters) {
  const std::string pid = parameter(parameters, "uid");
  if (pid.empty()) return noUser();
  std::lock_guard lock(mutex_);
  // Read once, so the day compared and the day stored are the same even if midnight passes in
  // between.
  const std::string today = today_();
  bool signedBefore = false;
  const bool kept = changeEntry(pid, [&](base::Value& entry) {
    signedBefore = base::member(entry, kSignedDayKey) == base::Value(today);
    if (signedBefore) return false;
    // Points and day change in the same update: neither can be kept without the other, which holds
    // the reward to once a day.
    entry[kPointsKey] = base::intValue(base::member(entry, kPointsKey)) + kSignInPoints;
    entry[kSignedDayKey] = today;
    return true;
  });
  // A failed write is answered first. The already-signed answer below is reached only when the
  // update does not report a declined change as a failure.
  if (!kept) return DemoStore::notKept();
  if (signedBefore) return {{"code", -1}, {"msg", kAlreadySignedText}};
  return {{"code", 0}, {"msg", "签到成功"}};
}

// Station page, wallets and invitation.

base::Value DemoMine::stationReply(const std::string& pid) {
  if (pid != kFirstDoctor) {
    // Nothing open yet, nobody has written a review: the doctor's own introduction alone.
    const DemoPerson* person = DemoRoster::person(pid);
    base::Value closed = base::Value::array();
    for (const char* title : {"免费咨询", "预约加号", "电话医生", "家庭医生"})
      closed.push_back({{"title", title}, {"isclicl", "0"}, {"price", "0"}, {"number", "0"}});
    base::Value data = {{"synopsis", person ? person->synopsis : ""},
                        {"clinic", std::move(closed)},
                        {"grade", base::Value::array()}};
    return {{"code", 0}, {"msg", "获取成功"}, {"data", std::move(data)}};
  }
  base::Value clinic = base::Value::array();
  clinic.push_back({{"title", "免费咨询"}, {"isclicl", "1"}, {"price", "0"}, {"number", "128"}});
  clinic.push_back({{"title", "预约加号"}, {"isclicl", "1"}, {"price", "20"}, {"number", "36"}});
  clinic.push_back({{"title", "电话医生"}, {"isclicl", "0"}, {"price", "50"}, {"number", "0"}});
  clinic.push_back({{"title", "家庭医生"}, {"isclicl", "1"}, {"price", "300"}, {"number", "12"}});
  base::Value grade = base::Value::array();
  grade.push_back({{"g_uid", "13900001234"}, {"g_cons", "医生很耐心，解答得非常详细。"}, {"g_stat", 5},
                   {"g_date", "2024-12-10"}, {"g_uname", "张女士"}});
  grade.push_back({{"g_uid", "13900005678"}, {"g_cons", "回复及时，建议很实用。"}, {"g_stat", 4.5},
                   {"g_date", "2024-12-03"}, {"g_uname", "李先生"}});
  grade.push_back({{"g_uid", "13900009012"}, {"g_cons", "等待时间稍长。"}, {"g_stat", 3},
                   {"g_date", "2024-11-21"}, {"g_uname", "王先生"}});
  base::Value data = {{"synopsis", "擅长高血压、冠心病的诊治，从事心血管内科临床工作十余年。"},
                      {"clinic", std::move(clinic)},
                      {"grade", std::move(grade)}};
  return {{"code", 0}, {"msg", "获取成功"}, {"data", std::move(data)}};
}

base::Value DemoMine::billReply(const net::form::Pairs& parameters) const {
  const std::string pid = parameter(parameters, "userid");
  // Only the first demo doctor has earned anything; every wallet holds what the points ledger
  // left in it.
  const bool earned = pid == kFirstDoctor;
  const long cents = balanceCents(pid);
  // December holds the first 16 entries, November the next 14, October the last 10.
  struct Month {
    // The text before the day in each row's time, as "2024-12".
    const char* prefix;
    int entries;
  };
  // Newest month first. The counts add up to 40, and kBillEntries has to agree with that sum, or
  // `more` would be wrong on the last page.
  constexpr Month kMonths[] = {{"2024-12", 16}, {"2024-11", 14}, {"2024-10", 10}};
  static const char* const kReasons[] = {"免费咨询奖励", "预约加号收入", "家庭医生签约", "邀请好友奖励"};
  const int page = std::max(1, base::intValue(parameter(parameters, "page")));
  int size = base::intValue(parameter(parameters, "pagesize"));
  // A size of zero or less falls back to 15 rows.
  if (size <= 0) size = 15;
  base::Value bill = base::Value::array();
  int index = 0;
  for (const auto& month : kMonths) {
    if (!earned) break;
    // Days run downwards so the rows come newest first, and `index` runs on across the months.
    // Rows outside the page are still counted, because time, amount and reason all derive from
    // `index`.
    for (int day = month.entries; day >= 1; --day, ++index) {
      // With page 2 and size 15 the rows 15 to 29 pass: row 15 is the last of December, row 16 the
      // first of November.
      if (index < (page - 1) * size || index >= page * size) continue;
      char time[32];
      // Row 0 has day 16 and becomes "2024-12-21 10:00"; row 15 has day 1 and becomes "2024-12-06
      // 10:15". The largest day is 21, so every month can hold it.
      std::snprintf(time, sizeof time, "%s-%02d 10:%02d", month.prefix, day + 5, index % 60);
      char amount[16];
      // The remainder is taken before the multiplication, so amounts go from 10 to 40 in steps of
      // 5: row 15 gives 10 + 1 * 5, "+15.00".
      std::snprintf(amount, sizeof amount, "+%d.00", 10 + index % 7 * 5);
      bill.push_back({{"htime", time}, {"hnum", amount}, {"hreason", kReasons[index % 4]}});
    }
  }
  char balance[32];
  // Cents are split into whole and rest, without thousands separators: 123450 becomes "1234.50".
  // detailReply() shows the same balance through yuan(), with separators.
  std::snprintf(balance, sizeof balance, "%ld.%02ld", cents / 100, cents % 100);
  base::Value data = {{"jixiao", earned ? "128.00" : "0.00"},
                      {"balance", balance},
                      {"bill", std::move(bill)},
                      {"more", earned && page * size < kBillEntries}};
  return {{"code", 0}, {"msg", "获取成功"}, {"data", std::move(data)}};
}

// Fixed sums, independent of the balance kept in the ledger.
base::Value DemoMine::moneyReply(const std::string& pid) {
  return {{"code", 0}, {"msg", "获取成功"}, {"data", {{"balance", pid == DemoRoster::kExpert ? "66.00" : "0.00"}}}};
}

// Success is code 10000 here, not 0, and the fields stand at the top level rather than under
// `data`.
base::Value DemoMine::invitationReply(const std::string& pid) {
  std::string link = "https://calyra.example/invite?uid=";
  link += pid;
  if (pid != kFirstDoctor)
    return {{"code", 10000}, {"msg", "获取成功"}, {"reward", "0"}, {"docNum", 0}, {"url", link},
            {"doclist", base::Value::array()}};
  static const char* const kColleagues[][2] = {
      {"10001", "李明"}, {"10008", "陈静"}, {"10004", "刘洋"}, {"10005", "黄敏"}, {"10006", "刘畅"},
      {"10007", "孙磊"}, {"10009", "周宁"}, {"10010", "吴昊"}, {"10011", "郑丽"}, {"10012", "冯涛"},
      {"10013", "何珊"}, {"10014", "许强"}, {"10015", "韩雪"}, {"10016", "杨帆"}};
  base::Value doclist = base::Value::array();
  for (const auto& colleague : kColleagues) doclist.push_back({{"photo", ""}, {"id", colleague[0]}, {"realname", colleague[1]}});
  return {{"code", 10000},
          {"msg", "获取成功"},
          {"reward", "120"},
          {"docNum", static_cast<int>(std::size(kColleagues))},
          {"url", link},
          {"doclist", std::move(doclist)}};
}

// The profile editor's QR name card.

void DemoMine::installQrCode(net::DemoServer& server, std::filesystem::path folder, std::string servedPath,
                             const DemoSession& session) {
  // Copied at installation, so the server's address must be settled before this call. The handler
  // owns its copies because it outlives the call.
  const std::string rootURL = server.rootURL();
  server.answer(kQrCodeRoute, session.guarded("did", [folder = std::move(folder), rootURL,
                                                      servedPath = std::move(servedPath)](const net::form::Pairs& p) {
                  return qrCodeReply(p, folder, rootURL, servedPath);
                }));
}

base::Value DemoMine::qrCodeReply(const net::form::Pairs& parameters, const std::filesystem::path& folder,
                                  const std::string& rootURL, const std::string& servedPath) {
  constexpr double kSide = 326;
  const std::string* did = net::form::find(parameters, "did");
  // The id names a file: digits only.
  if (!did || did->empty() || !std::all_of(did->begin(), did->end(), [](char c) { return c >= '0' && c <= '9'; }))
    return {{"code", 1}, {"msg", "用户不存在"}};
  const std::string name = "qrcode_" + *did + ".png";
  const std::filesystem::path file = folder / name;
  std::error_code error;
  // An image already in the folder is served again without being redrawn, so a change to the link
  // or the size shows only once the old files are gone. For id 10086 the file is qrcode_10086.png.
  if (!std::filesystem::exists(file, error)) {
    std::string link = rootURL;
    // Appended directly, so rootURL has to end with its own slash.
    link += "card.php?did=";
    link += *did;
    const auto image = media::QRCodeEncoder::encodeImage(link, kSide);
    const std::string png = image ? image->pngData() : std::string();
    // An empty `png` stands for a failed encoding as well as a failed conversion; in both cases
    // nothing is written, and a later request tries again.
    if (png.empty() || !base::files::writeAtomically(file, png)) return {{"code", 1}, {"msg", "生成失败"}};
  }
  std::string address = rootURL;
  address += servedPath;
  address += "/";
  address += name;
  return {{"code", 0}, {"msg", ""}, {"data", address}};
}

// Points: the ledger's entries, the expiring points and the wallet.

namespace {

constexpr const char* kBalanceKey = "balance";
constexpr const char* kAddedKey = "added";
// In cents, 1234.50; it applies until the first top-up stores a balance of its own.
constexpr long kDemoBalanceCents = 123450;
constexpr int kMaxPageSize = 20;
constexpr int kProfileEntry = 39;

struct Pack {
  int money;
  int points;
};
// Whole currency units and the points they buy, 1000 for each unit. addPointReply() accepts these
// pairs only.
constexpr Pack kPacks[] = {{5, 5000}, {20, 20000}, {50, 50000}, {100, 100000}};

base::Value ledgerEntry(const std::string& demo, const std::string& point, const std::string& day) {
  return {{"demo", demo}, {"createtime", day}, {"type", "0"}, {"point", point}};
}

// The day `back` days before the demo ledger's newest entry.
std::string dayBefore(int back) {
  std::tm day{};
  day.tm_year = 2024 - 1900;
  day.tm_mon = 11;
  // May be zero or negative; timegm() carries it into earlier months. For `back` 1 the day is 0,
  // giving 2024-11-30, and for 39 it is -38, giving 2024-10-23.
  day.tm_mday = 1 - back;
  day.tm_hour = 12;
  // Both conversions work in UTC, so the machine's time zone cannot shift the day.
  const std::time_t normalised = timegm(&day);
  std::tm out{};
  gmtime_r(&normalised, &out);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &out);
  return text;
}

base::Value demoEntries() {
  static const char* const kCycle[][2] = {{"每日签到", "+5"}, {"回答问题", "+20"}, {"文献下载", "-50"}};
  base::Value entries = base::Value::array();
  for (int i = 0; i < DemoMine::kDemoEntries; ++i) {
    // Index 39 would otherwise be a sign-in row, as 39 % 3 is 0.
    if (i == kProfileEntry)
      entries.push_back(ledgerEntry("完善资料", "+50", dayBefore(i)));
    else
      entries.push_back(ledgerEntry(kCycle[i % 3][0], kCycle[i % 3][1], dayBefore(i)));
  }
  return entries;
}

base::Value demoExpiring() {
  static const char* const kCycle[][2] = {{"每日签到", "+5"}, {"回答问题", "+20"}};
  base::Value entries = base::Value::array();
  for (int i = 0; i < DemoMine::kDemoExpiringEntries; ++i)
    entries.push_back(ledgerEntry(kCycle[i % 2][0], kCycle[i % 2][1], dayBefore(300 + i)));
  return entries;
}

std::string yuan(long cents) {
  const std::string digits = std::to_string(cents / 100);
  std::string whole;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits still to come are a multiple of three: in "1234" three
    // remain at index 1, giving "1,234". The check on `i` prevents a leading comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) whole += ',';
    whole += digits[i];
  }
  const long rest = cents % 100;
  // The rest needs two digits: 5 cents become ".05", 50 become ".50".
  whole += rest < 10 ? ".0" : ".";
  whole += std::to_string(rest);
  return whole;
}

base::Value refusal(const char* text) { return {{"code", 1}, {"msg", text}}; }

}  // namespace

void DemoMine::installPoints(net::DemoServer& server, std::shared_ptr<DemoMine> mine, PasswordCheck check,
                             const DemoSession& session) {
  // Set before the route is answered, so no top-up request can arrive without it; addPointReply()
  // refuses every request while no check is set.
  mine->setPasswordCheck(std::move(check));
  server.answer(kDetailRoute,
                session.guarded("userid", [mine](const net::form::Pairs& p) { return mine->detailReply(p); }));
  server.answer(kAddPointRoute,
                session.guarded("userid", [mine](const net::form::Pairs& p) { return mine->addPointReply(p); }));
}

// Takes mutex_ itself, so billReply() and detailReply() call it while not holding the lock.
long DemoMine::balanceCents(const std::string& pid) const {
  std::lock_guard lock(mutex_);
  return balanceIn(entry(pid), pid);
}

long DemoMine::balanceIn(const base::Value& entry, const std::string& pid) {
  const base::Value& kept = base::member(entry, kBalanceKey);
  // A kept balance wins over the default, even when it is 0; a number that does not fit a long
  // counts as 0.
  if (kept.is_number_integer()) return base::checkedNumber<long>(kept).value_or(0);
  return pid == kFirstDoctor ? kDemoBalanceCents : 0;
}

base::Value DemoMine::detailReply(const net::form::Pairs& parameters) const {
  const std::string pid = parameter(parameters, "userid");
  if (pid.empty()) return noUser();
  const bool expiring = parameter(parameters, "isold") == "1";
  const int page = std::max(1, base::intValue(parameter(parameters, "pagenum")));
  // Unlike the bill, an unusable size becomes 1 rather than a default, and 500 is cut to 20.
  const int size = std::clamp(base::intValue(parameter(parameters, "pagesize")), 1, kMaxPageSize);
  const long cents = balanceCents(pid);
  base::Value kept;
  {
    // Held only for copying the entry; the lists are then built from the copy without blocking
    // other requests.
    std::lock_guard lock(mutex_);
    kept = entry(pid);
  }
  const bool demo = pid == kFirstDoctor;
  base::Value all = base::Value::array();
  if (expiring) {
    if (demo) all = demoExpiring();
  } else {
    // Kept rows are already newest first and go ahead of the fixed demo rows.
    const base::Value& added = base::member(kept, kAddedKey);
    if (added.is_array())
      for (const auto& item : added) all.push_back(item);
    if (demo)
      for (const auto& item : demoEntries()) all.push_back(item);
  }
  base::Value detail = base::Value::array();
  const int total = static_cast<int>(all.size());
  // Page 2 with size 20 takes rows 20 to 39. A page past the end leaves the list empty, while
  // `total` still counts all rows.
  for (int i = (page - 1) * size; i < std::min(total, page * size); ++i) detail.push_back(all[static_cast<std::size_t>(i)]);
  base::Value points = {{"gone_score", demo ? kGoneScore : "0"},
                        {"total_score", std::to_string(base::intValue(base::member(kept, kPointsKey)))},
                        {"endtime", demo ? kEndTime : ""}};
  if (parameter(parameters, "ismoney") == "1") points[kBalanceKey] = yuan(cents);
  base::Value data = {{"points", std::move(points)}, {"detail", std::move(detail)}, {"total", total}};
  return {{"code", 0}, {"msg", "获取成功"}, {"data", std::move(data)}};
}

base::Value DemoMine::addPointReply(const net::form::Pairs& parameters) {
  const std::string pid = parameter(parameters, "userid");
  if (pid.empty()) return noUser();
  // Checked before anything else about the order, so a wrong password learns nothing of packs or
  // balance.
  if (!passwordCheck_ || !passwordCheck_(parameters, pid)) return refusal("密码错误");
  const std::string money = parameter(parameters, "money");
  const std::string point = parameter(parameters, "point");
  const Pack* chosen = nullptr;
  for (const Pack& pack : kPacks)
    if (money == std::to_string(pack.money) && point == std::to_string(pack.points)) chosen = &pack;
  if (!chosen) return refusal("兑换金额不正确");
  std::lock_guard lock(mutex_);
  bool covered = false;
  const bool kept = changeEntry(pid, [&](base::Value& entry) {
    const long cents = balanceIn(entry, pid);
    // The balance is in cents and the pack in whole units, so the 20 pack needs 2000 cents.
    covered = cents >= chosen->money * 100L;
    if (!covered) return false;
    // Points, balance and history row change in one update, so money cannot leave without the
    // points arriving. The 20 pack takes 123450 cents down to 121450 and adds 20000 points.
    entry[kPointsKey] = base::intValue(base::member(entry, kPointsKey)) + chosen->points;
    entry[kBalanceKey] = cents - chosen->money * 100L;
    std::string gained = "+";
    gained += point;
    addEntry(entry, "积分充值", gained);
    return true;
  });
  if (!kept) return DemoStore::notKept();
  if (!covered) return refusal("钱包余额不足");
  return {{"code", 0}, {"msg", "充值成功"}};
}

// Points spent elsewhere in the demo (the literature full texts).

bool DemoMine::spendIn(base::Value& ledger, const std::string& pid, int count, const std::string& reason) const {
  base::Value kept = entryIn(ledger, pid);
  const int held = base::intValue(base::member(kept, kPointsKey));
  if (held < count) return false;
  // Paying 10 from 350 leaves 340 and adds a "-10" row; holding exactly `count` is enough and
  // leaves 0.
  kept[kPointsKey] = held - count;
  std::string spent = "-";
  spent += std::to_string(count);
  addEntry(kept, reason, spent);
  if (!ledger.is_object()) ledger = base::Value::object();
  ledger[pid] = std::move(kept);
  return true;
}

void DemoMine::addEntry(base::Value& kept, const std::string& demo, const std::string& point) const {
  base::Value added = base::Value::array();
  // The new row goes in first and the older ones follow, which gives the newest-first order
  // detailReply() relies on.
  added.push_back(ledgerEntry(demo, point, today_()));
  // Refers to the list inside `kept`, so its rows must be copied before the assignment below
  // replaces it.
  const base::Value& before = base::member(kept, kAddedKey);
  if (before.is_array())
    for (const auto& item : before) added.push_back(item);
  kept[kAddedKey] = std::move(added);
}
