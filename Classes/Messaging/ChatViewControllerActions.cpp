// What the chat does when the doctor touches something inside the conversation: a picture,
// a video, a place, and the copy and delete menu of a long-pressed bubble; and the
// operations kept for the older more panel and the group bar buttons.

#include <algorithm>

#include "Messaging/ChatSendHelper.h"
#include "Messaging/ChatViewController.h"
#include "Messaging/DXMessageToolBar.h"
#include "Messaging/EMChatShareBubbleView.h"
#include "Messaging/EMChatViewCell.h"
#include "Messaging/MessageModelManager.h"
#include "Messaging/MessageReadManager.h"
#include "Messaging/MessagingKeys.h"
#include "Messaging/MessagingTexts.h"
#include "Tool/PhotoBrowser.h"
#include "Tool/PictureSource.h"
#include "Tool/UIViewControllerHUD.h"
#include "Tool/ZVNavigationController.h"
#include "base/LocalizedStrings.h"
#include "base/NotificationCenter.h"
#include "base/Settings.h"
#include "media/ImagePickerController.h"
#include "media/MoviePlayerViewController.h"
#include "services/im/Client.h"
#include "services/im/Conversation.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/GestureRecognizer.h"
#include "ui/Image.h"
#include "ui/MenuController.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Pasteboard.h"
#include "ui/TableView.h"

namespace {

namespace chatToolsTexts = MessagingTexts::ChatTools;
namespace chatToolsKeys = MessagingKeys::ChatTools;
using services::im::DownloadStatus;

// Every "100_100_" out of an address of the static image host: the full picture's name.
std::string withoutThumbnailPrefix(std::string url) {
  // The thumbnail prefix must not be empty: the loop below ends because each pass shortens the
  // address.
  const std::string prefix = chatToolsTexts::kThumbnailPrefix;
  // The search goes on from the cut itself, not past it, so prefixes standing back to back are
  // both found: "a/100_100_100_100_x.png" becomes "a/100_100_x.png" and then "a/x.png".
  for (auto at = url.find(prefix); at != std::string::npos; at = url.find(prefix, at)) url.erase(at, prefix.size());
  return url;
}

// The body as the IM client holds it now (a fetch may have finished since the row was
// made), or the model's own for a model without a message.
services::im::MessageBody currentBody(const MessageModel& model) {
  // A message whose list of bodies is empty falls through to the model's own body, just like a
  // model without a message.
  if (model.message) {
    auto bodies = model.message->bodies();
    if (!bodies.empty()) return bodies.front();
  }
  services::im::MessageBody body = model.messageBody;
  // The path on the body wins; the model's path fills in where the body has none.
  if (body.localPath.empty()) body.localPath = model.localPath;
  return body;
}

// A null message and a message without bodies both give an empty path, so the fetch callbacks can
// pass on what they got and test the result once.
std::string firstLocalPath(const std::shared_ptr<services::im::Message>& message) {
  if (!message) return {};
  auto bodies = message->bodies();
  return bodies.empty() ? std::string() : bodies.front().localPath;
}

}  // namespace

// MARK: - Pictures, places, videos

