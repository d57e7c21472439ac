/*
 * Checks that a table view controller supplies its own table as its view, in the style asked for
 * and as wide as the screen, and acts as both its data source and its delegate. A small subclass
 * answers the row questions, and a tap made through the harness has to come back to it as a
 * selected row.
 */
#include "ui/TableViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/AppHarness.h"
#include "support/Sandbox.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TableViewCell.h"

namespace {

// A list of fruit that knows which row was picked.
struct FruitList : ui::TableViewController {
  explicit FruitList(ui::TableView::Style style) : ui::TableViewController(style) {}
  std::vector<std::string> fruit{"apple", "pear", "plum"};
  std::string picked;

  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(fruit.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, "fruit");
    // The row indexes the vector through at(), so a row outside it throws instead of reading past
    // the end.
    cell->textLabel()->setText(fruit.at(static_cast<std::size_t>(path.row)));
    return cell;
  }
  void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override {
    picked = fruit.at(static_cast<std::size_t>(path.row));
  }
};

TEST(TableViewControllerTest, TheViewIsATableOfTheStyleAskedWiredToTheScreen) {
  testing_support::Sandbox sandbox;
  testing_support::AppHarness harness;
  for (auto style : {ui::TableView::Style::Plain, ui::TableView::Style::Grouped}) {
    // Each style gets a fresh list whose picked starts empty, so the second pass cannot succeed on
    // the first one's selection.
    auto list = std::make_shared<FruitList>(style);
    auto table = list->tableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(list->view(), table);
    EXPECT_EQ(table->style(), style);
    EXPECT_EQ(table->frame().size.width, ui::Screen::main().bounds().width());
    harness.host(ui::NavigationController::create(list));
    harness.runUntil([] { return true; });
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    // The tap finds its row by the label's text; "pear" is row 1, which didSelectRowAtIndexPath
    // turns back into fruit[1].
    ASSERT_TRUE(harness.tap("pear")) << harness.lastError();
    EXPECT_EQ(list->picked, "pear");
  }
}

}  // namespace
