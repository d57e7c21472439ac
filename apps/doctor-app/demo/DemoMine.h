#pragma once
// The daily sign-in of the embedded demo server, with each doctor's points ledger kept in
// the demo's store (section "mine", by doctor: the points and the last day signed in):
// - "qdInfo": the doctor's `point` (the first demo doctor starts at 350, the second at 80,
//   anybody else at 0), the `score` a sign-in adds and the `score_new` shown once signed
//   in (both "5"), and `qd_flag`, true once the doctor has signed in on the demo's day;
// - "qdSave": adds the server's own 5 points, whatever `score` the application sent, and
//   marks the day; a second one on the same day is refused with `code` -1
//   "今天已经签到过了". A request without `uid` is refused.
// The demo's day is the local date of the application's clock. The points page reads the
// same ledger.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "base/Value.h"
#include "net/FormEncoding.h"

namespace net {
class DemoServer;
}
class DemoStore;

class DemoMine {
 public:
  static constexpr const char* kInfoRoute = "club/qdApp.interface.php?command=qdInfo";
  static constexpr const char* kSaveRoute = "club/qdApp.interface.php?command=qdSave";
  static constexpr const char* kSection = "mine";
  static constexpr int kSignInPoints = 5;
  static constexpr const char* kAlreadySignedText = "今天已经签到过了";

  // `today` gives the demo's day ("YYYY-MM-DD"); the ledger lives in `store`.
  DemoMine(std::shared_ptr<DemoStore> store, std::function<std::string()> today);

  static void install(net::DemoServer& server, std::shared_ptr<DemoStore> store);

  // The replies; they run on the server's threads.
  base::Value infoReply(const net::form::Pairs& parameters) const;
  base::Value saveReply(const net::form::Pairs& parameters);

  // The doctor's points as the ledger holds them.
  int points(const std::string& pid) const;

 private:
  static int startingPoints(const std::string& pid);
  base::Value entry(const std::string& pid) const;

  std::shared_ptr<DemoStore> store_;
  std::function<std::string()> today_;
  // Over each read-and-change of the store's section.
  mutable std::mutex mutex_;
};
