/*
 * Completes a chat row: picks a bubble for the message's kind, fills and sizes it, and puts it
 * beside the avatar, with a spinner or retry button next to own messages. The parts are made once
 * in setupSubviewsForMessageModel; setMessageModel then binds a message and gives the bubble its
 * size, and layoutSubviews positions everything from that size. Row heights come from functions
 * that need no cell, so their choice by kind must match that of bubbleViewForMessageModel.
 */
#include "Messaging/EMChatViewCell.h"

#include <cmath>

#include "Account/DoctorInfo.h"
#include "Contacts/ContactsScreens.h"
#include "Messaging/EMChatAudioBubbleView.h"
#include "Messaging/EMChatImageBubbleView.h"
#include "Messaging/EMChatLocationBubbleView.h"
#include "Messaging/EMChatShareBubbleView.h"
#include "Messaging/EMChatTextBubbleView.h"
#include "Messaging/EMChatVideoBubbleView.h"
#include "Messaging/ImName.h"
#include "Messaging/MessageExtension.h"
#include "Messaging/MessagingKeys.h"
#include "Patients/PatientsScreens.h"
#include "Tool/CommonTool.h"
#include "Tool/UIResponderRouter.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ShownText.h"

namespace {

constexpr double kAvatarCornerRadius = 3;

// Must agree with the test in the base cell's kindName: the identifier made there separates share
// cells from text cells, and a reused cell keeps its bubble.
bool isShare(const MessageModel& model) {
  return model.type == MessageModel::Text && model.message && MessageExtension::isShare(model.message->ext());
}

}  // namespace

std::shared_ptr<EMChatViewCell> EMChatViewCell::create(const std::shared_ptr<MessageModel>& model,
                                                       const std::string& reuseIdentifier) {
  return made<EMChatViewCell>(model, reuseIdentifier);
}

void EMChatViewCell::build(const MessageModel& model) {
  EMChatViewBaseCell::build(model);
  headImageView_->setClipsToBounds(true);
  headImageView_->setCornerRadius(kAvatarCornerRadius);
}

void EMChatViewCell::setupSubviewsForMessageModel(const MessageModel& model) {
  EMChatViewBaseCell::setupSubviewsForMessageModel(model);
  // Only own rows get the status parts; on received rows activityView_ stays null, which
  // layoutSubviews and showDeliveryState test.
  if (model.isSender) {
    activityView_ = ui::View::create({0, 0, kStatusSide, kStatusSide});
    activityView_->setHidden(true);
    retryButton_ = ui::Button::create(ui::Button::Type::System, {0, 0, kStatusSide, kStatusSide});
    retryButton_->setBackgroundImage(ui::Image::named("messageSendFail.png"));
    retryButton_->addTarget(selfAs<EMChatViewCell>(), &EMChatViewCell::retryButtonPressed, ui::Control::TouchUpInside);
    activityView_->addSubview(retryButton_);
    activtiy_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorView::Style::Gray);
    activtiy_->setBackgroundColor(ui::Color::clearColor());
    activityView_->addSubview(activtiy_);
    contentView()->addSubview(activityView_);
  }
  bubbleView_ = bubbleViewForMessageModel(model);
  if (!bubbleView_) return;
  // The cast also finds the text bubble made for a kind without a bubble of its own. The colour is
  // set just once, as a cell keeps its side.
  if (auto text = std::dynamic_pointer_cast<EMChatTextBubbleView>(bubbleView_))
    text->textLabel()->setTextColor(model.isSender ? ui::Color::whiteColor() : ui::Color::white(0.2));
  contentView()->addSubview(bubbleView_);
}

void EMChatViewCell::setMessageModel(std::shared_ptr<MessageModel> model) {
  EMChatViewBaseCell::setMessageModel(std::move(model));
  if (messageModel_ && messageModel_->isChatGroup) {
    nameLabel_->setText(ui::shownText(messageModel_->nickName, ui::kMaxRowTextLength));
    // The base has shown the name for each group message; own ones are hidden again here.
    nameLabel_->setHidden(messageModel_->isSender);
  }
  // Replaces the avatar the base call has just asked for, so it must come after it; received rows
  // take toUserAvatar_, not the model's headImageURL.
  loadAvatar(isSender() ? DoctorInfo::doctorInfo().photo : toUserAvatar_, "doctor_defaultImage");
  if (bubbleView_) {
    bubbleView_->setModel(messageModel_);
    // The size is measured from the bubble's model, so setModel has to come first; layoutSubviews
    // keeps this size.
    bubbleView_->sizeToFit();
  }
}

std::shared_ptr<EMChatBaseBubbleView> EMChatViewCell::bubbleViewForMessageModel(const MessageModel& model) {
  switch (model.type) {
    case MessageModel::Text:
      if (isShare(model)) return EMChatShareBubbleView::create();
      return EMChatTextBubbleView::create();
    case MessageModel::Image: return EMChatImageBubbleView::create();
    case MessageModel::Video: return EMChatVideoBubbleView::create();
    case MessageModel::Location: return EMChatLocationBubbleView::create();
    case MessageModel::Voice: return EMChatAudioBubbleView::create();
    // A kind no bubble draws says in words what it is (the model's text).
    default: return EMChatTextBubbleView::create();
  }
}

