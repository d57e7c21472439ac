#pragma once
// Whether the network can be reached: a synchronous test, and a monitor started
// explicitly whose status changes reach listeners on the main run loop.
// DOCTOR_APP_NETWORK=offline|wifi, or an override set by a test, forces the status.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace base {

class Timer;

class Reachability {
 public:
  enum class Status { unknown, notReachable, reachableViaWWAN, reachableViaWiFi };
  using Listener = std::function<void(Status)>;
  using Token = std::uint64_t;

  // One network interface as the test sees it.
  struct Interface {
    std::string name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    bool hasAddress = false;  // an IPv4 or IPv6 address
  };

  static Reachability& shared();

  // Tests the network now: the override, else DOCTOR_APP_NETWORK, else the interfaces.
  Status currentStatus();
  // Wi-Fi when some interface other than loopback is up, running and has an address.
  static Status statusOf(const std::vector<Interface>& interfaces);

  // The last status the monitor reported: unknown before its first report and after stopMonitoring().
  Status status() const { return status_; }
  bool isReachable() const { return isReachableViaWWAN() || isReachableViaWiFi(); }
  bool isReachableViaWWAN() const { return status_ == Status::reachableViaWWAN; }
  bool isReachableViaWiFi() const { return status_ == Status::reachableViaWiFi; }

  // Polls on a timer of the main run loop; the first report comes at the loop's next turn.
  void startMonitoring();
  void stopMonitoring();
  bool isMonitoring() const;

  // Called on the main run loop with each new status the monitor reports.
  Token addListener(Listener listener);
  void removeListener(Token token);

  // Forces a status (tests); nullopt goes back to the real test. A monitor reports the change.
  void setOverride(std::optional<Status> status);

 private:
  Reachability() = default;
  // Runs on the main run loop: tests the network and reports a change.
  void check(std::uint64_t generation);

  mutable std::mutex mutex_;
  std::atomic<Status> status_{Status::unknown};
  std::optional<Status> override_;
  bool monitoring_ = false;
  std::uint64_t generation_ = 0;  // a check posted by an earlier start reports nothing
  std::shared_ptr<Timer> timer_;
  std::vector<std::pair<Token, Listener>> listeners_;
  Token nextToken_ = 1;
};

const char* toString(Reachability::Status status);

}  // namespace base
