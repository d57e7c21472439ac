#pragma once
// The doctors' circle of the embedded demo server: each feed's posts (real-name by the
// colleagues 李明, 王芳, 张伟, 刘洋, 黄敏, 孙磊 and 陈静, and anonymous ones) and each
// account's unread notices, 70 of the real-name and 45 of the anonymous feed to begin with.
// Answers the unread counters ("dynamic_new"): the notices, how many posts are newer than the
// newest each feed shows (`oldid`, `noldid`; none for "0" or nothing), whether the asking
// doctor's profile is complete enough for a real-name post (`is_doctor`: a doctor's name,
// title, hospital and department, a student's name, school and major), and the colleague it
// suggests, 刘洋. A visitor ("0") and an unknown doctor get no counts and `is_doctor` "0".
// The unread notices are kept in the demo's store.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/Value.h"
#include "net/FormEncoding.h"

namespace net {
class DemoServer;
}
class DemoAccounts;
class DemoStore;

class DemoCircle {
 public:
  static constexpr const char* kUnreadRoute = "index.interface.php?a=dynamic&m=dynamic_new";
  static constexpr const char* kSection = "circle";
  static constexpr int kRealNameUnread = 70;
  static constexpr int kAnonymousUnread = 45;
  static constexpr const char* kSuggested = "10004";

  DemoCircle(std::shared_ptr<DemoStore> store, std::shared_ptr<DemoAccounts> accounts);

  static std::shared_ptr<DemoCircle> install(net::DemoServer& server, std::shared_ptr<DemoStore> store,
                                             std::shared_ptr<DemoAccounts> accounts);

  // The reply. It runs on the server's threads.
  base::Value unreadReply(const net::form::Pairs& parameters);

  // Whether the records of an account make a profile complete enough for a real-name post.
  static bool isCompleteProfile(const base::Value& doctor, const base::Value& personal);

 private:
  struct Unread {
    long long realName = kRealNameUnread;
    long long anonymous = kAnonymousUnread;
  };
  void load();
  // How many posts of `ids` are newer than `newest`.
  static long long newerThan(const std::vector<long long>& ids, const std::string& newest);

  std::shared_ptr<DemoStore> store_;
  std::shared_ptr<DemoAccounts> accounts_;
  std::mutex mutex_;
  std::map<std::string, Unread> unread_;  // by pid; an account not here has the first counts
  std::vector<long long> realNamePosts_;
  std::vector<long long> anonymousPosts_;
};
