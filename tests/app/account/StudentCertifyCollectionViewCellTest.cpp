// The one-picture cell of the picture grids: made by a collection view under its class
// name, its picture view fills the cell at every size.

#include <gtest/gtest.h>

#include <memory>

#include "Tool/StudentCertifyCollectionViewCell.h"
#include "support/Sandbox.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/ImageView.h"

namespace {

TEST(StudentCertifyCollectionViewCellTest, ACollectionViewMakesItByItsClassName) {
  testing_support::Sandbox sandbox;
  auto grid = ui::CollectionView::create({0, 0, 320, 200}, ui::CollectionViewFlowLayout::create());
  grid->registerClass<StudentCertifyCollectionViewCell>("StudentCertifyCollectionViewCell");
  auto cell = std::dynamic_pointer_cast<StudentCertifyCollectionViewCell>(
      grid->dequeueReusableCell("StudentCertifyCollectionViewCell", ui::IndexPath::forItem(0, 0)));
  ASSERT_TRUE(cell);
  ASSERT_TRUE(cell->imageView());
  EXPECT_TRUE(cell->imageView()->isDescendantOf(*cell->contentView()));
}

TEST(StudentCertifyCollectionViewCellTest, ThePictureFillsTheCell) {
  testing_support::Sandbox sandbox;
  for (double side : {61.0, 90.0}) {
    auto cell = StudentCertifyCollectionViewCell::create({0, 0, 40, 40});
    cell->setFrame({0, 0, side, side});
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->imageView()->frame(), (ui::Rect{0, 0, side, side})) << side;
  }
}

}  // namespace