double EMChatViewCell::bubbleViewHeightForMessageModel(const MessageModel& model) {
  switch (model.type) {
    case MessageModel::Text:
      if (isShare(model)) return EMChatShareBubbleView::heightForBubbleWithObject(model);
      return EMChatTextBubbleView::heightForBubbleWithObject(model);
    case MessageModel::Image:
    // A video bubble inherits the picture bubble's size, so both share its height.
    case MessageModel::Video: return EMChatImageBubbleView::heightForBubbleWithObject(model);
    case MessageModel::Location: return EMChatLocationBubbleView::heightForBubbleWithObject(model);
    case MessageModel::Voice: return EMChatAudioBubbleView::heightForBubbleWithObject(model);
    default: return EMChatTextBubbleView::heightForBubbleWithObject(model);
  }
}

double EMChatViewCell::heightForMessageModel(const MessageModel& model) {
  // Received group rows have a minimum of their own, as only they show a name under the avatar.
  const double least = !model.isSender && model.isChatGroup ? kMinimumGroupHeight : kMinimumHeight;
  // The fraction is dropped before comparing: a picture of 1000 by 333 is 39.96 + 16 = 55.96 high
  // and counts as 55.
  return std::max(std::floor(bubbleViewHeightForMessageModel(model)), least) + kBottomMargin;
}

double EMChatViewCell::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&,
                                                        const MessageModel& model) {
  return heightForMessageModel(model);
}

void EMChatViewCell::retryButtonPressed() {
  // Hands over the cell itself rather than its model; the receiver can get the message from
  // messageModel.
  UIResponderRouter::routerEventWithName(*this, MessagingKeys::RouterEvent::kResendButtonTap,
                                         {{MessagingKeys::RouterEvent::kResendCellKey, selfAs<EMChatViewCell>()}});
}

void EMChatViewCell::oneTapGestureAction() {
  std::shared_ptr<ui::ViewController> page;
  // Own rows use DoctorInfo and skip chatter_, which the other branches test in turn; a chatter_
  // matching neither opens nothing.
  if (isSender()) {
    const DoctorInfo doctor = DoctorInfo::doctorInfo();
    page = ContactsScreens::nameCardInfo({doctor.pid, doctor.huanxin_username, doctor.realname, doctor.photo, doctor.phone});
  } else if (ImName::opensNameCard(chatter_)) {
    page = ContactsScreens::nameCardInfo({ImName::serverId(chatter_), chatter_, toUserRealName_, toUserAvatar_, ""});
  } else if (ImName::opensPatientPage(chatter_)) {
    page = PatientsScreens::patientInfo({ImName::serverId(chatter_), chatter_, toUserRealName_, toUserAvatar_, ""});
  }
  if (!page) return;
  auto screen = CommonTool::findNearsetViewController(selfAs<ui::View>());
  if (auto navigation = screen ? screen->navigationController() : nullptr) navigation->pushViewController(page, true);
}

void EMChatViewCell::layoutSubviews() {
  EMChatViewBaseCell::layoutSubviews();
  if (bubbleView_) {
    const ui::Rect avatar = headImageView_->frame();
    const ui::Size size = bubbleView_->frame().size;
    // Own bubbles grow to the left: with the avatar at 275 and a bubble 141 wide, x is 275 - 5 -
    // 141 = 129.
    const double x = isSender() ? avatar.x() - kAvatarMargin - size.width : kReceivedBubbleX;
    bubbleView_->setFrame({x, avatar.y(), size.width, size.height});
  }
  // Placed from the frame set just above, so this block must follow it.
  if (activityView_ && bubbleView_) {
    const ui::Rect bubble = bubbleView_->frame();
    activityView_->setFrame(
        {bubble.x() - kAvatarMargin - kStatusSide, bubble.midY() - kStatusSide / 2, kStatusSide, kStatusSide});
  }
  // The status is read at each layout, so a change shows once the cell is laid out again.
  showDeliveryState();
}

void EMChatViewCell::showDeliveryState() {
  if (!activityView_ || !messageModel_) return;
  switch (messageModel_->status()) {
    case MessageModel::Failed:
      activityView_->setHidden(false);
      activtiy_->stopAnimating();
      activtiy_->setHidden(true);
      retryButton_->setHidden(false);
      break;
    case MessageModel::Delivered:
      activtiy_->stopAnimating();
      activityView_->setHidden(true);
      break;
    case MessageModel::Delivering:
      activityView_->setHidden(false);
      // Both children are set anew, since a failed send has left the spinner hidden and the button
      // shown.
      retryButton_->setHidden(true);
      activtiy_->setHidden(false);
      activtiy_->startAnimating();
      break;
    default:
      break;
  }
}
