#include "base/PropertyList.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/JsonDepth.h"
#include "base/Paths.h"
#include "base/ReadLimits.h"
#include "base/Text.h"
#include "base/UserDefaults.h"
#include "support/BinaryPlistBytes.h"
#include "support/HexBytes.h"
#include "support/Sandbox.h"

using base::Bytes;
using base::Value;
using testing_support::binaryOf;
using testing_support::fromHex;
using testing_support::marker;
using testing_support::refTo;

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

Value date(double secondsSince1970) { return base::dateValue(base::Date(secondsSince1970)); }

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
      {"text that is no UTF-8", Value::object({{"t", "a\xFF" "b"}})},
      {"key that is no UTF-8", Value::object({{"k\xC3", 1}})},
      {"date that is no number", Value::object({{"d", date(std::nan(""))}})},
      {"date beyond any number", Value::object({{"d", date(std::numeric_limits<double>::infinity())}})},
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

// `levels` arrays, each holding the next, the innermost holding `leaf`.
Value nestedArrays(int levels, Value leaf) {
  for (int i = 0; i < levels; ++i) leaf = Value::array({std::move(leaf)});
  return leaf;
}

// The same as a hand-made file of either format, the leaf the integer 7.
std::string xmlOfNestedArrays(int levels) {
  std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0">)";
  for (int i = 0; i < levels; ++i) xml += "<array>";
  xml += "<integer>7</integer>";
  for (int i = 0; i < levels; ++i) xml += "</array>";
  return xml + "</plist>";
}

std::string binaryOfNestedArrays(int levels) {
  std::vector<std::string> objects;
  for (int i = 0; i < levels; ++i) objects.push_back(marker(0xA, 1) + refTo(static_cast<std::size_t>(i) + 1, 2));
  objects.emplace_back("\x10\x07");
  return binaryOf(objects, 2);
}

// A binary list whose top array holds a chain of `first` arrays around the integer 7, then a
// chain of `second` arrays whose innermost holds the first chain again: the integer lies
// first + second + 1 arrays deep, though no chain is deeper than its own length.
std::string binaryOfSharedChains(int first, int second) {
  const auto a = static_cast<std::size_t>(first);
  const auto b = static_cast<std::size_t>(second);
  std::vector<std::string> objects{marker(0xA, 2) + refTo(1, 2) + refTo(a + 1, 2)};
  for (std::size_t i = 1; i <= a; ++i) objects.push_back(marker(0xA, 1) + refTo(i == a ? a + b + 1 : i + 1, 2));
  for (std::size_t i = 1; i <= b; ++i) objects.push_back(marker(0xA, 1) + refTo(i == b ? 1 : a + i + 1, 2));
  objects.emplace_back("\x10\x07");
  return binaryOf(objects, 2);
}

// A value may lie 512 containers deep and no deeper, in every reader and writer alike: what
// one writes the others read, and what one refuses the others refuse.
TEST_F(PropertyListTest, EveryReaderAndWriterTakesTheSameDepth) {
  for (int levels : {512, 513}) {
    SCOPED_TRACE(std::to_string(levels) + " arrays around an integer");
    const Value tree = nestedArrays(levels, 7);
    const bool within = levels <= 512;
    // Read as the tree, or refused: trees this deep are not printed.
    auto readsAs = [&](const std::optional<Value>& read, const Value& expected) {
      return within ? read == expected : !read.has_value();
    };
    EXPECT_EQ(base::isPropertyList(tree), within);
    EXPECT_EQ(base::writePropertyList(tree, file), within);
    EXPECT_EQ(base::binaryPropertyList(tree).has_value(), within);
    if (within) {
      EXPECT_TRUE(readsAs(base::readPropertyList(file), tree)) << "the XML written";
      EXPECT_TRUE(readsAs(base::propertyListFromBytes(*base::binaryPropertyList(tree)), tree)) << "the binary written";
    }
    EXPECT_TRUE(readsAs(base::propertyListFromBytes(xmlOfNestedArrays(levels)), tree)) << "XML";
    EXPECT_TRUE(readsAs(base::propertyListFromBytes(binaryOfNestedArrays(levels)), tree)) << "binary";
    const int first = 300;
    const int second = levels - first - 1;
    const Value shared = Value::array({nestedArrays(first, 7), nestedArrays(second, nestedArrays(first, 7))});
    EXPECT_TRUE(readsAs(base::propertyListFromBytes(binaryOfSharedChains(first, second)), shared))
        << "binary reaching its depth through a shared chain";
  }
}

