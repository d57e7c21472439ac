#include "base/PropertyList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Paths.h"
#include "support/Sandbox.h"

using base::Bytes;
using base::Value;

namespace {

struct PropertyListTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  std::filesystem::path file = base::paths::documents() / "list.plist";
};

Bytes everyByte() {
  Bytes bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
  return bytes;
}

// A tree holding every property-list type, dictionaries in an order that is not sorted.
Value everyType(double date) {
  Value tree = Value::object();
  tree["zeta"] = "张三 writes 👍";
  tree["empty text"] = "";
  tree["alpha"] = Value::array({std::int64_t{0}, std::int64_t{-5}, std::numeric_limits<std::int64_t>::min(),
                                std::numeric_limits<std::int64_t>::max()});
  tree["reals"] = Value::array({0.1, 3.0, -2.5});
  tree["yes"] = true;
  tree["no"] = false;
  tree["bytes"] = base::dataValue(everyByte());
  tree["no bytes"] = base::dataValue({});
  tree["when"] = base::dateValue(base::Date(date));
  tree["nested"] = Value::array({Value::array({"a", Value::object({{"b", 1}})}), Value::array(), Value::object()});
  return tree;
}

// Integers stay integers and reals stay reals: number equality alone would let 3.0 pass as 3.
void expectSameTypes(const Value& expected, const Value& actual, const std::string& where = "root") {
  ASSERT_EQ(expected.type(), actual.type() == Value::value_t::number_unsigned ? Value::value_t::number_integer
                                                                                : actual.type())
      << where;
  if (expected.is_object())
    for (const auto& [key, item] : expected.items()) expectSameTypes(item, actual.at(key), where + "." + key);
  if (expected.is_array())
    for (std::size_t i = 0; i < expected.size(); ++i)
      expectSameTypes(expected[i], actual[i], where + "[" + std::to_string(i) + "]");
}

TEST_F(PropertyListTest, XmlFileRoundTripsEveryTypeInOrder) {
  // XML dates keep whole seconds.
  Value tree = everyType(1500000000.0);
  ASSERT_TRUE(base::writePropertyList(tree, file));

  auto text = base::files::read(file);
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->starts_with("<?xml")) << "written as XML";

  auto back = base::readPropertyList(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, tree);
  expectSameTypes(tree, *back);
  EXPECT_EQ(back->begin().key(), "zeta") << "dictionary order kept";
}

TEST_F(PropertyListTest, BinaryBytesRoundTripEveryTypeWithMicroseconds) {
  for (double date : {1500000000.25, 0.0, 946684800.5 /* before 2001, with a fraction */}) {
    SCOPED_TRACE(date);
    Value tree = everyType(date);
    auto bytes = base::binaryPropertyList(tree);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->starts_with("bplist00"));

    auto back = base::propertyListFromBytes(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, tree);
    expectSameTypes(tree, *back);
    EXPECT_EQ(base::dateFromValue(back->at("when")), base::Date(date));
  }
}

TEST_F(PropertyListTest, ReadersTakeBinaryFilesToo) {
  Value tree = Value::object({{"name", "李四"}, {"list", Value::array({1, 2})}});
  ASSERT_TRUE(base::files::writeAtomically(file, *base::binaryPropertyList(tree)));
  EXPECT_EQ(base::readPropertyListDictionary(file), tree);
}

TEST_F(PropertyListTest, DatesAndDataAreTellApartFromEachOtherAndFromReplies) {
  Value date = base::dateValue(base::Date(1234.5));
  Value data = base::dataValue({1, 2, 3});
  EXPECT_TRUE(base::isDate(date));
  EXPECT_FALSE(base::isData(date));
  EXPECT_TRUE(base::isData(data));
  EXPECT_FALSE(base::isDate(data));
  EXPECT_EQ(base::dateFromValue(date), base::Date(1234.5));
  EXPECT_EQ(base::dateFromValue(data), std::nullopt);

  // No value parsed from a reply is a date or data, whatever its keys.
  Value reply = base::parseJson(R"({"bytes":[1,2,3],"subtype":218,"date":1234.5})");
  EXPECT_FALSE(base::isDate(reply));
  EXPECT_FALSE(base::isData(reply));
  for (const auto& item : reply) EXPECT_EQ(base::dateFromValue(item), std::nullopt);
}

struct Refused {
  const char* name;
  Value tree;
};

