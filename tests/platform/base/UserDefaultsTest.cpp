#include "base/UserDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Files.h"
#include "base/JsonDepth.h"
#include "base/NotificationCenter.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/ReadLimits.h"
#include "support/BinaryPlistBytes.h"
#include "support/HexBytes.h"
#include "support/ManualClockScope.h"
#include "support/OutsideFolder.h"
#include "support/Sandbox.h"

using base::Bytes;
using base::UserDefaults;
using base::Value;
using testing_support::fromHex;

namespace {

struct UserDefaultsTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  std::filesystem::path file = base::paths::preferences() / "doctor-app.plist";
};

TEST_F(UserDefaultsTest, WrittenByOneInstanceAreReadByANewOne) {
  {
    UserDefaults defaults(file);
    EXPECT_TRUE(defaults.synchronize()) << "nothing to write yet";
    EXPECT_FALSE(base::files::exists(file));

    defaults.setObject("13800000000", "phone");
    defaults.setBool(true, "remember");
    defaults.setInteger(-42, "count");
    defaults.setDouble(2.5, "ratio");
    defaults.setData({0, 1, 255}, "blob");
    defaults.setObject(Value::array({"张三", 1}), "history");
    defaults.setObject(Value::object({{"flags", Value::array({true, false})}}), "state");
    defaults.setObject(base::dateValue(base::Date(1500000000.25)), "since");
    ASSERT_TRUE(defaults.synchronize());
  }
  EXPECT_TRUE(base::files::read(file)->starts_with("bplist00")) << "one binary property list";

  UserDefaults again(file);
  EXPECT_EQ(again.stringForKey("phone"), "13800000000");
  EXPECT_TRUE(again.boolForKey("remember"));
  EXPECT_EQ(again.integerForKey("count"), -42);
  EXPECT_EQ(again.doubleForKey("ratio"), 2.5);
  EXPECT_EQ(again.dataForKey("blob"), (Bytes{0, 1, 255}));
  EXPECT_EQ(again.arrayForKey("history"), Value::array({"张三", 1}));
  EXPECT_EQ(again.dictionaryForKey("state"), Value::object({{"flags", Value::array({true, false})}}));
  EXPECT_EQ(base::dateFromValue(again.objectForKey("since")), base::Date(1500000000.25));
}

TEST_F(UserDefaultsTest, UnsavedChangesAreWrittenWhenTheDefaultsGo) {
  {
    UserDefaults defaults(file);
    defaults.setObject("kept", "draft");
  }
  EXPECT_EQ(UserDefaults(file).stringForKey("draft"), "kept");
}