void ChatViewController::chatImageCellBubblePressed(const std::shared_ptr<MessageModel>& model) {
  const std::string url = model->imageRemoteURL;
  const std::string staticHost = base::Settings::shared().string(chatToolsKeys::kStaticImageHostSetting);
  // Searching backwards from position 0 can match at the very start alone, so this asks whether
  // the address begins with the host. An unset host has to be ruled out first, because any address
  // begins with an empty string and would be taken for one of the static host's.
  if (!staticHost.empty() && url.rfind(staticHost, 0) == 0) {
    PhotoBrowser::showPicture(withoutThumbnailPrefix(url));
    return;
  }
  // The states are read from the current body and not from the model, so a download that finished
  // after the row was made counts and is not asked for again.
  const services::im::MessageBody body = currentBody(*model);
  auto message = model->message;
  std::weak_ptr<ChatViewController> weak = weakSelf<ChatViewController>();
  if (body.type == services::im::BodyType::Image) {
    // The thumbnail decides what a tap means. With it in place the tap opens or fetches the full
    // picture; without it the tap fetches the thumbnail alone, and the full picture takes a
    // further tap.
    if (body.thumbnailStatus == DownloadStatus::Succeeded) {
      // Both tests are needed: a finished download without a path would hand the browser an empty
      // file name.
      if (body.attachmentStatus == DownloadStatus::Succeeded && !body.localPath.empty()) {
        showPictureFile(body.localPath);
        return;
      }
      if (!message) return;
      // The callback holds the screen weakly, since the download may end after the chat was
      // closed; it then does nothing and does not keep the chat alive.
      client_->asyncFetchMessage(message, nullptr, [weak](const MessagePtr& fetched, std::optional<services::im::Error> error) {
        auto self = weak.lock();
        if (!self) return;
        UIViewControllerHUD::hideHud(*self);
        // The path comes from the fetched message because the body copied before the download
        // still holds the old state.
        const std::string path = firstLocalPath(fetched);
        if (!error && !path.empty()) self->showPictureFile(path);
      });
    } else if (message) {
      client_->asyncFetchMessageThumbnail(
          message, nullptr, [weak](const MessagePtr& fetched, std::optional<services::im::Error> error) {
            auto self = weak.lock();
            if (self && !error) self->reloadTableViewDataWithMessage(fetched);
          });
    }
  } else if (body.type == services::im::BodyType::Video && body.thumbnailStatus != DownloadStatus::Succeeded &&
             message) {
    // Here the tap on a video repairs its missing thumbnail and plays nothing; playing is the work
    // of chatVideoCellPressed. A failure is told with a hint, and a success redraws the row of
    // that message.
    client_->asyncFetchMessageThumbnail(
        message, nullptr, [weak](const MessagePtr& fetched, std::optional<services::im::Error> error) {
          auto self = weak.lock();
          if (!self) return;
          if (error)
            UIViewControllerHUD::showHint(*self, base::localizedString(chatToolsKeys::kThumbnailFailKey));
          else
            self->reloadTableViewDataWithMessage(fetched);
        });
  }
}

// Both ways to a full picture end here: the file already on the device and the one just fetched.
// The manager is taken on the first picture and kept for the next ones.
void ChatViewController::showPictureFile(const std::string& path) {
  // The browser stands over the window without the chat disappearing, so the chat keeps
  // its place without clearing isScrollToBottom_ (which would hold over to a later return).
  if (!messageReadManager_) messageReadManager_ = MessageReadManager::defaultManager();
  messageReadManager_->showBrowserWithImages({std::filesystem::path(path)});
}

void ChatViewController::chatLocationCellBubblePressed(const std::shared_ptr<MessageModel>& model) {
  // The pushed screen covers the chat, so the flag is cleared first; on return the chat then keeps
  // its place instead of going to its end.
  isScrollToBottom_ = false;
  auto location = AllocDeallocViewController::create<LocationViewController>(
      media::Coordinate{model->latitude, model->longitude});
  if (auto navigation = navigationController()) navigation->pushViewController(location, true);
}

// A video already on the device plays at once. Otherwise it is fetched under a progress sign and
// played from the callback, provided the screen still exists by then.
void ChatViewController::chatVideoCellPressed(const std::shared_ptr<MessageModel>& model) {
  const services::im::MessageBody body = currentBody(*model);
  if (body.attachmentStatus == DownloadStatus::Succeeded && !body.localPath.empty()) {
    playVideoWithVideoPath(body.localPath);
    return;
  }
  if (!model->message) return;
  UIViewControllerHUD::showHudInView(*this, view(), base::localizedString(chatToolsKeys::kDownloadingVideoKey));
  std::weak_ptr<ChatViewController> weak = weakSelf<ChatViewController>();
  client_->asyncFetchMessage(model->message, nullptr,
                             [weak](const MessagePtr& fetched, std::optional<services::im::Error> error) {
                               auto self = weak.lock();
                               if (!self) return;
                               // The progress sign goes before the outcome is looked at, so that
                               // neither the failure nor the success branch can leave it standing.
                               UIViewControllerHUD::hideHud(*self);
                               if (error) {
                                 UIViewControllerHUD::showHint(*self,
                                                               base::localizedString(chatToolsKeys::kVideoFailKey));
                                 return;
                               }
                               const std::string path = firstLocalPath(fetched);
                               if (!path.empty()) self->playVideoWithVideoPath(path);
                             });
}

