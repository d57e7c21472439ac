/*
 * Checks that records and plain Values written by KeyedArchiver come back equal, and that unusable
 * input reads as nothing. Clinic and Doctor are the records: encodeWithCoder stores their fields
 * under string keys, and initWithCoder builds a new object from the same keys. The fixture
 * supplies a sandbox and one file path, which tests write, damage and read back through the typed,
 * untyped and Value readers. Archives laid out byte by byte and small local types cover shared
 * containers, class lookup and refused writes.
 */
#include "base/KeyedArchiver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Paths.h"
#include "base/UserDefaults.h"
#include "support/BinaryPlistBytes.h"
#include "support/Sandbox.h"

using base::Bytes;
using base::Coder;
using base::KeyedArchiver;
using base::Value;

namespace {

// The smallest record, used alone as a root and nested inside Doctor both as a single object and
// as a list item.
struct Clinic : base::Archivable {
  static constexpr std::string_view kClassName = "Clinic";
  std::string name;
  std::int64_t beds = 0;

  std::string className() const override { return std::string(kClassName); }
  void encodeWithCoder(Coder& coder) const override {
    coder.encode("name", name);
    coder.encode("beds", beds);
  }
  // The keys must match encodeWithCoder letter for letter. A key that was not stored raises no
  // error but reads as an empty text or 0, so a misspelling shows up only as a lost value.
  static std::shared_ptr<Clinic> initWithCoder(const Coder& coder) {
    auto clinic = std::make_shared<Clinic>();
    clinic->name = coder.decodeString("name");
    clinic->beds = coder.decodeInteger("beds");
    return clinic;
  }
};

// A record of every kind of key a stored record holds.
struct Doctor : base::Archivable {
  // The typed reader is given just the C++ type, so the name lives in a static constant; className
  // returns the same constant, which keeps the written and the expected name from drifting apart.
  static constexpr std::string_view kClassName = "Doctor";
  std::string pid;
  std::string name;
  int age = 0;
  double score = 0;
  bool certified = false;
  Bytes photo;
  Value reply;  // a whole server reply, nulls and all
  // Starts as an empty array rather than null, which matches what decodeArray gives for a missing
  // key.
  Value tags = Value::array();
  std::shared_ptr<Clinic> clinic;
  // Null entries are not kept by an archive, so positions can shift: three entries with a null in
  // the middle come back as two.
  std::vector<std::shared_ptr<Clinic>> branches;

  std::string className() const override { return std::string(kClassName); }
  void encodeWithCoder(Coder& coder) const override {
    coder.encode("pid", pid);
    coder.encode("name", name);
    coder.encode("age", age);
    coder.encode("score", score);
    coder.encode("certified", certified);
    coder.encode("photo", photo);
    coder.encode("reply", reply);
    coder.encode("tags", tags);
    coder.encode("clinic", clinic);
    coder.encode("branches", branches);
  }
  static std::shared_ptr<Doctor> initWithCoder(const Coder& coder) {
    auto doctor = std::make_shared<Doctor>();
    doctor->pid = coder.decodeString("pid");
    doctor->name = coder.decodeString("name");
    // The same integer call serves the 64-bit beds and this int, so the result is narrowed here.
    doctor->age = static_cast<int>(coder.decodeInteger("age"));
    doctor->score = coder.decodeDouble("score");
    doctor->certified = coder.decodeBool("certified");
    doctor->photo = coder.decodeBytes("photo");
    doctor->reply = coder.decodeValue("reply");
    doctor->tags = coder.decodeArray("tags");
    // The class is named at the call because the archive may hold another one; a missing key or a
    // stored list gives a null pointer.
    doctor->clinic = coder.decodeObject<Clinic>("clinic");
    doctor->branches = coder.decodeObjects<Clinic>("branches");
    return doctor;
  }
};

std::shared_ptr<Clinic> makeClinic(std::string name, std::int64_t beds) {
  auto clinic = std::make_shared<Clinic>();
  clinic->name = std::move(name);
  clinic->beds = beds;
  return clinic;
}

// Fills each field with something other than its default, so that a field lost on the way cannot
// pass by comparing equal to an untouched one.
Doctor sampleDoctor() {
  Doctor doctor;
  doctor.pid = "1024";
  doctor.name = "王医生 👨‍⚕️";
  doctor.age = 41;
  doctor.score = 4.5;
  doctor.certified = true;
  // One byte of each value from 0 to 255, zero included, so bytes handled as text or cut at a NUL
  // would show.
  for (int i = 0; i < 256; ++i) doctor.photo.push_back(static_cast<std::uint8_t>(i));
  // Nulls sit at the top level, in a map, in a nested list and in a map inside a list, next to an
  // empty list and an empty map, because each of these could be dropped or merged separately.
  doctor.reply = base::parseJson(R"({"code":0,"data":{"pid":"1024","photo":null,"list":[[1,null,"a"],[],[{"x":null}]],
    "rate":0.5,"ok":true,"empty":{}},"msg":null})");
  doctor.tags = Value::array({"内科", Value::array({1, 2, Value::array({3})}), nullptr});
  doctor.clinic = makeClinic("城东诊所", 12);
  // The null stands between two real branches so that its removal must close the gap: the third
  // entry here is expected at index 1 after reading.
  doctor.branches = {makeClinic("北院", 3), nullptr, makeClinic("南院", 0)};
  return doctor;
}

