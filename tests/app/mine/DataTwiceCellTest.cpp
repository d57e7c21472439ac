/*
 * Checks the two looks of a list row, chosen and plain, for items of three kinds, first on cells
 * made by hand and then on rows that a table hands out. The fixture's looksChosen and looksPlain
 * judge a cell by its panel, name colour and arrow image. Two data sources feed the tables, one
 * taking its cells straight from DataTwiceCell and the other through TwoColumnTables. The table
 * tests edit the items in place, so they must reload and lay out the table before they read its
 * cells again.
 */
#include "Tool/DataTwiceCell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Tool/TwoColumnTables.h"
#include "Tool/UIColorExtension.h"
#include "support/AppHarness.h"
#include "support/Sandbox.h"
#include "ui/Device.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/ViewController.h"

namespace {

// The result is dereferenced without a check before the first test runs, so the string must be one
// that colorWithHexString accepts.
const ui::Color kAccent = *UIColorExtension::colorWithHexString("#0dc3ce");

struct DataTwiceCellTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::AppHarness app;
  // The system version is set on the shared device, so it is put back here; otherwise cells in
  // later tests would be built under the last version used.
  ~DataTwiceCellTest() override { ui::Device::current().reset(); }

  // Gives the view's index among the content view's direct subviews, where a higher index is drawn
  // further in front. For a view that is not a direct subview the result is the number of
  // subviews.
  static std::ptrdiff_t layer(const DataTwiceCell& cell, const std::shared_ptr<ui::View>& view) {
    auto subviews = cell.contentView()->subviews();
    return std::find(subviews.begin(), subviews.end(), view) - subviews.begin();
  }
  static bool looksChosen(const DataTwiceCell& cell) {
    // With the background panel at index 0, the chosen panel must be at 1 and the name and arrow
    // at 2 or above. The null test comes first so that a cell without a panel is simply not
    // layered.
    auto panel = cell.chosenPanel();
    // The panel lies right over the background panel, under the name and the arrow.
    bool layered = panel && layer(cell, panel) == layer(cell, cell.bgView()) + 1 &&
                   layer(cell, cell.lbName()) > layer(cell, panel) && layer(cell, cell.imgArrow()) > layer(cell, panel);
    return layered && cell.lbName()->textColor() == kAccent &&
           cell.imgArrow()->image() == ui::Image::named("more_arrow_selected");
  }
  // This is not the negation of looksChosen. A half-updated row, say one whose panel is gone but
  // whose arrow is still the selected one, fails both, which is why the tests below ask both
  // questions.
  static bool looksPlain(const DataTwiceCell& cell) {
    return !cell.chosenPanel() && cell.lbName()->textColor() != kAccent &&
           cell.imgArrow()->image() == ui::Image::named("more_arrow");
  }
};

TEST_F(DataTwiceCellTest, AChosenItemIsDrawnOnAWhitePanelWithTheAccentAndTheSelectedArrow) {
  enum class Kind { Province, Major, School };
  for (Kind kind : {Kind::Province, Kind::Major, Kind::School}) {
    for (bool chosen : {true, false}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + (chosen ? " chosen" : " plain"));
      auto cell = DataTwiceCell::create();
      // The height given here is the one the chosen panel is expected to fill further down.
      cell->setFrame({0, 0, 120, 44});
      switch (kind) {
        case Kind::Province: cell->setProvinceModel({0, "浙江省", chosen}); break;
        case Kind::Major: cell->setMajorModel({3, "内科", chosen}); break;
        case Kind::School: cell->setSchoolCityModel({5, "上海市", chosen}); break;
      }
      EXPECT_EQ(cell->lbName()->text(), kind == Kind::Province ? "浙江省" : kind == Kind::Major ? "内科" : "上海市");
      EXPECT_EQ(looksChosen(*cell), chosen);
      EXPECT_EQ(looksPlain(*cell), !chosen);
      if (chosen) {
        auto panel = cell->chosenPanel();
        EXPECT_EQ(panel->backgroundColor(), ui::Color::whiteColor());
        EXPECT_EQ(panel->frame().height(), 44);
        EXPECT_EQ(panel->frame().width(), cell->contentView()->bounds().width());
        EXPECT_TRUE(panel->subviews().empty()) << "the list's own lines edge the panel";
      }
    }
  }
}

TEST_F(DataTwiceCellTest, AReusedChosenRowGivenAnUnchosenItemShowsThePlainLook) {
  auto cell = DataTwiceCell::create();
  cell->setProvinceModel({0, "北京市", true});
  cell->setProvinceModel({0, "北京市", true});
  auto panels = 0;
  for (const auto& view : cell->contentView()->subviews()) panels += view == cell->chosenPanel();
  EXPECT_EQ(panels, 1) << "drawing the chosen look again keeps one panel";
  cell->setProvinceModel({0, "天津市", false});
  EXPECT_TRUE(looksPlain(*cell));
  EXPECT_EQ(cell->lbName()->text(), "天津市");
  // The stored model must be replaced along with the label, so that the cell does not report the
  // item it showed before.
  EXPECT_EQ(cell->provinceModel().name, "天津市");
}

TEST_F(DataTwiceCellTest, SetNameChangesOnlyTheText) {
  auto cell = DataTwiceCell::create();
  cell->setMajorModel({9, "外科", true});
  // The label and name() take the new text, while the model keeps its old name and the row stays
  // drawn as chosen.
  cell->setName("儿科");
  EXPECT_EQ(cell->lbName()->text(), "儿科");
  EXPECT_EQ(cell->name(), "儿科");
  EXPECT_TRUE(looksChosen(*cell));
  EXPECT_EQ(cell->majorModel().name, "外科");
}