// One depth for every value: 512 containers around an empty one are a tree that property
// lists, JSON and the values' own measure all take; one more container, or a scalar in the
// innermost, none takes.
TEST_F(PropertyListTest, PropertyListsJsonAndValuesTakeOneDepth) {
  struct Case {
    const char* name;
    Value tree;
    bool within;
  };
  const Case cases[] = {
      {"512 arrays around an empty one", nestedArrays(512, Value::array()), true},
      {"512 arrays around an empty dictionary", nestedArrays(512, Value::object()), true},
      {"511 arrays around a dictionary holding an empty one", nestedArrays(511, Value::object({{"k", Value::array()}})),
       true},
      {"513 arrays around an empty one", nestedArrays(513, Value::array()), false},
      {"512 arrays around one holding 7", nestedArrays(512, Value::array({7})), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string json = c.tree.dump();
    EXPECT_EQ(base::depthWithin(c.tree), c.within);
    EXPECT_EQ(base::jsonDepthWithin(json), c.within);
    EXPECT_EQ(!base::parseJson(json).is_discarded(), c.within);
    EXPECT_EQ(base::isPropertyList(c.tree), c.within);
    const auto bytes = base::binaryPropertyList(c.tree);
    ASSERT_EQ(bytes.has_value(), c.within);
    if (c.within) {
      EXPECT_TRUE(base::propertyListFromBytes(*bytes) == c.tree);
      ASSERT_TRUE(base::writePropertyList(c.tree, file));
      EXPECT_TRUE(base::readPropertyList(file) == c.tree);
    }
  }
}

// `levels` containers, each holding the next `fanOut` times (a dictionary under as many
// keys), the last holding a small integer: a few bytes that spell fanOut^levels values.
std::string sharedChildren(int levels, int fanOut, bool dictionaries) {
  std::vector<std::string> objects;
  const int firstKey = levels + 1;
  for (int level = 0; level < levels; ++level) {
    std::string object = marker(dictionaries ? 0xD : 0xA, static_cast<std::size_t>(fanOut));
    if (dictionaries)
      for (int k = 0; k < fanOut; ++k) object += static_cast<char>(firstKey + k);
    for (int k = 0; k < fanOut; ++k) object += static_cast<char>(level + 1);
    objects.push_back(object);
  }
  objects.emplace_back("\x10\x07");
  for (int k = 0; k < fanOut && dictionaries; ++k) objects.push_back(std::string("\x51") + static_cast<char>('a' + k));
  return binaryOf(objects);
}

// Readers copy a shared object at each use: a file whose containers share their children
// would take gigabytes from a few hundred bytes, and one whose offset table makes one long
// text hundreds of objects far more than its size. What a file may expand to is bound by the
// values it names and, sharing containers, by an absolute count; files as writers make them,
// keys, values, texts and data named in every record, still read.
TEST_F(PropertyListTest, FilesExpandingFarBeyondTheirSizeReadAsNothing) {
  const std::string longText = std::string("\x5F\x11\x27\x10") + std::string(10000, 'x');
  std::vector<std::size_t> oneTextAsManyObjects(201, 1);
  oneTextAsManyObjects[0] = 0;
  std::string namesOfEveryObject = marker(0xA, 200);
  for (std::size_t i = 1; i <= 200; ++i) namesOfEveryObject += refTo(i, 1);
  const std::pair<const char*, std::string> hostile[] = {
      {"arrays holding the next twice, 40 deep", sharedChildren(40, 2, false)},
      {"arrays holding the next 14 times, 9 deep", sharedChildren(9, 14, false)},
      {"dictionaries holding the next under 3 keys, 25 deep", sharedChildren(25, 3, true)},
      {"an array of 200 objects that all lie at one 10,000-byte text",
       binaryOf({namesOfEveryObject, longText}, 1, oneTextAsManyObjects)},
  };
  for (const auto& [name, bytes] : hostile) {
    SCOPED_TRACE(name);
    EXPECT_EQ(base::propertyListFromBytes(bytes), std::nullopt);
  }

  // Children shared once more than a tree's are still within the bound.
  EXPECT_EQ(base::propertyListFromBytes(sharedChildren(2, 2, false)),
            Value::array({Value::array({7, 7}), Value::array({7, 7})}));
  EXPECT_EQ(base::propertyListFromBytes(binaryOf({marker(0xA, 3) + "\x01\x01\x01", longText})),
            Value::array({std::string(10000, 'x'), std::string(10000, 'x'), std::string(10000, 'x')}));
  // One text named 200 times is what a writer makes of 200 copies of it.
  const auto named = base::propertyListFromBytes(binaryOf({marker(0xA, 200) + std::string(200, '\x01'), longText}));
  ASSERT_TRUE(named);
  EXPECT_EQ(*named, Value(std::vector<Value>(200, std::string(10000, 'x'))));

  // 3,000 records of 30 long keys, their flags alike: every key and flag is stored once.
  Value records = Value::array();
  for (int i = 0; i < 3000; ++i) {
    Value record = Value::object();
    for (int k = 0; k < 30; ++k) record["a rather long key of a record, number " + std::to_string(k)] = k % 2 == 0;
    records.push_back(record);
  }
  const auto written = base::binaryPropertyList(records);
  ASSERT_TRUE(written);
  EXPECT_EQ(base::propertyListFromBytes(*written), records);
}

// Values as the reader counts them: a dictionary's keys among them.
std::size_t valuesIn(const Value& tree) {
  std::size_t values = 0;
  std::vector<const Value*> pending{&tree};
  while (!pending.empty()) {
    const Value* next = pending.back();
    pending.pop_back();
    ++values;
    if (next->is_object()) values += next->size();
    if (next->is_structured())
      for (const auto& child : *next) pending.push_back(&child);
  }
  return values;
}

std::string fixture(const char* name) {
  return base::files::read(std::filesystem::path(PLIST_FIXTURES_DIR) / name).value_or("");
}

// Producers share a container a tree holds more than once: Python's plistlib writes
// [d, d, d] of one dictionary d = {"a": 1} as 55 bytes naming d three times, and settings
// that name one 50-key dictionary under 440 keys as 7 KB that read as 44,891 values. What
// sharing adds is bound by the file's own size with a floor such sharing fits (any file may
// expand to 2^20 values), so that a chain of containers each naming the next twice, a file of
// a few hundred bytes that spells millions of values, is refused before any of it is built;
// trees our writer writes, however many values, read; what reads writes back, each copy on
// its own.
TEST_F(PropertyListTest, ContainersSharedByAProducerReadWithinABoundOfTheirFilesSize) {
  const Value d = Value::object({{"a", 1}});
  const std::string plistlib = fromHex(
      "62706c6973743030a3010101d1020351611001080c0f11000000000000010100000000000000040000000000000000000000000000"
      "0013");
  // Our writer's densest tree: every value one reference to one object.
  const auto flags = base::binaryPropertyList(Value(std::vector<Value>(200'000, true)));
  ASSERT_TRUE(flags);
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t values;  // none when refused
  };
  const Case cases[] = {
      {"plistlib's [d, d, d]", plistlib, 10},
      {"plistlib's settings naming one dictionary under 440 keys", fixture("shared-settings.bplist"), 44'891},
      {"arrays holding the next twice, 10 deep", sharedChildren(10, 2, false), (1u << 11) - 1},
      {"dictionaries holding the next under 2 keys, 5 deep", sharedChildren(5, 2, true), 125},
      {"arrays holding the next twice, 19 deep: the floor", sharedChildren(19, 2, false), (1u << 20) - 1},
      {"our writer's 200,000 flags", *flags, 200'001},
      {"arrays holding the next twice, 20 deep", sharedChildren(20, 2, false), 0},
      {"20 dictionaries in a chain, each naming the next under 2 keys", sharedChildren(20, 2, true), 0},
      {"dictionaries holding the next under 3 keys, 12 deep", sharedChildren(12, 3, true), 0},
      {"arrays holding the next 4 times, 10 deep", sharedChildren(10, 4, false), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.empty());
    const auto read = base::propertyListFromBytes(c.bytes);
    ASSERT_EQ(read.has_value(), c.values != 0);
    if (!read) continue;
    EXPECT_EQ(valuesIn(*read), c.values);
    const auto written = base::binaryPropertyList(*read);
    ASSERT_TRUE(written) << "what reads writes back";
    EXPECT_EQ(base::propertyListFromBytes(*written), *read);
  }
  EXPECT_EQ(base::propertyListFromBytes(plistlib), Value::array({d, d, d}));
  const auto settings = base::propertyListFromBytes(fixture("shared-settings.bplist"));
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->at("phone"), "13800000000");
  EXPECT_EQ(settings->at("lists").size(), 440u);
  EXPECT_EQ(settings->at("lists").at("list439").at("k49"), 49);
}

// However large its file, no tree holds more than 3 Mi values, each of which costs a reader
// some tens of bytes: our writers write a tree of that many and refuse one more, in both
// forms, and a file of one more is refused, though its size would allow four times as many.
TEST_F(PropertyListTest, NoTreeHoldsMoreValuesThanAFixedCeiling) {
  constexpr std::size_t kMost = 3u << 20;
  const auto flags = [](std::size_t values) { return Value(std::vector<Value>(values - 1, true)); };
  for (const std::size_t values : {kMost, kMost + 1}) {
    SCOPED_TRACE(std::to_string(values) + " values");
    const bool within = values <= kMost;
    const Value tree = flags(values);
    const auto binary = base::binaryPropertyList(tree);
    ASSERT_EQ(binary.has_value(), within);
    EXPECT_EQ(base::writePropertyList(tree, file), within);
    if (!within) continue;
    EXPECT_EQ(base::propertyListFromBytes(*binary), tree);
    EXPECT_EQ(base::readPropertyList(file), tree);
  }
  // By hand, as no writer of ours lays them out: one value more than the ceiling.
  const std::string names = "\xAF\x12" + refTo(kMost, 4) + std::string(kMost, '\x01');
  const std::string binary = binaryOf({names, "\x09"});
  std::string xml = "<plist version=\"1.0\"><array>";
  for (std::size_t i = 0; i < kMost; ++i) xml += "<true/>";
  xml += "</array></plist>";
  for (const auto& [name, bytes] : {std::pair<const char*, const std::string&>{"binary", binary}, {"XML", xml}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(base::propertyListFromBytes(bytes), std::nullopt);
  }
}

// How much more memory the process held at its peak while it read `bytes` than as it began,
// in bytes: read in a child process of its own, so that nothing the test held before counts.
std::optional<std::uint64_t> memoryToRead(const std::string& bytes) {
  int ends[2];
  if (::pipe(ends) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    base::propertyListFromBytes(bytes);
    ::getrusage(RUSAGE_SELF, &after);
    const auto grown = static_cast<std::uint64_t>(after.ru_maxrss - before.ru_maxrss) * 1024;
    const bool told = ::write(ends[1], &grown, sizeof grown) == static_cast<ssize_t>(sizeof grown);
    ::_exit(told ? 0 : 1);
  }
  ::close(ends[1]);
  std::uint64_t grown = 0;
  const bool heard = ::read(ends[0], &grown, sizeof grown) == static_cast<ssize_t>(sizeof grown);
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!heard || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return grown;
}

// What reading a file may cost is held under a ceiling whatever its size: an 8 MB file whose
// values fit a bound of four times its size (8 Mi names of one array of three empty
// dictionaries, 32 Mi values) once took 2 GB, and is now refused before any of it is built;
// the costliest values a file may spell (a byte of data each, to the ceiling) take a few
// hundred megabytes at most. Memory, measured as the system counts it, not time.
TEST_F(PropertyListTest, AFileCostsAFewHundredMegabytesAtMostWhateverItsSize) {
  constexpr std::uint64_t kFewHundredMegabytes = 400ull << 20;
  // Each name a byte: the names of the top array to the second object, whose three name the third.
  const auto namesOfOne = [](std::size_t names, const std::string& inner, const std::string& last) {
    return binaryOf({"\xAF\x12" + refTo(names, 4) + std::string(names, '\x01'), inner, last});
  };
  const std::string threeOfTheLast = "\xA3\x02\x02\x02";
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"8 MB: 8 Mi names of three empty dictionaries", namesOfOne((8u << 20) - 64, threeOfTheLast, "\xD0")},
      {"768 KiB: to the ceiling in data of a byte", namesOfOne(((3u << 20) - 1) / 4, threeOfTheLast, "\x41x")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto memory = memoryToRead(c.bytes);
    ASSERT_TRUE(memory) << "the child that read it did not tell";
    EXPECT_LT(*memory, kFewHundredMegabytes) << (*memory >> 20) << " MiB";
  }
}

// A writer stores a text or data once however often a tree holds it: a file naming one long
// text or picture in every record of a list reads back, whatever its copies come to beside
// the file's own size, up to what a record file may hold at all.
TEST_F(PropertyListTest, TextsAndDataSharedByManyRecordsReadBack) {
  const std::string text(130, 't');
  const Value picture = base::dataValue(Bytes(10000, 0x5A));
  Value copies = Value::array();
  for (int i = 0; i < 173; ++i) copies.push_back(text);
  Value records = Value::array();
  for (int i = 0; i < 100; ++i) records.push_back(Value::object({{"picture", picture}, {"number", i}}));
  Value longCopies = Value::array();
  for (int i = 0; i < 1000; ++i) longCopies.push_back(std::string(10000, 'x'));
  const std::pair<const char*, Value> cases[] = {
      {"173 copies of one 130-byte text", copies},
      {"100 records sharing one 10,000-byte data", records},
      {"1,000 copies of one 10,000-byte text", longCopies},
  };
  for (const auto& [name, tree] : cases) {
    SCOPED_TRACE(name);
    const auto bytes = base::binaryPropertyList(tree);
    ASSERT_TRUE(bytes);
    const auto back = base::propertyListFromBytes(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, tree);
  }
  EXPECT_EQ(base::binaryPropertyList(copies)->size(), 351u) << "the text is stored once";
}

// Within 64 times its size, a file of 30 MB could still name one 30 MB text 63 times and
// cost 2 GB: what a file expands to is bound by what a record file may hold at all.
TEST_F(PropertyListTest, FilesExpandingBeyondWhatARecordFileHoldsReadAsNothing) {
  constexpr std::uint32_t textBytes = 2u << 20;
  std::string text = "\x5F\x12";  // an ASCII text whose count follows in four bytes
  for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((textBytes >> shift) & 0xFF);
  text += std::string(textBytes, 'x');
  const std::uint64_t cap = static_cast<std::uint64_t>(base::files::SizeCap::Record);
  struct Case {
    std::size_t names;
    bool reads;
  } cases[] = {{31, true}, {cap / textBytes, true}, {cap / textBytes + 1, false}, {63, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.names) + " names of one text of 2 MiB");
    const std::string names = marker(0xA, c.names) + std::string(c.names, '\x01');
    const auto read = base::propertyListFromBytes(binaryOf({names, text}));
    ASSERT_EQ(read.has_value(), c.reads);
    if (c.reads) {
      EXPECT_EQ(read->size(), c.names);
      EXPECT_EQ(read->back().get_ref<const std::string&>().size(), textBytes);
    }
  }
}

// A value's text, exact where Value's own equality is not: that takes 2^64 - 1 for -1 and
// a real 3.0 for the integer 3. Dates show their seconds.
std::string exactly(const Value& value) {
  if (auto when = base::dateFromValue(value))
    return "date " + base::text::format("%.17g", when->timeIntervalSince1970());
  if (value.is_array()) {
    std::string out = "[";
    for (const auto& item : value) out += exactly(item) + ", ";
    return out + "]";
  }
  if (value.is_object()) {
    std::string out = "{";
    for (const auto& [key, item] : value.items()) out += Value(key).dump() + ": " + exactly(item) + ", ";
    return out + "}";
  }
  return value.dump();
}

std::string letters(std::size_t count, std::string_view alphabet) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t at = i % base::text::utf16Length(alphabet);
    out += base::text::utf16Substr(alphabet, at, 1);
  }
  return out;
}

// The dates another producer wrote into the fixtures, as seconds since 1970.
const std::vector<double> kDates = {
    -2208988800.0,  // 1900-01-01
    -2147558400.0,  // 1901-12-13
    -1169251200.0,  // 1932-12-13
    978307199.5,    // 2000-12-31T23:59:59.5
    978307200.0,    // 2001-01-01
    2147483648.0,   // 2038-01-19T03:14:08
    3125865600.0,   // 2069-01-20
    4102444800.0,   // 2100-01-01
    253402214400.0, // 9999-12-31
};

const Value kIntegers = Value::array({std::int64_t{0}, std::int64_t{-1}, std::int64_t{1} << 31,
                                      (std::int64_t{1} << 53) + 1, std::numeric_limits<std::int64_t>::max(),
                                      std::numeric_limits<std::int64_t>::min(), std::uint64_t{1} << 63,
                                      std::numeric_limits<std::uint64_t>::max()});

const std::string kLongText = letters(70000, "abcdefghijklmnopqrstuvwxyz");

// What an XML file reads back: dates keep whole seconds, cut toward the past.
Value asXmlKeepsIt(const Value& value) {
  auto when = base::dateFromValue(value);
  return when ? date(std::floor(when->timeIntervalSince1970())) : value;
}

std::vector<std::pair<std::string, Value>> roundTrips() {
  std::vector<std::pair<std::string, Value>> cases;
  for (double seconds : kDates) cases.emplace_back(exactly(date(seconds)), date(seconds));
  cases.emplace_back("a quarter second after 2000-12-31T23:59:59", date(978307199.25));
  cases.emplace_back("a quarter second after 2023-11-14T22:13:20", date(1700000000.25));
  for (const auto& number : kIntegers) cases.emplace_back(number.dump(), number);
  cases.emplace_back("a NUL b", std::string("a\0b", 3));
  cases.emplace_back("empty text", "");
  cases.emplace_back("70,000 ASCII letters", kLongText);
  cases.emplace_back("70,000 characters beyond ASCII", letters(70000, "张三李四 a👍"));
  cases.emplace_back("line ends and controls", "a\r\nb\rc\x01\x1F\t&<>]]>");
  return cases;
}

TEST_F(PropertyListTest, EveryValueRoundTripsExactlyThroughBothFormatsAndUserDefaults) {
  const auto preferences = base::paths::preferences() / "defaults.plist";
  for (const auto& [name, value] : roundTrips()) {
    SCOPED_TRACE(name);
    Value tree = Value::object();
    tree["value"] = value;

    auto bytes = base::binaryPropertyList(tree);
    ASSERT_TRUE(bytes);
    auto binary = base::propertyListFromBytes(*bytes);
    ASSERT_TRUE(binary);
    EXPECT_EQ(exactly(binary->at("value")), exactly(value)) << "binary";

    ASSERT_TRUE(base::writePropertyList(tree, file));
    auto xml = base::readPropertyListDictionary(file);
    ASSERT_TRUE(xml);
    EXPECT_EQ(exactly(xml->at("value")), exactly(asXmlKeepsIt(value))) << "XML";

    {
      base::UserDefaults defaults(preferences);
      ASSERT_TRUE(defaults.setObject(value, "value"));
      ASSERT_TRUE(defaults.synchronize());
    }
    EXPECT_EQ(exactly(base::UserDefaults(preferences).objectForKey("value")), exactly(value)) << "user defaults";
  }
}

TEST_F(PropertyListTest, KeysHoldingANulRoundTrip) {
  Value tree = Value::object({{std::string("k\0y", 3), 1}, {"k", 2}});
  EXPECT_EQ(exactly(*base::propertyListFromBytes(*base::binaryPropertyList(tree))), exactly(tree));
  ASSERT_TRUE(base::writePropertyList(tree, file));
  EXPECT_EQ(exactly(*base::readPropertyList(file)), exactly(tree));
}

// Files written by another producer: Python's plistlib, through fixtures/plist/make_fixtures.py.
TEST_F(PropertyListTest, FilesOfAnotherProducerReadExactly) {
  Value dates = Value::array();
  Value xmlDates = Value::array();
  for (double seconds : kDates) {
    dates.push_back(date(seconds));
    xmlDates.push_back(asXmlKeepsIt(date(seconds)));
  }
  struct Fixture {
    const char* file;
    const char* key;
    Value expected;
  };
  const Fixture fixtures[] = {
      {"dates.bplist", "dates", dates},
      {"dates.plist", "dates", xmlDates},
      {"integers.bplist", "integers", kIntegers},
      {"integers.plist", "integers", kIntegers},
      {"strings.bplist", "strings", Value::array({std::string("a\0b", 3), ""})},
      {"strings.plist", "strings", Value::array({""})},  // XML has no form for a NUL
      {"long-string.bplist", "long", kLongText},
      {"long-string.plist", "long", kLongText},
  };
  for (const auto& f : fixtures) {
    SCOPED_TRACE(f.file);
    auto tree = base::readPropertyListDictionary(std::filesystem::path(PLIST_FIXTURES_DIR) / f.file);
    ASSERT_TRUE(tree);
    EXPECT_EQ(exactly(tree->at(f.key)), exactly(f.expected));
  }
}

// A binary list whose only object is `object` (its marker and contents).
std::string binaryHolding(const std::string& object) {
  std::string bytes = "bplist00" + object;
  const std::size_t table = bytes.size();
  bytes += static_cast<char>(8);  // the object's offset
  bytes += std::string(6, '\0');
  bytes += static_cast<char>(1);  // offset width
  bytes += static_cast<char>(1);  // reference width
  for (std::uint64_t field : {std::uint64_t{1}, std::uint64_t{0}, std::uint64_t{table}})
    for (int shift = 56; shift >= 0; shift -= 8) bytes += static_cast<char>((field >> shift) & 0xFF);
  return bytes;
}

std::string xmlHolding(const std::string& element) {
  return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>v</key>)" + element +
         "</dict></plist>";
}