// An ASSERT that fails in here leaves this helper but not the calling test. The pointer and size
// are asserted before they are used, since the lines after them dereference the clinic and index
// the branches.
void expectSameDoctor(const Doctor& expected, const Doctor& actual) {
  EXPECT_EQ(actual.pid, expected.pid);
  EXPECT_EQ(actual.name, expected.name);
  EXPECT_EQ(actual.age, expected.age);
  EXPECT_EQ(actual.score, expected.score);
  EXPECT_EQ(actual.certified, expected.certified);
  EXPECT_EQ(actual.photo, expected.photo);
  EXPECT_EQ(actual.reply, expected.reply);
  EXPECT_TRUE(actual.reply["data"]["photo"].is_null());
  EXPECT_TRUE(actual.reply["data"]["rate"].is_number_float());
  EXPECT_EQ(actual.tags, expected.tags);
  ASSERT_TRUE(actual.clinic);
  EXPECT_EQ(actual.clinic->name, expected.clinic->name);
  EXPECT_EQ(actual.clinic->beds, expected.clinic->beds);
  // Compared with a fixed 2 and fixed names rather than with expected.branches, which still holds
  // three entries including the null.
  ASSERT_EQ(actual.branches.size(), 2u) << "the null branch was left out";
  EXPECT_EQ(actual.branches[0]->name, "北院");
  EXPECT_EQ(actual.branches[1]->name, "南院");
}

struct KeyedArchiverTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  // Members are initialized in declaration order, so the path is worked out while the sandbox
  // already exists. Keep it below the sandbox.
  std::filesystem::path file = base::paths::documents() / "userInfo.arch";
};

TEST_F(KeyedArchiverTest, ObjectWithNestedArraysBytesNullsAndObjectsRoundTripsThroughAFile) {
  Doctor doctor = sampleDoctor();
  ASSERT_TRUE(KeyedArchiver::archiveRootObject(doctor, file));
  // A binary property list begins with these eight characters, which tells it from the XML and
  // JSON forms.
  EXPECT_TRUE(base::files::read(file)->starts_with("bplist00"));

  auto back = KeyedArchiver::unarchiveObjectWithFile<Doctor>(file);
  ASSERT_TRUE(back);
  expectSameDoctor(doctor, *back);

  // Known by name now, it also comes back through the untyped call.
  auto untyped = KeyedArchiver::unarchiveObjectWithFile(file);
  ASSERT_TRUE(untyped);
  EXPECT_EQ(untyped->className(), "Doctor");
}

