#include "demo/DemoWriters.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/CheckedNumber.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoRoster.h"
#include "demo/DemoStore.h"

namespace {

constexpr const char* kNext = "next";
constexpr const char* kThreads = "threads";

// Whether two digits in a row of `number` stand in a row in `id` too.
bool sharesDigits(const std::string& number, const std::string& id) {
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
    if (!name.empty()) return name;
  }
  return DemoRoster::nameOf(id);
}

std::optional<DemoWriters::Anonymous> DemoWriters::anonymousOf(const std::string& id, const std::string& thread) {
  const std::optional<long long> number = numberOf(id, thread);
  if (!number) return std::nullopt;
  if (*number <= 0) return Anonymous{kAnonymousName, {}};
  return Anonymous{kAnonymousName + std::to_string(*number), kHandlePrefix + std::to_string(*number)};
}

std::optional<std::string> DemoWriters::writerOf(const std::string& handle, const std::string& thread) const {
  if (!handle.starts_with(kHandlePrefix)) return std::nullopt;
  const std::optional<long long> number =
      base::checkedNumber<long long>(std::string_view(handle).substr(std::string_view(kHandlePrefix).size()),
                                     base::NumberReading::Integer);
  if (!number || *number <= 0) return std::nullopt;
  const auto find = [&](const base::Value& numbers) -> std::optional<std::string> {
    const base::Value& writers = base::member(base::member(numbers, kThreads), thread);
    if (writers.is_object())
      for (const auto& [id, kept] : writers.items())
        if (base::checkedNumber<long long>(kept) == number) return id;
    return std::nullopt;
  };
  if (store_) return find(store_->section(kSection));
  std::lock_guard lock(mutex_);
  return find(numbers_);
}

std::optional<long long> DemoWriters::numberOf(const std::string& id, const std::string& thread) {
  if (id.empty() || id == "0") return 0;
  long long number = 0;
  if (store_) {
    const bool kept = store_->update(kSection, [&](base::Value& numbers) {
      bool dealt = false;
      number = numberIn(numbers, id, thread, dealt);
      return dealt;
    });
    if (!kept) return std::nullopt;
  } else {
    std::lock_guard lock(mutex_);
    bool dealt = false;
    number = numberIn(numbers_, id, thread, dealt);
  }
  return number;
}

long long DemoWriters::numberIn(base::Value& numbers, const std::string& id, const std::string& thread,
                                bool& dealt) {
  if (!numbers.is_object()) numbers = base::Value::object();
  base::Value& threads = numbers[kThreads];
  if (!threads.is_object()) threads = base::Value::object();
  base::Value& writers = threads[thread];
  if (!writers.is_object()) writers = base::Value::object();
  const std::optional<long long> kept = base::checkedNumber<long long>(base::member(writers, id));
  if (kept && *kept > 0) return *kept;
  long long number = std::max(1LL, base::checkedNumber<long long>(base::member(numbers, kNext)).value_or(1));
  while (sharesDigits(std::to_string(number), id)) ++number;
  writers[id] = number;
  numbers[kNext] = number + 1;
  dealt = true;
  return number;
}