// A state set by a run that ended before it removed it stays in the file; the next run reads it
// for what it is, and never as what that run set itself.
TEST_F(UserDefaultsTest, AValueSetThisRunIsTheRunsOwnNeverOneTheFileHeld) {
  {
    UserDefaults ended(file);
    ended.setBool(true, "flag");
    EXPECT_TRUE(ended.boolSetThisRun("flag"));
    ASSERT_TRUE(ended.synchronize());
  }
  UserDefaults next(file);
  EXPECT_TRUE(next.boolForKey("flag"));
  EXPECT_FALSE(next.boolSetThisRun("flag")) << "the run that ended set it";
  EXPECT_FALSE(next.boolSetThisRun("never"));

  struct Step {
    const char* what;
    std::function<void()> act;
    bool setThisRun;
  } steps[] = {
      {"set YES", [&] { next.setBool(true, "flag"); }, true},
      {"removed", [&] { next.removeObjectForKey("flag"); }, false},
      {"a text that reads YES", [&] { next.setObject("1", "flag"); }, true},
      {"set NO", [&] { next.setBool(false, "flag"); }, false},
      {"removed by a null", [&] {
         next.setBool(true, "flag");
         next.setObject(Value(), "flag");
       }, false},
      {"removed with other keys", [&] {
         next.setBool(true, "flag");
         next.removeObjectsForKeys({"other", "flag"});
       }, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(next.boolSetThisRun("flag"), step.setThisRun);
  }
}
TEST_F(UserDefaultsTest, ReadsLeniently) {
  struct Case {
    const char* name;
    std::optional<Value> stored;
    bool asBool;
    std::int64_t asInteger;
    double asDouble;
    std::optional<std::string> asString;
  };
  const Case cases[] = {
      {"missing", std::nullopt, false, 0, 0.0, std::nullopt},
      {"text 1", Value("1"), true, 1, 1.0, "1"},
      {"text 0", Value("0"), false, 0, 0.0, "0"},
      {"text YES", Value("YES"), true, 0, 0.0, "YES"},
      {"text 12abc", Value("12abc"), true, 12, 12.0, "12abc"},
      {"text abc", Value("abc"), false, 0, 0.0, "abc"},
      {"integer 12", Value(12), true, 12, 12.0, "12"},
      {"integer 0", Value(0), false, 0, 0.0, "0"},
      {"real 3.7", Value(3.7), true, 3, 3.7, "3.7"},
      {"true", Value(true), true, 1, 1.0, "1"},
      {"false", Value(false), false, 0, 0.0, "0"},
      {"array", Value::array({1}), false, 0, 0.0, std::nullopt},
      {"data", base::dataValue({1}), false, 0, 0.0, std::nullopt},
  };
  UserDefaults defaults(file);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    defaults.removeObjectForKey("key");
    if (c.stored) {
      ASSERT_TRUE(defaults.setObject(*c.stored, "key"));
    }
    EXPECT_EQ(defaults.boolForKey("key"), c.asBool);
    EXPECT_EQ(defaults.integerForKey("key"), c.asInteger);
    EXPECT_EQ(defaults.doubleForKey("key"), c.asDouble);
    EXPECT_EQ(defaults.stringForKey("key"), c.asString);
  }
}

TEST_F(UserDefaultsTest, TypedReadsGiveNothingForAnotherKind) {
  UserDefaults defaults(file);
  defaults.setObject("text", "text");
  defaults.setObject(base::dateValue(base::Date(5)), "date");
  defaults.setObject(Value::array({1}), "list");
  defaults.setObject(Value::object({{"a", 1}}), "map");

  EXPECT_EQ(defaults.dataForKey("text"), std::nullopt);
  EXPECT_EQ(defaults.dataForKey("date"), std::nullopt) << "a date is no data";
  EXPECT_EQ(defaults.arrayForKey("map"), std::nullopt);
  EXPECT_EQ(defaults.dictionaryForKey("list"), std::nullopt);
  EXPECT_EQ(defaults.arrayForKey("text"), std::nullopt);
  EXPECT_TRUE(defaults.objectForKey("nothing").is_null());
}

TEST_F(UserDefaultsTest, ValueHoldingANullIsRefusedAndNullRemoves) {
  UserDefaults defaults(file);
  defaults.setObject("old", "key");
  EXPECT_FALSE(defaults.setObject(Value::object({{"reply", nullptr}}), "key"));
  EXPECT_FALSE(defaults.setObject(Value::array({1, Value::array({nullptr})}), "key"));
  EXPECT_EQ(defaults.stringForKey("key"), "old") << "the key keeps what it had";

  EXPECT_TRUE(defaults.setObject(Value(), "key"));
  EXPECT_TRUE(defaults.objectForKey("key").is_null());

  defaults.setObject("gone soon", "other");
  ASSERT_TRUE(defaults.synchronize());
  defaults.removeObjectForKey("other");
  ASSERT_TRUE(defaults.synchronize());
  EXPECT_TRUE(UserDefaults(file).objectForKey("other").is_null()) << "removal reaches the file";
}

