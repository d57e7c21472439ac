/*
 * Shows how many colleagues answered and lays out their avatars in a grid inside a table row. The
 * page asks rowHeight for the row's height, and layoutSubviews gives the grid what is left of it,
 * so the height alone decides how many lines are visible. Setting the model refreshes the count
 * and the grid, while taps on an avatar or the arrow are passed on to the delegate.
 */
#include "Mine/SendMoneyFriendNumberCell.h"

#include <algorithm>

#include "Mine/MineTexts.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {
namespace sendMoneyTexts = MineTexts::SendMoney;
constexpr const char* kIdentifier = "SendMoneyFriendNumberCell";
constexpr double kEmptyHeight = 45;
// The part of the row that isn't grid: kGridTop (45) above it and 10 below.
constexpr double kChrome = 55;
constexpr double kItemSpacing = 14;
constexpr double kLineSpacing = 10;
constexpr int kPerRow = 6;
constexpr double kGridLeft = 32;
constexpr double kGridTop = 45;

double screenWidth() { return ui::Screen::main().bounds().size.width; }
}  // namespace

std::shared_ptr<SendMoneyFriendNumberCell> SendMoneyFriendNumberCell::sendMoneyFriendNumberCellWithTableView(
    ui::TableView& tableView) {
  auto cell = std::dynamic_pointer_cast<SendMoneyFriendNumberCell>(tableView.dequeueReusableCell(kIdentifier));
  if (!cell) cell = std::make_shared<SendMoneyFriendNumberCell>();
  cell->wire();
  return cell;
}

// On a 375 wide screen (375 - 135) / 6 = 40. Six of these with five gaps of 14 take 310 of the
// grid's 313, so a seventh wraps. rowHeight repeats the 135, so change both together.
double SendMoneyFriendNumberCell::itemSide(double width) { return (width - 32 - 75 - 28) / kPerRow; }

// At width 375 a line is 40 + 10 = 50. No colleagues give 45, up to six give 105, and more give
// 155 while collapsed. Expanded with 30, (30 - 1) / 6 + 1 = 5 lines give 305; the -1 keeps a full
// last line from adding an empty one.
double SendMoneyFriendNumberCell::rowHeight(int docNum, int docNumCount, double width) {
  const double line = (width - 135) / kPerRow + kLineSpacing;
  if (docNum <= 0) return kEmptyHeight;
  if (docNum <= kPerRow) return line + kChrome;
  if (docNumCount <= kCollapsedAvatars) return line * 2 + kChrome;
  return line * ((docNumCount - 1) / kPerRow + 1) + kChrome;
}

SendMoneyFriendNumberCell::SendMoneyFriendNumberCell() : ui::TableViewCell(Style::Default, kIdentifier) {
  setSelectionStyle(SelectionStyle::None);
  const double width = screenWidth();
  friendNumLabel_ = ui::Label::create();
  friendNumLabel_->setFrame({16, 10, width - 80, 25});
  friendNumLabel_->setFont(ui::Font::systemFont(14));
  contentView()->addSubview(friendNumLabel_);
  showMoreBtn_ = ui::Button::create(ui::Button::Type::Custom, {width - 50, 8, 30, 30});
  showMoreBtn_->setImage(ui::Image::named("more_arrow"));
  showMoreBtn_->setAccessibilityLabel(sendMoneyTexts::kShowMore);
  contentView()->addSubview(showMoreBtn_);
  auto layout = ui::CollectionViewFlowLayout::create();
  const double side = itemSide(width);
  layout->setItemSize({side, side});
  layout->setMinimumInteritemSpacing(kItemSpacing);
  layout->setMinimumLineSpacing(kLineSpacing);
  // Whole points for the avatar's rounding: 30.83 on a 320 wide screen becomes 30.
  collectionCellWidth_ = static_cast<int>(side);
  collectionView_ = ui::CollectionView::create({kGridLeft, kGridTop, width - 2 * kGridLeft + 2, 0}, layout);
  collectionView_->registerClass<SendMoneyCollectionCell>(SendMoneyCollectionCell::kIdentifier);
  collectionView_->setScrollEnabled(false);
  // The grid holds all avatars even while collapsed; clipping hides the lines below its height.
  collectionView_->setClipsToBounds(true);
  contentView()->addSubview(collectionView_);
}

// Called by the factory once a shared_ptr owns the cell, as the weak references need. wired_ keeps
// a reused cell from adding the button's target again.
void SendMoneyFriendNumberCell::wire() {
  if (wired_) return;
  wired_ = true;
  auto self = selfAs<SendMoneyFriendNumberCell>();
  collectionView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(self));
  collectionView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(self));
  showMoreBtn_->addTarget(self, &SendMoneyFriendNumberCell::showMoreBtnAction, ui::Control::TouchUpInside);
}

void SendMoneyFriendNumberCell::setSendMoneyModel(const SendMoneyModel& model) {
  model_ = model;
  std::string text = sendMoneyTexts::kFriendsPrefix;
  // The full count, which may exceed the avatars laid out: 1000 is shown as 1000 above a grid of
  // 600.
  text += std::to_string(model.colleagues());
  text += sendMoneyTexts::kFriendsSuffix;
  friendNumLabel_->setText(text);
  collectionView_->reloadData();
  setNeedsLayout();
}

void SendMoneyFriendNumberCell::showMoreBtnAction() {
  if (auto delegate = delegate_.lock()) delegate->SendMoneyFriendNumberCellDidClickShowMoreBtn(*this);
}

int SendMoneyFriendNumberCell::numberOfItemsInSection(ui::CollectionView&, int) { return model_.avatars(); }

std::shared_ptr<ui::CollectionViewCell> SendMoneyFriendNumberCell::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                        const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<SendMoneyCollectionCell>(
      view.dequeueReusableCell(SendMoneyCollectionCell::kIdentifier, path));
  // Where the count exceeds the list, this passes a null entry: with a count of 8 and 5 entries,
  // the last three avatars show the default picture.
  cell->setColleague(model_.colleague(path.row), collectionCellWidth_);
  cell->setDelegate(std::weak_ptr<SendMoneyCollectionCellDelegate>(selfAs<SendMoneyFriendNumberCell>()));
  return cell;
}

void SendMoneyFriendNumberCell::SendMoneyCollectionCellDidClickFriendIcon(SendMoneyCollectionCell& cell) {
  if (auto delegate = delegate_.lock()) delegate->SendMoneyCollectionCellDidClickFriendIcon(*this, cell.inviteId());
}

void SendMoneyFriendNumberCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect frame = collectionView_->frame();
  // Only the height follows the row. An empty row is 45 high, less than kChrome, so the result is
  // held at 0.
  collectionView_->setFrame(
      {frame.x(), frame.y(), frame.width(), std::max(0.0, contentView()->bounds().height() - kChrome)});
}
