// The collection row: the title's place at rest and in the removal mode, the one mark and
// its picture, the literature row without a flag, the slide back, and the mark's touch.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Literature/CollectedCell.h"
#include "base/RunLoop.h"
#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/ViewController.h"

namespace {

// Drives one collection row in a hosted 320-wide screen under a manual clock and reads back its
// title, its mark button and the item its callback hands over. A test sets the flag, gives the row
// an item through the matching setter, then calls settle() so that the slide has ended before
// frames are read. The items are shared pointers, so a test can flip isShow on the same object and
// draw it again. Two tests skip settle() between draws to look at the row in the middle of a
// slide.
class CollectedCellTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  // Members are built in this order, so the manual clock is already in place when the harness and
  // the cell come to life.
  testing_support::ManualClockScope clock{1741915800};
  testing_support::AppHarness harness;
  std::shared_ptr<CollectedCell> cell = std::make_shared<CollectedCell>();

  CollectedCellTest() {
    auto screen = ui::ViewController::create();
    harness.host(screen);
    cell->setFrame({0, 0, 320, CollectedCell::kHeight});
    screen->view()->addSubview(cell);
    // Lets work queued by hosting the screen run before the test body starts.
    base::RunLoop::main().runPending();
  }

  // Lays the row out and lets its slide end.
  void settle() {
    // The extra 0.05 carries the clock past the end of the slide, so its closing step has run. The
    // layout pass then brings the frames up to date.
    harness.advance(CollectedCell::kSlideSeconds + 0.05);
    cell->layoutIfNeeded();
  }
  int marks() const {
    int count = 0;
    // Counts the buttons in the container instead of asking btn(), because btn() names a single
    // button and would not reveal a second one left behind by a redraw.
    for (const auto& view : cell->containView()->subviews()) count += std::dynamic_pointer_cast<ui::Button>(view) ? 1 : 0;
    return count;
  }
  double titleX() const { return cell->lbContent()->frame().x(); }
};

// isShow puts the row in the removal mode and needCancel marks the item. They are separate, so a
// row can show a mark that is not yet selected.
std::shared_ptr<PharmaThirdModel> pill(const std::string& title, bool isShow, bool needCancel) {
  auto model = std::make_shared<PharmaThirdModel>();
  model->id = "202";
  model->title = title;
  model->isShow = isShow;
  model->needCancel = needCancel;
  return model;
}

TEST_F(CollectedCellTest, AtRestTheTitleStandsSixteenFromTheLeftWithNoMark) {
  cell->setFlag("pill");
  cell->setPillModel(pill("阿司匹林肠溶片", false, false));
  settle();
  EXPECT_EQ(cell->lbContent()->text(), "阿司匹林肠溶片");
  EXPECT_DOUBLE_EQ(titleX(), CollectedCell::kRestInset);
  EXPECT_EQ(marks(), 0);
  EXPECT_FALSE(cell->btn());
  EXPECT_NEAR(cell->lbContent()->frame().midY(), CollectedCell::kHeight / 2, 0.5);
}

TEST_F(CollectedCellTest, InTheRemovalModeFiveRedrawsLeaveOneMarkAndTheTitleThirtyToTheRight) {
  cell->setFlag("pill");
  auto model = pill("阿司匹林肠溶片", true, false);
  // The clock stands still between the five draws, so each later one arrives while the first slide
  // is unfinished.
  for (int i = 0; i < 5; ++i) cell->setPillModel(model);
  settle();
  EXPECT_EQ(marks(), 1);
  // The shift counts from the rest inset and does not add up: five draws still move the title by
  // one kShift.
  EXPECT_DOUBLE_EQ(titleX(), CollectedCell::kRestInset + CollectedCell::kShift);
  ASSERT_TRUE(cell->btn());
  EXPECT_EQ(cell->btn()->frame(), (ui::Rect{10, 20.5, 22, 22}));
  // 11 is half the 22-point side, which makes the mark a circle.
  EXPECT_DOUBLE_EQ(cell->btn()->cornerRadius(), 11);
}

TEST_F(CollectedCellTest, TheMarksPictureFollowsTheItemsMark) {
  cell->setFlag("pill");
  // The last false matters: the picture has to go back to normal on a reused cell, not just become
  // selected.
  for (bool marked : {false, true, false}) {
    SCOPED_TRACE(marked);
    cell->setPillModel(pill("阿司匹林肠溶片", true, marked));
    settle();
    ASSERT_TRUE(cell->btn());
    EXPECT_EQ(cell->btn()->currentBackgroundImage()->name(), marked ? "remove_btn_selected" : "remove_btn_normal");
  }
}