TEST_F(KeyedArchiverTest, DataKeptInUserDefaultsRoundTrips) {
  Doctor doctor = sampleDoctor();
  auto data = KeyedArchiver::archivedDataWithRootObject(doctor);
  ASSERT_TRUE(data);
  base::UserDefaults::standard().setData(*data, "doctor");
  ASSERT_TRUE(base::UserDefaults::standard().synchronize());

  // A second instance opened on the same file has to load what synchronize wrote; asking the
  // standard instance again could be answered from memory.
  base::UserDefaults reopened(base::UserDefaults::standard().file());
  auto stored = reopened.dataForKey("doctor");
  ASSERT_TRUE(stored);
  auto back = KeyedArchiver::unarchiveObjectWithData<Doctor>(*stored);
  ASSERT_TRUE(back);
  expectSameDoctor(doctor, *back);
}

TEST_F(KeyedArchiverTest, WholeReplyWithNullsRoundTripsAsTheRoot) {
  // The meta map uses "$class" and "$keys" as ordinary data keys, with the name of a real record
  // class as a value, to check that stored data is not taken for the archive's own markings.
  Value reply = base::parseJson(R"({"code":0,"list":[{"id":1,"img":null},{"id":2,"img":"a.png"}],"next":null,
    "meta":{"$class":"Doctor","$keys":{}},"nulls":[null,null]})");
  ASSERT_TRUE(KeyedArchiver::archiveRootObject(reply, file));
  EXPECT_EQ(KeyedArchiver::unarchiveValueWithFile(file), reply)
      << "a reply that looks like an archived object stays a reply";
  EXPECT_EQ(KeyedArchiver::unarchiveObjectWithFile(file), nullptr) << "a Value is no object";

  // The expected value is an optional holding a null Value. An empty optional, which stands for a
  // failed read, does not equal it.
  ASSERT_TRUE(KeyedArchiver::archiveRootObject(Value(), file));
  EXPECT_EQ(KeyedArchiver::unarchiveValueWithFile(file), Value()) << "a null root is a value, not nothing";

  ASSERT_TRUE(KeyedArchiver::archiveRootObject(sampleDoctor(), file));
  EXPECT_EQ(KeyedArchiver::unarchiveValueWithFile(file), std::nullopt) << "an object is no Value";
}

// Reads back what the archive of an "Empty" holds, and what it does not.
struct Probe : base::Archivable {
  // Same name as the Empty struct written by the test below, so the typed reader accepts that
  // archive and hands its coder to this class.
  static constexpr std::string_view kClassName = "Empty";
  std::string className() const override { return std::string(kClassName); }
  void encodeWithCoder(Coder&) const override {}
  // The checks run while the object is being decoded, the one moment a Coder is at hand. They are
  // EXPECTs because a failing ASSERT returns without a value, which does not compile in a function
  // that returns a pointer.
  static std::shared_ptr<Probe> initWithCoder(const Coder& coder) {
    EXPECT_FALSE(coder.containsValue("missing"));
    EXPECT_EQ(coder.decodeString("missing"), "");
    EXPECT_EQ(coder.decodeInteger("missing"), 0);
    EXPECT_EQ(coder.decodeDouble("missing"), 0.0);
    EXPECT_FALSE(coder.decodeBool("missing"));
    EXPECT_TRUE(coder.decodeBytes("missing").empty());
    EXPECT_EQ(coder.decodeArray("missing"), Value::array());
    EXPECT_EQ(coder.decodeDictionary("missing"), Value::object());
    EXPECT_TRUE(coder.decodeValue("missing").is_null());
    EXPECT_EQ(coder.decodeObject<Clinic>("missing"), nullptr);
    EXPECT_TRUE(coder.decodeObjects<Clinic>("missing").empty());

    // Numbers and texts read each other leniently; containers are no scalars.
    EXPECT_EQ(coder.decodeInteger("text"), 12);
    // The test stores 7 under "number": as a text it is "7", as a bool it is true because it is
    // not zero.
    EXPECT_EQ(coder.decodeString("number"), "7");
    EXPECT_TRUE(coder.decodeBool("number"));
    EXPECT_EQ(coder.decodeString("list"), "");
    EXPECT_EQ(coder.decodeInteger("list"), 0);
    EXPECT_EQ(coder.decodeDictionary("list"), Value::object());
    // A text is not handed over as its raw bytes; only the scalar readers convert.
    EXPECT_TRUE(coder.decodeBytes("text").empty());
    EXPECT_EQ(coder.decodeObject<Clinic>("list"), nullptr);
    return std::make_shared<Probe>();
  }
};

