/*
 * Checks how picker lists go from a property list to items. resourceDictionary reads a named list,
 * itemsWithNames or itemsWithDicts turns one of its arrays into model objects, and choose and
 * lineTypes serve the table that shows them. Most tests feed values or files of their own; the
 * last two read the lists that ship with the program, comparing them with their JSON sources and
 * following the keys that join one list to the next.
 */
#include "Tool/PickerItems.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Tool/CityModel.h"
#include "Tool/MajorModel.h"
#include "Tool/ProvinceModel.h"
#include "Tool/SchoolCityModel.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "support/Sandbox.h"

namespace {

using base::Value;

// sandbox is declared before resources because members are initialized in that order and the path
// is taken from the sandbox's home.
struct PickerItemsTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  std::filesystem::path resources = sandbox.home() / "resources";

  PickerItemsTest() { std::filesystem::create_directories(resources); }
  // The bundle is one object shared by the whole process, so a path set here would otherwise reach
  // later tests, among them those that read the shipped lists.
  ~PickerItemsTest() override { base::Bundle::main().setResourcePath({}); }

  // Called by the tests that write their own files; the others keep the bundle's normal path.
  void useOwnResources() { base::Bundle::main().setResourcePath(resources); }
  void writeText(const std::string& name, const std::string& text) { std::ofstream(resources / name) << text; }
};

// Also checks that no item starts out chosen. It uses EXPECT because gtest's ASSERT macros cannot
// be used in a function that returns a value.
template <typename T>
std::vector<std::pair<int, std::string>> idsAndNames(const std::vector<T>& items) {
  std::vector<std::pair<int, std::string>> out;
  for (const auto& item : items) {
    EXPECT_FALSE(item.isChoose) << item.name;
    out.emplace_back(item.id, item.name);
  }
  return out;
}

TEST_F(PickerItemsTest, EveryItemClassTakesItsIdAsNumberOrDecimalText) {
  const Value number = {{"id", 12}, {"name", "杭州市"}};
  const Value text = {{"id", "305"}, {"name", "内科学"}};
  // Has no id at all: the item is still made, with id 0.
  const Value bare = {{"name", "北京市"}};

  EXPECT_EQ(ProvinceModel::provinceWithDict(number).id, 12);
  EXPECT_EQ(CityModel::cityWithDict(number).id, 12);
  EXPECT_EQ(SchoolCityModel::schoolWithDict(number).id, 12);
  EXPECT_EQ(MajorModel::majorWithDict(number).id, 12);

  auto major = MajorModel::majorWithDict(text);
  EXPECT_EQ(major.id, 305);
  EXPECT_EQ(major.name, "内科学");
  EXPECT_FALSE(major.isChoose);
  EXPECT_EQ(CityModel::cityWithDict(text).id, 305);
  EXPECT_EQ(ProvinceModel::provinceWithDict(text).name, "内科学");
  EXPECT_EQ(SchoolCityModel::schoolWithDict(text).id, 305);

  EXPECT_EQ(CityModel::cityWithDict(bare).id, 0);
  EXPECT_EQ(CityModel::cityWithDict(bare).name, "北京市");
}

TEST_F(PickerItemsTest, NamesBecomeItemsWithIdZeroAndEntriesThatAreNotTextsAreSkipped) {
  // The number and the object are left out without leaving gaps, and the remaining names keep
  // their order.
  const Value names = Value::array({"北京市", 7, "天津市", Value::object(), "河北省"});
  EXPECT_EQ(idsAndNames(PickerItems::itemsWithNames<ProvinceModel>(names)),
            (std::vector<std::pair<int, std::string>>{{0, "北京市"}, {0, "天津市"}, {0, "河北省"}}));
  // A single text is not taken as a list of one; anything but an array, the null value included,
  // gives no items.
  EXPECT_TRUE(PickerItems::itemsWithNames<MajorModel>(Value("北京市")).empty());
  EXPECT_TRUE(PickerItems::itemsWithNames<MajorModel>(Value()).empty());
}

TEST_F(PickerItemsTest, DictionariesBecomeItemsWithTheirIdsAndOtherKeysAreIgnored) {
  // The bare text is skipped, but the entry without an id is kept with id 0, and "2" is read as
  // the number 2.
  const Value entries = Value::array({Value{{"id", 1}, {"name", "临床"}},
                                      Value{{"id", "2"}, {"name", "中医"}, {"pinyin", "zhongyi"}},
                                      "口腔",
                                      Value{{"name", "公共卫生"}}});
  EXPECT_EQ(idsAndNames(PickerItems::itemsWithDicts<MajorModel>(entries)),
            (std::vector<std::pair<int, std::string>>{{1, "临床"}, {2, "中医"}, {0, "公共卫生"}}));
  EXPECT_TRUE(PickerItems::itemsWithDicts<CityModel>(Value::object()).empty());
}

