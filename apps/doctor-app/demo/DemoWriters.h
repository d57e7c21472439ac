#pragma once
// How the demo names the writers of its threads (a news article's or a guide's comments, a
// circle post's): under his own name a writer is named as his account is, by its real name;
// one who hides his name is "匿名医生" and a number that is his in that thread alone. The
// numbers are dealt out in turn to each (doctor, thread) as it first shows, passing over any
// that shares two digits in a row with the doctor's id, so no part of an id shows and nothing
// ties a doctor's anonymous entries in two threads, or his named and anonymous ones,
// together. They are kept in the demo's store (section "anonymous"), so a later run names
// the same writer the same; without a store, for the life of this object. Safe to use from
// the server's threads.

#include <memory>
#include <mutex>
#include <string>

#include "base/Value.h"

class DemoAccounts;
class DemoStore;

class DemoWriters {
 public:
  static constexpr const char* kSection = "anonymous";
  static constexpr const char* kAnonymousName = "匿名医生";

  DemoWriters(std::shared_ptr<DemoStore> store, std::shared_ptr<DemoAccounts> accounts);

  // The real name of `id`: his account's, else the one the demo's people give him; empty for
  // an id the demo does not know.
  std::string realNameOf(const std::string& id) const;

  // The name `id` writes under in `thread` when he hides his own; a visitor ("0" or nothing)
  // has no number.
  std::string anonymousNameOf(const std::string& id, const std::string& thread);

 private:
  // The number of `id` in `thread` within `numbers` (the section); dealt now, and `dealt` set,
  // when he has none.
  static long long numberIn(base::Value& numbers, const std::string& id, const std::string& thread, bool& dealt);

  std::shared_ptr<DemoStore> store_;
  std::shared_ptr<DemoAccounts> accounts_;
  std::mutex mutex_;
  base::Value numbers_ = base::Value::object();
};