void ChatViewController::playVideoWithVideoPath(const std::string& path) {
  // The player covers the chat, so its place is kept in the same way as for a location.
  isScrollToBottom_ = false;
  auto player = media::MoviePlayerViewController::create(path);
  // Set before prepareToPlay, so that the player prepares for a file on the device.
  player->setSourceType(media::MoviePlayerViewController::SourceType::File);
  // A file that is no movie is told by the player itself when it starts.
  player->prepareToPlay();
  presentViewController(player, true);
}

// MARK: - The menu of a long-pressed bubble

void ChatViewController::handleLongPress(ui::GestureRecognizer& recognizer) {
  // One long press passes through several states; acting on the first alone keeps the menu from
  // opening again as the finger moves or lifts.
  if (recognizer.state() != ui::GestureRecognizer::State::Began || dataSource_.empty()) return;
  const auto path = tableView_->indexPathForRowAtPoint(recognizer.locationInView(tableView_.get()));
  // A touch outside the rows gives no path. The row is checked against dataSource_ because that is
  // what it indexes next.
  if (!path || path->row < 0 || static_cast<std::size_t>(path->row) >= dataSource_.size()) return;
  // A time row carries no message to copy or delete, so it gets no menu.
  if (dataSource_[static_cast<std::size_t>(path->row)].isTime()) return;
  auto cell = std::dynamic_pointer_cast<EMChatViewCell>(tableView_->cellForRowAtIndexPath(*path));
  if (!cell || !cell->bubbleView() || !cell->messageModel()) return;
  cell->becomeFirstResponder();
  // The row says where to act and the id says on what: the menu actions compare the two, since the
  // rows may shift while the menu is open. Both must be set before the menu shows.
  longPressIndexPath_ = *path;
  longPressMessageId_ = cell->messageModel()->messageId();
  showMenuViewController(cell->bubbleView(), *path, cell->messageModel()->type);
}

void ChatViewController::showMenuViewController(const std::shared_ptr<ui::View>& bubble, const ui::IndexPath&,
                                                std::int64_t type) {
  std::weak_ptr<ChatViewController> weak = weakSelf<ChatViewController>();
  // The menu is shared and may outlast the chat, so its items hold the screen weakly.
  const ui::MenuItem copy{chatToolsTexts::kCopy, [weak] {
                            if (auto self = weak.lock()) self->copyMenuAction();
                          }};
  const ui::MenuItem remove{chatToolsTexts::kDelete, [weak] {
                              if (auto self = weak.lock()) self->deleteMenuAction();
                            }};
  // The type is not enough, as a share bubble can come with the text type too; the bubble's class
  // is therefore asked as well, and a share bubble is offered deletion alone.
  const bool copyable = type == MessageModel::Text && !std::dynamic_pointer_cast<EMChatShareBubbleView>(bubble);
  auto& menu = ui::MenuController::shared();
  menu.setMenuItems(copyable ? std::vector<ui::MenuItem>{copy, remove} : std::vector<ui::MenuItem>{remove});
  // A frame is measured in the superview's coordinates, which is why the superview goes with it
  // and not the bubble itself.
  menu.setTargetRect(bubble->frame(), bubble->superview());
  menu.setMenuVisible(true, true);
}

