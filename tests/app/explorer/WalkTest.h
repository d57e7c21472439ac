#pragma once
// What the explorer's tests share: a world on the manual clock whose console steps take
// script time, and a list of one section of texts.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Console.h"
#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Automation.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"

namespace explorer_test {

// One section of rows, each showing its text.
class TextRows : public ui::TableViewDataSource {
 public:
  std::vector<std::string> rows;
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(rows.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto cell = table.dequeueReusableCell("row");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCell::Style::Default, "row");
    cell->textLabel()->setText(rows[static_cast<std::size_t>(path.row)]);
    return cell;
  }
};

class WalkTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
  std::ostringstream sink;
  Console console{sink, true};

  WalkTest() { ui::automation::setScriptTime(true); }
  ~WalkTest() override { ui::automation::setScriptTime(false); }
};

}  // namespace explorer_test
