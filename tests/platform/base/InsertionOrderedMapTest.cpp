#include "base/InsertionOrderedMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/MemberKeyHash.h"
#include "base/PropertyList.h"
#include "base/Value.h"
#include "support/MemoryTally.h"

using base::Value;
using testing_support::MemoryTally;

namespace {

std::vector<std::string> keysOf(const Value& object) {
  std::vector<std::string> keys;
  for (const auto& [key, item] : object.items()) keys.push_back(key);
  return keys;
}

// Keys in no sorted order, so that insertion order shows.
std::string keyNumber(std::size_t i) { return "k" + std::to_string(i * 7919 % 100003); }

void expectFound(const Value& object, const std::vector<std::string>& keys) {
  for (const auto& key : keys) {
    auto found = object.find(key);
    ASSERT_NE(found, object.end()) << key;
    ASSERT_EQ(found.key(), key);
  }
}

// Small objects are searched member by member, larger ones through their table: each
// operation must find, add and remove alike on both sides of the limit and far beyond it.
TEST(InsertionOrderedMapTest, MembersKeepTheirOrderAndAreFoundThroughAddingAndErasing) {
  constexpr std::size_t limit = base::InsertionOrderedMap<std::string, int>::kLinearLimit;
  for (std::size_t size : {std::size_t{6}, limit, limit + 1, limit + 3, std::size_t{40}, std::size_t{5000}}) {
    SCOPED_TRACE(size);
    Value object = Value::object();
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < size; ++i) {
      object[keyNumber(i)] = i;
      expected.push_back(keyNumber(i));
    }
    object[keyNumber(0)] = "again";
    EXPECT_EQ(object.size(), size);
    ASSERT_EQ(keysOf(object), expected) << "an existing key keeps its place";
    expectFound(object, expected);
    EXPECT_EQ(object[keyNumber(0)], "again");
    EXPECT_FALSE(object.contains("missing"));
    EXPECT_FALSE(object.contains(keyNumber(0) + "x"));

    // Erased by key at the end, in the middle and at the front, then by iterator and by range.
    const std::string middle = expected[size / 2];
    const std::vector<std::string> gone = {expected.back(), middle, expected.front()};
    for (const auto& key : gone) {
      EXPECT_EQ(object.erase(key), 1u);
      std::erase(expected, key);
    }
    object.erase(std::next(object.begin()));
    expected.erase(std::next(expected.begin()));
    EXPECT_EQ(object.erase("missing"), 0u);
    ASSERT_EQ(keysOf(object), expected);
    expectFound(object, expected);
    EXPECT_FALSE(object.contains(middle));
    object.erase(object.begin(), std::next(object.begin(), 1));
    expected.erase(expected.begin());
    ASSERT_EQ(keysOf(object), expected);
    expectFound(object, expected);

    // An erased key comes back at the end; a copy finds what the original finds.
    object[middle] = "back";
    expected.push_back(middle);
    const Value copy = object;
    ASSERT_EQ(keysOf(copy), expected);
    expectFound(copy, expected);
    EXPECT_EQ(copy.at(middle), "back");
    EXPECT_EQ(copy, object);
  }
}

// Objects compare member by member in order, as they always did: the same members in
// another order are another object.
TEST(InsertionOrderedMapTest, ObjectsCompareInTheirOrder) {
  Value ab = Value::object();
  ab["a"] = 1;
  ab["b"] = 2;
  Value ba = Value::object();
  ba["b"] = 2;
  ba["a"] = 1;
  EXPECT_NE(ab, ba);
  EXPECT_EQ(ab, base::parseJson(R"({"a":1,"b":2})"));
}

// A key given twice keeps its first place and takes its last value, in JSON and in XML
// property lists, in small objects and in wide ones.
TEST(InsertionOrderedMapTest, AKeyGivenTwiceKeepsItsFirstPlaceAndItsLastValue) {
  for (std::size_t others : {std::size_t{1}, std::size_t{100}}) {
    SCOPED_TRACE(others);
    std::string json = R"({"dup":1)";
    std::string xml = R"(<?xml version="1.0"?><plist version="1.0"><dict><key>dup</key><integer>1</integer>)";
    Value expected = Value::object();
    expected["dup"] = 3;
    for (std::size_t i = 0; i < others; ++i) {
      json += ",\"" + keyNumber(i) + "\":" + std::to_string(i);
      xml += "<key>" + keyNumber(i) + "</key><integer>" + std::to_string(i) + "</integer>";
      expected[keyNumber(i)] = i;
    }
    json += R"(,"dup":3})";
    xml += "<key>dup</key><integer>3</integer></dict></plist>";

    const Value fromJson = base::parseJson(json);
    EXPECT_EQ(keysOf(fromJson), keysOf(expected));
    EXPECT_EQ(fromJson, expected);
    EXPECT_EQ(base::propertyListFromBytes(xml), expected);
  }
}