TEST_F(PickerItemsTest, ChoosingAnItemClearsTheOthers) {
  auto items = PickerItems::itemsWithNames<CityModel>(Value::array({"A", "B", "C"}));
  // The first choice gives the second one something to clear; with a single call, a choose that
  // never cleared would pass too.
  PickerItems::choose(items, 0);
  PickerItems::choose(items, 2);
  EXPECT_FALSE(items[0].isChoose);
  EXPECT_FALSE(items[1].isChoose);
  EXPECT_TRUE(items[2].isChoose);
}

TEST_F(PickerItemsTest, RowsGetTheirSeparatorLines) {
  // Type 0 goes with the first row, 1 with a row in the middle and 2 with the last. A lone row is
  // first and last at once and gets both 0 and 2.
  struct Case {
    int row, count;
    std::vector<int> types;
  } cases[] = {
      {0, 1, {0, 2}}, {0, 2, {0}}, {1, 2, {2}}, {0, 4, {0}}, {1, 4, {1}}, {2, 4, {1}}, {3, 4, {2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " of " + std::to_string(c.count));
    EXPECT_EQ(PickerItems::lineTypes(c.row, c.count), c.types);
  }
}

TEST_F(PickerItemsTest, AResourceListIsReadAsADictionary) {
  useOwnResources();
  ASSERT_TRUE(base::writePropertyList({{"province", Value::array({"北京市", "天津市"})}}, resources / "list.plist"));
  EXPECT_EQ(PickerItems::resourceDictionary("list.plist"), (Value{{"province", Value::array({"北京市", "天津市"})}}));
}

TEST_F(PickerItemsTest, AMissingOrBrokenResourceListReadsAsAnEmptyDictionary) {
  useOwnResources();
  // Ends inside a string, so the reader meets a list that was cut off partway.
  writeText("broken.plist", "<?xml version=\"1.0\"?><plist><dict><key>province</key><array><string>北");
  writeText("empty.plist", "");
  // A well-formed list whose root is an array: it can be read, yet it is no dictionary, so the
  // result is empty all the same.
  ASSERT_TRUE(base::writePropertyList(Value::array({"北京市"}), resources / "array.plist"));
  for (const char* name : {"absent.plist", "broken.plist", "empty.plist", "array.plist", "../escape.plist"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(PickerItems::resourceDictionary(name), Value::object());
  }
}

TEST_F(PickerItemsTest, TheShippedListsAreWrittenFromTheirSources) {
  // No own resource path is set here, so this is the directory of the shipped lists.
  const auto shipped = base::Bundle::main().resourcePath();
  for (const char* name : {"province", "city", "jobTitleFirst", "jobTitleSecond"}) {
    SCOPED_TRACE(name);
    std::ifstream source(shipped / "lists" / (std::string(name) + ".json"));
    ASSERT_TRUE(source);
    // An unreadable list stops the test here, before it is dereferenced below.
    auto list = base::readPropertyList(shipped / (std::string(name) + ".plist"));
    ASSERT_TRUE(list);
    // Dictionaries compare by key, whatever their order in either file.
    EXPECT_EQ(nlohmann::json::parse(list->dump()), nlohmann::json::parse(base::Value::parse(source).dump()))
        << "regenerate with: cmake -P scripts/resource-lists.cmake";
  }
}

TEST_F(PickerItemsTest, TheShippedListsHaveTheShapesThePickersRead) {
  auto provinces = PickerItems::resourceDictionary("province.plist");
  auto names = PickerItems::itemsWithNames<ProvinceModel>(base::member(provinces, "province"));
  ASSERT_EQ(names.size(), 34u) << "provinces, municipalities, autonomous regions and SARs";
  EXPECT_EQ(names.front().name, "北京市");
  auto cities = PickerItems::resourceDictionary("city.plist");
  // The city list is keyed by the province's position counted from 1, as text: names[0] has its
  // cities under "1". Moving or inserting a province therefore means renumbering the city keys.
  for (std::size_t row = 1; row <= names.size(); ++row) {
    SCOPED_TRACE(names[row - 1].name);
    auto list = PickerItems::itemsWithDicts<CityModel>(base::member(cities, std::to_string(row)));
    ASSERT_FALSE(list.empty());
    // An id of 0 would mean that the entry has none, as items without an id get 0.
    for (const auto& city : list) EXPECT_GT(city.id, 0) << city.name;
  }

  auto types = PickerItems::itemsWithDicts<MajorModel>(
      base::member(PickerItems::resourceDictionary("jobTitleFirst.plist"), "jobTitleFirst"));
  ASSERT_FALSE(types.empty());
  auto titles = PickerItems::resourceDictionary("jobTitleSecond.plist");
  // The two job title lists are joined by id, not by position: a type with id 3 needs a non-empty
  // array under "3" in the second list.
  for (const auto& type : types) {
    SCOPED_TRACE(type.name);
    EXPECT_FALSE(PickerItems::itemsWithDicts<MajorModel>(base::member(titles, std::to_string(type.id))).empty());
  }
}

}  // namespace