TEST_F(PropertyListTest, MalformedOrTruncatedNodesReadAsAbsentAndAreLoggedOnce) {
  // The shapes themselves read: what follows is refused for its node alone.
  ASSERT_EQ(base::propertyListFromBytes(binaryHolding(std::string("\x33\x3F\xE0\0\0\0\0\0\0", 9))),
            date(978307200.5));
  ASSERT_EQ(base::propertyListFromBytes(xmlHolding("<integer>12</integer>")), Value::object({{"v", 12}}));
  const std::pair<const char*, std::string> cases[] = {
      {"integer with letters", xmlHolding("<integer>12abc</integer>")},
      {"integer beyond 64 bits", xmlHolding("<integer>18446744073709551616</integer>")},
      {"integer below -2^63", xmlHolding("<integer>-9223372036854775809</integer>")},
      {"empty integer", xmlHolding("<integer></integer>")},
      {"hexadecimal without digits", xmlHolding("<integer>0x</integer>")},
      {"real with letters", xmlHolding("<real>1.5x</real>")},
      {"29 February of a common year", xmlHolding("<date>2001-02-29T00:00:00Z</date>")},
      {"hour 24", xmlHolding("<date>2001-01-01T24:00:00Z</date>")},
      {"date without its time", xmlHolding("<date>2001-01-01</date>")},
      {"date without its zone", xmlHolding("<date>2001-01-01T00:00:00</date>")},
      {"fraction without digits", xmlHolding("<date>2001-01-01T00:00:00.Z</date>")},
      {"data that is no Base64", xmlHolding("<data>A</data>")},
      {"unknown entity", xmlHolding("<string>a&bogus;b</string>")},
      {"reference to a surrogate", xmlHolding("<string>&#xD800;</string>")},
      {"integer cut short", xmlHolding("<integer>12</inte")},
      {"date cut short", xmlHolding("<date>2001-01-01T00:00:00Z")},
      {"key without a value", R"(<plist version="1.0"><dict><key>v</key></dict></plist>)"},
      {"binary integer of 32 bytes", binaryHolding("\x15" + std::string(32, '\x01'))},
      {"binary integer beyond 64 bits", binaryHolding("\x14" + std::string(7, '\0') + "\x01" + std::string(8, '\0'))},
      {"binary integer cut short", binaryHolding("\x13\x00\x00\x01")},
      {"binary date of 4 bytes", binaryHolding(std::string("\x32\x3F\0\0\0", 5))},
      {"binary date cut short", binaryHolding(std::string("\x33\x3F\xE0\0\0", 5))},
      {"binary date that is no number", binaryHolding(std::string("\x33\x7F\xF8\x00\x00\x00\x00\x00\x00", 9))},
      {"binary text cut short", binaryHolding("\x55" "abc")},
      {"binary UTF-16 text cut short", binaryHolding(std::string("\x62\x00\x61\x00", 4))},
  };
  int i = 0;
  for (const auto& [name, contents] : cases) {
    SCOPED_TRACE(name);
    auto bad = base::paths::documents() / ("bad" + std::to_string(i++) + ".plist");
    ASSERT_TRUE(base::files::writeAtomically(bad, contents));
    testing::internal::CaptureStderr();
    EXPECT_EQ(base::readPropertyList(bad), std::nullopt);
    EXPECT_EQ(base::readPropertyList(bad), std::nullopt);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(bad.string()), std::string::npos) << "logged: " << log;
    EXPECT_EQ(log.find(bad.string()), log.rfind(bad.string())) << "logged once: " << log;
  }
}

