/*
 * Shows the names of a post's praisers as links, computes the row's height ahead of display and
 * turns a tapped name into a user id with a friend flag. A cell comes from the table's reuse queue
 * or is made and subscribed once to the scroll notifications; each fill then replaces its icon and
 * text view. A tap looks the name up in the post set on the cell, and the owner's block runs when
 * the friend answer arrives. The height comes from a measuring text of its own, not from the text
 * displayed.
 */
#include "Circle/RelaPraiseCell.h"

#include <algorithm>

#include "Circle/BoolEstance.h"
#include "Circle/CircleFriends.h"
#include "Circle/CircleKeys.h"
#include "Circle/CircleMeasure.h"
#include "Circle/CircleTexts.h"
#include "base/NotificationCenter.h"
#include "base/Text.h"
#include "base/Value.h"
#include "services/Analytics.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/LinkedTextView.h"
#include "ui/TableView.h"

namespace circleKeys = CircleKeys;
namespace circleTexts = CircleTexts;

namespace {
constexpr double kFontSize = 14;
constexpr double kIconOrigin = 11;
constexpr double kIconSide = 12;
constexpr double kTextX = 26;
constexpr double kMeasureInset = 36;
constexpr double kExtraWidth = 10;
constexpr double kExtraHeight = 20;
constexpr double kLineSpacing = 3;
constexpr double kHeightMargin = 7;
constexpr const char* kTextColour = "#666666";
// The count the height measures, whatever the real one.
constexpr const char* kMeasuredCount = "123";

// Wraps at the same width and font size as the fill. The inset of 36 is the text's x of 26 plus
// the extra width of 10: on a screen 320 wide the text wraps at 284, and a view for a full line is
// 294 wide and ends at 26 + 294 = 320.
double measuredHeight(const std::string& text) {
  return CircleMeasure::sizeWithString(text, kFontSize, CircleMeasure::screenWidth() - kMeasureInset).height;
}
}  // namespace

std::shared_ptr<RelaPraiseCell> RelaPraiseCell::cellWithTableView(ui::TableView& table) {
  auto cell = std::dynamic_pointer_cast<RelaPraiseCell>(table.dequeueReusableCell(kIdentifier));
  if (cell) return cell;
  cell = std::make_shared<RelaPraiseCell>();
  // Has to wait until a shared_ptr owns the cell, since shared_from_this does not work in the
  // constructor. Dequeued cells skip it because they subscribed when they were made; a second call
  // would add second observers.
  cell->observeScrolling();
  return cell;
}

RelaPraiseCell::RelaPraiseCell() : ui::TableViewCell(Style::Default, kIdentifier) {}

void RelaPraiseCell::observeScrolling() {
  // The handlers capture only a weak pointer, so the subscription does not keep the cell alive;
  // after the cell is gone, lock() gives null and the handler does nothing.
  std::weak_ptr<RelaPraiseCell> weak = std::dynamic_pointer_cast<RelaPraiseCell>(shared_from_this());
  auto& centre = base::NotificationCenter::defaultCenter();
  centre.addObserver(std::weak_ptr<void>(weak), circleKeys::kScrollNotification, [weak](const base::Notification&) {
    if (auto self = weak.lock()) self->scroll();
  });
  centre.addObserver(std::weak_ptr<void>(weak), circleKeys::kScrollEndNotification, [weak](const base::Notification&) {
    if (auto self = weak.lock()) self->scrollEnd();
  });
}

std::string RelaPraiseCell::namesText(const std::vector<PraiseModel>& praisers, const std::string& praNum) {
  const std::size_t shown = std::min<std::size_t>(praisers.size(), kShownNames);
  std::string names;
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) names += ",";
    names += praisers[i].nickname;
  }
  // The count comes from the server's text, not from the length of the list: "12" with three
  // praisers gives those three names and the number 12, while "5" gives the bare names.
  const int count = base::intValue(praNum);
  if (count >= kManyPraises) return base::text::format(circleTexts::kPraisersFormat, names.c_str(), count);
  return names;
}

// Works on a cell never filled too. The views are detached before the pointers are dropped,
// because afterwards the cell has nothing left to remove them by.
void RelaPraiseCell::clear() {
  if (icon_) icon_->removeFromSuperview();
  if (linkedTextView1_) linkedTextView1_->removeFromSuperview();
  icon_.reset();
  linkedTextView1_.reset();
}

// Drops the views and the copied list only. The models, the detail switch and the owner's block
// stay as they were until the owner sets them again.
void RelaPraiseCell::prepareForReuse() {
  clear();
  userArray_.clear();
}

