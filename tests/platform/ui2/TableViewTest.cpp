/*
 * Checks a table view against a recording data source: which questions it asks, where it puts rows
 * and headers, and how it handles scrolling, cell reuse, selection, editing and updates. A test
 * fills the lists of titles, shows the table, then acts by touch or by call and compares the
 * recorded questions with the geometry and the cells shown. For an update the lists must change
 * first and the table be told afterwards, since it checks its own counts against the data source.
 * Most expected positions are sums of row heights, 44 unless given, and header heights.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Button.h"
#include "ui/Inspector.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewHeaderFooterView.h"
#include "ui/TableViewIndex.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

using ui::IndexPath;

// A data source and delegate over a list of sections of row titles that records what the
// table asks of it.
struct Rows : ui::TableViewDataSource, ui::TableViewDelegate {
  // What the data source currently holds. Tests edit it directly, and the table learns of it only
  // through an update call or a reload.
  std::vector<std::vector<std::string>> sections;
  std::map<IndexPath, double> heights;  // rows not listed: the table's row height
  std::map<std::string, double> heightsByTitle;  // before `heights`: a row's height goes with it
  std::vector<std::string> headerTitles;
  std::vector<std::string> indexTitles;
  // Left empty, the question goes to the data source's default answer.
  std::function<int(const std::string&, int)> sectionForTitle;
  bool editable = false;
  bool returnNoCell = false;
  // Makes every cell anew, never taking one out of the pool.
  bool makesAnew = false;
  // Weak, so that recording a cell does not keep it alive; a test can then count the cells the
  // table still holds.
  std::vector<std::weak_ptr<ui::TableViewCell>> made;
  int sectionCountAsked = 0;
  std::vector<int> rowCountsAsked;
  // Questions are recorded in the order they come and repeats are kept, so comparing a list proves
  // both that nothing was left out and that nothing was asked twice.
  std::vector<IndexPath> heightsAsked;
  std::vector<IndexPath> cellsAsked;
  std::vector<IndexPath> selected;
  std::vector<IndexPath> deselected;
  std::vector<IndexPath> committed;
  std::vector<IndexPath> endedDisplay;
  int cellsMade = 0;

  int numberOfSections(ui::TableView&) override {
    ++sectionCountAsked;
    return static_cast<int>(sections.size());
  }
  int numberOfRowsInSection(ui::TableView&, int section) override {
    rowCountsAsked.push_back(section);
    return static_cast<int>(sections[section].size());
  }
  // Takes a cell from the pool and makes one only when the pool is empty. The request is recorded
  // before anything else, so it counts even when no cell is returned; cellsMade counts only new
  // cells, and the gap between the two is the reuse.
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const IndexPath& path) override {
    cellsAsked.push_back(path);
    if (returnNoCell) return nullptr;
    auto cell = makesAnew ? nullptr : table.dequeueReusableCell("row");
    if (!cell) {
      cell = ui::TableViewCell::create(ui::TableViewCell::Style::Default, "row");
      ++cellsMade;
      made.push_back(cell);
    }
    // Set on reused cells too, which would otherwise still show the title of their former row.
    cell->textLabel()->setText(sections[path.section][path.row]);
    return cell;
  }
  // The title list may be shorter than the list of sections: the sections past its end have no
  // title and, in a plain table, no header.
  std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override {
    if (section < static_cast<int>(headerTitles.size())) return headerTitles[section];
    return std::nullopt;
  }
  std::vector<std::string> sectionIndexTitles(ui::TableView&) override { return indexTitles; }
  int sectionForSectionIndexTitle(ui::TableView& table, const std::string& title, int index) override {
    return sectionForTitle ? sectionForTitle(title, index)
                           : ui::TableViewDataSource::sectionForSectionIndexTitle(table, title, index);
  }
  bool canEditRowAtIndexPath(ui::TableView&, const IndexPath&) override { return editable; }
  // The row leaves the data before the table is told. The other way round, the table would find
  // three rows where it expects two and report an invalid update.
  void commitEditingStyle(ui::TableView& table, ui::TableViewCell::EditingStyle, const IndexPath& path) override {
    committed.push_back(path);
    sections[path.section].erase(sections[path.section].begin() + path.row);
    table.deleteRowsAtIndexPaths({path}, ui::TableView::RowAnimation::Fade);
  }
  // Looks a height up by title first, then by path, and otherwise leaves it to the table. Heights
  // by path stay with the position while those by title travel with the row, which is what the
  // update tests depend on.
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const IndexPath& path) override {
    heightsAsked.push_back(path);
    if (auto own = heightsByTitle.find(sections[path.section][path.row]); own != heightsByTitle.end())
      return own->second;
    auto it = heights.find(path);
    if (it == heights.end()) return std::nullopt;
    return it->second;
  }
  void didSelectRowAtIndexPath(ui::TableView&, const IndexPath& path) override { selected.push_back(path); }
  void didDeselectRowAtIndexPath(ui::TableView&, const IndexPath& path) override { deselected.push_back(path); }
  void didEndDisplayingCell(ui::TableView&, ui::TableViewCell&, const IndexPath& path) override {
    endedDisplay.push_back(path);
  }
};

// For example, titles("a", 2) gives a0 and a1, so a text on screen tells where its row stood at
// first.
std::vector<std::string> titles(const std::string& prefix, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

struct TableViewTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
  std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
  // A test may put a subclass here, but only before show(), which hands this pointer to the table.
  std::shared_ptr<Rows> rows = std::make_shared<Rows>();
  std::shared_ptr<ui::TableView> table;

  // The height of 440 holds exactly ten rows of 44. The layout at the end makes the cells exist on
  // return. Tests that must set something before the first load build their table by hand instead.
  void show(ui::TableView::Style style = ui::TableView::Style::Plain) {
    app.host(screen);
    table = ui::TableView::create({0, 0, 375, 440}, style);
    table->setDataSource(rows);
    table->setDelegate(rows);
    screen->view()->addSubview(table);
    table->layoutIfNeeded();
  }
  std::vector<std::string> shownTexts() {
    std::vector<std::string> out;
    for (auto& cell : table->visibleCells()) out.push_back(cell->textLabel()->text());
    return out;
  }

  // A change to the rows and the update that tells the table of it.
  struct Update {
    const char* what;
    std::function<void(std::vector<std::vector<std::string>>&)> change;
    std::function<void(ui::TableView&)> update;
    // Paths as numbered after the update, in the order the table is expected to ask.
    std::vector<IndexPath> asked;
  };
  // Rows' heights go with their titles: each title's height, made up once.
  void heightsByTitle() {
    // Heights are whole numbers from 20 to 76, so the sums below are exact and can be compared
    // with equality. A title that has a height keeps it, because emplace does not overwrite;
    // calling this again only adds the new titles.
    for (const auto& section : rows->sections)
      for (const auto& title : section)
        rows->heightsByTitle.emplace(title, 20.0 + static_cast<double>(std::hash<std::string>{}(title) % 57));
  }
  // Each update, in turn, asks exactly the heights it names, and after it every row stands
  // right under the one before it (or under its section's `header`) with its own height,
  // where a point on it finds it again.
  void expectRowsInPlaceAfter(const std::vector<Update>& updates, double header) {
    // The entries build on one another: each starts from the rows the one before it left, so their
    // order cannot be changed.
    for (const Update& u : updates) {
      SCOPED_TRACE(u.what);
      u.change(rows->sections);
      // After the change and before the update, so that new titles have a height by the time the
      // table asks for it.
      heightsByTitle();
      rows->heightsAsked.clear();
      u.update(*table);
      EXPECT_EQ(rows->heightsAsked, u.asked);
      // Recomputes the layout from the data alone. A height that stayed at its old position
      // instead of moving with its row shows up at the first row that is out of place.
      double y = 0;
      for (int s = 0; s < static_cast<int>(rows->sections.size()); ++s) {
        y += header;
        ASSERT_EQ(table->numberOfRowsInSection(s), static_cast<int>(rows->sections[s].size()));
        for (int r = 0; r < static_cast<int>(rows->sections[s].size()); ++r) {
          const std::string& title = rows->sections[s][r];
          const double height = rows->heightsByTitle[title];
          ASSERT_EQ(table->rectForRowAtIndexPath({s, r}), (ui::Rect{0, y, 375, height}))
              << title << " at " << ui::toString({s, r});
          // The middle of the row, at least 10 points from either edge, so that rounding at a
          // border cannot decide the answer.
          ASSERT_EQ(table->indexPathForRowAtPoint({10, y + height / 2}), (IndexPath{s, r})) << title;
          y += height;
        }
      }
      // With no footers, the content ends where the last row does.
      EXPECT_EQ(table->contentSize().height, y);
    }
  }
};

TEST_F(TableViewTest, GroupedTableAsksExactlyTheSectionsRowsAndHeightsItsDataSourceGives) {
  rows->sections = {titles("a", 2), titles("b", 3)};
  rows->heights = {{{0, 1}, 60}, {{1, 2}, 80}};
  show(ui::TableView::Style::Grouped);

  // Once in all, although show() sets the data source, sets the delegate and lays out.
  EXPECT_EQ(rows->sectionCountAsked, 1);
  EXPECT_EQ(rows->rowCountsAsked, (std::vector<int>{0, 1}));
  EXPECT_EQ(rows->heightsAsked, (std::vector<IndexPath>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}}));
  EXPECT_EQ(table->numberOfSections(), 2);
  EXPECT_EQ(table->numberOfRowsInSection(1), 3);
  // Grouped sections get the 18-point header and footer by default.
  EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}), (ui::Rect{0, 18, 375, 44}));
  // The header of 18 and the first row of 44 put this row at 62.
  EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), (ui::Rect{0, 62, 375, 60}));
  // Section 0 takes 18 + 44 + 60 + 18 = 140 points, which is where section 1 starts, and its own
  // parts add up to 204. The total of 344 is less than 440, so all five rows are shown.
  EXPECT_EQ(table->rectForSection(1), (ui::Rect{0, 140, 375, 18 + 44 + 44 + 80 + 18}));
  EXPECT_EQ(table->contentSize().height, 140 + 204);
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"a0", "a1", "b0", "b1", "b2"}));
  EXPECT_EQ(rows->cellsAsked.size(), 5u);
}

// The delegate's header height is a plain number, so zero serves as "not set" in a grouped table.
// A caller who wants no visible header has to give a tiny height above zero.
TEST_F(TableViewTest, AGroupedHeaderHeightOfZeroMeansTheDefaultButATinyOneIsKept) {
  struct ThinHeaders : Rows {
    double header = 0;
    std::optional<double> heightForHeaderInSection(ui::TableView&, int) override { return header; }
  };
  auto thin = std::make_shared<ThinHeaders>();
  thin->sections = {titles("a", 1)};
  // The subclass must be in place before show(); the separate pointer keeps its type, so that the
  // header height can be changed later.
  rows = thin;
  show(ui::TableView::Style::Grouped);
  EXPECT_EQ(table->rectForHeaderInSection(0).height(), 18);
  thin->header = 0.00001;
  // Heights are kept between loads, so the new answer counts only after a reload.
  table->reloadData();
  EXPECT_DOUBLE_EQ(table->rectForHeaderInSection(0).height(), 0.00001);
}

TEST_F(TableViewTest, TenThousandRowsAskOnlyForTheRowsShownAndReuseCellsWhileScrolling) {
  rows->sections = {titles("r", 10000)};
  show();
  EXPECT_EQ(rows->cellsAsked.size(), 10u);  // 440 / 44
  EXPECT_EQ(rows->cellsMade, 10);

  rows->cellsAsked.clear();
  // Jumps to 220000 points, far beyond the first screen: all ten cells leave at once and are
  // enough for rows 5000 to 5009.
  table->setContentOffset({0, 44 * 5000});
  EXPECT_EQ(rows->cellsAsked.size(), 10u);
  EXPECT_EQ(rows->cellsAsked.front(), (IndexPath{0, 5000}));
  EXPECT_EQ(rows->cellsMade, 10) << "cells that scrolled out come back through dequeue";
  EXPECT_EQ(shownTexts().front(), "r5000");
  EXPECT_EQ(table->indexPathsForVisibleRows().back(), (IndexPath{0, 5009}));

  // Half a row further: one more row peeks in at the bottom, reusing the one that left.
  table->setContentOffset({0, 44 * 5000 + 22});
  EXPECT_EQ(table->visibleCells().size(), 11u);
  // Row 5000 is still half visible and row 5010 has come in, so no cell is free and an eleventh
  // has to be made.
  EXPECT_EQ(rows->cellsMade, 11);
}

// With a data source that ignores the pool, each reload adds fresh cells while the old ones go
// into the pool unused. The pool needs a limit, or memory would grow with the number of reloads.
TEST_F(TableViewTest, ThePoolKeepsNoMoreCellsThanTheTableShowedAtOnceWhateverItsDataSourceMakes) {
  rows->sections = {titles("r", 10000)};
  rows->makesAnew = true;
  show();
  const auto alive = [&] {
    return std::count_if(rows->made.begin(), rows->made.end(), [](const auto& cell) { return !cell.expired(); });
  };
  // Two rounds of very different length against the same bound: a pool that grew with the reloads
  // would pass it in the second at the latest.
  for (const int reloads : {20, 200}) {
    SCOPED_TRACE(reloads);
    for (int i = 0; i < reloads; ++i) {
      table->reloadData();
      // The offset goes round 0, 4400 and 8800, each more than a screen from the others, so no row
      // stays visible from one step to the next.
      table->setContentOffset({0, 44.0 * (i % 3) * 100});
      table->layoutIfNeeded();
    }
    EXPECT_GE(rows->cellsMade, 10 * reloads);
    // A table 440 high shows at most 11 rows of 44, when the first and last are cut off. That
    // allows 11 cells on screen and 11 waiting.
    EXPECT_LE(alive(), 2 * 11) << "the cells shown and at most as many waiting; the rest are let go";
  }
}

TEST_F(TableViewTest, EstimatedHeightsAreReplacedByMeasuredOnesOnlyForRowsShown) {
  rows->sections = {titles("r", 1000)};
  for (int i = 0; i < 1000; ++i) rows->heights[{0, i}] = 100;
  // Built by hand because the estimate has to be set before the first layout; without it the table
  // would ask for the heights of all 1000 rows.
  app.host(screen);
  table = ui::TableView::create({0, 0, 375, 440});
  table->setEstimatedRowHeight(50);
  table->setDataSource(rows);
  table->setDelegate(rows);
  screen->view()->addSubview(table);
  table->layoutIfNeeded();
  // Five rows of 100 points cover the 440, the last one in part. With an estimate of 50 nine rows
  // seem to be needed, but measuring goes on only until the screen is full.
  EXPECT_EQ(rows->heightsAsked.size(), 5u);
  // Measured and estimated heights add up to 500 + 49750 = 50250, so the content size keeps
  // changing as more rows are shown.
  EXPECT_EQ(table->contentSize().height, 5 * 100 + 995 * 50);
  EXPECT_EQ(table->rectForRowAtIndexPath({0, 4}), (ui::Rect{0, 400, 375, 100}));
}

TEST_F(TableViewTest, PlainSectionHeadersShowTitlesAndStayAtTheTopOfTheirSection) {
  rows->sections = {titles("a", 20), titles("b", 20)};
  rows->headerTitles = {"A", "B"};
  show();
  auto header = table->headerViewForSection(0);
  ASSERT_TRUE(header);
  EXPECT_EQ(std::static_pointer_cast<ui::TableViewHeaderFooterView>(header)->textLabel()->text(), "A");
  EXPECT_EQ(header->frame(), (ui::Rect{0, 0, 375, 22}));
  // Offset 300 lies within section A, which runs from 0 to 902, so the header stays at the top
  // edge of what is visible.
  table->setContentOffset({0, 300});
  EXPECT_EQ(table->headerViewForSection(0)->frame().y(), 300);
  // Section A ends at 22 + 880: its header is pushed up by B's.
  table->setContentOffset({0, 890});
  // Held at 890 the header would end at 912, ten points into section B, so it stops at 880 with
  // its lower edge on B's header.
  EXPECT_EQ(table->headerViewForSection(0)->frame().y(), 902 - 22);
  EXPECT_EQ(table->headerViewForSection(1)->frame().y(), 902);
}

TEST_F(TableViewTest, SwipeToDeleteShowsTheButtonAndCommitsTheRightIndexPath) {
  rows->sections = {titles("a", 3), titles("b", 3)};
  rows->editable = true;
  show();
  auto cell = table->cellForRowAtIndexPath({1, 1});
  ASSERT_TRUE(cell);
  // The swipe starts on the label inside the cell and must still reach the row.
  ASSERT_TRUE(app.swipe(cell->textLabel(), ui::SwipeGestureRecognizer::Left)) << app.lastError();
  EXPECT_EQ(table->rowShowingDeleteConfirmation(), (IndexPath{1, 1}));
  EXPECT_EQ(table->contentOffset(), (ui::Point{0, 0})) << "a sideways swipe does not scroll";
  ASSERT_TRUE(cell->deleteConfirmationButton());
  EXPECT_EQ(cell->deleteConfirmationButton()->currentTitle(), "删除");

  ASSERT_TRUE(app.tap("删除")) << app.lastError();
  EXPECT_EQ(rows->committed, (std::vector<IndexPath>{{1, 1}}));
  // The count changes at once, while the cells need the clock to run through the animation before
  // the list of visible ones is checked.
  EXPECT_EQ(table->numberOfRowsInSection(1), 2);
  clock.advance(ui::TableView::kAnimationDuration);
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"a0", "a1", "a2", "b0", "b2"}));
  EXPECT_FALSE(table->rowShowingDeleteConfirmation());
}

TEST_F(TableViewTest, ASwipeOnARowThatCannotBeEditedScrollsNothingAndShowsNoButton) {
  rows->sections = {titles("a", 3)};
  show();
  ASSERT_TRUE(app.swipe(table->cellForRowAtIndexPath({0, 0})->textLabel(), ui::SwipeGestureRecognizer::Left));
  EXPECT_FALSE(table->rowShowingDeleteConfirmation());
  // The swipe must leave nothing behind: the next tap on the same row selects it as usual.
  EXPECT_TRUE(app.tap("a0"));
  EXPECT_EQ(rows->selected, (std::vector<IndexPath>{{0, 0}}));
}

TEST_F(TableViewTest, EditModeShowsDeleteControlsThatLeadToTheConfirmation) {
  rows->sections = {titles("a", 2)};
  rows->editable = true;
  show();
  table->setEditing(true);
  auto cell = table->cellForRowAtIndexPath({0, 1});
  EXPECT_TRUE(cell->isEditing());
  app.advance(0.5);
  const auto parts = cell->subviews();
  // The control has no accessor used here, so it is found among the cell's direct subviews by its
  // accessibility label.
  auto control = std::find_if(parts.begin(), parts.end(), [](auto& v) { return v->accessibilityLabel() == "删除"; });
  ASSERT_NE(control, parts.end());
  ASSERT_TRUE(app.tap(*control)) << app.lastError();
  EXPECT_EQ(table->rowShowingDeleteConfirmation(), (IndexPath{0, 1}));
  // Tapped as a view, not by its text, because the delete control goes by the same word.
  ASSERT_TRUE(app.tap(cell->deleteConfirmationButton())) << app.lastError();
  EXPECT_EQ(rows->committed, (std::vector<IndexPath>{{0, 1}}));
}

TEST_F(TableViewTest, TapsSelectOneRowAndMultipleSelectionToggles) {
  rows->sections = {titles("a", 4)};
  show();
  ASSERT_TRUE(app.tap("a1"));
  app.advance(0.5);
  ASSERT_TRUE(app.tap("a2"));
  EXPECT_EQ(rows->selected, (std::vector<IndexPath>{{0, 1}, {0, 2}}));
  // A second tap in single selection takes the selection from the first row, and the delegate
  // hears of that as well.
  EXPECT_EQ(rows->deselected, (std::vector<IndexPath>{{0, 1}}));
  EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 2}}));
  EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());
  EXPECT_NE(ui::Inspector::describe(*table->cellForRowAtIndexPath({0, 2})).find("selected"), std::string::npos);

  // Row 2 stays selected when the mode changes, so tapping a3 adds a row and tapping a2 then takes
  // one away, which leaves {0, 3}.
  table->setAllowsMultipleSelection(true);
  app.advance(0.5);
  ASSERT_TRUE(app.tap("a3"));
  app.advance(0.5);
  ASSERT_TRUE(app.tap("a2"));
  EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 3}}));
  // From code nobody is told.
  rows->selected.clear();
  table->selectRowAtIndexPath(IndexPath{0, 0}, false, ui::TableView::ScrollPosition::None);
  EXPECT_TRUE(rows->selected.empty());
  // Row 3 was selected before row 0 but is listed after it: the answer goes by path, not by time.
  EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 0}, {0, 3}}));
}

TEST_F(TableViewTest, AButtonInsideARowTakesItsTapWithoutSelectingTheRow) {
  struct WithButton : Rows {
    int pressed = 0;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const IndexPath& path) override {
      // The base class still records the request and sets the text; only the button is added.
      auto cell = Rows::cellForRowAtIndexPath(table, path);
      auto button = ui::Button::create(ui::Button::Type::System, {300, 5, 60, 34});
      // The row number in the title lets the test tap the button of one particular row.
      button->setTitle("关注" + std::to_string(path.row));
      button->addAction([this](ui::Control&) { ++pressed; }, ui::Control::TouchUpInside);
      cell->contentView()->addSubview(button);
      return cell;
    }
  };
  auto source = std::make_shared<WithButton>();
  source->sections = {titles("a", 2)};
  rows = source;
  show();
  ASSERT_TRUE(app.tap("关注1"));
  EXPECT_EQ(source->pressed, 1);
  EXPECT_TRUE(source->selected.empty());
}

TEST_F(TableViewTest, InsertAndDeleteInsideUpdatesKeepCountsAndShiftRows) {
  rows->sections = {titles("a", 4)};
  show();
  table->selectRowAtIndexPath(IndexPath{0, 3}, false, ui::TableView::ScrollPosition::None);
  // The data takes its final form before the table hears anything: a0 to a3 lose a1, then gain
  // "new" in front and "last" at the end.
  rows->sections[0].erase(rows->sections[0].begin() + 1);
  rows->sections[0].insert(rows->sections[0].begin(), "new");
  rows->sections[0].push_back("last");
  table->beginUpdates();
  // Deletions name rows as numbered before the update and insertions as numbered after it,
  // whatever the order of the calls. Thus {0, 1} is the old a1, and {0, 4} is "last" among the
  // final five rows.
  table->deleteRowsAtIndexPaths({{0, 1}}, ui::TableView::RowAnimation::Automatic);
  table->insertRowsAtIndexPaths({{0, 0}, {0, 4}}, ui::TableView::RowAnimation::Automatic);
  EXPECT_TRUE(table->endUpdates());
  EXPECT_EQ(table->numberOfRowsInSection(0), 5);
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"new", "a0", "a2", "a3", "last"}));
  // The selected a3 loses one row above it and gains another, so it ends at row 3 again. An update
  // that counted only one of the two would show 2 or 4.
  EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 3}})) << "the selection follows its row";
  // The removed cell is reported under the path it had before the update.
  EXPECT_EQ(rows->endedDisplay, (std::vector<IndexPath>{{0, 1}}));
}

TEST_F(TableViewTest, MovedAndReloadedRowsLandWhereTheDataSourceSays) {
  rows->sections = {{"x", "y", "z"}, {"p"}};
  show();
  rows->sections = {{"y", "z"}, {"x", "p"}};
  // A move outside beginUpdates is an update of its own; the source path counts in the old data
  // and the target path in the new.
  table->moveRowAtIndexPath({0, 0}, {1, 0});
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"y", "z", "x", "p"}));
  rows->cellsAsked.clear();
  rows->sections[0][1] = "z2";
  table->reloadRowsAtIndexPaths({{0, 1}}, ui::TableView::RowAnimation::None);
  // Only the reloaded row is asked for a cell; its neighbours keep theirs.
  EXPECT_EQ(rows->cellsAsked, (std::vector<IndexPath>{{0, 1}}));
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"y", "z2", "x", "p"}));
}

// An update asks only for what it inserts or reloads: the rows and sections it leaves alone
// keep their heights, titles and views, where they now stand.
TEST_F(TableViewTest, AnUpdateAsksOnlyWhatItInsertsOrReloads) {
  rows->sections = {titles("a", 3), titles("b", 2), titles("c", 1)};
  rows->headerTitles = {"A", "B", "C"};
  rows->heights = {{{0, 1}, 60}, {{1, 1}, 70}};
  show();
  // Kept to compare identity later: the same view has to turn up again under the section's new
  // number.
  const auto sectionB = table->headerViewForSection(1);
  const auto sectionC = table->headerViewForSection(2);
  ASSERT_TRUE(sectionB && sectionC);
  rows->heightsAsked.clear();
  rows->cellsAsked.clear();

  // Removing C first keeps its index 2 valid; the new section then pushes A to 1 and B to 2. The
  // edits below already use these new numbers.
  rows->sections.erase(rows->sections.begin() + 2);
  rows->sections.insert(rows->sections.begin(), {"new"});
  rows->sections[1].push_back("a3");
  rows->sections[2][0] = "b0 again";
  rows->headerTitles = {"N", "A", "B"};
  // By the paths after the update; a0's new height is not asked for, as its row is left alone.
  rows->heights = {{{0, 0}, 90}, {{1, 0}, 80}, {{1, 1}, 60}, {{1, 3}, 50}, {{2, 0}, 30}, {{2, 1}, 70}};
  table->beginUpdates();
  table->insertSections({0}, ui::TableView::RowAnimation::None);
  table->deleteSections({2}, ui::TableView::RowAnimation::None);
  table->insertRowsAtIndexPaths({{1, 3}}, ui::TableView::RowAnimation::None);
  // A reload names the row by its old path: {1, 0} is b0, which now stands at {2, 0}, and that is
  // the path the data source is asked for. The insertion {1, 3} above counts in the new numbering,
  // where section 1 is A.
  table->reloadRowsAtIndexPaths({{1, 0}}, ui::TableView::RowAnimation::None);
  ASSERT_TRUE(table->endUpdates());
  table->layoutIfNeeded();

  EXPECT_EQ(rows->heightsAsked, (std::vector<IndexPath>{{0, 0}, {1, 3}, {2, 0}}))
      << "the new section's row, the inserted row and the reloaded one";
  const double header = ui::TableView::kPlainSectionHeight;
  // Still 44 although the list now says 80 for this path. The old height came with a0 because
  // nothing reloaded that row.
  EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), (ui::Rect{0, header + 90 + header, 375, 44}));
  EXPECT_EQ(table->rectForRowAtIndexPath({1, 3}).height(), 50);
  // Above b0 lie three headers, the new section's row of 90, and A's rows of 44, 60, 44 and 50.
  // The 60 is a1's height, kept from before the update.
  EXPECT_EQ(table->rectForRowAtIndexPath({2, 0}), (ui::Rect{0, 3 * header + 90 + 44 + 60 + 44 + 50, 375, 30}));
  EXPECT_EQ(table->rectForRowAtIndexPath({2, 1}).height(), 70);
  EXPECT_EQ(table->headerViewForSection(2), sectionB) << "the view of a section left alone moves with it";
  EXPECT_NE(table->headerViewForSection(0), nullptr);
  EXPECT_EQ(sectionC->superview(), nullptr) << "a deleted section's view goes";
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"new", "a0", "a1", "a2", "a3", "b0 again", "b1"}));
  EXPECT_EQ(rows->cellsAsked, (std::vector<IndexPath>{{0, 0}, {1, 3}, {2, 0}}));

  // A reload asks for everything again.
  rows->heightsAsked.clear();
  table->reloadData();
  EXPECT_EQ(rows->heightsAsked.size(), 1u + 4u + 2u);
  // A full reload drops the kept heights, so the 80 that was passed over above now counts.
  EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).height(), 80);
}

// After any update every row stands right under the one before it, with its own height:
// the heights the table keeps for rows it did not ask again went with their rows.
TEST_F(TableViewTest, KeptHeightsFollowTheirRowsThroughInsertsDeletesMovesAndReloads) {
  using RA = ui::TableView::RowAnimation;
  // Each entry changes the data and then describes the same change to the table. The list of paths
  // names only inserted and reloaded rows: deleted, moved and shifted rows must not be asked
  // about.
  const std::vector<Update> updates = {
      {"three rows inserted in the middle of a long section",
       [](auto& s) { s[1].insert(s[1].begin() + 20, {"m0", "m1", "m2"}); },
       [](ui::TableView& t) { t.insertRowsAtIndexPaths({{1, 20}, {1, 21}, {1, 22}}, RA::None); },
       {{1, 20}, {1, 21}, {1, 22}}},
      {"rows deleted and inserted in one section, one moved to another",
       [](auto& s) {
         // Copied before the erasing, which would otherwise take the title away.
         const std::string moved = s[1][5];
         // The higher index goes first; taking out row 5 first would move row 30 to 29.
         s[1].erase(s[1].begin() + 30);
         s[1].erase(s[1].begin() + 5);
         s[1].insert(s[1].begin() + 10, "n0");
         s[0].insert(s[0].begin() + 1, moved);
       },
       [](ui::TableView& t) {
         t.beginUpdates();
         t.deleteRowsAtIndexPaths({{1, 30}}, RA::None);
         // The old path {1, 5} and the new path {0, 1} name the same row. It takes its height
         // along to the other section, so it is missing from the expected questions.
         t.moveRowAtIndexPath({1, 5}, {0, 1});
         t.insertRowsAtIndexPaths({{1, 10}}, RA::None);
         t.endUpdates();
       },
       {{1, 10}}},
      {"one row reloaded with a new height",
       [&](auto& s) {
         s[1][7] = "tall";
         // Set before the helper gives out heights, which then leaves it alone. As those end at
         // 76, 93 is certain to differ from the old height.
         rows->heightsByTitle["tall"] = 93;
       },
       [](ui::TableView& t) { t.reloadRowsAtIndexPaths({{1, 7}}, RA::None); },
       {{1, 7}}},
      {"a section inserted before one that grows, another deleted",
       [](auto& s) {
         s.erase(s.begin() + 2);
         s[1].insert(s[1].begin() + 2, "g0");
         // Put in last, so the two lines above still use the old section numbers. Afterwards the
         // grown section is number 2, and its new row is {2, 2}.
         s.insert(s.begin(), std::vector<std::string>{"s0", "s1"});
       },
       [](ui::TableView& t) {
         t.beginUpdates();
         t.deleteSections({2}, RA::None);
         t.insertSections({0}, RA::None);
         t.insertRowsAtIndexPaths({{2, 2}}, RA::None);
         t.endUpdates();
       },
       {{0, 0}, {0, 1}, {2, 2}}},
  };
  rows->sections = {titles("a", 4), titles("b", 60), titles("c", 3)};
  // Needed before show(), or the first load would measure rows whose titles have no height yet.
  heightsByTitle();
  show();
  expectRowsInPlaceAfter(updates, 0);
}

// Pages appended under a long list, and inserts, deletes and reloads after them: only the
// new and reloaded rows are asked, and every row, before and after the change, stands under
// the one before it with its own height, where a point on it finds it.
TEST_F(TableViewTest, PagesAppendedUnderALongListAreAskedAloneAndEveryRowStandsInPlace) {
  const auto append = [](std::vector<std::string>& section, const std::string& prefix) {
    const auto page = titles(prefix, 20);
    section.insert(section.end(), page.begin(), page.end());
  };
  // For example, pathsOf(1, 5, 20) gives {1, 5} to {1, 24}, the page after the five rows section 1
  // starts with.
  const auto pathsOf = [](int section, int first, int count) {
    std::vector<IndexPath> paths;
    for (int r = first; r < first + count; ++r) paths.push_back({section, r});
    return paths;
  };
  using RA = ui::TableView::RowAnimation;
  // Section 1 grows from 5 to 25 and 45 rows, then to 65 in the fourth entry. The first path of
  // each page is the count reached before it, so the entries work only in this order.
  const std::vector<Update> updates = {
      {"a page under the last section",
       [&](auto& s) { append(s[1], "p"); },
       [&](ui::TableView& t) { t.insertRowsAtIndexPaths(pathsOf(1, 5, 20), RA::None); },
       pathsOf(1, 5, 20)},
      {"a second page, past a power of two of items",
       [&](auto& s) { append(s[1], "q"); },
       [&](ui::TableView& t) { t.insertRowsAtIndexPaths(pathsOf(1, 25, 20), RA::None); },
       pathsOf(1, 25, 20)},
      {"a page under the first section, the second moving down",
       [&](auto& s) { append(s[0], "r"); },
       [&](ui::TableView& t) { t.insertRowsAtIndexPaths(pathsOf(0, 1000, 20), RA::None); },
       pathsOf(0, 1000, 20)},
      {"a row reloaded near the top with a page under the last section",
       [&](auto& s) {
         s[0][3] = "tall";
         // Above the range of made-up heights, so every row below has to shift for the check to
         // pass.
         rows->heightsByTitle["tall"] = 141;
         append(s[1], "t");
       },
       [&](ui::TableView& t) {
         t.beginUpdates();
         t.reloadRowsAtIndexPaths({{0, 3}}, RA::None);
         t.insertRowsAtIndexPaths(pathsOf(1, 45, 20), RA::None);
         t.endUpdates();
       },
       [&] {
         // Built on the spot from two parts: the reloaded row comes first because the table asks
         // in path order, section 0 before section 1.
         auto asked = pathsOf(0, 3, 1);
         for (const auto& p : pathsOf(1, 45, 20)) asked.push_back(p);
         return asked;
       }()},
      {"a row put in the middle of the first section, one taken from the second",
       [](auto& s) {
         s[0].insert(s[0].begin() + 500, "mid");
         s[1].erase(s[1].begin() + 2);
       },
       [](ui::TableView& t) {
         t.beginUpdates();
         t.insertRowsAtIndexPaths({{0, 500}}, RA::None);
         // A deletion gives the table nothing to ask, so only the row put in the middle is
         // expected.
         t.deleteRowsAtIndexPaths({{1, 2}}, RA::None);
         t.endUpdates();
       },
       {{0, 500}}},
  };
  rows->sections = {titles("a", 1000), titles("b", 5)};
  rows->headerTitles = {"A", "B"};
  heightsByTitle();
  show();
  // Both sections have a title, so each starts with a header of the plain height.
  expectRowsInPlaceAfter(updates, ui::TableView::kPlainSectionHeight);
}

// An update costs what it changes: a page of sections appended under thousands asks the data
// source for the section count once and for the rows of its own sections alone, and rows put
// into the last section ask that section alone; the sections the update leaves are not asked.
TEST_F(TableViewTest, APageOfSectionsAppendedUnderThousandsAsksItsOwnSectionsAlone) {
  for (int s = 0; s < 2000; ++s) rows->sections.push_back(titles("s" + std::to_string(s) + "-", 2));
  // One title for 2000 sections: only the first has a header, which is why a single header height
  // appears in the sums below.
  rows->headerTitles = {"first"};
  show();
  // Clears the records, so that the next comparison sees only what the following update asks and
  // not the first load.
  const auto asked = [&] {
    rows->sectionCountAsked = 0;
    rows->rowCountsAsked.clear();
    rows->heightsAsked.clear();
  };
  asked();
  std::vector<int> page;
  for (int s = 2000; s < 2020; ++s) {
    rows->sections.push_back(titles("p" + std::to_string(s) + "-", 3));
    // Serves twice: as the sections to insert and as the exact list of row counts the table may
    // ask for.
    page.push_back(s);
  }
  table->insertSections(page, ui::TableView::RowAnimation::None);
  EXPECT_EQ(rows->sectionCountAsked, 1);
  EXPECT_EQ(rows->rowCountsAsked, page);
  EXPECT_EQ(rows->heightsAsked.size(), 20u * 3u);

  asked();
  rows->sections.back().push_back("last");
  table->insertRowsAtIndexPaths({{2019, 3}}, ui::TableView::RowAnimation::None);
  // The row count of the changed section is asked to check it against the update; the other 2019
  // sections are taken as they were.
  EXPECT_EQ(rows->rowCountsAsked, std::vector<int>{2019});
  EXPECT_EQ(rows->heightsAsked, (std::vector<IndexPath>{{2019, 3}}));

  // What the updates left stands where it stood, and what they added under it.
  const double header = ui::TableView::kPlainSectionHeight;
  EXPECT_EQ(table->numberOfSections(), 2020);
  EXPECT_EQ(table->numberOfRowsInSection(1999), 2);
  EXPECT_EQ(table->numberOfRowsInSection(2019), 4);
  // Above this row lie the header, 4000 old rows, 19 new sections of three rows, and three rows of
  // its own section: 176000 + 2508 + 132 points and the header.
  EXPECT_EQ(table->rectForRowAtIndexPath({2019, 3}), (ui::Rect{0, header + 2000 * 2 * 44 + 19 * 3 * 44 + 3 * 44, 375, 44}));
  EXPECT_EQ(table->contentSize().height, header + 2000 * 2 * 44 + 20 * 3 * 44 + 44);
}

TEST_F(TableViewTest, AnUpdateThatDisagreesWithTheDataSourceIsReportedAndReloadsInstead) {
  rows->sections = {titles("a", 3)};
  show();
  rows->sections[0].push_back("a3");
  rows->sections[0].push_back("a4");
  // Messages go to stderr; each capture must be ended by reading it before the next one starts.
  testing::internal::CaptureStderr();
  table->beginUpdates();
  // The data gained two rows but the table hears of one: 3 + 1 is 4, not the 5 the data source
  // gives.
  table->insertRowsAtIndexPaths({{0, 3}}, ui::TableView::RowAnimation::Fade);
  EXPECT_FALSE(table->endUpdates());
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("invalid update: the number of rows in section 0 after the update (5) must equal the number "
                     "before it (3) plus or minus the rows inserted or deleted (1 inserted, 0 deleted)"),
            std::string::npos)
      << log;
  // The failed update does not leave the table on its old state: it has loaded all five rows
  // afresh.
  EXPECT_EQ(table->numberOfRowsInSection(0), 5);
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"a0", "a1", "a2", "a3", "a4"}));

  // Rows that never were, and sections.
  testing::internal::CaptureStderr();
  // A call outside beginUpdates is checked as well. The section has five rows, so row 9 never
  // existed.
  table->deleteRowsAtIndexPaths({{0, 9}}, ui::TableView::RowAnimation::Fade);
  log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("deleting row [0,9], which does not exist"), std::string::npos) << log;
  rows->sections.push_back({"b"});
  testing::internal::CaptureStderr();
  // The data went from one section to two while the update claims a deletion, which would leave
  // none.
  table->deleteSections({0}, ui::TableView::RowAnimation::Fade);
  log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("the number of sections after the update (2) must equal the number before it (1) plus or "
                     "minus the sections inserted or deleted (0 inserted, 1 deleted)"),
            std::string::npos)
      << log;
  EXPECT_EQ(table->numberOfSections(), 2);
}

TEST_F(TableViewTest, BadAnswersAreReportedAndNeverCrash) {
  struct Bad : Rows {
    int numberOfRowsInSection(ui::TableView& table, int section) override {
      return section == 1 ? -4 : Rows::numberOfRowsInSection(table, section);
    }
  };
  auto bad = std::make_shared<Bad>();
  bad->sections = {titles("a", 2), titles("b", 2)};
  bad->heights = {{{0, 0}, -10}};
  bad->returnNoCell = true;
  rows = bad;
  // Capturing starts before show(), because the first load already brings up the bad answers.
  testing::internal::CaptureStderr();
  show();
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("the data source gave -4 rows in section 1; using 0"), std::string::npos) << log;
  EXPECT_NE(log.find("negative height -10 for row [0,0]; using 0"), std::string::npos) << log;
  EXPECT_NE(log.find("the data source gave no cell for row [0,1]; showing an empty one"), std::string::npos) << log;
  EXPECT_EQ(table->numberOfRowsInSection(1), 0);
  // Row 0 counts as zero high and takes no space, and section 1 has no rows. That leaves row 1,
  // shown with the empty cell the table supplies itself.
  EXPECT_EQ(table->visibleCells().size(), 1u);

  // A late callback naming a row that is gone.
  testing::internal::CaptureStderr();
  table->scrollToRowAtIndexPath({0, 7}, ui::TableView::ScrollPosition::Top, false);
  table->selectRowAtIndexPath(IndexPath{3, 0}, false, ui::TableView::ScrollPosition::None);
  // Asking for the cell of a missing row gives null and is an ordinary question, unlike the calls
  // around it, which leave a message.
  EXPECT_EQ(table->cellForRowAtIndexPath({5, 5}), nullptr);
  table->reloadRowsAtIndexPaths({{0, 5}}, ui::TableView::RowAnimation::None);
  log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("cannot scroll to row [0,7]: no such row"), std::string::npos) << log;
  EXPECT_NE(log.find("cannot select row [3,0]: no such row"), std::string::npos) << log;
  EXPECT_NE(log.find("reloading row [0,5], which does not exist"), std::string::npos) << log;
  EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
}

TEST_F(TableViewTest, SectionIndexWithTheSearchSymbolScrollsToSectionsAndToTheTop) {
  for (char c : std::string("ABCD")) rows->sections.push_back(titles(std::string(1, c), 5));
  rows->headerTitles = {"A", "B", "C", "D"};
  rows->indexTitles = {ui::TableView::kIndexSearch, "A", "B", "C", "D"};
  // The search symbol takes index 0, so every title names the section one before it.
  rows->sectionForTitle = [](const std::string& title, int index) {
    // The answer -1 stands for the top of the table. For "C" at index 3 the answer is section 2.
    return title == ui::TableView::kIndexSearch ? -1 : index - 1;
  };
  app.host(screen);
  table = ui::TableView::create({0, 0, 375, 440});
  table->setDataSource(rows);
  table->setDelegate(rows);
  auto search = ui::View::create({0, 0, 375, 44});
  // Part of the content, so it scrolls with the rows and adds its 44 points to every section's
  // position.
  table->setTableHeaderView(search);
  screen->view()->addSubview(table);
  table->layoutIfNeeded();

  EXPECT_EQ(table->sectionIndexTitles(), rows->indexTitles);
  EXPECT_NE(app.dump().find("TableViewIndex (360,0,15,440) index=[{search}|A|B|C|D]"), std::string::npos) << app.dump();
  ASSERT_TRUE(table->selectSectionIndexTitle(3));  // "C"
  EXPECT_EQ(table->contentOffset().y, table->rectForSection(2).minY());
  // The header view of 44 and two sections of 22 + 5 * 44 = 242 points give 528. The content of
  // 1012 lets the table scroll to 572, so the end does not hold it back.
  EXPECT_EQ(table->contentOffset().y, 44 + 2 * (22 + 5 * 44));
  ASSERT_TRUE(table->selectSectionIndexTitle(0));
  EXPECT_EQ(table->contentOffset().y, 0) << "the search symbol goes to the top, search bar included";

  // A touch on the index bar does the same.
  auto index = app.find<ui::TableViewIndex>();
  ASSERT_TRUE(index);
  auto window = app.window();
  // Five titles share the height of 440, 88 points each. The middle of the third, "B", is at 220,
  // and the point is converted because touches are sent to the window.
  ui::Point onB = index->convertPointTo({7, 440 * 2.5 / 5}, nullptr);
  ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Began, onB));
  ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Ended, onB));
  EXPECT_EQ(table->contentOffset().y, table->rectForSection(1).minY());
}

TEST_F(TableViewTest, ATouchOnTheSectionIndexGoesToTheIndexNotToTheRowBeneathIt) {
  for (char c : std::string("ABCD")) rows->sections.push_back(titles(std::string(1, c), 5));
  rows->headerTitles = {"A", "B", "C", "D"};
  // Titles and sections match one to one here, and the default answer to the section question is
  // used.
  rows->indexTitles = {"A", "B", "C", "D"};
  show();
  auto index = app.find<ui::TableViewIndex>();
  ASSERT_TRUE(index);
  // With four titles each takes 110 points, so the middle of the third is at 275.
  ui::Point onC = index->convertPointTo({7, 440 * 2.5 / 4}, nullptr);
  ASSERT_TRUE(app.window()->sendTouch(ui::Touch::Phase::Began, onC));
  ASSERT_TRUE(app.window()->sendTouch(ui::Touch::Phase::Ended, onC));
  EXPECT_EQ(table->contentOffset().y, table->rectForSection(2).minY());
  // The index lies over the right end of the rows, so a touch that got through would have selected
  // the row beneath.
  EXPECT_TRUE(rows->selected.empty());
  EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
}

TEST_F(TableViewTest, ScrollToRowPlacesTheRowAtTheTopMiddleOrBottom) {
  rows->sections = {titles("r", 100)};
  show();
  table->scrollToRowAtIndexPath({0, 50}, ui::TableView::ScrollPosition::Top, false);
  EXPECT_EQ(table->contentOffset().y, 50 * 44);
  table->scrollToRowAtIndexPath({0, 50}, ui::TableView::ScrollPosition::Middle, false);
  // The row's middle at 2222 is placed on the table's middle, 220 below the offset, which gives
  // 2002.
  EXPECT_EQ(table->contentOffset().y, 50 * 44 + 22 - 220);
  table->scrollToRowAtIndexPath({0, 50}, ui::TableView::ScrollPosition::Bottom, false);
  // The row's lower edge at 2244 meets the table's lower edge, which gives 1804.
  EXPECT_EQ(table->contentOffset().y, 51 * 44 - 440);
  table->scrollToRowAtIndexPath({0, 99}, ui::TableView::ScrollPosition::Top, false);
  // Row 99 starts at 4356, but the last offset that still fills the table is 3960.
  EXPECT_EQ(table->contentOffset().y, 100 * 44 - 440) << "never past the end";
}

TEST_F(TableViewTest, CellStylesLayOutTheirLabelsAndTheInspectorShowsTheTexts) {
  struct Styled : ui::TableViewDataSource {
    int numberOfRowsInSection(ui::TableView&, int) override { return 2; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const IndexPath& path) override {
      // One row of each style in the same table, with the same texts, so that only the style can
      // make the layouts differ.
      auto style = path.row == 0 ? ui::TableViewCell::Style::Value1 : ui::TableViewCell::Style::Subtitle;
      auto cell = ui::TableViewCell::create(style);
      cell->textLabel()->setText("清除缓存");
      cell->detailTextLabel()->setText("12.5M");
      cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
      return cell;
    }
  };
  auto styled = std::make_shared<Styled>();
  app.host(screen);
  table = ui::TableView::create({0, 0, 375, 440});
  table->setDataSource(styled);
  screen->view()->addSubview(table);
  std::string dump = app.dump();
  EXPECT_NE(dump.find("TableViewCell (0,0,375,44) accessory=disclosure"), std::string::npos) << dump;
  auto value1 = table->cellForRowAtIndexPath({0, 0});
  // The frames of the labels are read next, so the cell has to be laid out first.
  value1->layoutIfNeeded();
  // Value1: the detail ends 15 points before the accessory, the text starts at 15.
  EXPECT_EQ(value1->textLabel()->frame().x(), 15);
  // The accessory side takes 33 points, which puts the right edge of the detail text at 327.
  EXPECT_EQ(value1->detailTextLabel()->frame().maxX(), 375 - 33 - 15);
  auto subtitle = table->cellForRowAtIndexPath({0, 1});
  subtitle->layoutIfNeeded();
  EXPECT_LT(subtitle->textLabel()->frame().maxY(), subtitle->detailTextLabel()->frame().maxY());
  EXPECT_NE(dump.find("Label (15,0,"), std::string::npos);
  EXPECT_NE(dump.find("\"12.5M\""), std::string::npos);
}

TEST_F(TableViewTest, RegisteredCellClassesComeOutOfDequeueWithAnIndexPath) {
  struct Registered : ui::TableViewDataSource {
    int numberOfRowsInSection(ui::TableView&, int) override { return 3; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const IndexPath& path) override {
      // Used without a null check: for a registered identifier this form makes a cell itself when
      // the pool is empty.
      auto cell = table.dequeueReusableCell("Custom", path);
      cell->textLabel()->setText(std::to_string(path.row));
      return cell;
    }
  };
  struct CustomCell : ui::TableViewCell {
    using ui::TableViewCell::TableViewCell;
  };
  auto source = std::make_shared<Registered>();
  app.host(screen);
  table = ui::TableView::create({0, 0, 375, 440});
  // Must come before the first layout, when the data source already asks for cells under this
  // name.
  table->registerClass<CustomCell>("Custom");
  table->setDataSource(source);
  screen->view()->addSubview(table);
  auto cells = table->visibleCells();
  ASSERT_EQ(cells.size(), 3u);
  // The cast succeeds only if the table made the registered class and not a plain cell.
  EXPECT_TRUE(std::dynamic_pointer_cast<CustomCell>(cells[0]));
  EXPECT_EQ(cells[2]->reuseIdentifier(), "Custom");
}

TEST_F(TableViewTest, HeaderAndFooterViewsFrameTheRowsAndCountInTheContentSize) {
  rows->sections = {titles("a", 3)};
  app.host(screen);
  table = ui::TableView::create({0, 0, 375, 440});
  table->setDataSource(rows);
  // The width of 10 is replaced by the table's 375, while the height is kept.
  table->setTableHeaderView(ui::View::create({0, 0, 10, 100}));
  table->setTableFooterView(ui::View::create({0, 0, 10, 30}));
  screen->view()->addSubview(table);
  table->layoutIfNeeded();
  EXPECT_EQ(table->tableHeaderView()->frame(), (ui::Rect{0, 0, 375, 100}));
  EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).y(), 100);
  // The footer follows the last row directly: 100 + 132 = 232, and its 30 points bring the content
  // to 262.
  EXPECT_EQ(table->tableFooterView()->frame(), (ui::Rect{0, 100 + 3 * 44, 375, 30}));
  EXPECT_EQ(table->contentSize().height, 100 + 3 * 44 + 30);
}

TEST_F(TableViewTest, TheDelegateCanRedirectOrRefuseASelection) {
  struct Redirect : Rows {
    // The answer decides the selection: nothing refuses it, and another path takes the place of
    // the tapped one. Here row 0 is refused and any other row leads to row 2.
    std::optional<IndexPath> willSelectRowAtIndexPath(ui::TableView&, const IndexPath& path) override {
      if (path.row == 0) return std::nullopt;
      return IndexPath{path.section, 2};
    }
  };
  auto redirect = std::make_shared<Redirect>();
  redirect->sections = {titles("a", 3)};
  rows = redirect;
  show();
  ASSERT_TRUE(app.tap("a0"));
  EXPECT_TRUE(rows->selected.empty());
  app.advance(0.5);
  ASSERT_TRUE(app.tap("a1"));
  // The delegate is told of the row that was really selected, not of the one tapped.
  EXPECT_EQ(rows->selected, (std::vector<IndexPath>{{0, 2}}));
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
}

TEST_F(TableViewTest, MultipleSelectionDuringEditingTogglesRowsAndLeavingEditModeClearsThem) {
  rows->sections = {titles("a", 3)};
  rows->editable = true;
  show();
  // Set apart from the ordinary multiple selection, which stays untouched here; it counts while
  // the table is being edited.
  table->setAllowsMultipleSelectionDuringEditing(true);
  table->setEditing(true);
  ASSERT_TRUE(app.tap("a0"));
  app.advance(0.5);
  ASSERT_TRUE(app.tap("a2"));
  EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 0}, {0, 2}}));
  EXPECT_NE(app.dump().find("TableView (0,0,375,440) editing"), std::string::npos) << app.dump();
  table->setEditing(false);
  // The selection made while editing ends with the mode, so whoever needs the rows has to read
  // them before leaving it.
  EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
}

}  // namespace