// The big-endian bytes of a double.
std::string bigEndianOf(double number) {
  const auto bits = std::bit_cast<std::uint64_t>(number);
  std::string out;
  for (int shift = 56; shift >= 0; shift -= 8) out += static_cast<char>((bits >> shift) & 0xFF);
  return out;
}

// A binary date is the formats' own seconds since 2001 in a double. Read and written again it
// is the same 8 bytes, whoever wrote it; a date of ours reads back as the value written.
TEST_F(PropertyListTest, BinaryDatesKeepTheFormatsOwnSeconds) {
  const std::pair<const char*, double> written[] = {
      {"2106-03-04T18:17:53.182244Z", std::bit_cast<double>(std::uint64_t{0x41E8BA3A6A25D4F1})},
      {"a millionth of a second before 2001", -1e-6},
      {"the least time after 2001", std::numeric_limits<double>::denorm_min()},
      {"the last instant before 10000", std::nextafter(252423993600.0, 0.0)},
      {"1900-01-01T00:00:00.000001Z", -3187296000.0 + 1e-6},
  };
  for (const auto& [name, since2001] : written) {
    SCOPED_TRACE(name);
    const std::string bytes = binaryHolding("\x33" + bigEndianOf(since2001));
    const auto read = base::propertyListFromBytes(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(base::binaryPropertyList(*read), bytes);
  }
  for (double since1970 : {0.1, 4297169873.182244, 1700000000.1234567, -2208988799.9999999}) {
    SCOPED_TRACE(base::text::format("%.17g s after 1970", since1970));
    const Value tree = Value::array({date(since1970)});
    const auto bytes = base::binaryPropertyList(tree);
    ASSERT_TRUE(bytes);
    const auto read = base::propertyListFromBytes(*bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, tree);
    EXPECT_EQ(base::binaryPropertyList(*read), bytes);
  }
}

// A binary date holds any finite count of seconds, and other programs write dates beyond the
// years an XML date spells: plistlib writes 9999-12-31T23:59:59.999999 as the first instant
// of 10000. Such a date reads, leaves its tree a property list and writes back in binary to
// the same bytes; only an XML file, which cannot spell it, refuses the tree, its old file kept.
TEST_F(PropertyListTest, DatesBeyondTheYearsOfXmlWriteBackInBinary) {
  const std::pair<const char*, std::string> cases[] = {
      {"plistlib's [9999-12-31T23:59:59.999999]",
       fromHex("62706c6973743030a10133424d62d23c800000080a000000000000010100000000000000020000000000000000000000000000"
               "0013")},
      {"1e20 s after 2001", binaryHolding("\x33" + bigEndianOf(1e20))},
      {"1e20 s before 2001", binaryHolding("\x33" + bigEndianOf(-1e20))},
      {"the last second before the year 0", binaryHolding("\x33" + bigEndianOf(-62167219201.0 - 978307200.0))},
  };
  const Value old = Value::object({{"kept", "old"}});
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    const auto read = base::propertyListFromBytes(bytes);
    ASSERT_TRUE(read);
    EXPECT_TRUE(base::isPropertyList(*read));
    EXPECT_EQ(base::binaryPropertyList(*read), bytes);
    ASSERT_TRUE(base::writePropertyList(old, file));
    EXPECT_FALSE(base::writePropertyList(*read, file));
    EXPECT_EQ(base::readPropertyList(file), old) << "the old file kept";
  }
}

