#pragma once
// How the demo names the writers of its threads (a news article's or a guide's comments, a
// circle post's): under his own name a writer is named as his account is, by its real name;
// one who hides his name is "匿名医生" and a number that is his in that thread alone. The
// numbers are dealt out in turn to each (doctor, thread) as it first shows, passing over any
// that shares two digits in a row with the doctor's id, so no part of an id shows and nothing
// ties a doctor's anonymous entries in two threads, or his named and anonymous ones,
// together. They are kept in the demo's store, so a later run names the same writer the same:
// each doctor's number in a thread an entry of its long list "anonymous-names" (grouped by
// thread), the next number in section "anonymous", so that naming a writer costs his entry, not
// every thread's; numbers an earlier version kept whole in that section are written into the
// list once. Without a store, for the life of this object. Safe to use from the server's
// threads.
// A reply names such a writer by a handle instead of his id wherever the application needs
// one to answer him: it stands for him in that thread alone, spelled from his number there
// (nothing of his id, as his name), and the demo maps it back when an answer names it.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/Value.h"

class DemoAccounts;
class DemoStore;

class DemoWriters {
 public:
  static constexpr const char* kSection = "anonymous";
  static constexpr const char* kAnonymousName = "匿名医生";
  static constexpr const char* kHandlePrefix = "anonymous-";

  DemoWriters(std::shared_ptr<DemoStore> store, std::shared_ptr<DemoAccounts> accounts);

  // The real name of `id`: his account's, else the one the demo's people give him; empty for
  // an id the demo does not know.
  std::string realNameOf(const std::string& id) const;

  // How `id` shows in `thread` when he hides his name: the name he writes under there and the
  // handle that stands for him; a visitor ("0" or nothing) has no number and no handle.
  // Nothing when the number dealt to him now cannot be kept: the reply that would show it
  // answers DemoStore::notKept() instead, so no name is shown that a later run deals anew.
  struct Anonymous {
    std::string name;
    std::string handle;
  };
  std::optional<Anonymous> anonymousOf(const std::string& id, const std::string& thread);
  // The writer a handle of `thread` stands for; nothing for a text that is no handle there.
  std::optional<std::string> writerOf(const std::string& handle, const std::string& thread);

 private:
  // Whether the numbers are in the store's list; writes an earlier version's in when they are
  // not, and false when it cannot.
  bool written();
  // The number of `id` in `thread` within `numbers` (held without a store); dealt now when he has
  // none.
  static long long numberIn(base::Value& numbers, const std::string& id, const std::string& thread);
  // The next number of `numbers` (an object, whose "next" it moves on) that shares no run of
  // digits with `id`: the one dealt to him.
  static long long dealNext(base::Value& numbers, const std::string& id);
  // The number of `id` in `thread`, dealt now when he has none; 0 for a visitor, nothing when
  // the number dealt cannot be kept.
  std::optional<long long> numberOf(const std::string& id, const std::string& thread);

  std::shared_ptr<DemoStore> store_;
  std::shared_ptr<DemoAccounts> accounts_;
  mutable std::mutex mutex_;
  std::atomic<bool> written_ = false;
  base::Value numbers_ = base::Value::object();
};
