/*
 * Answers whether the network is reachable and tells listeners when the answer changes.
 * currentStatus() works without a monitor. startMonitoring() has the main run loop call check()
 * soon and then on a timer, and check() compares the fresh answer with status_ before it calls
 * anyone. mutex_ guards the state other than the atomic status_, and is released before the
 * interfaces are listed or a listener is called. Each start and stop raises generation_, so checks
 * left from an earlier run return early.
 */
#include "base/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "base/Log.h"
#include "base/RunLoop.h"

namespace base {

namespace {

constexpr double kPollSeconds = 2.0;

// getifaddrs gives an entry for each address, so entries of one name are merged: eth0 with a
// link-layer, an IPv4 and an IPv6 entry becomes one Interface with the flags of all three
// combined. ok tells a failed call from an empty list.
std::vector<Reachability::Interface> systemInterfaces(bool& ok) {
  std::vector<Reachability::Interface> interfaces;
  ifaddrs* list = nullptr;
  ok = ::getifaddrs(&list) == 0;
  if (!ok) return interfaces;
  for (const ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    auto it = std::find_if(interfaces.begin(), interfaces.end(), [&](const auto& i) { return i.name == a->ifa_name; });
    if (it == interfaces.end()) it = interfaces.insert(interfaces.end(), Reachability::Interface{a->ifa_name});
    it->up = it->up || (a->ifa_flags & IFF_UP);
    it->running = it->running || (a->ifa_flags & IFF_RUNNING);
    it->loopback = it->loopback || (a->ifa_flags & IFF_LOOPBACK);
    // ifa_addr can be null, and a link-layer entry has another family; neither counts as an
    // address.
    if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6))
      it->hasAddress = true;
  }
  ::freeifaddrs(list);
  return interfaces;
}

std::optional<Reachability::Status> environmentStatus() {
  const char* env = std::getenv("DOCTOR_APP_NETWORK");
  if (!env || !*env) return std::nullopt;
  std::string_view value(env);
  if (value == "offline") return Reachability::Status::notReachable;
  if (value == "wifi") return Reachability::Status::reachableViaWiFi;
  logOnce(LogLevel::Warning, "reachability-env:" + std::string(value),
          "reachability: DOCTOR_APP_NETWORK=" + std::string(value) + " is neither offline nor wifi; ignored");
  return std::nullopt;
}

}  // namespace

const char* toString(Reachability::Status status) {
  switch (status) {
    case Reachability::Status::unknown: return "unknown";
    case Reachability::Status::notReachable: return "not reachable";
    case Reachability::Status::reachableViaWWAN: return "WWAN";
    case Reachability::Status::reachableViaWiFi: return "Wi-Fi";
  }
  return "";
}

Reachability& Reachability::shared() {
  static Reachability reachability;
  return reachability;
}

// One interface has to meet all four conditions: lo with an address beside an eth0 that is up
// without one gives notReachable, as does an empty list. WWAN is never the answer here.
Reachability::Status Reachability::statusOf(const std::vector<Interface>& interfaces) {
  bool reachable = std::any_of(interfaces.begin(), interfaces.end(), [](const Interface& i) {
    return !i.loopback && i.up && i.running && i.hasAddress;
  });
  return reachable ? Status::reachableViaWiFi : Status::notReachable;
}

Reachability::Status Reachability::currentStatus() {
  {
    std::lock_guard lock(mutex_);
    if (override_) return *override_;
  }
  if (auto forced = environmentStatus()) return *forced;
  bool ok = false;
  auto interfaces = systemInterfaces(ok);
  if (!ok) {
    logOnce(LogLevel::Warning, "reachability-getifaddrs", "reachability: cannot list the network interfaces");
    return Status::notReachable;
  }
  return statusOf(interfaces);
}

void Reachability::startMonitoring() {
  std::uint64_t generation;
  {
    std::lock_guard lock(mutex_);
    if (timer_) timer_->invalidate();
    monitoring_ = true;
    generation = ++generation_;
    timer_ = RunLoop::main().scheduleTimer(seconds(kPollSeconds), true, [this, generation] { check(generation); });
  }
  // The timer first fires a full interval from now; this check brings the first report without
  // that wait.
  RunLoop::main().post([this, generation] { check(generation); });
}

void Reachability::stopMonitoring() {
  std::lock_guard lock(mutex_);
  if (timer_) timer_->invalidate();
  timer_.reset();
  monitoring_ = false;
  ++generation_;
  // With status_ back at unknown, the next start reports Wi-Fi again even if Wi-Fi was the last
  // status reported.
  status_ = Status::unknown;
}

bool Reachability::isMonitoring() const {
  std::lock_guard lock(mutex_);
  return monitoring_;
}

Reachability::Token Reachability::addListener(Listener listener) {
  std::lock_guard lock(mutex_);
  Token token = nextToken_++;
  listeners_.emplace_back(token, std::move(listener));
  return token;
}

void Reachability::removeListener(Token token) {
  std::lock_guard lock(mutex_);
  std::erase_if(listeners_, [token](const auto& entry) { return entry.first == token; });
}

void Reachability::setOverride(std::optional<Status> status) {
  std::uint64_t generation;
  {
    std::lock_guard lock(mutex_);
    override_ = status;
    // With no monitor running nothing is reported, but the stored override still decides
    // currentStatus().
    if (!monitoring_) return;
    generation = generation_;
  }
  RunLoop::main().post([this, generation] { check(generation); });
}

void Reachability::check(std::uint64_t generation) {
  {
    std::lock_guard lock(mutex_);
    if (generation != generation_) return;
  }
  Status now = currentStatus();
  // The new status is stored before any listener runs, so a listener that reads status() finds the
  // value it is being told.
  if (status_.exchange(now) == now) return;
  logInfo() << "reachability: " << toString(now);

  // Listeners are called from a copy with mutex_ free, so they may add or remove listeners; the
  // mutex is not recursive. One added during the round first hears of the next change.
  std::vector<std::pair<Token, Listener>> listeners;
  {
    std::lock_guard lock(mutex_);
    listeners = listeners_;
  }
  for (const auto& entry : listeners) {
    // A listener removed by an earlier one in this round hears nothing more.
    const Token token = entry.first;
    bool present;
    {
      std::lock_guard lock(mutex_);
      present = std::any_of(listeners_.begin(), listeners_.end(), [token](const auto& e) { return e.first == token; });
    }
    if (present && entry.second) entry.second(now);
  }
}

}  // namespace base
