// What reading an object of many keys costs, at 10,000, 100,000 and 1,000,000 keys, in
// each form the application reads objects from: a JSON reply ({"code":0,"data":{...}}),
// binary and XML property lists, a keyed archive, and the user defaults read from their
// file with one key asked. The bare baseline in the same run parses the same reply with
// nlohmann::json, whose objects are std::map (n log n). Goal: reading a million keys costs
// at most 15 times what a hundred thousand cost, in every form; each figure, its ratio to
// the baseline of the same size and the growth from 100,000 to 1,000,000 are printed.
//
// The figures are CPU times: other work on a shared machine disturbs them less than real
// times, and the ratio between sizes needs steady figures. Sizes can be picked with
// --benchmark_filter (e.g. '/(10000|100000)$').
//
// The last rows read a reply of as many small and empty objects instead
// ({"code":0,"msg":"","data":[{},{"id":1,"name":"n1","age":1},...]}, half of them empty),
// against the bare parse of the same text: an object costs what its members need, an empty
// one nothing beside the block its value points to. The memory the read reply holds for each
// object is printed beside the bare parse's.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "base/Files.h"
#include "base/ReadLimits.h"
#include "base/KeyedArchiver.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/UserDefaults.h"
#include "base/Value.h"

namespace {

const std::vector<int> kSizes = {10'000, 100'000, 1'000'000};

// The keys of a wide object, as a server might number them.
base::Value wideObject(int keys) {
  base::Value data = base::Value::object();
  for (int i = 0; i < keys; ++i) data["key" + std::to_string(i)] = i;
  return data;
}

std::string replyText(int keys) {
  std::string text = R"({"code":0,"msg":"ok","data":{)";
  for (int i = 0; i < keys; ++i) text += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":" + std::to_string(i);
  return text + "}}";
}

// Every other object empty, the others of three members.
std::string smallObjectsText(int objects) {
  std::string text = R"({"code":0,"msg":"","data":[)";
  for (int i = 0; i < objects; ++i) {
    if (i) text += ',';
    const std::string n = std::to_string(i);
    text += i % 2 ? R"({"id":)" + n + R"(,"name":"n)" + n + R"(","age":)" + std::to_string(i % 90) + "}" : "{}";
  }
  return text + "]}";
}

// The bytes the heap holds for each object while `parse` keeps what it read of `text`.
template <class Parse>
double heldBytesPerObject(const std::string& text, int objects, Parse parse) {
  const std::size_t before = ::mallinfo2().uordblks;
  const auto read = parse(text);
  const std::size_t after = ::mallinfo2().uordblks;
  benchmark::DoNotOptimize(read);
  return static_cast<double>(after - before) / objects;
}

// Whether what was read holds `count` members.
template <class Read>
bool sizeIs(const Read& read, int count) {
  return read.size() == static_cast<std::size_t>(count);
}
template <class Read>
bool sizeIs(const std::optional<Read>& read, int count) {
  return read && sizeIs(*read, count);
}

std::string asText(const base::Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

struct Form {
  const char* name;
  // The form its figures are set against, and what its size counts.
  const char* baseline;
  const char* unit;
  // The input of `keys` keys, made once per size.
  std::function<std::string(int keys)> make;
  // One reading of the input of `keys` keys; false when it did not read them all.
  std::function<bool(const std::string& input, int keys)> read;
};

std::filesystem::path defaultsFile() { return base::paths::preferences() / "wide-defaults.plist"; }

const std::vector<Form>& forms() {
  static const std::vector<Form> all = {
      {"bare", "bare", "keys", replyText,
       [](const std::string& input, int keys) { return sizeIs(nlohmann::json::parse(input)["data"], keys); }},
      {"reply", "bare", "keys", replyText,
       [](const std::string& input, int keys) { return sizeIs(base::parseJson(input)["data"], keys); }},
      {"binaryPlist", "bare", "keys", [](int keys) { return *base::binaryPropertyList(wideObject(keys)); },
       [](const std::string& input, int keys) { return sizeIs(base::propertyListFromBytes(input), keys); }},
      {"xmlPlist", "bare", "keys",
       [](int keys) {
         const auto file = base::paths::documents() / "wide.plist";
         base::writePropertyList(wideObject(keys), file);
         return *base::files::read(file, base::files::SizeCap::Record);
       },
       [](const std::string& input, int keys) { return sizeIs(base::propertyListFromBytes(input), keys); }},
      {"archive", "bare", "keys", [](int keys) { return asText(*base::KeyedArchiver::archivedDataWithRootObject(wideObject(keys))); },
       [](const std::string& input, int keys) {
         const auto* first = reinterpret_cast<const std::uint8_t*>(input.data());
         return sizeIs(base::KeyedArchiver::unarchiveValueWithData(base::Bytes(first, first + input.size())), keys);
       }},
      {"defaults", "bare", "keys",
       [](int keys) {
         base::files::writeAtomically(defaultsFile(), *base::binaryPropertyList(wideObject(keys)));
         return std::string();
       },
       [](const std::string&, int keys) {
         return base::UserDefaults(defaultsFile()).integerForKey("key" + std::to_string(keys - 1)) == keys - 1;
       }},
      {"bareSmall", "bareSmall", "objects", smallObjectsText,
       [](const std::string& input, int objects) { return sizeIs(nlohmann::json::parse(input)["data"], objects); }},
      {"smallObjects", "bareSmall", "objects", smallObjectsText,
       [](const std::string& input, int objects) { return sizeIs(base::parseJson(input)["data"], objects); }},
  };
  return all;
}

std::string nameOf(const Form& form, int keys) { return std::string(form.name) + "/" + std::to_string(keys); }

}  // namespace

int main(int argc, char** argv) {
  base::setLogLevel(base::LogLevel::Off);
  const std::filesystem::path root = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  const auto home = root / ("wide-object-bench-" + std::to_string(::getpid()));
  base::paths::setHome(home);
  std::filesystem::create_directories(base::paths::documents());
  std::filesystem::create_directories(base::paths::preferences());

  // Each input is made when its benchmark first runs, so a filtered run makes only its own.
  std::map<std::string, std::string> inputs;
  for (const auto& form : forms()) {
    for (int keys : kSizes) {
      benchmark::RegisterBenchmark(nameOf(form, keys).c_str(), [&form, keys, &inputs](benchmark::State& state) {
        const std::string name = nameOf(form, keys);
        if (!inputs.contains(name)) inputs[name] = form.make(keys);
        for (auto _ : state)
          if (!form.read(inputs[name], keys)) state.SkipWithError("did not read");
        state.counters["keys"] = keys;
      })->Unit(benchmark::kMillisecond);
    }
  }
  auto times = bench::runSelected(&argc, argv, /*cpu=*/true);
  std::filesystem::remove_all(home);
  if (!times) return 1;

  for (const auto& form : forms()) {
    for (int keys : kSizes) {
      const double time = (*times)[nameOf(form, keys)];
      const double bare = (*times)[std::string(form.baseline) + "/" + std::to_string(keys)];
      if (time <= 0) continue;
      std::printf("%-12s %9d %-7s: %9.2f ms", form.name, keys, form.unit, time);
      if (bare > 0) std::printf(", %5.2fx the bare parse", time / bare);
      std::printf("\n");
    }
    const double hundredThousand = (*times)[nameOf(form, 100'000)];
    const double million = (*times)[nameOf(form, 1'000'000)];
    if (hundredThousand > 0 && million > 0)
      std::printf("%-12s 1,000,000 %s cost %.1fx 100,000 (goal at most 15x)\n", form.name, form.unit,
                  million / hundredThousand);
  }
  if ((*times)["smallObjects/100000"] > 0) {
    const std::string text = smallObjectsText(100'000);
    std::printf("smallObjects held %.0f bytes an object, the bare parse %.0f\n",
                heldBytesPerObject(text, 100'000, [](const std::string& input) { return base::parseJson(input); }),
                heldBytesPerObject(text, 100'000,
                                   [](const std::string& input) { return nlohmann::json::parse(input); }));
  }
  return 0;
}
