/*
 * Checks the cells of a picker list: which name they show, when the check mark and accent colour
 * appear, and how tables hand them out again. The main rule is that setting a model rewrites the
 * whole look, because a table gives a used cell to another row with its old state still on it.
 * Some tests drive a cell directly, while the reuse test goes through MajorList, whose rows fetch
 * a cell from the table and then set its model.
 */
#include "Tool/ChooseCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Tool/LevelCell.h"
#include "Tool/UIColorExtension.h"
#include "support/AppHarness.h"
#include "support/Sandbox.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/ViewController.h"

namespace {

const ui::Color kAccent = *UIColorExtension::colorWithHexString("#0dc3ce");

// A picker's right-hand list: one ChooseCell per major, the chosen one marked.
struct MajorList : ui::TableViewDataSource {
  // Read anew for each cell the table asks for, so a test changes the entries in place and then
  // calls reloadData() to make them show.
  std::vector<MajorModel> majors;
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(majors.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto cell = ChooseCell::cellWithTableView(table);
    cell->setMajorModel(majors[static_cast<std::size_t>(path.row)]);
    return cell;
  }
};

struct ChooseCellTest : ::testing::Test {
  // Members are built in this order and destroyed in reverse, so the harness lives entirely within
  // the sandbox's lifetime.
  testing_support::Sandbox sandbox;
  testing_support::AppHarness app;
};

TEST_F(ChooseCellTest, TheChosenItemShowsTheCheckMarkAndTheAccentColour) {
  enum class Kind { School, Major, City };
  // Each kind of model has its own setter, so each is tried both chosen and not chosen; a setter
  // that forgot the mark or the colour would fail on its own trace.
  struct Case {
    Kind kind;
    bool chosen;
  } cases[] = {{Kind::School, true}, {Kind::School, false}, {Kind::Major, true},
               {Kind::Major, false}, {Kind::City, true},   {Kind::City, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + (c.chosen ? " chosen" : " not chosen"));
    auto cell = ChooseCell::create();
    switch (c.kind) {
      case Kind::School: cell->setSchoolModel({3, "北京大学医学部", c.chosen}); break;
      case Kind::Major: cell->setMajorModel({7, "临床医学", c.chosen}); break;
      case Kind::City: cell->setCityModel({11, "杭州", c.chosen}); break;
    }
    const char* name = c.kind == Kind::School ? "北京大学医学部" : c.kind == Kind::Major ? "临床医学" : "杭州";
    EXPECT_EQ(cell->lbName()->text(), name);
    EXPECT_EQ(cell->selectImg()->isHidden(), !c.chosen);
    // Compared with the flag, so an item not chosen may have whatever colour it likes except the
    // accent.
    EXPECT_EQ(cell->lbName()->textColor() == kAccent, c.chosen);
  }
}

// The second model must undo the first one's mark and colour, not merely leave them alone when
// isChoose is false.
TEST_F(ChooseCellTest, ACellShownAgainForAnItemNotChosenLosesTheMark) {
  auto cell = ChooseCell::create();
  cell->setCityModel({1, "上海", true});
  cell->setCityModel({2, "南京", false});
  EXPECT_EQ(cell->lbName()->text(), "南京");
  EXPECT_TRUE(cell->selectImg()->isHidden());
  EXPECT_NE(cell->lbName()->textColor(), kAccent);
  EXPECT_EQ(cell->cityModel().name, "南京");
}

TEST_F(ChooseCellTest, ATableHandsOutNewCellsFirstAndItsOwnOnesAgainAfterwards) {
  auto screen = ui::ViewController::create();
  app.host(screen);
  auto list = std::make_shared<MajorList>();
  list->majors = {{1, "内科", false}, {2, "外科", true}, {3, "儿科", false}};
  auto table = ui::TableView::create({0, 0, 375, 440});
  table->setDataSource(list);
  screen->view()->addSubview(table);
  table->layoutIfNeeded();

  auto first = table->visibleCells();
  // An assertion, not an expectation, since first[1] is read below.
  ASSERT_EQ(first.size(), 3u);
  for (const auto& cell : first) {
    ASSERT_TRUE(std::dynamic_pointer_cast<ChooseCell>(cell));
    EXPECT_EQ(cell->reuseIdentifier(), "ChooseCell");
  }
  EXPECT_FALSE(std::static_pointer_cast<ChooseCell>(first[1])->selectImg()->isHidden());

  // The user picks another row: the picker moves the mark and reloads.
  list->majors[1].isChoose = false;
  list->majors[2].isChoose = true;
  table->reloadData();
  table->layoutIfNeeded();
  auto second = table->visibleCells();
  ASSERT_EQ(second.size(), 3u);
  // Compares pointers, not contents. The vector first still owns the old cells, so a new cell
  // cannot turn up at a freed address and pass for a reused one.
  for (const auto& cell : second)
    EXPECT_NE(std::find(first.begin(), first.end(), cell), first.end()) << "reused, not made anew";
  // Looks cells up by row, because after a reload a row may be served by a different cell than
  // before.
  auto shownAt = [&](int row) { return std::static_pointer_cast<ChooseCell>(table->cellForRowAtIndexPath({0, row})); };
  EXPECT_TRUE(shownAt(1)->selectImg()->isHidden());
  EXPECT_NE(shownAt(1)->lbName()->textColor(), kAccent);
  EXPECT_FALSE(shownAt(2)->selectImg()->isHidden());
  EXPECT_EQ(shownAt(2)->lbName()->textColor(), kAccent);
}

TEST_F(ChooseCellTest, TheNameAndTheMarkStayInsideTheRow) {
  auto cell = ChooseCell::create();
  cell->setFrame({0, 0, 375, 44});
  // Frames are read after this call, so that they belong to the 375 by 44 row and not to the size
  // the cell was created with.
  cell->layoutIfNeeded();
  ui::Rect row = cell->contentView()->bounds();
  ui::Rect name = cell->lbName()->frame();
  ui::Rect mark = cell->selectImg()->frame();
  EXPECT_GE(name.x(), 0);
  EXPECT_LE(name.x() + name.width(), mark.x()) << "the name never runs under the mark";
  EXPECT_LE(mark.x() + mark.width(), row.width());
  EXPECT_GE(mark.y(), 0);
  EXPECT_LE(mark.y() + mark.height(), row.height());
}

TEST_F(ChooseCellTest, LevelCellsAreHandedOutUnderTheirOwnIdentifier) {
  // One table serves both kinds of cell, so each class must ask under its own identifier; a shared
  // one could return a cell of the wrong class.
  auto table = ui::TableView::create({0, 0, 375, 440});
  auto cell = LevelCell::cellWithTableView(*table);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->reuseIdentifier(), "LevelCell");
  EXPECT_TRUE(cell->lbName()->isDescendantOf(*cell->contentView()));
  EXPECT_TRUE(cell->accessView()->isDescendantOf(*cell->contentView()));
  EXPECT_EQ(ChooseCell::cellWithTableView(*table)->reuseIdentifier(), "ChooseCell");
}

}  // namespace