// An XML date reads within the second it spells, however far from 2001 a double has no room
// for its fraction, and every date an XML date spells, from the year 0 to 9999, writes back.
TEST_F(PropertyListTest, XmlDatesReadWithinTheirSecondAndWriteBack) {
  const std::pair<const char*, const char*> cases[] = {
      {"9999-12-31T23:59:59.9999999Z", "9999-12-31T23:59:59Z"},
      {"5000-06-30T12:00:59.99999999Z", "5000-06-30T12:00:59Z"},
      {"9999-12-31T23:59:59Z", "9999-12-31T23:59:59Z"},
      {"0000-01-01T00:00:00Z", "0000-01-01T00:00:00Z"},
      {"0000-12-31T23:59:59.9999999Z", "0000-12-31T23:59:59Z"},
  };
  for (const auto& [spelled, written] : cases) {
    SCOPED_TRACE(spelled);
    const auto read = base::propertyListFromBytes(xmlHolding(std::string("<date>") + spelled + "</date>"));
    ASSERT_TRUE(read);
    ASSERT_TRUE(base::writePropertyList(*read, file));
    EXPECT_NE(base::files::read(file)->find(std::string("<date>") + written + "</date>"), std::string::npos);
    const auto bytes = base::binaryPropertyList(*read);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(base::propertyListFromBytes(*bytes), read);
  }
}