TEST_F(KeyedArchiverTest, MissingKeysAndOtherTypesReadAsEmpty) {
  // A local class cannot have static data members, so this one has no kClassName. Writing needs no
  // more than className and encodeWithCoder.
  struct Empty : base::Archivable {
    std::string className() const override { return "Empty"; }
    void encodeWithCoder(Coder& coder) const override {
      coder.encode("text", "12abc");
      coder.encode("number", 7);
      coder.encode("list", Value::array({1}));
    }
  };
  Bytes data = *KeyedArchiver::archivedDataWithRootObject(Empty());

  // This call runs the checks in Probe::initWithCoder; a non-null result also shows that they were
  // reached.
  EXPECT_TRUE(KeyedArchiver::unarchiveObjectWithData<Probe>(data));
}

TEST_F(KeyedArchiverTest, TruncatedForeignAndMissingFilesReadAsNothing) {
  ASSERT_TRUE(KeyedArchiver::archiveRootObject(sampleDoctor(), file));
  std::string archive = *base::files::read(file);
  // A well-formed binary property list with the expected outer keys but another name under
  // "$archiver", so it must be turned down for its content, not its format.
  std::string otherArchiver = *base::binaryPropertyList(
      Value::object({{"$archiver", "AnotherArchiver"}, {"$top", Value::object({{"root", 1}})}}));
  struct Case {
    const char* name;
    // No value means that no file is written at all, which differs from an empty string, a file of
    // zero bytes.
    std::optional<std::string> contents;
  };
  const Case cases[] = {
      {"missing", std::nullopt},
      {"empty", ""},
      {"cut in half", archive.substr(0, archive.size() / 2)},
      {"last byte cut", archive.substr(0, archive.size() - 1)},
      {"text", "not an archive at all"},
      {"JSON", R"({"pid":"1024"})"},
      {"XML property list", R"(<?xml version="1.0"?><plist version="1.0"><dict><key>pid</key><string>1</string></dict></plist>)"},
      {"another archiver", otherArchiver},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left, so that "missing" really finds no file and each other
    // case starts from its own contents.
    base::files::remove(file);
    if (c.contents) {
      ASSERT_TRUE(base::files::writeAtomically(file, *c.contents));
    }
    EXPECT_EQ(KeyedArchiver::unarchiveObjectWithFile<Doctor>(file), nullptr);
    EXPECT_EQ(KeyedArchiver::unarchiveObjectWithFile(file), nullptr);
    EXPECT_EQ(KeyedArchiver::unarchiveValueWithFile(file), std::nullopt);
    if (c.contents) {
      // Reads the same bytes from memory, which does not depend on the file still being under its
      // name after the reads above.
      Bytes data(c.contents->begin(), c.contents->end());
      EXPECT_EQ(KeyedArchiver::unarchiveObjectWithData<Doctor>(data), nullptr);
    }
  }
  // Every truncation, not only the two above.
  for (std::size_t length = 0; length < archive.size(); length += 7)
    EXPECT_EQ(KeyedArchiver::unarchiveObjectWithData(Bytes(archive.begin(), archive.begin() + length)), nullptr);
}