void RelaPraiseCell::initThePraiseUser(const std::vector<PraiseModel>& praisers, const std::string& praNum) {
  BoolEstance::sharedInstance()->setIsCommit(false);
  userArray_ = praisers;
  clear();

  // Every part of the names between commas is one link.
  std::vector<std::string> links;
  // The same cap as in namesText, so that links are made only for names the text contains.
  const std::size_t shown = std::min<std::size_t>(praisers.size(), kShownNames);
  for (std::size_t i = 0; i < shown; ++i) {
    std::string_view name = praisers[i].nickname;
    // Cuts at each comma and keeps the rest for the next turn: "Li,Wu" adds "Li" here and "Wu"
    // after the loop. A name without a comma skips the loop and is added whole.
    for (std::size_t comma = name.find(','); comma != std::string_view::npos; comma = name.find(',')) {
      links.emplace_back(name.substr(0, comma));
      name.remove_prefix(comma + 1);
    }
    links.emplace_back(name);
  }
  const std::string text = namesText(praisers, praNum);

  icon_ = ui::ImageView::create(ui::Image::named(circleKeys::kSmallPraiseImage));
  icon_->setFrame({kIconOrigin, kIconOrigin, kIconSide, kIconSide});
  addSubview(icon_);

  const ui::Size size = CircleMeasure::sizeWithString(text, kFontSize, CircleMeasure::screenWidth() - kMeasureInset);
  linkedTextView1_ = ui::LinkedTextView::create({kTextX, 0, size.width + kExtraWidth, size.height + kExtraHeight});
  linkedTextView1_->setBackgroundColor(ui::Color::clearColor());
  linkedTextView1_->setFont(ui::Font::systemFont(kFontSize));
  linkedTextView1_->setTextColor(CircleMeasure::colour(kTextColour));
  linkedTextView1_->setLineSpacing(BoolEstance::sharedInstance()->isCommit() ? 0 : kLineSpacing);
  linkedTextView1_->setLinkColor(CircleMeasure::colour(circleKeys::kAccentColour));
  linkedTextView1_->setText(text);
  linkedTextView1_->setLinks(std::move(links));
  std::weak_ptr<RelaPraiseCell> weak = std::dynamic_pointer_cast<RelaPraiseCell>(shared_from_this());
  // The cell owns the text view and the view gets this handler, so a strong capture would form a
  // cycle that keeps both alive.
  linkedTextView1_->setHandler([weak](const std::string& link) {
    if (auto self = weak.lock()) self->tapName(link);
  });
  contentView()->addSubview(linkedTextView1_);
}

std::string RelaPraiseCell::measuringText(const std::vector<PraiseModel>& praisers, const char* separator) {
  std::string measuring;
  const std::size_t counted = std::min<std::size_t>(praisers.size(), kManyPraises);
  for (std::size_t i = 0; i < counted; ++i) {
    std::string before = praisers[i].nickname;
    before += separator;
    // Putting each name in front reverses the order: A, B and C with a blank as separator give "C
    // B A ", with the separator also after the last name.
    measuring = before + measuring;
  }
  return measuring;
}

std::string RelaPraiseCell::withMeasuredCount(const std::string& measuring) {
  std::string withCount = measuring;
  withCount += "等";
  withCount += kMeasuredCount;
  withCount += "人";
  return withCount;
}

double RelaPraiseCell::getPraiseCellHeight(const RelaNameMode& post) {
  if (post.praiselist.empty()) return 0;
  const std::string measuring = measuringText(post.praiselist, " ");
  // The count is tested before the length of the list: a praiseNum of "9" with the two praisers A
  // and B measures "B A 等123人".
  if (base::intValue(post.praiseNum) >= kManyPraises) return measuredHeight(withMeasuredCount(measuring)) + kHeightMargin;
  if (post.praiselist.size() <= static_cast<std::size_t>(kShownNames)) return measuredHeight(measuring) + kHeightMargin;
  return kHeightMargin;
}

void RelaPraiseCell::tapName(const std::string& nickname) {
  services::Analytics::shared()->event(circleKeys::kPraiseNameEvent);
  // The lookup uses the post set on the cell, not the list passed to the fill, so the owner must
  // set the model that matches isDetail_ before a name can be found. The event above is sent even
  // when no praiser matches.
  const std::vector<PraiseModel>& praisers = isDetail_ ? DetaMode_.praiselist : model_.praiselist;
  const auto found = std::find_if(praisers.begin(), praisers.end(),
                                  [&](const PraiseModel& praiser) { return praiser.nickname == nickname; });
  if (found != praisers.end()) getFriendList(found->userid);
}

void RelaPraiseCell::getFriendList(const std::string& userid) {
  std::weak_ptr<RelaPraiseCell> weak = std::dynamic_pointer_cast<RelaPraiseCell>(shared_from_this());
  // The id is captured by value because the reference may point into a model that is replaced
  // before the answer comes. The owner's block is read only then, so the one set at that moment is
  // called.
  CircleFriends::isFriend(userid, [weak, userid](const std::string& friendFlag) {
    auto self = weak.lock();
    if (self && self->userInfor_) self->userInfor_(base::integerValue(userid), friendFlag);
  });
}

void RelaPraiseCell::scroll() {
  // There is no text view before the first fill or after a reuse, hence the test.
  if (linkedTextView1_) linkedTextView1_->setUserInteractionEnabled(false);
}

void RelaPraiseCell::scrollEnd() {
  if (linkedTextView1_) linkedTextView1_->setUserInteractionEnabled(true);
}