// A writer refuses what its reader would refuse, and the caller sees it: 6,711 copies of one
// 10,000-byte text are 16,763 bytes of binary whose texts come to more than a record file
// holds, and an XML file beyond 64 MiB is more than a file is read. One copy fewer writes.
TEST_F(PropertyListTest, WritersRefuseWhatTheirReadersRefuse) {
  const auto cap = static_cast<std::size_t>(base::files::SizeCap::Record);
  const Value old = Value::object({{"kept", "old"}});
  Value copies = Value::array();
  for (int i = 0; i < 6710; ++i) copies.push_back(std::string(10000, 'x'));
  const auto within = base::binaryPropertyList(copies);
  ASSERT_TRUE(within);
  EXPECT_EQ(base::propertyListFromBytes(*within), copies);

  copies.push_back(std::string(10000, 'x'));
  EXPECT_EQ(base::binaryPropertyList(copies), std::nullopt) << "16,763 bytes the reader refuses";
  {
    base::UserDefaults defaults(base::paths::preferences() / "defaults.plist");
    ASSERT_TRUE(defaults.setObject(copies, "copies"));
    EXPECT_FALSE(defaults.synchronize());
    defaults.removeObjectForKey("copies");
  }

  // Data of 49 MiB: a binary file within the cap, Base64 beyond it.
  const Value picture = Value::array({base::dataValue(Bytes(49u << 20, 0x5A))});
  const auto binary = base::binaryPropertyList(picture);
  ASSERT_TRUE(binary);
  EXPECT_LT(binary->size(), cap);
  ASSERT_TRUE(base::writePropertyList(old, file));
  EXPECT_FALSE(base::writePropertyList(picture, file));
  EXPECT_EQ(base::readPropertyList(file), old) << "the old file kept";
}