// Keys found by their form: every key with its value in the order set, and many removed in one
// step that reaches the file; the others keep their values and their order.
TEST_F(UserDefaultsTest, AllKeysAreListedInOrderAndManyGoAtOnce) {
  UserDefaults defaults(file);
  defaults.setObject("a", "first");
  defaults.setInteger(2, "second");
  defaults.setObject(Value::array({3}), "third");
  defaults.setBool(true, "fourth");
  EXPECT_EQ(defaults.dictionaryRepresentation().dump(),
            Value({{"first", "a"}, {"second", 2}, {"third", Value::array({3})}, {"fourth", true}}).dump());
  ASSERT_TRUE(defaults.synchronize());

  defaults.removeObjectsForKeys({"third", "nothing", "first"});
  EXPECT_EQ(defaults.dictionaryRepresentation().dump(), Value({{"second", 2}, {"fourth", true}}).dump());
  ASSERT_TRUE(defaults.synchronize());
  EXPECT_EQ(UserDefaults(file).dictionaryRepresentation().dump(), Value({{"second", 2}, {"fourth", true}}).dump())
      << "the removal reaches the file";
}

// What a settings file holds may be all the doctor set: one that stands but does not read
// is never written over. The first use moves it aside in its folder, whole, and starts empty,
// for the owner to tell once; the next write makes a new file beside it.
TEST_F(UserDefaultsTest, UnreadablePreferencesAreSetAsideAndNeverWrittenOver) {
  std::string binary = *base::binaryPropertyList(Value::object({{"launches", 1}, {"name", "long enough"}}));
  // One value more than any tree may hold, in a file whose size would allow four times as many.
  constexpr std::size_t kMost = 3u << 20;
  const std::string tooMany = testing_support::binaryOf(
      {"\xAF\x12" + testing_support::refTo(kMost, 4) + std::string(kMost, '\x01'), "\x09"});
  const std::pair<const char*, std::string> files[] = {
      {"garbage", "\x01\x02 definitely not a property list"},
      {"truncated", binary.substr(0, binary.size() - 5)},
      {"an array, not a dictionary", *base::binaryPropertyList(Value::array({1, 2}))},
      {"more values than any tree may hold", tooMany},
  };
  int round = 0;
  for (const auto& [name, contents] : files) {
    SCOPED_TRACE(name);
    // Each case in a home of its own, so the standard defaults load the file anew.
    base::paths::setHome(sandbox.home() / std::to_string(++round));
    auto path = base::paths::preferences() / "doctor-app.plist";
    ASSERT_TRUE(base::files::writeAtomically(path, contents));

    UserDefaults& defaults = UserDefaults::standard();
    EXPECT_TRUE(defaults.objectForKey("launches").is_null());
    EXPECT_EQ(defaults.integerForKey("launches"), 0);
    const auto unreadable = defaults.takeUnreadable();
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(unreadable->file, path.string());
    ASSERT_TRUE(unreadable->setAside.starts_with("doctor-app.plist#unreadable-")) << unreadable->setAside;
    const auto aside = path.parent_path() / unreadable->setAside;
    EXPECT_EQ(base::files::read(aside, base::files::SizeCap::Record), contents) << "moved aside whole";
    EXPECT_FALSE(defaults.takeUnreadable()) << "told once";

    defaults.setInteger(2, "launches");
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(base::readPropertyListDictionary(path), Value::object({{"launches", 2}}));
    EXPECT_EQ(base::files::read(aside, base::files::SizeCap::Record), contents) << "never written over";
  }
}