void ChatViewController::copyMenuAction() {
  // Both memories are emptied before any check, so one press serves one action even when a check
  // below ends it early.
  const auto path = std::exchange(longPressIndexPath_, std::nullopt);
  const std::string id = std::exchange(longPressMessageId_, std::string());
  if (!path || path->row <= 0) return;
  const auto row = rowOfMessage(id);
  // The message must still stand where it was pressed: if it was at row 5 and is now at row 7,
  // nothing is copied.
  if (!row || *row != static_cast<std::size_t>(path->row)) return;
  ui::Pasteboard::general().setString(MessageModelManager::modelWithMessage(dataSource_[*row].message, client_)->content);
}

// Deletes in a fixed order: the conversation first, then the lists the rows are made from, and
// last the rows on the screen. The row indexes are worked out before anything is erased from
// dataSource_.
void ChatViewController::deleteMenuAction() {
  const auto path = std::exchange(longPressIndexPath_, std::nullopt);
  const std::string id = std::exchange(longPressMessageId_, std::string());
  // Row 0 is refused because the row above is read further down, and row - 1 would wrap round to a
  // huge index.
  if (!path || path->row <= 0) return;
  // The rows may have been made anew since the press: act only while the row holds its message.
  const auto found = rowOfMessage(id);
  if (!found || *found != static_cast<std::size_t>(path->row)) return;
  const std::size_t row = *found;
  auto message = dataSource_[row].message;
  if (conversation_ && message) conversation_->removeMessage(message);
  // A time row left with no message below it goes with the message.
  const bool timeAbove = dataSource_[row - 1].isTime();
  // The end of the list counts like a time row: in both cases no message follows under the time
  // above.
  const bool timeOrEndBelow = row + 1 >= dataSource_.size() || dataSource_[row + 1].isTime();
  // With a time at row 4, the message at row 5 and another time or the end at row 6, first is 4
  // and both rows go. With a message at row 6 the time still has a use, and row 5 goes alone.
  const std::size_t first = timeAbove && timeOrEndBelow ? row - 1 : row;
  std::vector<ui::IndexPath> paths;
  for (std::size_t i = first; i <= row; ++i) paths.push_back(ui::IndexPath::forRow(static_cast<int>(i), 0));
  // Gone from the messages too, so that rows made anew leave it out.
  std::erase_if(messages_, [&](const auto& shown) { return shown->messageId() == id; });
  shownIds_.erase(id);
  // The data and the table must lose the same rows within one update, or their row counts disagree
  // when the update ends.
  tableView_->beginUpdates();
  // The end of an erased range is exclusive, hence the + 1: first 4 and row 5 erase 4 and 5, the
  // same two rows as in paths.
  dataSource_.erase(dataSource_.begin() + static_cast<std::ptrdiff_t>(first),
                    dataSource_.begin() + static_cast<std::ptrdiff_t>(row) + 1);
  tableView_->deleteRowsAtIndexPaths(paths, ui::TableView::RowAnimation::Fade);
  tableView_->endUpdates();
}

// MARK: - Operations nothing reaches

void ChatViewController::setupBarButtonItem() {
  auto button = ui::Button::create(ui::Button::Type::Custom, {0, 0, isChatGroup_ ? 60.0 : 44.0, 44});
  auto self = selfAs<ChatViewController>();
  if (isChatGroup_) {
    button->setImage(ui::Image::named(chatToolsKeys::kGroupDetailImage));
    // The group's members have no screen: the button only ends editing.
    button->addTarget(self, &ChatViewController::keyBoardHidden, ui::Control::TouchUpInside);
  } else {
    button->setImage(ui::Image::named(chatToolsKeys::kDeleteAllImage));
    // The screen owns the button through its navigation item, so a strong capture would make a
    // circle and neither would be freed.
    std::weak_ptr<ChatViewController> weak = self;
    button->addAction(
        [weak](ui::Control&) {
          if (auto screen = weak.lock()) screen->removeAllMessages(true);
        },
        ui::Control::TouchUpInside);
  }
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(button));
}