// XML reads a carriage return, alone or before a line feed, as one line feed wherever it lies
// in an element's text, CDATA included; only a character reference spells one.
TEST_F(PropertyListTest, XmlLineEndsReadAsLineFeeds) {
  const std::pair<const char*, const char*> cases[] = {
      {"a\r\nb", "a\nb"},
      {"a\rb", "a\nb"},
      {"a\r\r\nb", "a\n\nb"},
      {"a\n\rb", "a\n\nb"},
      {"\r\n", "\n"},
      {"<![CDATA[a\r\nb\r]]>", "a\nb\n"},
      {"a\r&amp;b", "a\n&b"},
      {"a\r<!-- a comment -->\nb", "a\n\nb"},
      {"a&#13;\nb", "a\r\nb"},
      {"a&#13;&#10;b", "a\r\nb"},
  };
  for (const auto& [xml, text] : cases) {
    SCOPED_TRACE(Value(xml).dump());
    EXPECT_EQ(base::propertyListFromBytes(xmlHolding(std::string("<string>") + xml + "</string>")),
              Value::object({{"v", text}}));
    EXPECT_EQ(base::propertyListFromBytes(std::string("<plist><dict><key>") + xml + "</key><true/></dict></plist>"),
              Value::object({{text, true}}))
        << "a key";
  }
}

