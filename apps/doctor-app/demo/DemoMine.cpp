#include "demo/DemoMine.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "base/Clock.h"
#include "demo/DemoStore.h"
#include "net/DemoServer.h"

namespace {

constexpr const char* kPointsKey = "point";
constexpr const char* kSignedDayKey = "signed";

std::string parameter(const net::form::Pairs& parameters, std::string_view name) {
  const std::string* value = net::form::find(parameters, name);
  return value ? *value : std::string();
}

std::string localDay() {
  const auto seconds = static_cast<std::time_t>(base::Clock::current().wallNow());
  std::tm local{};
  localtime_r(&seconds, &local);
  char day[16];
  std::strftime(day, sizeof day, "%Y-%m-%d", &local);
  return day;
}

base::Value noUser() { return {{"code", 1}, {"msg", "用户不存在"}}; }

}  // namespace

DemoMine::DemoMine(std::shared_ptr<DemoStore> store, std::function<std::string()> today)
    : store_(std::move(store)), today_(std::move(today)) {}

std::shared_ptr<DemoMine> DemoMine::install(net::DemoServer& server, std::shared_ptr<DemoStore> store) {
  auto mine = std::make_shared<DemoMine>(std::move(store), localDay);
  server.answer(kInfoRoute, [mine](const net::form::Pairs& parameters) { return mine->infoReply(parameters); });
  server.answer(kSaveRoute, [mine](const net::form::Pairs& parameters) { return mine->saveReply(parameters); });
  return mine;
}

int DemoMine::startingPoints(const std::string& pid) {
  if (pid == "10086") return 350;
  if (pid == "10088") return 80;
  return 0;
}

base::Value DemoMine::entry(const std::string& pid) const {
  const base::Value section = store_ ? store_->section(kSection) : base::Value();
  const base::Value& kept = base::member(section, pid);
  if (kept.is_object()) return kept;
  return {{kPointsKey, startingPoints(pid)}, {kSignedDayKey, ""}};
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
  const bool signedToday = base::member(kept, kSignedDayKey) == base::Value(today_());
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
  base::Value kept = entry(pid);
  const std::string today = today_();
  if (base::member(kept, kSignedDayKey) == base::Value(today)) return {{"code", -1}, {"msg", kAlreadySignedText}};
  kept[kPointsKey] = base::intValue(base::member(kept, kPointsKey)) + kSignInPoints;
  kept[kSignedDayKey] = today;
  base::Value section = store_ ? store_->section(kSection) : base::Value();
  if (!section.is_object()) section = base::Value::object();
  section[pid] = std::move(kept);
  if (store_) store_->save(kSection, std::move(section));
  return {{"code", 0}, {"msg", "签到成功"}};
}

// Points: the ledger's entries, the expiring points and the wallet.

namespace {

constexpr const char* kBalanceKey = "balance";
constexpr const char* kAddedKey = "added";
constexpr const char* kDemoPid = "10086";
constexpr long kDemoBalanceCents = 123450;
constexpr int kMaxPageSize = 20;
constexpr int kProfileEntry = 39;

struct Pack {
  int money;
  int points;
};
constexpr Pack kPacks[] = {{5, 5000}, {20, 20000}, {50, 50000}, {100, 100000}};

base::Value ledgerEntry(const std::string& demo, const std::string& point, const std::string& day) {
  return {{"demo", demo}, {"createtime", day}, {"type", "0"}, {"point", point}};
}

// The day `back` days before the demo ledger's newest entry.
std::string dayBefore(int back) {
  std::tm day{};
  day.tm_year = 2026 - 1900;
  day.tm_mon = 11;
  day.tm_mday = 1 - back;
  day.tm_hour = 12;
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
    if (i > 0 && (digits.size() - i) % 3 == 0) whole += ',';
    whole += digits[i];
  }
  const long rest = cents % 100;
  whole += rest < 10 ? ".0" : ".";
  whole += std::to_string(rest);
  return whole;
}

base::Value refusal(const char* text) { return {{"code", 1}, {"msg", text}}; }

}  // namespace

void DemoMine::installPoints(net::DemoServer& server, std::shared_ptr<DemoMine> mine, PasswordCheck check) {
  mine->setPasswordCheck(std::move(check));
  server.answer(kDetailRoute, [mine](const net::form::Pairs& parameters) { return mine->detailReply(parameters); });
  server.answer(kAddPointRoute,
                [mine](const net::form::Pairs& parameters) { return mine->addPointReply(parameters); });
}

long DemoMine::balanceCents(const std::string& pid) const {
  std::lock_guard lock(mutex_);
  const base::Value whole = entry(pid);
  const base::Value& kept = base::member(whole, kBalanceKey);
  if (kept.is_number_integer()) return kept.get<long>();
  return pid == kDemoPid ? kDemoBalanceCents : 0;
}

base::Value DemoMine::detailReply(const net::form::Pairs& parameters) const {
  const std::string pid = parameter(parameters, "userid");
  if (pid.empty()) return noUser();
  const bool expiring = parameter(parameters, "isold") == "1";
  const int page = std::max(1, base::intValue(parameter(parameters, "pagenum")));
  const int size = std::clamp(base::intValue(parameter(parameters, "pagesize")), 1, kMaxPageSize);
  const long cents = balanceCents(pid);
  base::Value kept;
  {
    std::lock_guard lock(mutex_);
    kept = entry(pid);
  }
  const bool demo = pid == kDemoPid;
  base::Value all = base::Value::array();
  if (expiring) {
    if (demo) all = demoExpiring();
  } else {
    const base::Value& added = base::member(kept, kAddedKey);
    if (added.is_array())
      for (const auto& item : added) all.push_back(item);
    if (demo)
      for (const auto& item : demoEntries()) all.push_back(item);
  }
  base::Value detail = base::Value::array();
  const int total = static_cast<int>(all.size());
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
  if (!passwordCheck_ || !passwordCheck_(parameters, pid)) return refusal("密码错误");
  const std::string money = parameter(parameters, "money");
  const std::string point = parameter(parameters, "point");
  const Pack* chosen = nullptr;
  for (const Pack& pack : kPacks)
    if (money == std::to_string(pack.money) && point == std::to_string(pack.points)) chosen = &pack;
  if (!chosen) return refusal("兑换金额不正确");
  const long cents = balanceCents(pid);
  std::lock_guard lock(mutex_);
  if (cents < chosen->money * 100L) return refusal("钱包余额不足");
  base::Value kept = entry(pid);
  kept[kPointsKey] = base::intValue(base::member(kept, kPointsKey)) + chosen->points;
  kept[kBalanceKey] = cents - chosen->money * 100L;
  base::Value added = base::Value::array();
  std::string gained = "+";
  gained += point;
  added.push_back(ledgerEntry("积分充值", gained, today_()));
  const base::Value& before = base::member(kept, kAddedKey);
  if (before.is_array())
    for (const auto& item : before) added.push_back(item);
  kept[kAddedKey] = std::move(added);
  base::Value section = store_ ? store_->section(kSection) : base::Value();
  if (!section.is_object()) section = base::Value::object();
  section[pid] = std::move(kept);
  if (store_) store_->save(kSection, std::move(section));
  return {{"code", 0}, {"msg", "充值成功"}};
}