TEST_F(PropertyListTest, TreeWithNoPropertyListFormIsRefusedAndOldFileStays) {
  const Value good = Value::object({{"kept", "old"}});
  const Refused cases[] = {
      {"null root", Value()},
      {"null in a dictionary", Value::object({{"a", 1}, {"b", nullptr}})},
      {"null deep in arrays", Value::array({Value::array({Value::object({{"x", Value::array({nullptr})}})})})},
      {"unsigned beyond 64-bit signed", Value::object({{"n", std::numeric_limits<std::uint64_t>::max()}})},
      {"NUL inside a text", Value::object({{"t", std::string("a\0b", 3)}})},
      {"NUL inside a key", Value::object({{std::string("k\0y", 3), 1}})},
      {"date beyond 2068", Value::object({{"d", base::dateValue(base::Date(4e9))}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(base::writePropertyList(good, file));
    auto before = base::files::read(file);

    EXPECT_FALSE(base::isPropertyList(c.tree));
    EXPECT_FALSE(base::writePropertyList(c.tree, file));
    EXPECT_EQ(base::files::read(file), before) << "old file kept byte for byte";
    EXPECT_EQ(base::binaryPropertyList(c.tree), std::nullopt);
  }
  // Nothing half-written was left beside it.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(file.parent_path())) ++entries;
  EXPECT_EQ(entries, 1u);
}

TEST_F(PropertyListTest, ReadersReturnNothingForMissingCorruptOrWrongTypedFiles) {
  std::string archive = *base::binaryPropertyList(Value::object({{"list", Value::array({1, 2, 3})}, {"s", "text"}}));
  std::string arrayXml = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><array><string>a</string></array></plist>)";
  struct Case {
    const char* name;
    std::optional<std::string> contents;  // nothing: no file at all
  };
  const Case unreadable[] = {
      {"missing", std::nullopt},
      {"empty", ""},
      {"garbage", "hello, not a list {"},
      {"JSON", R"({"a": 1})"},
      {"binary header only", "bplist00"},
      {"binary cut short", archive.substr(0, archive.size() - 9)},
      {"binary with its trailer cut", archive.substr(0, archive.size() - 1)},
  };
  for (const auto& c : unreadable) {
    SCOPED_TRACE(c.name);
    base::files::remove(file);
    if (c.contents) {
      ASSERT_TRUE(base::files::writeAtomically(file, *c.contents));
    }
    EXPECT_EQ(base::readPropertyList(file), std::nullopt);
    EXPECT_EQ(base::readPropertyListDictionary(file), std::nullopt);
    EXPECT_EQ(base::readPropertyListArray(file), std::nullopt);
  }

  ASSERT_TRUE(base::files::writeAtomically(file, arrayXml));
  EXPECT_EQ(base::readPropertyListDictionary(file), std::nullopt) << "an array is no dictionary";
  EXPECT_EQ(base::readPropertyListArray(file), Value::array({"a"}));
  ASSERT_TRUE(base::files::writeAtomically(file, archive));
  EXPECT_EQ(base::readPropertyListArray(file), std::nullopt) << "a dictionary is no array";
  EXPECT_TRUE(base::readPropertyListDictionary(file));
}

TEST_F(PropertyListTest, EveryTruncationOfABinaryListReadsAsNothing) {
  std::string bytes = *base::binaryPropertyList(everyType(1500000000.0));
  for (std::size_t length = 0; length < bytes.size(); ++length)
    EXPECT_EQ(base::propertyListFromBytes(std::string_view(bytes).substr(0, length)), std::nullopt) << length;
}

TEST_F(PropertyListTest, CorruptedBytesNeverCrash) {
  std::string bytes = *base::binaryPropertyList(everyType(1500000000.0));
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    for (unsigned char flip : {0x01, 0x80, 0xFF}) {
      std::string broken = bytes;
      broken[at] = static_cast<char>(broken[at] ^ flip);
      base::propertyListFromBytes(broken);  // any outcome but a crash or a hang
    }
  }
}

// The parser recurses once per level: nesting far beyond any file of ours must be
// refused before it, in both formats.
TEST_F(PropertyListTest, HostileNestingReadsAsNothing) {
  const int depth = 200000;
  std::string xml = R"(<?xml version="1.0"?><plist version="1.0">)";
  for (int i = 0; i < depth; ++i) xml += "<array>";
  for (int i = 0; i < depth; ++i) xml += "</array>";
  xml += "</plist>";
  EXPECT_EQ(base::propertyListFromBytes(xml), std::nullopt);

  // A binary list of nested one-element arrays: object i holds object i+1.
  std::string binary = "bplist00";
  std::vector<std::uint32_t> offsets;
  for (int i = 0; i < depth; ++i) {
    offsets.push_back(static_cast<std::uint32_t>(binary.size()));
    if (i + 1 < depth) {
      binary += static_cast<char>(0xA1);
      for (int shift = 24; shift >= 0; shift -= 8) binary += static_cast<char>(((i + 1) >> shift) & 0xFF);
    } else {
      binary += static_cast<char>(0xA0);
    }
  }
  std::size_t table = binary.size();
  for (auto offset : offsets)
    for (int shift = 24; shift >= 0; shift -= 8) binary += static_cast<char>((offset >> shift) & 0xFF);
  auto be64 = [&](std::uint64_t v) {
    for (int shift = 56; shift >= 0; shift -= 8) binary += static_cast<char>((v >> shift) & 0xFF);
  };
  binary += std::string(6, '\0');
  binary += static_cast<char>(4);  // offset size
  binary += static_cast<char>(4);  // reference size
  be64(depth);
  be64(0);
  be64(table);
  EXPECT_EQ(base::propertyListFromBytes(binary), std::nullopt);

  // The same shape, shallow, reads: the refusal is about depth alone.
  Value shallow = Value::array();
  for (int i = 0; i < 100; ++i) shallow = Value::array({shallow});
  EXPECT_EQ(base::propertyListFromBytes(*base::binaryPropertyList(shallow)), shallow);
}

}  // namespace