// A real beyond the range of a double reads as other readers take it: infinity beyond its
// largest, zero below its least, each with its sign; the writer's spellings of the
// infinities and of NaN read back.
TEST_F(PropertyListTest, XmlRealsBeyondADoubleReadAsItsLimits) {
  const double infinity = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::pair<const char*, double> cases[] = {
      {"1e400", infinity},
      {"-1e400", -infinity},
      {"1.7976931348623159e308", infinity},
      {"0.00001e400", infinity},
      {"1e99999999999999999999999", infinity},
      {"1e-400", 0.0},
      {"-1e-400", -0.0},
      {"100e-330", 0.0},
      {"1e-99999999999999999999999", 0.0},
      {"4e-320", 4e-320},
      {"+infinity", infinity},
      {"-infinity", -infinity},
      {"inf", infinity},
      {"-inf", -infinity},
      {"nan", nan},
  };
  auto same = [](double a, double b) {
    return std::isnan(a) ? std::isnan(b) : std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    const auto read = base::propertyListFromBytes(xmlHolding(std::string("<real>") + text + "</real>"));
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->at("v").is_number_float());
    EXPECT_TRUE(same(read->at("v").get<double>(), expected)) << read->at("v").get<double>();
  }
  for (double number : {infinity, -infinity, nan}) {
    SCOPED_TRACE(number);
    ASSERT_TRUE(base::writePropertyList(Value::array({number}), file));
    const auto read = base::readPropertyListArray(file);
    ASSERT_TRUE(read);
    EXPECT_TRUE(same(read->at(0).get<double>(), number));
  }
}

}  // namespace
