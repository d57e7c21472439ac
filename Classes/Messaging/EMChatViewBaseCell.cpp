/*
 * Builds the avatar and name label of a chat row and binds them to a message. made creates the
 * cell first and then calls build, because the tap action and the overridable setup need a
 * finished, shared object. A cell is built for one side and kind and filled later through
 * setMessageModel, so the model given to build is not kept, and isSender is false until
 * setMessageModel has run.
 */
#include "Messaging/EMChatViewBaseCell.h"

#include "Messaging/MessageExtension.h"
#include "Messaging/MessagingKeys.h"
#include "Tool/UIResponderRouter.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TapGestureRecognizer.h"

namespace {

const char* kindName(const MessageModel& model) {
  switch (model.type) {
    case MessageModel::Text:
      // A text message carrying share data counts as a kind of its own, since it needs another
      // bubble; without a message object it is plain text.
      return model.message && MessageExtension::isShare(model.message->ext()) ? "Share" : "Text";
    case MessageModel::Image: return "Image";
    case MessageModel::Video: return "Video";
    case MessageModel::Location: return "Location";
    case MessageModel::Voice: return "Audio";
    default: return "";
  }
}

}  // namespace

std::shared_ptr<EMChatViewBaseCell> EMChatViewBaseCell::create(const std::shared_ptr<MessageModel>& model,
                                                               const std::string& reuseIdentifier) {
  return made<EMChatViewBaseCell>(model, reuseIdentifier);
}

EMChatViewBaseCell::EMChatViewBaseCell(Style style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {}

void EMChatViewBaseCell::build(const MessageModel& model) {
  headImageView_ = ui::ImageView::create({kAvatarMargin, kAvatarTop, kAvatarSide, kAvatarSide});
  headImageView_->setUserInteractionEnabled(true);
  headImageView_->setBackgroundColor(ui::Color::clearColor());
  auto tap = ui::TapGestureRecognizer::create();
  // The cell owns the avatar and the avatar its recogniser, so a strong capture would close a
  // cycle and the cell would never be freed.
  std::weak_ptr<EMChatViewBaseCell> weak = selfAs<EMChatViewBaseCell>();
  tap->addAction([weak](ui::GestureRecognizer&) {
    if (auto self = weak.lock()) self->avatarTapped();
  });
  headImageView_->addGestureRecognizer(tap);
  contentView()->addSubview(headImageView_);
  nameLabel_ = ui::Label::create();
  nameLabel_->setBackgroundColor(ui::Color::clearColor());
  nameLabel_->setTextColor(ui::Color::grayColor());
  nameLabel_->setTextAlignment(ui::TextAlignment::Center);
  nameLabel_->setFont(ui::Font::systemFont(12));
  contentView()->addSubview(nameLabel_);
  // Runs last, so that overrides find the avatar and the label in place.
  setupSubviewsForMessageModel(model);
}

void EMChatViewBaseCell::setupSubviewsForMessageModel(const MessageModel& model) {
  // Only a starting position; layoutSubviews sets the frame again from the stored model.
  const double x = model.isSender ? bounds().width() - kAvatarSide - kAvatarMargin : 0;
  headImageView_->setFrame({x, kAvatarTop, kAvatarSide, kAvatarSide});
}

void EMChatViewBaseCell::setMessageModel(std::shared_ptr<MessageModel> model) {
  messageModel_ = std::move(model);
  nameLabel_->setHidden(!messageModel_ || !messageModel_->isChatGroup);
  loadAvatar(messageModel_ ? messageModel_->headImageURL : std::string(), "chatListCellHead");
  setNeedsLayout();
}

void EMChatViewBaseCell::loadAvatar(const std::string& url, const char* placeholder) {
  avatar_.setImageWithURL(headImageView_, url, ui::Image::named(placeholder));
}

void EMChatViewBaseCell::avatarTapped() { headImagePressed(); }

void EMChatViewBaseCell::headImagePressed() {
  UIResponderRouter::routerEventWithName(*this, MessagingKeys::RouterEvent::kHeadImageTap,
                                         {{MessagingKeys::RouterEvent::kMessageKey, messageModel_}});
}

std::string EMChatViewBaseCell::cellIdentifierForMessageModel(const MessageModel& model) {
  // A received share gives MessageCellReceiverShare. Cells of one identifier must have the same
  // parts, as setMessageModel does not rebuild a cell for another side or kind.
  return std::string("MessageCell") + (model.isSender ? "Sender" : "Receiver") + kindName(model);
}

double EMChatViewBaseCell::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&, const MessageModel&) {
  return 48;
}

void EMChatViewBaseCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const double width = bounds().width();
  // In a row 320 wide, own avatars start at 275 and received ones at 5.
  const double x = isSender() ? width - kAvatarSide - kAvatarMargin : kAvatarMargin;
  headImageView_->setFrame({x, kAvatarTop, kAvatarSide, kAvatarSide});
  nameLabel_->setFrame({x, kAvatarTop + kAvatarSide, kAvatarSide, kNameHeight});
}