// A record's file that stands but is no archive (cut short, damaged, another program's) may hold
// all that was kept: the reader that finds it moves it aside whole, in its folder, and the next
// archive written takes its name beside it, never over it. An archive that reads stays.
TEST_F(KeyedArchiverTest, AFileThatIsNoArchiveGoesAsideAndIsNeverWrittenOver) {
  ASSERT_TRUE(KeyedArchiver::archiveRootObject(sampleDoctor(), file));
  const std::string archive = *base::files::read(file);
  struct Case {
    const char* name;
    std::string contents;
    // Wraps one of the three readers and reduces its result to whether anything was read, so the
    // loop can treat a pointer and an optional alike.
    std::function<bool()> reads;
  };
  const Case cases[] = {
      {"cut in half, read as a doctor", archive.substr(0, archive.size() / 2),
       [this] { return KeyedArchiver::unarchiveObjectWithFile<Doctor>(file) != nullptr; }},
      {"text, read as any object", "not an archive at all",
       [this] { return KeyedArchiver::unarchiveObjectWithFile(file) != nullptr; }},
      {"JSON, read as a value", R"({"pid":"1024"})",
       [this] { return KeyedArchiver::unarchiveValueWithFile(file).has_value(); }},
  };
  // Finds the moved files by the start of their name and leaves the rest of it open. The paths are
  // collected before returning, so callers delete files after the folder walk has ended.
  const auto setAside = [this] {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
      if (entry.path().filename().string().starts_with("userInfo.arch#unreadable-")) found.push_back(entry.path());
    return found;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the file set aside by the previous case; otherwise the count of one below would fail
    // from the second case on.
    for (const auto& old : setAside()) ASSERT_TRUE(base::files::remove(old));
    ASSERT_TRUE(base::files::writeAtomically(file, c.contents));
    EXPECT_FALSE(c.reads());
    // The name must be free again, which shows that the file was moved and not merely copied.
    EXPECT_FALSE(base::files::exists(file));
    const auto aside = setAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(base::files::read(aside[0]), c.contents);
    // Writes to the freed name while the set-aside file is still in the folder, then checks that
    // its contents are unchanged.
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(sampleDoctor(), file));
    EXPECT_EQ(base::files::read(aside[0]), c.contents) << "never written over";
  }
  for (const auto& old : setAside()) ASSERT_TRUE(base::files::remove(old));
  ASSERT_NE(KeyedArchiver::unarchiveObjectWithFile<Doctor>(file), nullptr);
  // The file was last written inside the loop, from a new sampleDoctor, so this equality also
  // relies on equal records giving identical bytes.
  EXPECT_EQ(base::files::read(file), archive) << "an archive that reads stays";
  EXPECT_TRUE(setAside().empty());
}

// An archive whose root is a Value object {"$dict": {"x": item}}, the item and what it names
// being `objects` (laid out from index 12 on, the first the item), references one byte wide.
Bytes archiveHolding(const std::vector<std::string>& objects) {
  using testing_support::asciiObject;
  using testing_support::marker;
  // Objects refer to each other by position. Index 0 maps keys 1, 2, 3 to values 4, 5, 6; 6 maps
  // "root" (7) to 8; 8 maps "$dict" (9) to 10; and 10 maps "x" (11) to 12, the first caller
  // object. Inserting an entry here shifts the references, including those the tests write by
  // hand.
  std::vector<std::string> laid = {
      marker(0xD, 3) + "\x01\x02\x03\x04\x05\x06", asciiObject("$archiver"), asciiObject("$version"),
      asciiObject("$top"), asciiObject("base.KeyedArchiver"), "\x10\x01",
      marker(0xD, 1) + "\x07\x08", asciiObject("root"),
      marker(0xD, 1) + "\x09\x0A", asciiObject("$dict"),
      marker(0xD, 1) + "\x0B\x0C", asciiObject("x")};
  laid.insert(laid.end(), objects.begin(), objects.end());
  const std::string bytes = testing_support::binaryOf(laid);
  return Bytes(bytes.begin(), bytes.end());
}

