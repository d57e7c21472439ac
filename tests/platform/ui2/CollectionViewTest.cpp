/*
 * Exercises a collection view with a flow layout: where items and headers are placed, which cells
 * are asked for, and how updates and selection behave. One object serves as both data source and
 * delegate and records what it is asked and told. Each test sets up the layout and that object
 * first and then calls show, which builds the grid and runs its first layout. After that it
 * compares frames, requests and visible cells with figures worked out by hand.
 */
#include <gtest/gtest.h>

#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Automation.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewDelegateFlowLayout.h"
#include "ui/Label.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

using ui::IndexPath;
using ui::Rect;

struct TileCell : ui::CollectionViewCell {
  std::shared_ptr<ui::Label> label = ui::Label::create();
  // The label goes into the content view and not the cell itself; layoutSubviews then stretches it
  // over the content view's bounds.
  TileCell() { contentView()->addSubview(label); }
  void layoutSubviews() override {
    ui::CollectionViewCell::layoutSubviews();
    label->setFrame(contentView()->bounds());
  }
};

// Serves the grid from plain fields that a test fills in beforehand. The asked list gains one
// entry per cell request, so its size tells how many cells the grid really wanted.
struct Tiles : ui::CollectionViewDataSource, ui::CollectionViewDelegateFlowLayout {
  std::vector<int> counts{7};
  std::map<IndexPath, ui::Size> sizes;
  std::optional<ui::Size> header;
  std::vector<IndexPath> asked;
  std::vector<IndexPath> selected;
  int numberOfSectionsInCollectionView(ui::CollectionView&) override { return static_cast<int>(counts.size()); }
  int numberOfItemsInSection(ui::CollectionView&, int section) override { return counts[section]; }
  std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                 const IndexPath& p) override {
    asked.push_back(p);
    // The cast is unchecked and relies on show having registered TileCell under "tile".
    auto cell = std::static_pointer_cast<TileCell>(view.dequeueReusableCell("tile", p));
    // The text names the section and item, as in "0-2", which also gives the harness something to
    // tap by.
    cell->label->setText(std::to_string(p.section) + "-" + std::to_string(p.item()));
    return cell;
  }
  std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElementOfKind(ui::CollectionView& view,
                                                                                const std::string& kind,
                                                                                const IndexPath& p) override {
    return view.dequeueReusableSupplementaryView(kind, "head", p);
  }
  std::optional<ui::Size> sizeForItemAtIndexPath(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                 const IndexPath& p) override {
    auto it = sizes.find(p);
    // No value means this item has no size of its own and takes the layout's item size.
    if (it == sizes.end()) return std::nullopt;
    return it->second;
  }
  std::optional<ui::Size> referenceSizeForHeaderInSection(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                          int) override {
    return header;
  }
  void didSelectItemAtIndexPath(ui::CollectionView&, const IndexPath& p) override { selected.push_back(p); }
};

struct CollectionViewTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
  std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
  std::shared_ptr<Tiles> tiles = std::make_shared<Tiles>();
  std::shared_ptr<ui::CollectionViewFlowLayout> layout = ui::CollectionViewFlowLayout::create();
  std::shared_ptr<ui::CollectionView> grid;

  // Set counts, sizes and layout before calling this, because the first layout happens inside it.
  // The grid is null until then.
  void show(Rect frame = {0, 0, 320, 400}) {
    app.host(screen);
    grid = ui::CollectionView::create(frame, layout);
    grid->registerClass<TileCell>("tile");
    grid->registerSupplementaryClass(ui::CollectionView::kSectionHeader, "head",
                                     [] { return std::make_shared<ui::CollectionReusableView>(); });
    grid->setDataSource(tiles);
    grid->setDelegate(tiles);
    screen->view()->addSubview(grid);
    // Lays out now instead of at the next turn of the loop, so a test can look at frames and
    // requests straight away.
    grid->layoutIfNeeded();
  }
  // Dereferences the attributes without a check, so the path must name an existing item.
  Rect frameOf(IndexPath p) { return grid->layoutAttributesForItemAtIndexPath(p)->frame; }
};

TEST_F(CollectionViewTest, FlowLayoutFillsLinesSpreadsFullOnesAndKeepsTheLastAtMinimumSpacing) {
  layout->setItemSize({70, 70});
  layout->setSectionInset({10, 10, 10, 10});
  layout->setMinimumInteritemSpacing(10);
  layout->setMinimumLineSpacing(5);
  show();
  // 300 points of room: only three fit (70·3 + 10·2 = 230; a fourth needs 310), spread to 45 apart.
  EXPECT_EQ(frameOf({0, 0}), (Rect{10, 10, 70, 70}));
  // The three items use 210 of the 300 points, and the other 90 are split over two gaps: 10 + 70 +
  // 45 = 125.
  EXPECT_EQ(frameOf({0, 1}), (Rect{125, 10, 70, 70}));
  EXPECT_EQ(frameOf({0, 2}), (Rect{240, 10, 70, 70}));
  // The next line starts below the first: 10 + 70 + 5 = 85.
  EXPECT_EQ(frameOf({0, 3}), (Rect{10, 85, 70, 70}));
  // The last line (items 6) keeps the minimum spacing from the start.
  EXPECT_EQ(frameOf({0, 6}), (Rect{10, 160, 70, 70}));
  // The last line starts at 160, so the height is 160 + 70 + the bottom inset of 10.
  EXPECT_EQ(grid->contentSize(), (ui::Size{320, 240}));
  EXPECT_EQ(tiles->asked.size(), 7u);
}

