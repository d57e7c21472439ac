#pragma once
// The profile fixture with picker lists of the test's own: a resource folder in the
// sandbox (sharing the application's pictures) that the bundle reads until the test ends,
// and the checks that hold the application's own lists to their readable sources.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ProfileFixture.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/Value.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace mine_test {

class TwoColumnPickerFixture : public ProfileFixture {
 protected:
  std::filesystem::path appResources = base::Bundle::main().resourcePath();
  std::filesystem::path lists = sandbox.home() / "bundle";

  TwoColumnPickerFixture() {
    std::filesystem::create_directories(lists);
    // Everything but the picker lists is the application's own: pictures, settings, strings.
    for (const auto& entry : std::filesystem::directory_iterator(appResources))
      if (entry.path().extension() != ".plist") std::filesystem::create_symlink(entry.path(), lists / entry.path().filename());
    base::Bundle::main().setResourcePath(lists);
  }
  ~TwoColumnPickerFixture() override { base::Bundle::main().setResourcePath({}); }

  void writeList(const std::string& fileName, const base::Value& content) {
    ASSERT_TRUE(base::writePropertyList(content, lists / fileName)) << fileName;
  }
  void writeRaw(const std::string& fileName, const std::string& bytes) {
    std::ofstream(lists / fileName, std::ios::binary) << bytes;
  }

  // Taps the row as a finger would.
  void tapRow(const std::shared_ptr<ui::TableView>& table, int row) {
    auto cell = table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
    ASSERT_TRUE(cell) << "no row " << row;
    ASSERT_TRUE(harness.tap(cell)) << harness.lastError();
  }

  // A shipped list, as the application reads it.
  std::optional<base::Value> shippedList(const std::string& name) const {
    return base::readPropertyList(appResources / (name + ".plist"));
  }

  // The shipped list equals its readable source, value for value.
  void expectShippedMatchesSource(const std::string& name) const {
    SCOPED_TRACE(name);
    std::ifstream source(appResources / "lists" / (name + ".json"));
    ASSERT_TRUE(source) << "no source for " << name;
    const base::Value expected = base::Value::parse(source);
    const auto shipped = shippedList(name);
    ASSERT_TRUE(shipped) << "the list is missing or unreadable";
    // Dictionaries compare by key, whatever their order in either file.
    EXPECT_EQ(nlohmann::json::parse(shipped->dump()), nlohmann::json::parse(expected.dump()))
        << "regenerate with: cmake -P scripts/resource-lists.cmake";
  }
};

}  // namespace mine_test
