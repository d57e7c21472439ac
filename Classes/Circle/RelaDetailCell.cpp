/*
 * Draws a comment row as one label with clear buttons over its names, and measures the height such
 * a row needs. The drawn and the measured text come from the same list of parts. The owner takes a
 * cell, gives it the comment, the reply flag and the detail block, and only then lays it out,
 * since the layout reads the first two from the cell. A tap goes from its button through the
 * network check and the friend test to the detail block.
 */
#include "Circle/RelaDetailCell.h"

#include <string_view>

#include "Circle/CircleFeedParts.h"
#include "Circle/CircleFriends.h"
#include "Circle/CircleKeys.h"
#include "Circle/CircleMeasure.h"
#include "Circle/CircleTexts.h"
#include "base/Text.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace circleKeys = CircleKeys;
namespace circleTexts = CircleTexts;

namespace {
constexpr double kFontSize = 14;
constexpr double kTextX = 10;
constexpr double kZoneWidth = 50;
constexpr double kZoneHeight = 30;
constexpr double kHeightMargin = 5;
constexpr const char* kTextColour = "#666666";

// The parts of a row's text in order: the writer, to whom the comment answers (when it is a
// reply), the colon and the comment.
template <class Add>
void textParts(const CommentSecondModel& comment, bool reply, Add add) {
  add(comment.user.nickname);
  if (reply) {
    add(circleTexts::kReplyWord);
    add(comment.touser.nickname);
  }
  add(circleTexts::kCommentColon);
  add(comment.content);
}
}  // namespace

std::shared_ptr<RelaDetailCell> RelaDetailCell::cellWithTableView(ui::TableView& table) {
  // The cast also gives null for a cell of another class, and then a new one is made. A reused
  // cell still holds its old label and buttons until relaNameDetailView replaces them.
  auto cell = std::dynamic_pointer_cast<RelaDetailCell>(table.dequeueReusableCell(kIdentifier));
  if (!cell) cell = std::make_shared<RelaDetailCell>();
  cell->contentView()->setBackgroundColor(ui::Color::whiteColor());
  return cell;
}

RelaDetailCell::RelaDetailCell() : ui::TableViewCell(Style::Value1, kIdentifier) {}

std::string RelaDetailCell::textOf(const CommentSecondModel& comment, bool reply) {
  std::string text;
  textParts(comment, reply, [&text](std::string_view part) { text += part; });
  return text;
}

double RelaDetailCell::getCellHeightComment(const CommentSecondModel& comment) {
  // The row's text with its spaces left out, gathered into one buffer reused row after row.
  thread_local std::string text;
  text.clear();
  const auto add = [](std::string_view part) {
    // Copies the stretches between spaces: "a b c" appends "a" and "b" in the loop and "c" after
    // it. Two spaces in a row append an empty stretch, which changes nothing.
    for (std::size_t space; (space = part.find(' ')) != std::string_view::npos; part.remove_prefix(space + 1))
      text.append(part.substr(0, space));
    text.append(part);
  };
  // A reply is told here by the addressee's id, while the drawn row goes by isTouser_, so the
  // owner has to set that flag by the same test for height and row to agree.
  textParts(comment, !comment.touser.userid.empty(), add);
  return CircleMeasure::sizeWithString(text, kFontSize, CircleMeasure::screenWidth() - 2 * kTextX).height +
         kHeightMargin;
}

void RelaDetailCell::relaNameDetailView(const CommentSecondModel& comment) {
  // A reused cell would otherwise show the new comment on top of the last one.
  if (contentLabel_) contentLabel_->removeFromSuperview();
  for (const auto& zone : nameZones_) zone->removeFromSuperview();
  nameZones_.clear();

  const std::string plain = textOf(comment, isTouser_);
  ui::AttributedString text(plain, {});
  const std::size_t length = text.length();
  text.addForegroundColor(0, length, CircleMeasure::colour(kTextColour));
  text.addFont(0, length, ui::Font::systemFont(kFontSize));
  text.addLineSpacing(0, length, 0);
  const ui::Color accent = CircleMeasure::colour(circleKeys::kAccentColour);
  // Ranges count UTF-16 units, not bytes: when "李明" answers "王强", the author starts at 0 and the
  // addressee at 2 + 2 = 4. The lengths come from CommMode_ but the text from `comment`, so both
  // must hold the same comment.
  const std::size_t author = base::text::utf16Length(CommMode_.user.nickname);
  text.addForegroundColor(0, author, accent);
  if (isTouser_)
    text.addForegroundColor(author + base::text::utf16Length(circleTexts::kReplyWord),
                            base::text::utf16Length(CommMode_.touser.nickname), accent);

  const ui::Size size = CircleMeasure::sizeWithString(plain, kFontSize, CircleMeasure::screenWidth() - 2 * kTextX);
  contentLabel_ = ui::Label::create({kTextX, 0, size.width, size.height});
  contentLabel_->setTextColor(CircleMeasure::colour(kTextColour));
  contentLabel_->setLineBreakMode(ui::LineBreakMode::CharWrap);
  contentLabel_->setFont(ui::Font::systemFont(kFontSize));
  contentLabel_->setAttributedText(std::move(text));
  contentLabel_->setTextAlignment(ui::TextAlignment::Left);
  contentLabel_->setNumberOfLines(0);
  contentLabel_->setEnabled(false);
  contentLabel_->setBackgroundColor(ui::Color::clearColor());
  contentView()->addSubview(contentLabel_);

  auto addZone = [this](double x, int tag, const std::string& name) {
    auto zone = ui::Button::create(ui::Button::Type::System, {x, 0, kZoneWidth, kZoneHeight});
    zone->setBackgroundColor(ui::Color::clearColor());
    zone->setTag(tag);
    zone->setAccessibilityLabel(name);
    // The cell owns the button and the button its action, so a strong pointer here would keep the
    // cell alive for ever.
    std::weak_ptr<RelaDetailCell> weak = std::dynamic_pointer_cast<RelaDetailCell>(shared_from_this());
    zone->addAction(
        [weak](ui::Control& control) {
          auto self = weak.lock();
          if (auto button = std::dynamic_pointer_cast<ui::Button>(control.shared_from_this()); self && button)
            self->pushPersonViewCOntroller(*button);
        },
        ui::Control::TouchUpInside);
    contentView()->addSubview(zone);
    nameZones_.push_back(std::move(zone));
  };
  addZone(kAuthorZoneX, circleKeys::kAuthorNameTag, CommMode_.user.nickname);
  if (isTouser_) addZone(kAddresseeZoneX, circleKeys::kAddresseeNameTag, CommMode_.touser.nickname);
}

void RelaDetailCell::pushPersonViewCOntroller(ui::Button& button) {
  if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
  getFriendList(std::to_string(button.tag()));
}

void RelaDetailCell::getFriendList(const std::string& tag) {
  const UserModel* doctor = nullptr;
  if (tag == std::to_string(circleKeys::kAuthorNameTag)) doctor = &CommMode_.user;
  if (tag == std::to_string(circleKeys::kAddresseeNameTag)) doctor = &CommMode_.touser;
  if (!doctor) return;
  // Copied because the cell may hold another comment by the time the answer comes; the block still
  // gets the id that was asked about. If the cell is gone, the answer is dropped.
  const std::string userid = doctor->userid;
  std::weak_ptr<RelaDetailCell> weak = std::dynamic_pointer_cast<RelaDetailCell>(shared_from_this());
  CircleFriends::isFriend(userid, [weak, userid](const std::string& friendFlag) {
    auto self = weak.lock();
    if (self && self->detail_) self->detail_(base::integerValue(userid), friendFlag);
  });
}
