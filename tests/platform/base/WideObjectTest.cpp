#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "base/Files.h"
#include "base/KeyedArchiver.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/UserDefaults.h"
#include "base/Value.h"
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
// with their square (200,000 keys once took a minute). A smaller object comes first, so
// that a reading gone quadratic fails in seconds, not minutes.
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
  // A budget of 10 microseconds a key: about fifty times what a reading takes.
  for (int keys : {40'000, 200'000}) {
    const auto budget = std::chrono::microseconds(10) * keys;
    for (const auto& form : forms) {
      SCOPED_TRACE(std::string(form.name) + " of " + std::to_string(keys) + " keys");
      const std::string input = form.make(keys);
      const auto start = std::chrono::steady_clock::now();
      const Value read = form.read(input);
      const auto took = std::chrono::steady_clock::now() - start;
      ASSERT_TRUE(read.is_object());
      EXPECT_EQ(read.size(), static_cast<std::size_t>(keys));
      EXPECT_EQ(read.back(), keys - 1) << "the last key read last";
      ASSERT_LT(took, budget) << std::chrono::duration<double>(took).count() << " s";
    }
  }
}

}  // namespace