// A settings file that stays unreadable start after start leaves only the newest few copies of
// itself aside, never one a start: fifty starts, each a second after the last, keep the last three.
TEST_F(UserDefaultsTest, FiftyUnreadableStartsKeepOnlyTheNewestAsideCopies) {
  testing_support::ManualClockScope clock;
  const auto path = base::paths::preferences() / "doctor-app.plist";
  for (int start = 0; start < 50; ++start) {
    ASSERT_TRUE(base::files::writeAtomically(path, "\x01\x02 not a property list, start " + std::to_string(start)));
    UserDefaults defaults(path);
    EXPECT_EQ(defaults.integerForKey("launches"), 0);
    const auto unreadable = defaults.takeUnreadable();
    ASSERT_TRUE(unreadable && !unreadable->setAside.empty());
    clock.advance(1);
  }
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
    if (entry.path().filename().string().starts_with("doctor-app.plist#unreadable-"))
      kept.push_back(base::files::read(entry.path()).value_or(""));
  std::sort(kept.begin(), kept.end());
  ASSERT_EQ(kept.size(), base::files::kAsideCopiesKept);
  EXPECT_EQ(kept, (std::vector<std::string>{"\x01\x02 not a property list, start 47",
                                            "\x01\x02 not a property list, start 48",
                                            "\x01\x02 not a property list, start 49"}));
}

// A file that does not read and cannot be moved aside (here: not in the home, where nothing is
// moved) stays as it is: no write of the defaults replaces it, and each save fails as one the
// storage refuses.
TEST_F(UserDefaultsTest, UnreadablePreferencesThatCannotBeMovedStayAsTheyAre) {
  testing_support::OutsideFolder outside(sandbox);
  const auto path = outside.path / "doctor-app.plist";
  const std::string garbage = "\x01\x02 definitely not a property list";
  ASSERT_TRUE(base::files::writeAtomically(path, garbage));
  {
    UserDefaults defaults(path);
    defaults.setInteger(2, "launches");
    EXPECT_EQ(defaults.integerForKey("launches"), 2) << "held for this run";
    const auto unreadable = defaults.takeUnreadable();
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(unreadable->setAside, "");
    EXPECT_FALSE(defaults.synchronize());
  }
  EXPECT_EQ(base::files::read(path), garbage);
}

// Settings another program wrote with Python's plistlib, which writes one dictionary named
// under 440 keys once (fixtures/plist/make_fixtures.py): read whole, and written back whole
// with what is set later.
TEST_F(UserDefaultsTest, PreferencesSharingOneDictionaryUnderManyKeysReadAndAreKept) {
  const auto written = base::files::read(std::filesystem::path(PLIST_FIXTURES_DIR) / "shared-settings.bplist");
  ASSERT_TRUE(written);
  ASSERT_TRUE(base::files::writeAtomically(file, *written));
  {
    UserDefaults defaults(file);
    EXPECT_EQ(defaults.stringForKey("phone"), "13800000000");
    EXPECT_TRUE(defaults.boolForKey("signIn"));
    EXPECT_FALSE(defaults.takeUnreadable());
    defaults.setInteger(3, "launches");
    ASSERT_TRUE(defaults.synchronize());
  }
  const auto kept = base::readPropertyListDictionary(file);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->at("phone"), "13800000000");
  EXPECT_EQ(kept->at("launches"), 3);
  ASSERT_EQ(kept->at("lists").size(), 440u);
  Value shared = Value::object();
  for (int i = 0; i < 50; ++i) shared[(i < 10 ? "k0" : "k") + std::to_string(i)] = i;
  for (const char* list : {"list000", "list439"}) EXPECT_EQ(kept->at("lists").at(list), shared) << list;
}

// What reads is saved again: defaults of another program holding a date beyond the years of
// an XML date (plistlib writes {"d": 9999-12-31T23:59:59.999999, "x": 1} as the first instant
// of 10000) take later settings, and the date stays as it was.
TEST_F(UserDefaultsTest, DefaultsHoldingADateBeyondAnXmlYearAreSavedAgain) {
  const std::string written = fromHex(
      "62706c6973743030d2010203045164517833424d62d23c8000001001080d0f111a0000000000000101000000000000000500000000"
      "00000000000000000000001c");
  ASSERT_TRUE(base::files::writeAtomically(file, written));
  const Value date = base::propertyListFromBytes(written)->at("d");
  {
    UserDefaults defaults(file);
    EXPECT_EQ(defaults.integerForKey("x"), 1);
    defaults.setBool(true, "later");
    EXPECT_TRUE(defaults.synchronize());
  }
  UserDefaults again(file);
  EXPECT_TRUE(again.boolForKey("later"));
  EXPECT_EQ(again.objectForKey("d"), date);
}

