#include "demo/DemoCircle.h"

#include <algorithm>

#include "base/Text.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoContacts.h"
#include "demo/DemoStore.h"
#include "net/DemoServer.h"

namespace {

constexpr const char* kVisitor = "0";
// The identity states of a student's account.
constexpr int kFirstStudentState = 10;
constexpr int kLastStudentState = 13;
// The longest post id a request may name.
constexpr std::size_t kLongestId = 18;

// The posts of each feed, newest first, by their ids.
constexpr long long kRealNamePosts[] = {107, 106, 105, 104, 103, 102, 101};
constexpr long long kAnonymousPosts[] = {203, 202, 201};

std::string value(const net::form::Pairs& parameters, const char* name) {
  const std::string* found = net::form::find(parameters, name);
  return found ? *found : std::string();
}

bool filled(const base::Value& record, const char* key) {
  return !base::text::trimmingWhitespaceAndNewlines(base::stringMember(record, key)).empty();
}

}  // namespace

DemoCircle::DemoCircle(std::shared_ptr<DemoStore> store, std::shared_ptr<DemoAccounts> accounts)
    : store_(std::move(store)),
      accounts_(std::move(accounts)),
      realNamePosts_(std::begin(kRealNamePosts), std::end(kRealNamePosts)),
      anonymousPosts_(std::begin(kAnonymousPosts), std::end(kAnonymousPosts)) {
  load();
}

std::shared_ptr<DemoCircle> DemoCircle::install(net::DemoServer& server, std::shared_ptr<DemoStore> store,
                                                std::shared_ptr<DemoAccounts> accounts) {
  auto circle = std::make_shared<DemoCircle>(std::move(store), std::move(accounts));
  server.answer(kUnreadRoute, [circle](const net::form::Pairs& p) { return circle->unreadReply(p); });
  return circle;
}

void DemoCircle::load() {
  if (!store_) return;
  const base::Value section = store_->section(kSection);
  const base::Value& unread = base::member(section, "unread");
  if (!unread.is_object()) return;
  std::lock_guard lock(mutex_);
  for (const auto& [pid, counts] : unread.items()) {
    const base::Value& realName = base::member(counts, "sunread");
    const base::Value& anonymous = base::member(counts, "nunread");
    if (!realName.is_number_integer() || !anonymous.is_number_integer()) continue;
    unread_[pid] = {std::max(0LL, realName.get<long long>()), std::max(0LL, anonymous.get<long long>())};
  }
}

bool DemoCircle::isCompleteProfile(const base::Value& doctor, const base::Value& personal) {
  const int state = base::intValue(base::member(doctor, "isdoctor"));
  if (state >= kFirstStudentState && state <= kLastStudentState)
    return filled(personal, "realname") && filled(personal, "school") && filled(personal, "profession");
  return filled(personal, "realname") && filled(personal, "job") && filled(personal, "hospital") &&
         (filled(personal, "subject2") || filled(personal, "subject"));
}

long long DemoCircle::newerThan(const std::vector<long long>& ids, const std::string& newest) {
  if (newest.empty() || newest.size() > kLongestId ||
      !std::all_of(newest.begin(), newest.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  const long long shown = std::stoll(newest);
  if (shown == 0) return 0;
  return std::count_if(ids.begin(), ids.end(), [shown](long long id) { return id > shown; });
}

base::Value DemoCircle::unreadReply(const net::form::Pairs& parameters) {
  const std::string pid = value(parameters, "userid");
  base::Value user = DemoContacts::colleagueProfile(kSuggested);
  user["relation"] = "0";
  std::optional<DemoAccounts::Records> records;
  if (pid != kVisitor && accounts_) records = accounts_->recordsOf(pid);
  base::Value message = base::Value::object();
  if (!records) {
    message = {{"sunread", 0}, {"is_doctor", "0"}, {"snew", 0}, {"nnew", 0}, {"nunread", 0}};
    return {{"code", 0}, {"msg", "获取成功"}, {"message", std::move(message)}, {"user", std::move(user)}};
  }
  Unread counts;
  {
    std::lock_guard lock(mutex_);
    if (auto found = unread_.find(pid); found != unread_.end()) counts = found->second;
  }
  message = {{"sunread", counts.realName},
             {"is_doctor", isCompleteProfile(records->doctor, records->personal) ? "1" : "0"},
             {"snew", newerThan(realNamePosts_, value(parameters, "oldid"))},
             {"nnew", newerThan(anonymousPosts_, value(parameters, "noldid"))},
             {"nunread", counts.anonymous}};
  return {{"code", 0}, {"msg", "获取成功"}, {"message", std::move(message)}, {"user", std::move(user)}};
}
