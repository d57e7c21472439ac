/*
 * Gives a doctor who hides his name a number per thread, and turns a handle built from that number
 * back into his id. With a store, an entry in the long list holds each number and a section holds
 * the counter they are drawn from; without one, both live in numbers_ under mutex_. Before the
 * list is read or added to, written() must have moved any numbers of the old layout into it.
 * anonymousOf goes through numberOf, which looks for a kept number first and deals one only when
 * there is none; writerOf only looks up and never deals.
 */
#include "demo/DemoWriters.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/CheckedNumber.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoRoster.h"
#include "demo/DemoStore.h"

namespace {

// Key of the next number to try. One counter serves all threads, so a number dealt in one thread
// is not dealt again in another.
constexpr const char* kNext = "next";
// The numbers as an earlier version kept them, whole in the section: {thread: {id: number}}.
constexpr const char* kThreads = "threads";
// The store's long list of the numbers dealt: one entry a doctor and thread, grouped by thread.
constexpr const char* kNamesList = "anonymous-names";

// The id of a doctor's entry in a thread: both names, so that no pair of them shares one.
std::string entryId(const std::string& thread, const std::string& id) { return base::Value::array({thread, id}).dump(); }

// A number as kept: a whole number above 0, else none.
std::optional<long long> keptNumber(const base::Value& kept) {
  const std::optional<long long> number = base::checkedNumber<long long>(kept);
  return number && *number > 0 ? number : std::nullopt;
}

// Whether two digits in a row of `number` stand in a row in `id` too.
bool sharesDigits(const std::string& number, const std::string& id) {
  // A single digit has no pair, so 1 to 9 pass for any id. With id "5123", 12 is refused for its
  // "12", while 13 passes.
  for (std::size_t i = 0; i + 1 < number.size(); ++i)
    if (id.find(number.substr(i, 2)) != std::string::npos) return true;
  return false;
}

}  // namespace

DemoWriters::DemoWriters(std::shared_ptr<DemoStore> store, std::shared_ptr<DemoAccounts> accounts)
    : store_(std::move(store)), accounts_(std::move(accounts)) {}

std::string DemoWriters::realNameOf(const std::string& id) const {
  if (accounts_) {
    const std::optional<DemoAccounts::Records> records = accounts_->recordsOf(id);
    const std::string name = records ? base::stringMember(records->doctor, "realname") : std::string();
    // An account without a real name falls through to the roster, as a missing account does.
    if (!name.empty()) return name;
  }
  return DemoRoster::nameOf(id);
}

std::optional<DemoWriters::Anonymous> DemoWriters::anonymousOf(const std::string& id, const std::string& thread) {
  const std::optional<long long> number = numberOf(id, thread);
  if (!number) return std::nullopt;
  // 0 marks a visitor, unlike the empty result above, which means a number could not be kept.
  // Number 7 would give the handle "anonymous-7".
  if (*number <= 0) return Anonymous{kAnonymousName, {}};
  return Anonymous{kAnonymousName + std::to_string(*number), kHandlePrefix + std::to_string(*number)};
}

std::optional<std::string> DemoWriters::writerOf(const std::string& handle, const std::string& thread) {
  if (!handle.starts_with(kHandlePrefix)) return std::nullopt;
  const std::optional<long long> number =
      base::checkedNumber<long long>(std::string_view(handle).substr(std::string_view(kHandlePrefix).size()),
                                     base::NumberReading::Integer);
  // No handle is made for 0 or less, so such a text names nobody.
  if (!number || *number <= 0) return std::nullopt;
  const auto find = [&](const base::Value& writers) -> std::optional<std::string> {
    if (writers.is_object())
      for (const auto& [id, kept] : writers.items())
        if (base::checkedNumber<long long>(kept) == number) return id;
    return std::nullopt;
  };
  if (!store_) {
    std::lock_guard lock(mutex_);
    return find(base::member(base::member(numbers_, kThreads), thread));
  }
  // When the move into the list fails, the old layout still stands in the section, so handles are
  // looked up there.
  if (!written()) return find(store_->at(kSection, kThreads, thread));
  // The writers of one thread, not every thread's.
  for (const DemoStore::Item& kept : store_->items(kNamesList, thread, 0, DemoStore::kEvery))
    if (keptNumber(base::member(kept.value, "number")) == number) return base::stringMember(kept.value, "doctor");
  return std::nullopt;
}