TEST_F(DataTwiceCellTest, ThePanelSpacingFollowsTheSystemVersion) {
  struct Case {
    std::string version;
    double top, bottom;
  } cases[] = {{"7.1", -16, 0}, {"8.0", -8, -8}, {"12.4", -8, -8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // The version has to be set before the cell is created, since the constraints are read
    // straight after creation.
    ui::Device::current().setSystemVersion(c.version);
    auto cell = DataTwiceCell::create();
    EXPECT_EQ(cell->bgViewFromTop()->constant(), c.top);
    EXPECT_EQ(cell->bgViewFromBottom()->constant(), c.bottom);
  }
}

// The left list of a two-column picker.
struct ProvinceList : ui::TableViewDataSource {
  // Tests change these in place; a table shows the change only after reloadData.
  std::vector<ProvinceModel> items;
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(items.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto cell = DataTwiceCell::cellWithTableView(table);
    // Setting the model on each handout is what clears the look a reused cell had for its former
    // item.
    cell->setProvinceModel(items[static_cast<std::size_t>(path.row)]);
    return cell;
  }
};

// The left list of a two-column picker as the pickers build it, with its separator lines.
struct PickerLeftList : ProvinceList {
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    // The helper is told the row and the row count, so the count must match the items for the
    // closing line to fall in the last row.
    auto cell = TwoColumnTables::leftCell(table, path.row, static_cast<int>(items.size()), true);
    cell->setProvinceModel(items[static_cast<std::size_t>(path.row)]);
    return cell;
  }
};

TEST_F(DataTwiceCellTest, AChosenRowHoldsOneTopLineAndItsLinesInFrontOfThePanel) {
  auto screen = ui::ViewController::create();
  app.host(screen);
  auto list = std::make_shared<PickerLeftList>();
  list->items = {{0, "北京市", false}, {0, "天津市", false}, {0, "河北省", false}};
  auto table = ui::TableView::create({0, 0, 150, 440});
  table->setDataSource(list);
  screen->view()->addSubview(table);
  // The choice moves down to the last row and back to the middle, so each row is also drawn plain
  // after having been chosen, and row 1 is chosen a second time.
  for (int chosen : {0, 1, 2, 1}) {
    SCOPED_TRACE(chosen);
    for (std::size_t i = 0; i < list->items.size(); ++i) list->items[i].isChoose = static_cast<int>(i) == chosen;
    table->reloadData();
    table->layoutIfNeeded();
    for (int row = 0; row < 3; ++row) {
      auto cell = std::static_pointer_cast<DataTwiceCell>(table->cellForRowAtIndexPath({0, row}));
      ASSERT_TRUE(cell);
      EXPECT_EQ(cell->chosenPanel() != nullptr, row == chosen);
      // The lines drawn in the row, wherever they lie in its tree, by their height in the row.
      int topLines = 0, bottomLines = 0;
      // A std::function is used because the lambda calls itself by name to go down through nested
      // views.
      std::function<void(const std::shared_ptr<ui::View>&)> walk = [&](const std::shared_ptr<ui::View>& view) {
        for (const auto& subview : view->subviews()) {
          // Converting to the content view's coordinates lets a line nested in another view be
          // measured from the top of the row.
          const ui::Rect frame = subview->convertRectTo(subview->bounds(), cell->contentView().get());
          if (frame.height() == 0.5) {
            topLines += frame.minY() == 0;
            // A line of height 0.5 that starts at 43.5 ends at 44, the bottom edge of the row.
            bottomLines += frame.minY() == 43.5;
            // Only direct children of the content view have an index that can be compared with the
            // panel's, so deeper lines are counted but not ranked.
            if (cell->chosenPanel() && view == cell->contentView()) {
              EXPECT_GT(layer(*cell, subview), layer(*cell, cell->chosenPanel())) << "a line hidden by the panel";
            }
          }
          walk(subview);
        }
      };
      walk(cell->contentView());
      EXPECT_EQ(topLines, 1) << "row " << row;
      // The top line of the next row closes the row above it, so only the last row needs a bottom
      // line: four lines in all for three rows.
      EXPECT_EQ(bottomLines, row == 2 ? 1 : 0) << "row " << row;
    }
  }
}

TEST_F(DataTwiceCellTest, ATableHandsItsRowsOutAgainUnderTheRowIdentifier) {
  auto screen = ui::ViewController::create();
  app.host(screen);
  auto list = std::make_shared<ProvinceList>();
  list->items = {{0, "北京市", true}, {0, "天津市", false}};
  auto table = ui::TableView::create({0, 0, 120, 440});
  table->setDataSource(list);
  screen->view()->addSubview(table);
  table->layoutIfNeeded();
  // Kept for the comparison by identity at the end, after the reload.
  auto first = table->visibleCells();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]->reuseIdentifier(), "DataTwiceCell");

  list->items[0].isChoose = false;
  list->items[1].isChoose = true;
  table->reloadData();
  table->layoutIfNeeded();
  // The cast is unchecked and relies on the data source handing out nothing but DataTwiceCell
  // rows.
  auto at = [&](int row) { return std::static_pointer_cast<DataTwiceCell>(table->cellForRowAtIndexPath({0, row})); };
  EXPECT_TRUE(looksPlain(*at(0)));
  EXPECT_TRUE(looksChosen(*at(1)));
  for (const auto& cell : table->visibleCells())
    EXPECT_NE(std::find(first.begin(), first.end(), cell), first.end()) << "reused, not made anew";
}

}  // namespace