TEST_F(CollectedCellTest, EachFlagDrawsItsOwnSlotAndTheLiteratureRowWithoutFlagDrawsItsRecord) {
  auto guide = std::make_shared<ClinicGuideModel>();
  guide->title = "指南";
  guide->isShow = true;
  auto article = std::make_shared<ArticleModel>();
  article->title = "资讯";
  auto record = std::make_shared<collectMode>();
  record->title = "文献";
  record->isShow = true;
  record->needCancel = true;

  cell->setFlag("guide");
  cell->setGuideModel(guide);
  settle();
  EXPECT_EQ(marks(), 1);
  // The same cell goes from a guide in the removal mode to an article at rest, so the guide's mark
  // must be gone once the slide ends.
  cell->setFlag("consult");
  cell->setArticleModel(article);
  settle();
  EXPECT_EQ(cell->lbContent()->text(), "资讯");
  EXPECT_EQ(marks(), 0) << "the article is at rest";

  std::vector<CollectedItem> handed;
  cell->setFlag("");
  cell->setResumeBlock([&](const CollectedItem& item) { handed.push_back(item); });
  cell->setArtMode(record);
  settle();
  EXPECT_EQ(cell->lbContent()->text(), "文献");
  ASSERT_TRUE(cell->btn());
  EXPECT_EQ(cell->btn()->currentBackgroundImage()->name(), "remove_btn_selected");
  ASSERT_TRUE(harness.tap(cell->btn())) << harness.lastError();
  ASSERT_EQ(handed.size(), 1u);
  // The item is a variant, and std::get throws when it holds another kind, so this line checks the
  // kind as well as the pointer.
  EXPECT_EQ(std::get<std::shared_ptr<collectMode>>(handed[0]), record);
}

TEST_F(CollectedCellTest, LeavingTheModeSlidesTheTitleBackAndTakesTheMarkAwayWhenTheSlideEnds) {
  cell->setFlag("pill");
  auto model = pill("阿司匹林肠溶片", true, true);
  cell->setPillModel(model);
  settle();
  ASSERT_EQ(marks(), 1);
  model->isShow = false;
  cell->setPillModel(model);
  // Read before the clock moves: the redraw starts the slide, and the mark goes when the slide
  // ends.
  EXPECT_EQ(marks(), 1) << "the mark stays while the title slides";
  harness.advance(CollectedCell::kSlideSeconds + 0.02);
  cell->layoutIfNeeded();
  EXPECT_EQ(marks(), 0);
  EXPECT_FALSE(cell->btn());
  EXPECT_DOUBLE_EQ(titleX(), CollectedCell::kRestInset);
}

TEST_F(CollectedCellTest, ASlideEndingAfterTheModeCameBackLeavesTheNewMark) {
  cell->setFlag("pill");
  auto model = pill("阿司匹林肠溶片", true, false);
  cell->setPillModel(model);
  settle();
  model->isShow = false;
  cell->setPillModel(model);
  // The mode returns before the clock has moved, so the end of the slide back arrives inside
  // settle() while the row shows its mark again. An ending that dropped the mark without looking
  // at the current state would leave none.
  model->isShow = true;
  cell->setPillModel(model);
  settle();
  EXPECT_EQ(marks(), 1);
  EXPECT_TRUE(cell->btn());
}

TEST_F(CollectedCellTest, TheMarksTouchHandsTheRowsItemToTheCallbackAndWithoutOneDoesNothing) {
  cell->setFlag("pill");
  auto model = pill("阿司匹林肠溶片", true, false);
  cell->setPillModel(model);
  settle();
  // No callback is set yet. The tap must still land on the button, and the item must stay
  // unmarked.
  ASSERT_TRUE(harness.tap(cell->btn())) << harness.lastError();
  EXPECT_FALSE(model->needCancel) << "the cell itself changes nothing";

  std::vector<CollectedItem> handed;
  cell->setResumeBlock([&](const CollectedItem& item) { handed.push_back(item); });
  cell->setPillModel(model);
  settle();
  ASSERT_TRUE(harness.tap(cell->btn())) << harness.lastError();
  ASSERT_EQ(handed.size(), 1u);
  // Shared pointers compare by address, so the callback must receive the row's own item and not an
  // equal copy.
  EXPECT_EQ(std::get<std::shared_ptr<PharmaThirdModel>>(handed[0]), model);
}

TEST_F(CollectedCellTest, AReusedRowDropsTheSeparatorsOfTheRowItWas) {
  cell->setFlag("pill");
  cell->setPillModel(pill("阿司匹林肠溶片", true, false));
  const std::size_t own = cell->contentView()->subviews().size();
  // Stands for a separator added from outside the cell. Reuse must bring the count back to exactly
  // the cell's own views, so clearing everything would fail as much as clearing nothing.
  cell->contentView()->addSubview(ui::View::create({0, 0, 320, 0.5}));
  cell->prepareForReuse();
  EXPECT_EQ(cell->contentView()->subviews().size(), own);
  EXPECT_TRUE(cell->lbContent()->superview());
  EXPECT_TRUE(cell->btn() && cell->btn()->superview()) << "the mark stays until the next draw says otherwise";
}

}  // namespace