// An empty chat gets a hint whether or not asking was wanted. With ask false the messages go at
// once; with ask true they go after the alert is confirmed.
void ChatViewController::removeAllMessages(bool ask) {
  if (dataSource_.empty()) {
    UIViewControllerHUD::showHint(*this, base::localizedString(chatToolsKeys::kNoMessageKey));
    return;
  }
  if (!ask) {
    clearAllMessages();
    return;
  }
  auto alert = ui::AlertView::create(
      base::localizedString(chatToolsKeys::kPromptKey), base::localizedString(chatToolsKeys::kSureToDeleteKey), {},
      base::localizedString(chatToolsKeys::kCancelKey), {base::localizedString(chatToolsKeys::kOkKey)});
  std::weak_ptr<ChatViewController> weak = weakSelf<ChatViewController>();
  // The cancel index is copied, so the block does not have to hold the alert that holds it. An
  // index other than cancel counts as consent.
  alert->setClickedButtonBlock([weak, cancel = alert->cancelButtonIndex()](int index) {
    if (index == cancel) return;
    if (auto self = weak.lock()) self->clearAllMessages();
  });
  alert->show();
}

// messages_ has to be emptied along with dataSource_, since rows made anew come from it and would
// bring the messages back. The table reloads last, when there are no rows left to read.
void ChatViewController::clearAllMessages() {
  if (conversation_) conversation_->removeAllMessages();
  messages_.clear();
  shownIds_.clear();
  dataSource_.clear();
  adds_.clear();
  chatTagDate_ = base::Date();
  ++version_;
  tableView_->reloadData();
}

// The album's refusal is handled here, for the camera it is not: onclickMoreView asks for that
// permission before it calls with camera true.
void ChatViewController::presentPicker(bool camera) {
  // A refused album gets the page that says so, not a picker over it.
  if (!camera && PictureSource::presentAlbumRefusal(*this, [](std::shared_ptr<ui::ViewController> root) {
        return ZVNavigationController::create(std::move(root));
      }))
    return;
  auto picker = media::ImagePickerController::create();
  picker->setSourceType(camera ? media::ImagePickerController::SourceType::Camera
                               : media::ImagePickerController::SourceType::PhotoLibrary);
  picker->setDelegate(weakSelf<ChatViewController>());
  presentViewController(picker, true);
}

void ChatViewController::moreViewPhotoAction() {
  keyBoardHidden();
  presentPicker(false);
}

void ChatViewController::moreViewTakePicAction() {
  keyBoardHidden();
  presentPicker(true);
}

void ChatViewController::moreViewLocationAction() {
  keyBoardHidden();
  // Made without a coordinate and with the chat as its delegate, unlike the screen for a tapped
  // place, which is given the coordinate to show.
  auto location = AllocDeallocViewController::create<LocationViewController>();
  location->setDelegate(weakSelf<ChatViewController>());
  if (auto navigation = navigationController()) navigation->pushViewController(location, true);
}

void ChatViewController::moreViewAudioCallAction() {
  // No call is started here; the peer's name goes out with the notification, and starting the call
  // is left to whoever observes it.
  base::NotificationCenter::defaultCenter().post(chatToolsKeys::kCallOutNotification, nullptr, chatter_);
}

// Without a conversation there is no receiver, so nothing is sent. A message is added to the chat
// only when the helper returns one.
void ChatViewController::sendLocationLatitude(double latitude, double longitude, const std::string& address) {
  if (!conversation_) return;
  if (auto sent = ChatSendHelper::sendLocationLatitude(latitude, longitude, address, conversation_->chatter(),
                                                       isChatGroup_, false, {}))
    addMessages({sent});
}

// Follows the same rules as a location: no conversation, no sending, and no row without a returned
// message.
void ChatViewController::sendVideoMessage(const services::im::MessageBody& video) {
  if (!conversation_) return;
  if (auto sent = ChatSendHelper::sendVideo(video, conversation_->chatter(), isChatGroup_, false, {})) addMessages({sent});
}