TEST_F(CollectionViewTest, PerItemSizesHeadersAndALoneWideItemCentred) {
  tiles->counts = {3, 2};
  tiles->header = ui::Size{0, 30};
  // Only two items have their own size. Two widths of 200 do not fit in 320, so the first item
  // gets a line alone; 200 + 10 + 100 = 310 does fit, so the other two share one.
  tiles->sizes = {{{0, 0}, {200, 50}}, {{0, 1}, {200, 20}}};
  layout->setItemSize({100, 100});
  layout->setMinimumLineSpacing(0);
  show();
  // A line of one item that is not the last is centred; the next two share the last line,
  // left-aligned, each centred across the line's height (100, the tallest).
  EXPECT_EQ(frameOf({0, 0}), (Rect{60, 30, 200, 50}));
  // The line begins at 80, below the header (30) and the first line (50). An item 20 high centred
  // in 100 moves down by 40.
  EXPECT_EQ(frameOf({0, 1}), (Rect{0, 80 + 40, 200, 20}));
  EXPECT_EQ(frameOf({0, 2}), (Rect{210, 80, 100, 100}));
  auto header = layout->layoutAttributesForSupplementaryView(ui::CollectionView::kSectionHeader, {1, 0});
  ASSERT_TRUE(header);
  // Section 0 ends at 80 + 100 = 180. The header was asked for with width 0, yet it spans the
  // grid: only its height counts when scrolling vertically.
  EXPECT_EQ(header->frame, (Rect{0, 180, 320, 30}));
  // The data source's header views stand in the layout's places.
  int headers = 0;
  for (auto& view : grid->subviews())
    if (dynamic_cast<ui::CollectionReusableView*>(view.get()) && !dynamic_cast<ui::CollectionViewCell*>(view.get())) {
      ++headers;
      EXPECT_EQ(view->frame().height(), 30);
    }
  EXPECT_EQ(headers, 2);
  EXPECT_EQ(frameOf({1, 1}), (Rect{110, 210, 100, 100}));
  // The second section's items start at 180 + 30 = 210 and are 100 high.
  EXPECT_EQ(grid->contentSize().height, 310);
}

TEST_F(CollectionViewTest, AHorizontalLayoutFillsColumnsAndPages) {
  tiles->counts = {5};
  layout->setScrollDirection(ui::CollectionViewFlowLayout::ScrollDirection::Horizontal);
  layout->setItemSize({320, 400});
  layout->setMinimumLineSpacing(0);
  show();
  grid->setPagingEnabled(true);
  // Each item fills the whole 320 by 400 frame, so five of them stand side by side: 5 · 320 =
  // 1600.
  EXPECT_EQ(grid->contentSize(), (ui::Size{1600, 400}));
  EXPECT_EQ(tiles->asked, (std::vector<IndexPath>{{0, 0}}));
  ASSERT_TRUE(ui::automation::page(2));
  // Pages count from zero, so page 2 starts at 2 · 320 and shows only the third item.
  EXPECT_EQ(grid->contentOffset().x, 640);
  EXPECT_EQ(grid->indexPathsForVisibleItems(), (std::vector<IndexPath>{{0, 2}}));
  EXPECT_EQ(grid->visibleCells().size(), 1u);
}

TEST_F(CollectionViewTest, ManyItemsAskOnlyForThoseInViewAndReuseCells) {
  tiles->counts = {3000};
  layout->setItemSize({100, 100});
  show();
  std::size_t first = tiles->asked.size();
  EXPECT_EQ(first, 12u);  // 3 a line, 4 lines in 400 points
  grid->setContentOffset({0, 110 * 500});
  EXPECT_EQ(grid->visibleCells().size(), 12u);
  EXPECT_EQ(grid->indexPathsForVisibleItems().front(), (IndexPath{0, 1500}));
}

TEST_F(CollectionViewTest, UpdatesAreCheckedAndSelectionFollows) {
  show();
  ASSERT_TRUE(app.tap("0-2"));
  EXPECT_EQ(tiles->selected, (std::vector<IndexPath>{{0, 2}}));
  // The counts change before the update because the grid checks them against it: 7 items less one
  // deleted must equal 6.
  tiles->counts = {6};
  EXPECT_TRUE(grid->performBatchUpdates([&] { grid->deleteItemsAtIndexPaths({{0, 0}}); }));
  // The selected item was 2; with item 0 gone the same item is now number 1.
  EXPECT_EQ(grid->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 1}}));
  EXPECT_EQ(grid->numberOfItemsInSection(0), 6);

  tiles->counts = {9};
  testing::internal::CaptureStderr();
  // Starts as true, so a false afterwards can only come from the completion handler.
  bool applied = true;
  // One insertion into 6 items allows 7, but the data source says 9. The update is refused and
  // logged, and the grid then takes the data source's count.
  grid->performBatchUpdates([&] { grid->insertItemsAtIndexPaths({{0, 6}}); }, [&](bool ok) { applied = ok; });
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(applied);
  EXPECT_NE(log.find("collection view: invalid update: the number of items in section 0 after the update (9)"),
            std::string::npos)
      << log;
  EXPECT_EQ(grid->numberOfItemsInSection(0), 9);
}

TEST_F(CollectionViewTest, AnUnregisteredIdentifierIsAnErrorNotACrash) {
  // Changes only the cell request, asking for an identifier that show never registers.
  struct Unregistered : Tiles {
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                   const IndexPath& p) override {
      return view.dequeueReusableCell("nobody", p);
    }
  };
  // Replaced before show, which hands this object to the grid. Capturing also has to start first,
  // since the error is logged during the layout inside show.
  tiles = std::make_shared<Unregistered>();
  testing::internal::CaptureStderr();
  show();
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("no cell class registered for \"nobody\""), std::string::npos) << log;
  // Every item still gets a cell, so a missing registration leaves no gaps in the grid.
  EXPECT_EQ(grid->visibleCells().size(), 7u);
}

}  // namespace