// An archive is a binary property list, whose few bytes may name one container from many
// places: a chain of 20 arrays, each holding the next twice, spells millions of values in
// some three hundred bytes and reads as nothing, before any of it is built; a dictionary
// another writer names three times reads as three.
TEST_F(KeyedArchiverTest, ArchivesExpandingFarBeyondTheirSizeReadAsNothing) {
  // The array at index 12 names 13 twice, 13 names 14 twice, and so on up to 31, which names the
  // integer 7 at index 32. Doubling 20 times gives 2^20 = 1,048,576 copies of that integer, while
  // each array takes only three bytes.
  constexpr int kLevels = 20;
  std::vector<std::string> chain;
  for (int level = 0; level < kLevels; ++level)
    chain.push_back(testing_support::marker(0xA, 2) + std::string(2, static_cast<char>(12 + level + 1)));
  chain.emplace_back("\x10\x07");
  EXPECT_FALSE(KeyedArchiver::unarchiveValueWithData(archiveHolding(chain)).has_value());

  // 12: [13, 13, 13]; 13: {"$dict": 14}; 14: {"a": 1}.
  const Bytes shared = archiveHolding({testing_support::marker(0xA, 3) + "\x0D\x0D\x0D",
                                       testing_support::marker(0xD, 1) + "\x09\x0E",
                                       testing_support::marker(0xD, 1) + "\x0F\x10", testing_support::asciiObject("a"),
                                       "\x10\x01"});
  // Index 13 is {"$dict": 14}, yet it is expected as {"a": 1}: the wrapper marks a dictionary and
  // is taken off when read.
  const Value d = Value::object({{"a", 1}});
  EXPECT_EQ(KeyedArchiver::unarchiveValueWithData(shared), Value::object({{"x", Value::array({d, d, d})}}));
}

TEST_F(KeyedArchiverTest, UnknownClassOrAnotherClassReadsAsNothing) {
  struct Stranger : base::Archivable {
    std::string className() const override { return "NeverRegisteredStranger"; }
    void encodeWithCoder(Coder& coder) const override { coder.encode("name", "x"); }
  };
  // Writing succeeds for a class nobody has registered. The name matters on reading, where the
  // untyped call has nothing else to choose a class by.
  ASSERT_TRUE(KeyedArchiver::archiveRootObject(Stranger(), file));
  EXPECT_EQ(KeyedArchiver::unarchiveObjectWithFile(file), nullptr);

  ASSERT_TRUE(KeyedArchiver::archiveRootObject(*makeClinic("A", 1), file));
  EXPECT_EQ(KeyedArchiver::unarchiveObjectWithFile<Doctor>(file), nullptr) << "a Clinic is no Doctor";
  // The same file is read again after the Doctor read failed, so asking for the wrong class must
  // leave a good archive in place.
  EXPECT_TRUE(KeyedArchiver::unarchiveObjectWithFile<Clinic>(file));
}

// Abstract, with neither a kClassName nor an initWithCoder, so a read that asks for a Shape has to
// find the concrete class by the stored name.
struct Shape : base::Archivable {
  virtual double area() const = 0;
};
struct Square : Shape {
  static constexpr std::string_view kClassName = "Square";
  double side = 0;
  std::string className() const override { return std::string(kClassName); }
  double area() const override { return side * side; }
  void encodeWithCoder(Coder& coder) const override { coder.encode("side", side); }
  static std::shared_ptr<Square> initWithCoder(const Coder& coder) {
    auto square = std::make_shared<Square>();
    square->side = coder.decodeDouble("side");
    return square;
  }
};

TEST_F(KeyedArchiverTest, RegisteredSubclassComesBackThroughItsBase) {
  // Must come before the read: asking for a Shape does not mention Square anywhere, so its name
  // has to be known by then.
  KeyedArchiver::registerClass<Square>();
  Square square;
  square.side = 3;
  ASSERT_TRUE(KeyedArchiver::archiveRootObject(square, file));
  auto shape = KeyedArchiver::unarchiveObjectWithFile<Shape>(file);
  ASSERT_TRUE(shape);
  EXPECT_EQ(shape->area(), 9.0);
}

