/*
 * Checks the four row layouts InfoCell can build for a table. Each factory makes a cell with its
 * own reuse identifier, and a matching filler copies one ProfileInfoModel into the views of that
 * layout. The tests pair a factory with its filler, then read the views back, including after a
 * model without a picture and after a second fill of the same cell.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Tool/InfoCell.h"
#include "Tool/ProfileInfoModel.h"
#include "support/Sandbox.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

class InfoCellTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  std::shared_ptr<ui::TableView> table = ui::TableView::create({0, 0, 320, 480}, ui::TableView::Style::Grouped);
};

TEST_F(InfoCellTest, EachFactoryGivesItsLayoutAndFillerItsViews) {
  // The buffer holds 4 × 4 pixels of four bytes each, hence 64; the picture is compared later as
  // the one the views must show.
  auto avatar = ui::Image::withPixels(4, 4, std::vector<std::uint8_t>(64, 255));
  ProfileInfoModel model;
  model.title = "头像";
  model.name = "李医生";
  model.detail = "心内科";
  model.icon = avatar;

  auto icon = InfoCell::iconCellWithTableView(*table);
  icon->setIconDataWithModel(model);
  EXPECT_EQ(icon->reuseIdentifier(), "InfoCell");
  EXPECT_EQ(icon->iconTitle()->text(), "头像");
  EXPECT_EQ(icon->icon()->image(), avatar);
  EXPECT_EQ(icon->icon()->cornerRadius(), 5);
  EXPECT_EQ(icon->icon()->borderWidth(), 0.5);
  EXPECT_TRUE(icon->icon()->clipsToBounds());
  EXPECT_FALSE(icon->detailLabel()) << "only the views of its own layout";

  auto name = InfoCell::nameCellWithTableView(*table);
  name->setNameDataWithModel(model);
  EXPECT_EQ(name->reuseIdentifier(), "NameCell");
  EXPECT_EQ(name->nameTitle()->text(), "头像");
  EXPECT_EQ(name->realName()->text(), "李医生");

  auto code = InfoCell::DbarCodeCellWithTableView(*table);
  code->setDbarCodeDataWithModel(model);
  EXPECT_EQ(code->reuseIdentifier(), "DbarCodeCell");
  EXPECT_EQ(code->barCodeLabel()->text(), "头像");
  EXPECT_EQ(code->codeIcon()->image(), avatar);

  auto normal = InfoCell::normalCellWithTableView(*table);
  normal->setNormalDataWithModel(model);
  EXPECT_EQ(normal->reuseIdentifier(), "NormalCell");
  EXPECT_EQ(normal->normalTitle()->text(), "头像");
  EXPECT_EQ(normal->detailLabel()->text(), "心内科");
}

TEST_F(InfoCellTest, AnAvatarRowWithoutPictureKeepsItsFrameStyled) {
  // The model has no icon, so the corner radius and border must be set whether or not there is a
  // picture.
  ProfileInfoModel model;
  model.title = "头像";
  auto cell = InfoCell::iconCellWithTableView(*table);
  cell->setIconDataWithModel(model);
  EXPECT_FALSE(cell->icon()->image());
  EXPECT_EQ(cell->icon()->cornerRadius(), 5);
  EXPECT_EQ(cell->icon()->borderWidth(), 0.5);
}

TEST_F(InfoCellTest, ARefilledCellKeepsNothingOfTheRowBefore) {
  ProfileInfoModel first;
  first.title = "医院";
  first.detail = "协和医院";
  ProfileInfoModel second;
  second.title = "科室";
  auto cell = InfoCell::normalCellWithTableView(*table);
  cell->setNormalDataWithModel(first);
  cell->setNormalDataWithModel(second);
  EXPECT_EQ(cell->normalTitle()->text(), "科室");
  // The second model leaves `detail` empty. The filler has to write the label even then, otherwise
  // 协和医院 would stay beside 科室.
  EXPECT_EQ(cell->detailLabel()->text(), "");
}

}  // namespace