// A reply, a preferences file or a course file may hold millions of objects, most of them
// small or empty: an empty one holds nothing beside the block its value points to, so
// that [{},{},...] of millions costs tens of bytes an object, not hundreds.
TEST(ObjectMemoryTest, AnEmptyObjectHoldsNoMemoryOfItsOwn) {
  {
    MemoryTally tally;
    const base::InsertionOrderedMap<std::string, Value> members;
    EXPECT_EQ(tally.blocks, 0);
    EXPECT_EQ(tally.peakBytes, 0);
  }
  // Objects against numbers in the same list: the difference is what the objects hold.
  constexpr int kCount = 1000;
  Value empties = Value::array();
  Value zeros = Value::array();
  for (int i = 0; i < kCount; ++i) {
    empties.push_back(Value::object());
    zeros.push_back(0);
  }
  struct Form {
    const char* name;
    std::function<Value(const Value& list)> read;
  } forms[] = {
      {"a JSON reply", [](const Value& list) { return base::parseJson(list.dump()); }},
      {"a binary property list",
       [](const Value& list) { return *base::propertyListFromBytes(*base::binaryPropertyList(list)); }},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.name);
    std::ptrdiff_t blocks[2];
    std::ptrdiff_t bytes[2];
    for (int i = 0; i < 2; ++i) {
      const Value& list = i == 0 ? empties : zeros;
      Value read;
      MemoryTally tally;
      read = form.read(list);
      ASSERT_EQ(read, list);
      blocks[i] = tally.blocks;
      bytes[i] = tally.bytes;
    }
    EXPECT_EQ(blocks[0] - blocks[1], kCount) << "one block an object: the one its value points to";
    EXPECT_LE((bytes[0] - bytes[1]) / kCount, static_cast<std::ptrdiff_t>(4 * sizeof(void*)));
  }
}

// A small object holds a block of its members and little more.
TEST(ObjectMemoryTest, ASmallObjectHoldsLittleMoreThanItsMembers) {
  using Map = base::InsertionOrderedMap<std::string, Value>;
  Value read;
  MemoryTally tally;
  read = base::parseJson(R"({"id":1,"name":2,"age":3})");
  ASSERT_EQ(read.size(), 3u);
  EXPECT_LE(tally.blocks, 2) << "the object and its members";
  EXPECT_LE(tally.bytes, static_cast<std::ptrdiff_t>(sizeof(Map) + 2 * 3 * sizeof(Map::value_type) + 32));
}

// Writing a property list lays every object out before any is written: for the preferences
// of millions of small dictionaries, that list is most of what writing holds at once, and it
// must not be held twice while it grows.
TEST(ObjectMemoryTest, WritingManySmallObjectsHoldsTheirListOnce) {
  constexpr int kCount = 100'000;
  Value empties = Value::array();
  for (int i = 0; i < kCount; ++i) empties.push_back(Value::object());
  MemoryTally tally;
  const auto written = base::binaryPropertyList(empties);
  ASSERT_TRUE(written);
  EXPECT_LE(tally.peakBytes / kCount, 128) << "bytes held at most for each dictionary";
}

// The reference vectors of SipHash-2-4: key 00 01 .. 0f, messages 00 01 .. of each length.
TEST(InsertionOrderedMapTest, KeyHashIsSipHash24) {
  const std::uint64_t k0 = 0x0706050403020100ull;
  const std::uint64_t k1 = 0x0f0e0d0c0b0a0908ull;
  std::string message;
  for (int i = 0; i < 16; ++i) message += static_cast<char>(i);
  struct Case {
    std::size_t length;
    std::uint64_t hash;
  } cases[] = {{0, 0x726fdb47dd0e0e31ull}, {1, 0x74f839c593dc67fdull}, {15, 0xa129ca6149be45e5ull}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(base::detail::sipHash24(k0, k1, std::string_view(message).substr(0, c.length)), c.hash);
  }
}

}  // namespace