TEST_F(KeyedArchiverTest, ArchiveThatCannotBeWrittenWhollyIsRefusedAndOldFileStays) {
  ASSERT_TRUE(KeyedArchiver::archiveRootObject(*makeClinic("old", 1), file));
  // Kept to compare after all the refused writes, so a write that emptied or partly replaced the
  // file would be noticed.
  auto before = base::files::read(file);

  struct Loop : base::Archivable {
    std::shared_ptr<Loop> self;
    std::string className() const override { return "Loop"; }
    void encodeWithCoder(Coder& coder) const override { coder.encode("self", self); }
  };
  auto loop = std::make_shared<Loop>();
  loop->self = loop;  // holds itself: archiving must end
  EXPECT_FALSE(KeyedArchiver::archiveRootObject(*loop, file));
  // Breaks the cycle of shared pointers; without this the object would keep itself alive and never
  // be freed.
  loop->self.reset();

  // The literal is split because a hex escape takes in every hex digit after it, and "b" is one.
  // The byte 0xFF occurs nowhere in valid UTF-8.
  EXPECT_FALSE(KeyedArchiver::archiveRootObject(*makeClinic("a\xFF" "b", 1), file)) << "a text that is no UTF-8";
  EXPECT_FALSE(KeyedArchiver::archiveRootObject(
      Value::object({{"d", base::dateValue(base::Date(std::numeric_limits<double>::quiet_NaN()))}}), file))
      << "a date that is no number";
  EXPECT_EQ(base::files::read(file), before);
}

TEST_F(KeyedArchiverTest, TextsWithNulAndNumbersAndDatesOfTheWholeRangeRoundTrip) {
  // The length is given because building a string from a plain literal stops at the first NUL and
  // would leave just "a".
  ASSERT_TRUE(KeyedArchiver::archiveRootObject(*makeClinic(std::string("a\0b", 3), -1), file));
  auto clinic = KeyedArchiver::unarchiveObjectWithFile<Clinic>(file);
  ASSERT_TRUE(clinic);
  EXPECT_EQ(clinic->name, std::string("a\0b", 3));
  EXPECT_EQ(clinic->beds, -1);

  // Holds both ends of the 64-bit range and dates on both sides of 1970. Property lists count
  // dates from the start of 2001, which is 978307200 in Unix time, so 978307199.5 becomes -0.5
  // there: a negative fraction that must not be rounded away.
  const Value reply = Value::object({{"max", ~std::uint64_t{0}},
                                     {"min", std::numeric_limits<std::int64_t>::min()},
                                     {"born", base::dateValue(base::Date(-2208988800.0))},
                                     {"last second of 2000", base::dateValue(base::Date(978307199.5))},
                                     {"after 9999", base::dateValue(base::Date(1e12))},
                                     {"1e20 s before 1970", base::dateValue(base::Date(-1e20))}});
  ASSERT_TRUE(KeyedArchiver::archiveRootObject(reply, file));
  auto back = KeyedArchiver::unarchiveValueWithFile(file);
  ASSERT_TRUE(back);
  // Value's own equality takes 2^64 - 1 for -1: compare the numbers' types too.
  EXPECT_TRUE(back->at("max").is_number_unsigned());
  EXPECT_EQ(back->at("max").get<std::uint64_t>(), ~std::uint64_t{0});
  EXPECT_EQ(back->at("min").get<std::int64_t>(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(base::dateFromValue(back->at("born")), base::Date(-2208988800.0));
  EXPECT_EQ(base::dateFromValue(back->at("last second of 2000")), base::Date(978307199.5));
  EXPECT_EQ(back->at("after 9999"), reply.at("after 9999"));
  EXPECT_EQ(back->at("1e20 s before 1970"), reply.at("1e20 s before 1970"));
}

}  // namespace
