#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "base/Files.h"
#include "base/KeyedArchiver.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/UserDefaults.h"
#include "base/Value.h"
#include "support/CpuTime.h"
#include "support/Sandbox.h"

using base::Value;

namespace {

struct WideObjectTest : ::testing::Test {
  testing_support::Sandbox sandbox;
};

Value wideObject(int keys) {
  Value object = Value::object();
  for (int i = 0; i < keys; ++i) object["key" + std::to_string(i)] = i;
  return object;
}

std::string wideReply(int keys) {
  std::string text = R"({"code":0,"data":{)";
  for (int i = 0; i < keys; ++i) text += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":" + std::to_string(i);
  return text + "}}";
}

// The wide object a form reads back, or null when it did not read.
struct Form {
  const char* name;
  std::function<std::string(int keys)> make;
  std::function<Value(const std::string& input)> read;
};

// A server, a file or a peer can hand over an object of any width: replies, property
// lists, archives and user defaults must read one in time that grows with its keys, not
// with their square (200,000 keys once took a minute). Eight times the keys must cost
// about eight times as much, not sixty-four.
TEST_F(WideObjectTest, EveryFormReadsAWideObjectInTimeLinearInItsKeys) {
  const auto defaults = base::paths::preferences() / "doctor-app.plist";
  const Form forms[] = {
      {"a JSON reply", wideReply, [](const std::string& input) { return base::parseJson(input)["data"]; }},
      {"a binary property list", [](int keys) { return *base::binaryPropertyList(wideObject(keys)); },
       [](const std::string& input) { return base::propertyListFromBytes(input).value_or(Value()); }},
      {"an XML property list",
       [](int keys) {
         const auto file = base::paths::documents() / "wide.plist";
         base::writePropertyList(wideObject(keys), file);
         return *base::files::read(file);
       },
       [](const std::string& input) { return base::propertyListFromBytes(input).value_or(Value()); }},
      {"a keyed archive",
       [](int keys) {
         auto data = *base::KeyedArchiver::archivedDataWithRootObject(wideObject(keys));
         return std::string(data.begin(), data.end());
       },
       [](const std::string& input) {
         return base::KeyedArchiver::unarchiveValueWithData(base::Bytes(input.begin(), input.end())).value_or(Value());
       }},
      {"the user defaults file",
       [&](int keys) {
         base::files::writeAtomically(defaults, *base::binaryPropertyList(wideObject(keys)));
         return std::string();
       },
       [&](const std::string&) {
         base::UserDefaults read(defaults);
         // One key asked loads the whole file; the rest are looked up one by one.
         Value all = Value::object();
         for (int i = 0; !read.objectForKey("key" + std::to_string(i)).is_null(); ++i)
           all["key" + std::to_string(i)] = read.integerForKey("key" + std::to_string(i));
         return all;
       }},
  };
  constexpr int kKeys = 25'000;
  for (const auto& form : forms) {
    SCOPED_TRACE(form.name);
    double seconds[2] = {};
    for (int step = 0; step < 2; ++step) {
      const int keys = step == 0 ? kKeys : 8 * kKeys;
      const std::string input = form.make(keys);
      // The better of two readings: the first may pay for memory the process takes anew.
      Value read;
      seconds[step] = testing_support::threadCpuSecondsOf([&] { read = form.read(input); });
      read = Value();
      seconds[step] = std::min(seconds[step], testing_support::threadCpuSecondsOf([&] { read = form.read(input); }));
      ASSERT_TRUE(read.is_object());
      EXPECT_EQ(read.size(), static_cast<std::size_t>(keys));
      EXPECT_EQ(read.back(), keys - 1) << "the last key read last";
    }
    EXPECT_LE(seconds[1], testing_support::kMostGrowthForEightTimesLinear * seconds[0])
        << kKeys << " keys took " << seconds[0] << " s, " << 8 * kKeys << " took " << seconds[1] << " s";
  }
}

}  // namespace
