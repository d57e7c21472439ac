// What the address-book friends screen's search costs: 5,000 contacts with two numbers each
// (10,000 rows), one filter pass per keystroke as the screen filters (by name, then number),
// against a bare baseline in the same run (the same containment tests in a plain loop over
// the same strings). Goals: at most 2x the baseline and within one frame (16.7 ms). Also the
// reading and normalising of the whole book from the phone's address book file.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Contacts/FriendAddressBookModel.h"
#include "Contacts/FriendAddressBookStateViewController.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/Value.h"
#include "media/AddressBook.h"

namespace {

// rows() and writeBook() both loop to this count with two numbers a person, so changing it moves
// the row total and the entry check in readAndNormalise() together.
constexpr int kPeople = 5000;
// Typing "138" then "李明": each keystroke filters the whole list once.
const std::vector<std::string> kKeystrokes = {"1", "13", "138", "李", "李明"};

// Gives the same name for the same i on each run. Indexes ending in 9 get a Latin name with the
// index in it, such as "Anna Lee 9"; the others pair two lists by different steps, so i = 23 takes
// surname 3 and given name 23 / 7 = 3, which makes "刘敏".
std::string name(int i) {
  static const std::vector<std::string> surnames = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周"};
  static const std::vector<std::string> given = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "明洋"};
  if (i % 10 == 9) return "Anna Lee " + std::to_string(i);
  return surnames[static_cast<std::size_t>(i) % surnames.size()] + given[static_cast<std::size_t>(i / 7) % given.size()];
}

// Eleven digits and the terminator fit in the 16 bytes. For i = 1 and base 138 the result is
// "13800007919". The largest product, 4999 * 7919 = 39587081, fits an int and stays below the
// modulus, so no two people share a number under one base.
std::string digits(int base, int i) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d%08d", base, i * 7919 % 100000000);
  return text;
}

// Built on the first call and kept for the whole run, so the returned reference stays valid and
// both filters scan the very same strings. Person i holds the neighbouring rows 2i and 2i + 1.
const std::vector<FriendAddressBookModel>& rows() {
  static const std::vector<FriendAddressBookModel> out = [] {
    std::vector<FriendAddressBookModel> list;
    for (int i = 0; i < kPeople; ++i) {
      list.push_back({name(i), digits(138, i), i % 4, ""});
      list.push_back({name(i), digits(139, i), i % 4, ""});
    }
    return list;
  }();
  return out;
}

// Returns row indexes in ascending order, not copies of rows. The match is on exact bytes, so it
// is case-sensitive, and an empty text would keep each row.
std::vector<std::size_t> bareKept(const std::string& text) {
  const auto& list = rows();
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].name.find(text) != std::string::npos || list[i].phoneNo.find(text) != std::string::npos)
      kept.push_back(i);
  return kept;
}

void bareFilter(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    auto kept = bareKept(text);
    benchmark::DoNotOptimize(kept);
  }
}

void screenFilter(benchmark::State& state, const std::string& text) {
  const auto& list = rows();
  // Computed once before the loop, so the baseline's own work is not counted in the screen's time.
  const auto expected = bareKept(text);
  for (auto _ : state) {
    auto kept = FriendAddressBookStateViewController::filtered(list, text);
    benchmark::DoNotOptimize(kept);
    // Requires the same indexes in the same order. The comparison runs inside the loop, so its
    // cost is part of the filter's measured time.
    if (kept != expected) state.SkipWithError("the screen kept other rows than the containment test");
  }
}

// The phone's book as the address book file holds it: numbers written the ways people write them.
std::filesystem::path writeBook() {
  const auto home = std::filesystem::temp_directory_path() / "address-book-bench";
  std::filesystem::create_directories(home / "Library");
  // The home is switched to the temporary folder before the address book object is first asked
  // for.
  base::paths::setHome(home);
  base::Value people = base::Value::array();
  for (int i = 0; i < kPeople; ++i) {
    const std::string mobile = digits(138, i);
    const std::string other = digits(139, i);
    // Person 1 gets "+86 138 00007919", with no-break spaces, and "139-0000-7919", so normalising
    // has prefixes, spaces and dashes to deal with.
    people.push_back({{"firstName", name(i)},
                      {"lastName", ""},
                      {"phones",
                       {{{"label", "mobile"}, {"number", "+86\u00a0" + mobile.substr(0, 3) + "\u00a0" + mobile.substr(3)}},
                        {{"label", "home"}, {"number", other.substr(0, 3) + "-" + other.substr(3, 4) + "-" + other.substr(7)}}}}});
  }
  base::files::writeAtomically(home / "Library/AddressBook.json", people.dump());
  media::AddressBook::shared()->setAuthorizationStatus(media::AuthorizationStatus::Authorized);
  return home;
}

void readAndNormalise(benchmark::State& state) {
  const auto home = writeBook();
  for (auto _ : state) {
    const auto entries = FriendAddressBookStateViewController::entries(media::AddressBook::shared()->people());
    auto text = FriendAddressBookStateViewController::contactsText(entries);
    benchmark::DoNotOptimize(text);
    // Two entries are expected for each person, so a dropped or merged number fails the run.
    if (entries.size() != 2 * kPeople) state.SkipWithError("the book was not read whole");
  }
  // Removed only after the loop, since the book is read inside it.
  std::filesystem::remove_all(home);
}

// Each statistic gets one value per repetition, so the ranges handed to min_element and
// max_element are not empty.
template <typename F>
void registerTimed(const std::string& name, F function) {
  benchmark::RegisterBenchmark(name.c_str(), function)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(9)
      ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

}  // namespace

int main(int argc, char** argv) {
  base::setLogLevel(base::LogLevel::Off);
  for (std::size_t k = 0; k < kKeystrokes.size(); ++k) {
    // The lambdas capture this string by value because they run later, in runSelected(), when this
    // loop has ended.
    const std::string text = kKeystrokes[k];
    registerTimed("bare/" + std::to_string(k), [text](benchmark::State& s) { bareFilter(s, text); });
    registerTimed("filtered/" + std::to_string(k), [text](benchmark::State& s) { screenFilter(s, text); });
  }
  registerTimed("readAndNormalise", readAndNormalise);
  auto times = bench::runSelected(&argc, argv);
  if (!times) return 1;
  for (std::size_t k = 0; k < kKeystrokes.size(); ++k) {
    const double screen = (*times)["filtered/" + std::to_string(k)];
    const double bare = (*times)["bare/" + std::to_string(k)];
    // Both times must be positive, so the ratio never divides by zero and a keystroke lacking
    // either time prints nothing. The names looked up must match those registered above.
    if (screen > 0 && bare > 0)
      std::printf("keystroke \"%s\" over %d rows: filter %.3f ms (goal 16.7 ms), bare %.3f ms, ratio %.2fx (goal 2x)\n",
                  kKeystrokes[k].c_str(), 2 * kPeople, screen, bare, screen / bare);
  }
  if ((*times)["readAndNormalise"] > 0)
    std::printf("reading and normalising %d people (%d numbers): %.3f ms\n", kPeople, 2 * kPeople,
                (*times)["readAndNormalise"]);
  return 0;
}
