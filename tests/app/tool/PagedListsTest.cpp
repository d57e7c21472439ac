// Every endless list takes a page at the cost of that page: pulled up deep, a page asks its
// table for the heights of its own rows (and sections) alone, and its data source for the rows of
// its own sections alone, as many at page 9 as at page 3 (a wallet's month takes three pages),
// never for every row or section listed above them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/tool/PagedLists.h"
#include "support/CountedTableAsks.h"

namespace {

using paged_lists::kRowsPerPage;

// What the table asked while page `page` of `list` came.
struct PageCost {
  int rowHeights = -1;
  int sectionHeights = -1;
  int sectionRows = -1;
};

TEST(PagedListsTest, APageDeepInEveryListAsksItsTableForItsOwnRowsAlone) {
  for (const auto& list : paged_lists::lists()) {
    SCOPED_TRACE(list.title);
    paged_lists::World world(list);
    ASSERT_TRUE(world.signedIn);
    paged_lists::Shown shown = world.open();
    ASSERT_TRUE(shown.table) << "no paged table";
    ASSERT_EQ(shown.rows(), static_cast<std::size_t>(kRowsPerPage)) << "the first page is listed";
    auto counted = testing_support::CountedTableAsks::between(*shown.table);
    shown.table->layoutIfNeeded();
    const auto pulledTo = [&](int page) {
      const int rowsBefore = counted->rowHeights;
      const int sectionsBefore = counted->sectionHeights;
      const int countsBefore = counted->sectionRows;
      if (!world.pull(shown, page)) return PageCost{};
      PageCost cost{counted->rowHeights - rowsBefore, counted->sectionHeights - sectionsBefore,
                    counted->sectionRows - countsBefore};
      paged_lists::World::scrollToEnd(shown);
      return cost;
    };
    PageCost at3;
    for (int page = 2; page <= 3; ++page) at3 = pulledTo(page);
    PageCost at9;
    for (int page = 4; page <= 9; ++page) at9 = pulledTo(page);
    ASSERT_EQ(shown.rows(), static_cast<std::size_t>(9 * kRowsPerPage)) << "every page is listed once";
    EXPECT_EQ(at9.rowHeights, at3.rowHeights) << "rows' heights asked by page 9, page 3 asked " << at3.rowHeights;
    EXPECT_EQ(at9.sectionHeights, at3.sectionHeights)
        << "sections' heights asked by page 9, page 3 asked " << at3.sectionHeights;
    EXPECT_EQ(at9.sectionRows, at3.sectionRows) << "sections' rows asked by page 9, page 3 asked " << at3.sectionRows;
    // Its own rows, the one drawn as the last before it, and the row of figures over a list.
    EXPECT_LE(at9.rowHeights, kRowsPerPage + 2);
    EXPECT_LE(at9.sectionHeights, 2 * (kRowsPerPage + 2));
    EXPECT_LE(at9.sectionRows, kRowsPerPage + 2);
  }
}

}  // namespace
