/*
 * Exercises a generic chooser that takes its items from a delegate, files them into 27 sections by
 * the string a block gives for each, and hands the chosen ones back to the delegate. The items
 * here are plain strings wrapped in std::any. Blocks and flags are set on `screen` before open(),
 * which attaches the delegate, pushes the screen and lets it load. To try another configuration, a
 * test puts a new screen in the same member and opens again.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Messaging/EMChooseViewController.h"
#include "Messaging/EMNavigationController.h"
#include "base/RunLoop.h"
#include "base/Text.h"
#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace messaging_test {
namespace {

// Plays the delegate on both ends: it supplies `items` on loading and records the choice in
// `finished`. An unset `finished` means nothing was handed over, which differs from an empty
// choice.
class Source : public EMChooseViewControllerDelegate {
 public:
  std::vector<std::string> items;
  std::optional<std::vector<std::string>> finished;

  std::optional<std::vector<std::any>> viewControllerLoadDataSource(EMChooseViewController&) override {
    return std::vector<std::any>(items.begin(), items.end());
  }
  void viewControllerDidFinishSelectedSources(EMChooseViewController&, const std::vector<std::any>& chosen) override {
    // Starts a fresh list, so a second hand-over replaces the first instead of adding to it.
    finished.emplace();
    for (const auto& item : chosen) finished->push_back(std::any_cast<std::string>(item));
  }
};

// The cast throws std::bad_any_cast for anything but a std::string, so the items must be put in as
// exactly that type.
std::string text(const std::any& item) { return std::any_cast<std::string>(item); }

class ChooseViewControllerTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse, so the sandbox, the clock and the
  // harness exist before the screen and outlast it.
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness harness;
  std::shared_ptr<Source> source = std::make_shared<Source>();
  std::shared_ptr<EMChooseViewController> screen = EMChooseViewController::create();
  std::shared_ptr<EMNavigationController> navigation;

  // "anna" stands before "Alice" on purpose of comparison: the order within A tells whether a
  // comparator was applied.
  ChooseViewControllerTest() { source->items = {"carl", "bob", "anna", "Alice", "中山"}; }

  void open() {
    // The delegate has to be attached before the push, as the items are fetched from it when the
    // screen loads.
    screen->setDelegate(source);
    navigation = EMNavigationController::initWithRootViewController(ui::ViewController::create());
    harness.host(navigation);
    navigation->pushViewController(screen, false);
    harness.advance(1);
  }
  // The non-empty groups as "TITLE: item item".
  std::vector<std::string> groups() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < screen->dataSource().size(); ++i) {
      if (screen->dataSource()[i].empty()) continue;
      // Titles and groups run in parallel, and at() throws if there were fewer titles than groups.
      std::string line = screen->sectionTitles().at(i) + ":";
      for (const auto& item : screen->dataSource()[i]) line += " " + text(item);
      out.push_back(line);
    }
    return out;
  }
  void tapRow(int section, int row) {
    auto table = screen->tableView();
    // A table hands out cells only for rows on display, so the row is scrolled into view and laid
    // out before its cell is requested and tapped.
    table->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, section), ui::TableView::ScrollPosition::Top, false);
    table->layoutIfNeeded();
    auto cell = table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, section));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(harness.tap(cell)) << harness.lastError();
  }
  // Sections follow the alphabet from 'A' as 0 to 'Z' as 25. Section 26 comes after the letters.
  static int letter(char c) { return c - 'A'; }
};

TEST_F(ChooseViewControllerTest, ItemsGoUnderTheLetterTheirStringGivesOrderedByTheComparator) {
  screen->objectComparisonStringBlock = [](const std::any& item) { return text(item); };
  // A negative result puts the first item ahead. Ignoring case, "Alice" precedes "anna" because l
  // comes before n, which reverses the order they were given in.
  screen->comparisonObjectSelector = [](const std::any& a, const std::any& b) {
    return static_cast<int>(base::text::caseInsensitiveCompare(text(a), text(b)) < 0 ? -1 : 1);
  };
  open();
  EXPECT_EQ(groups(), (std::vector<std::string>{"A: Alice anna", "B: bob", "C: carl", "Z: 中山"}));
}

TEST_F(ChooseViewControllerTest, WithoutAComparatorTheGivenOrderStaysAndWithoutAStringNothingIsGrouped) {
  screen->objectComparisonStringBlock = [](const std::any& item) { return text(item); };
  open();
  EXPECT_EQ(groups(), (std::vector<std::string>{"A: anna Alice", "B: bob", "C: carl", "Z: 中山"}));

  // With no string block, no item can be assigned a letter. The sections are still created, all of
  // them empty.
  auto bare = EMChooseViewController::create();
  screen = bare;
  open();
  EXPECT_TRUE(groups().empty());
  EXPECT_EQ(screen->dataSource().size(), 27u) << "one empty group per title";
}

TEST_F(ChooseViewControllerTest, HeadersAndIndexShowTheGroupsWithItemsOrAllOfThem) {
  screen->objectComparisonStringBlock = [](const std::any& item) { return text(item); };
  open();
  auto table = screen->tableView();
  EXPECT_EQ(table->sectionIndexTitles(), (std::vector<std::string>{"A", "B", "C", "Z"}));
  EXPECT_EQ(screen->heightForHeaderInSection(*table, letter('A')), 22);
  EXPECT_EQ(screen->heightForHeaderInSection(*table, letter('D')), 0);
  EXPECT_FALSE(screen->viewForHeaderInSection(*table, letter('D')));
  auto header = screen->viewForHeaderInSection(*table, letter('B'));
  ASSERT_TRUE(header && !header->subviews().empty());
  EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(header->subviews().front())->text(), "B");
  // The position in the shortened index is 3, but the section is 25. Empty letters keep their
  // sections, so the title decides and the position cannot serve as the section.
  EXPECT_EQ(screen->sectionForSectionIndexTitle(*table, "Z", 3), letter('Z'));

  // A new screen is used so that `showAllIndex` is set before loading. Empty letters such as D
  // then get a header and an index entry too.
  screen = EMChooseViewController::create();
  screen->showAllIndex = true;
  screen->objectComparisonStringBlock = [](const std::any& item) { return text(item); };
  open();
  table = screen->tableView();
  EXPECT_EQ(table->sectionIndexTitles().size(), 27u);
  EXPECT_EQ(screen->heightForHeaderInSection(*table, letter('D')), 22);
  EXPECT_TRUE(screen->viewForHeaderInSection(*table, letter('D')));
}

TEST_F(ChooseViewControllerTest, RowsAreSystemCellsOf50UnlessTheBlocksSayOtherwise) {
  screen->objectComparisonStringBlock = [](const std::any& item) { return text(item); };
  open();
  auto table = screen->tableView();
  // Row 0 under B is "bob" on both screens, so the same path serves before and after the blocks
  // are set.
  const auto path = ui::IndexPath::forRow(0, letter('B'));
  auto cell = screen->cellForRowAtIndexPath(*table, path);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->reuseIdentifier(), "Cell");
  EXPECT_EQ(cell->style(), ui::TableViewCell::Style::Subtitle);
  EXPECT_EQ(screen->heightForRowAtIndexPath(*table, path), 50);

  screen = EMChooseViewController::create();
  screen->objectComparisonStringBlock = [](const std::any& item) { return text(item); };
  auto own = ui::TableViewCell::create(ui::TableViewCell::Style::Default, "own");
  screen->cellForRowAtIndexPathBlock = [own](ui::TableView&, const ui::IndexPath&) { return own; };
  // The height depends on the item, which shows that the right one is passed in: "bob" has three
  // bytes and gives 30.
  screen->heightForRowAtIndexPathCompletion = [](const std::any& item) { return 10.0 * text(item).size(); };
  open();
  table = screen->tableView();
  EXPECT_EQ(screen->cellForRowAtIndexPath(*table, path), own);
  EXPECT_EQ(screen->heightForRowAtIndexPath(*table, path), 30) << "bob";
}

TEST_F(ChooseViewControllerTest, ChoicesAreHandedOverInTheOrderMadeAndTheScreenLeaves) {
  screen->defaultEditing = true;
  screen->objectComparisonStringBlock = [](const std::any& item) { return text(item); };
  open();
  ASSERT_TRUE(screen->tableView()->isEditing());
  tapRow(letter('C'), 0);
  // No comparator is set, so A holds "anna" in row 0 and "Alice" in row 1. The taps choose carl,
  // Alice and bob, drop bob again and add anna, which leaves carl, Alice, anna.
  tapRow(letter('A'), 1);
  tapRow(letter('B'), 0);
  tapRow(letter('B'), 0);  // taken back
  tapRow(letter('A'), 0);
  EXPECT_EQ(screen->selectedIndexPaths().size(), 3u);
  ASSERT_TRUE(harness.tap("完成")) << harness.lastError();
  harness.advance(1);
  ASSERT_TRUE(source->finished);
  EXPECT_EQ(*source->finished, (std::vector<std::string>{"carl", "Alice", "anna"}));
  EXPECT_NE(navigation->topViewController(), screen) << "popped";
}

TEST_F(ChooseViewControllerTest, TheChooseButtonTurnsEditingOnThenFinishes) {
  screen->objectComparisonStringBlock = [](const std::any& item) { return text(item); };
  open();
  EXPECT_FALSE(screen->tableView()->isEditing());
  // Editing is off at first, so this tap only switches it on. The button then reads 完成, and a tap
  // on that hands over the choice.
  ASSERT_TRUE(harness.tap("选择")) << harness.lastError();
  harness.advance(1);
  EXPECT_TRUE(screen->tableView()->isEditing());
  tapRow(letter('Z'), 0);
  ASSERT_TRUE(harness.tap("完成")) << harness.lastError();
  harness.advance(1);
  ASSERT_TRUE(source->finished);
  EXPECT_EQ(*source->finished, (std::vector<std::string>{"中山"}));
  EXPECT_NE(navigation->topViewController(), screen);
}

TEST_F(ChooseViewControllerTest, APickBlockTakesTheTouchedItemInstead) {
  std::vector<std::string> picked;
  screen->objectComparisonStringBlock = [](const std::any& item) { return text(item); };
  // With this block set, a touched row goes straight to it and is not added to the selected paths.
  screen->didSelectRowAtIndexPathCompletion = [&](const std::any& item) { picked.push_back(text(item)); };
  open();
  tapRow(letter('B'), 0);
  EXPECT_EQ(picked, (std::vector<std::string>{"bob"}));
  EXPECT_TRUE(screen->selectedIndexPaths().empty());
}

TEST_F(ChooseViewControllerTest, TheSectionOfAString) {
  // An empty string has no section, hence -1. 中山 goes to Z by its pronunciation, while a leading
  // digit or emoji lands in 26, after the letters. The screen need not be opened for this.
  const struct {
    const char* text;
    int section;
  } cases[] = {{"", -1}, {"anna", letter('A')}, {"Zoe", letter('Z')}, {"中山", letter('Z')}, {"1床", 26}, {"😀", 26}};
  for (const auto& c : cases) EXPECT_EQ(screen->sectionForString(c.text), c.section) << c.text;
}

}  // namespace
}  // namespace messaging_test