// The defaults' dictionary holds every value one container deeper than the value itself: a
// value that only fits alone is refused when it is set, never left to fail every later save.
TEST_F(UserDefaultsTest, AValueTooDeepForTheDefaultsDictionaryIsRefused) {
  const auto nested = [](std::size_t levels) {
    Value value = Value::array();
    for (std::size_t i = 0; i < levels; ++i) value = Value::array({std::move(value)});
    return value;
  };
  UserDefaults defaults(file);
  ASSERT_TRUE(base::isPropertyList(nested(base::kMaxValueDepth)));
  EXPECT_FALSE(defaults.setObject(nested(base::kMaxValueDepth), "deep"));
  EXPECT_TRUE(defaults.objectForKey("deep").is_null());
  EXPECT_TRUE(defaults.setObject(nested(base::kMaxValueDepth - 1), "deep"));
  EXPECT_TRUE(defaults.synchronize());
  EXPECT_TRUE(UserDefaults(file).objectForKey("deep") == nested(base::kMaxValueDepth - 1));
}

// A save that fails is posted once, when the settings stop being saved, and again only after
// one succeeded; the changes wait in memory and go out with that one.
TEST_F(UserDefaultsTest, AFailedSaveIsPostedOnceUntilOneSucceeds) {
  UserDefaults defaults(file);
  std::vector<std::string> posted;
  auto& center = base::NotificationCenter::defaultCenter();
  const auto token = center.addObserver(
      UserDefaults::kDidFailToSaveNotification,
      [&](const base::Notification& note) { posted.push_back(base::stringValue(base::member(note.userInfo, "file"))); },
      &defaults);
  const auto inTheWay = file / "in-the-way";
  ASSERT_TRUE(base::files::createDirectories(inTheWay));
  struct Step {
    const char* what;
    bool saves;
    std::size_t postedSoFar;
  };
  const Step steps[] = {
      {"the first save that fails", false, 1},
      {"the next one", false, 1},
      {"a save once the way is free", true, 1},
      {"a failure after it", false, 2},
  };
  int round = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.saves) {
      ASSERT_TRUE(base::files::remove(file));
    } else if (!base::files::isDirectory(file)) {
      ASSERT_TRUE(base::files::remove(file));
      ASSERT_TRUE(base::files::createDirectories(inTheWay));
    }
    defaults.setInteger(++round, "round");
    EXPECT_EQ(defaults.synchronize(), step.saves);
    ASSERT_EQ(posted.size(), step.postedSoFar);
    EXPECT_EQ(posted.back(), file.string());
  }
  center.removeObserver(token);
  ASSERT_TRUE(base::files::remove(file));
  ASSERT_TRUE(defaults.synchronize());
  EXPECT_EQ(UserDefaults(file).integerForKey("round"), 4) << "the change that waited went out";
}

TEST_F(UserDefaultsTest, StandardDefaultsFollowTheSandboxHome) {
  auto firstHome = sandbox.home();
  UserDefaults::standard().setObject("first", "who");  // not synchronized

  auto secondHome = firstHome / "second";
  base::paths::setHome(secondHome);
  EXPECT_TRUE(UserDefaults::standard().objectForKey("who").is_null()) << "the new home starts empty";
  UserDefaults::standard().setObject("second", "who");
  ASSERT_TRUE(UserDefaults::standard().synchronize());
  EXPECT_EQ(base::readPropertyListDictionary(secondHome / "Library/Preferences/doctor-app.plist"),
            Value::object({{"who", "second"}}))
      << "nothing of the first home went into the second";

  base::paths::setHome(firstHome);
  EXPECT_EQ(UserDefaults::standard().stringForKey("who"), "first") << "the first home kept its unsaved change";
}

}  // namespace
