#include "demo/DemoMine.h"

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

void DemoMine::install(net::DemoServer& server, std::shared_ptr<DemoStore> store) {
  auto mine = std::make_shared<DemoMine>(std::move(store), localDay);
  server.answer(kInfoRoute, [mine](const net::form::Pairs& parameters) { return mine->infoReply(parameters); });
  server.answer(kSaveRoute, [mine](const net::form::Pairs& parameters) { return mine->saveReply(parameters); });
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
