/*
 * Lays out a doctor's row once, in the constructor, and refills it through loadData whenever the
 * table reuses it. The add button reads the model stored by the last loadData, so a tap concerns
 * the doctor the row shows at that moment.
 */
#include "Contacts/FriendListTableViewCell.h"

#include "Contacts/ContactsTexts.h"
#include "Contacts/InputAuthViewController.h"
#include "Tool/CommonTool.h"
#include "base/Text.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace friendListTexts = ContactsTexts::FriendList;

namespace {
constexpr const char* kPlaceholder = "doctor_defaultImage";
// The picture starts at 10 and is 40 wide, so the text begins after another gap of 10.
constexpr double kTextX = 60;
constexpr double kButtonWidth = 50;
}  // namespace

std::shared_ptr<FriendListTableViewCell> FriendListTableViewCell::dequeue(ui::TableView& table,
                                                                         const SearchFriendModel& model) {
  // The cast gives null both when the table has no cell to reuse and when the cell is of another
  // type; either way a new one is made.
  auto cell = std::dynamic_pointer_cast<FriendListTableViewCell>(table.dequeueReusableCell(kReuseIdentifier));
  if (!cell) cell = std::make_shared<FriendListTableViewCell>();
  cell->loadData(model);
  return cell;
}

FriendListTableViewCell::FriendListTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  setSelectionStyle(SelectionStyle::None);
  const double width = ui::Screen::main().bounds().width();
  // The 20 is a gap of 10 on each side of the button. At a width of 320 the text gets 320 - 60 -
  // 50 - 20 = 190: name and title take 95 each, the hospital line all 190. It ends at 250, and the
  // button starts at 260.
  const double textWidth = width - kTextX - kButtonWidth - 20;
  avatarImageView_ = ui::ImageView::create({10, 10, 40, 40});
  contentView()->addSubview(avatarImageView_);
  nameLabel_ = ui::Label::create({kTextX, 8, textWidth / 2, 22});
  nameLabel_->setFont(ui::Font::systemFont(16));
  contentView()->addSubview(nameLabel_);
  idenLabel_ = ui::Label::create({kTextX + textWidth / 2, 8, textWidth / 2, 22});
  idenLabel_->setFont(ui::Font::systemFont(13));
  idenLabel_->setTextColor(ui::Color::grayColor());
  contentView()->addSubview(idenLabel_);
  hospitalLabel_ = ui::Label::create({kTextX, 32, textWidth, 20});
  hospitalLabel_->setFont(ui::Font::systemFont(13));
  hospitalLabel_->setTextColor(ui::Color::grayColor());
  contentView()->addSubview(hospitalLabel_);
  addButton_ = ui::Button::create(ui::Button::Type::Custom, {width - kButtonWidth - 10, 15, kButtonWidth, 30});
  addButton_->setTitle(std::string(friendListTexts::kAdd));
  // The button lives and dies with the cell.
  addButton_->addAction([this](ui::Control&) { addNewFriend(); }, ui::Control::TouchUpInside);
  contentView()->addSubview(addButton_);
}

void FriendListTableViewCell::loadData(const SearchFriendModel& model) {
  // This copy must be replaced on every reuse, or the add button would ask the doctor the cell
  // showed before.
  model_ = model;
  nameLabel_->setText(model.realname);
  hospitalLabel_->setText(
      base::text::format(friendListTexts::kPlaceFormat, model.subject2.c_str(), model.hospital.c_str()));
  idenLabel_->setText(model.job);
  loader_.setImageWithURL(avatarImageView_, model.photo, ui::Image::named(kPlaceholder));
}

void FriendListTableViewCell::addNewFriend() {
  auto screen = CommonTool::findNearsetViewController(addButton_);
  // A search's results lie over the screen, in its navigation stack's own view.
  auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(screen);
  if (!navigation && screen) navigation = screen->navigationController();
  // Without a navigation stack there is nowhere to push the request screen, so the tap does
  // nothing.
  if (!navigation) return;
  navigation->pushViewController(InputAuthViewController::initWithNibName("InputAuthViewController", "", model_.pid),
                                 true);
}