std::optional<long long> DemoWriters::numberOf(const std::string& id, const std::string& thread) {
  if (id.empty() || id == "0") return 0;
  long long number = 0;
  if (store_) {
    // Dealing while old numbers are still outside the list could give a doctor a second number in
    // the same thread.
    if (!written()) return std::nullopt;
    const std::string entry = entryId(thread, id);
    if (const auto kept = store_->item(kNamesList, entry))
      if (const auto found = keptNumber(base::member(kept->value, "number"))) return *found;
    const bool kept = store_->updateSections([&](DemoStore::Sections& sections) {
      // Another may have dealt it since.
      if (const auto dealt = sections.item(kNamesList, entry))
        if (const auto found = keptNumber(base::member(dealt->value, "number"))) {
          number = *found;
          return false;
        }
      base::Value& numbers = sections[kSection];
      if (!numbers.is_object()) numbers = base::Value::object();
      // The counter moves and the entry is added within one update, so that two callers do not
      // draw the same number.
      number = dealNext(numbers, id);
      sections.addItem(kNamesList, thread, entry, {{"doctor", id}, {"number", number}});
      return true;
    });
    if (!kept) return std::nullopt;
  } else {
    std::lock_guard lock(mutex_);
    number = numberIn(numbers_, id, thread);
  }
  return number;
}

// Needs a store, and takes mutex_, so a caller must not hold it. Once true, the answer stays true
// without locking; after a failure the next call tries again.
bool DemoWriters::written() {
  if (written_) return true;
  std::lock_guard lock(mutex_);
  // Another thread may have finished the move while this one waited for the lock.
  if (written_) return true;
  if (!store_->at(kSection, kThreads).is_object()) return written_ = true;
  written_ = store_->updateSections([&](DemoStore::Sections& sections) {
    base::Value& numbers = sections[kSection];
    const base::Value& threads = base::member(numbers, kThreads);
    // Written in by another since.
    if (!threads.is_object()) return false;
    for (const auto& [thread, writers] : threads.items()) {
      if (!writers.is_object()) continue;
      // A kept value that is not a number above 0 is left behind; that doctor is dealt a new one
      // when he is next named.
      for (const auto& [id, kept] : writers.items())
        if (const auto number = keptNumber(kept))
          sections.addItem(kNamesList, thread, entryId(thread, id), {{"doctor", id}, {"number", *number}});
    }
    // The missing key is what tells later runs that the move is done. The counter stays, so
    // dealing goes on from where it stood.
    numbers.erase(kThreads);
    return true;
  });
  return written_;
}

long long DemoWriters::dealNext(base::Value& numbers, const std::string& id) {
  // A counter that is missing, unreadable or below 1 starts at 1.
  long long number = std::max(1LL, base::checkedNumber<long long>(base::member(numbers, kNext)).value_or(1));
  while (sharesDigits(std::to_string(number), id)) ++number;
  // Numbers passed over are given to nobody later: with the counter at 12 and id "5123", 13 is
  // dealt and the counter becomes 14.
  numbers[kNext] = number + 1;
  return number;
}

// The caller holds mutex_, since this may change `numbers` even for a doctor it already knows.
// Levels that are missing or not objects are replaced by empty ones on the way down.
long long DemoWriters::numberIn(base::Value& numbers, const std::string& id, const std::string& thread) {
  if (!numbers.is_object()) numbers = base::Value::object();
  base::Value& threads = numbers[kThreads];
  if (!threads.is_object()) threads = base::Value::object();
  base::Value& writers = threads[thread];
  if (!writers.is_object()) writers = base::Value::object();
  const std::optional<long long> kept = base::checkedNumber<long long>(base::member(writers, id));
  if (kept && *kept > 0) return *kept;
  const long long number = dealNext(numbers, id);
  writers[id] = number;
  return number;
}
