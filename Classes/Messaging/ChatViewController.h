#pragma once
// The one-to-one chat with a peer of the IM service: the conversation's history as time
// rows and message rows, paged back twenty messages at a time by pulling down, the input
// bar with its emoticon and more panels, and the sending of texts and pictures (a visitor,
// who has no account to send as, is asked to log in, his text left in the input). The peer's
// messages appear as they arrive; sent ones show their delivery state as it changes. The
// more panel's tools follow the kind of peer and the clinic's state (clinic times, extra
// slots, quick replies), a drawer moves a patient to another group, and the rows open their
// pictures, places and videos and offer copy and delete on a long press.
//
// Every opener makes it with the chatter, then sets the peer's name and avatar and the
// title, then pushes it. History and rows are made on the screen's own queue from what the
// main queue hands it; the main queue alone keeps the messages, the rows and the latest
// time row's date, and takes each result in one step.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "Messaging/ChatRows.h"
#include "Messaging/DXMessageToolBarDelegate.h"
#include "Messaging/EMCDDeviceManager.h"
#include "Messaging/LocationViewController.h"
#include "Messaging/RightSlideView.h"
#include "Tool/BasicViewController.h"
#include "Tool/UIResponderRouter.h"
#include "base/Date.h"
#include "base/NotificationCenter.h"
#include "base/Storage.h"
#include "media/ImagePickerControllerDelegate.h"
#include "services/im/ClientDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace base {
class SerialQueue;
}
namespace services::im {
class Client;
class Conversation;
}  // namespace services::im
namespace ui {
class GestureRecognizer;
class GestureRecognizerDelegate;
class Image;
class RefreshHeader;
class TableView;
}  // namespace ui

class ChatToolMoreView;
class DXMessageToolBar;
class MessageReadManager;
struct MessageModel;

class ChatViewController : public BasicViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public services::im::ClientDelegate,
                           public DXMessageToolBarDelegate,
                           public media::ImagePickerControllerDelegate,
                           public UIResponderRouter::Handler,
                           public EMCDDeviceManagerDelegate,
                           public rightSlideViewDelegate,
                           public LocationViewDelegate {
 public:
  // Each history load asks for this many messages more than the screen holds.
  static constexpr std::size_t kPageSize = 20;

  // The conversation for (chatter, isGroup), all of it marked read.
  ChatViewController(std::string chatter, bool isGroup);
  ~ChatViewController() override;

  const std::string& chatter() const { return chatter_; }
  bool isChatGroup() const { return isChatGroup_; }
  const std::shared_ptr<services::im::Conversation>& conversation() const { return conversation_; }
  const std::string& toUserRealName() const { return toUserRealName_; }
  void setToUserRealName(std::string name) { toUserRealName_ = std::move(name); }
  const std::string& toUserAvatar() const { return toUserAvatar_; }
  void setToUserAvatar(std::string avatar) { toUserAvatar_ = std::move(avatar); }

  // The history page: the newest messages, twenty more than shown.
  void loadMoreMessages();
  // Every row made anew from the messages shown.
  void reloadData();
  // Sends a text or a picture to the peer; the row shows at once, sending.
  void sendTextMessage(const std::string& text);
  void sendImageMessage(const std::shared_ptr<const ui::Image>& image);
  void scrollViewToBottom(bool animated);
  void keyBoardHidden();
  void showMessage(const std::string& text);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void comeBack() override;

  // The table.
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;

  // The IM client.
  void didReceiveMessage(const MessagePtr& message) override;
  void didReceiveMessages(const std::vector<MessagePtr>& messages) override;
  void didReceiveCmdMessage(const MessagePtr& message) override;
  void didFinishedReceiveOfflineMessages(const std::vector<MessagePtr>& messages) override;
  void didChangeDeliveryState(const MessagePtr& message, const std::optional<services::im::Error>& error) override;
  void didMessageAttachmentsStatusChanged(const MessagePtr& message,
                                          const std::optional<services::im::Error>& error) override;
  void didLeaveGroup(const services::im::Group& group, services::im::GroupLeaveReason reason,
                     const std::optional<services::im::Error>& error) override;
  void groupDidUpdateInfo(const services::im::Group& group, const std::optional<services::im::Error>& error) override;
  void didInterruptRecord() override;

  // The input bar.
  void didChangeFrameToHeight(double toHeight) override;
  void inputTextViewWillBeginEditing(PlaceholderTextView& textView) override;
  bool didSendText(const std::string& text) override;

  // The picture pickers.
  void imagePickerControllerDidFinishPickingMedia(media::ImagePickerController& picker,
                                                  const media::PickedMedia& media) override;
  void imagePickerControllerDidCancel(media::ImagePickerController& picker) override;

  // Taps inside the rows.
  void routerEventWithName(const std::string& name, const UIResponderRouter::UserInfo& userInfo) override;

  // The proximity sensor changes nothing here. The screen records, sends and plays no voice:
  // the bar's record events keep their empty defaults.
  void proximitySensorChanged(bool isCloseToUser) override;

  // The tools of the more panel and the drawer, by the kind of peer and the clinic's state.
  bool isReservationPlus() const { return isReservationPlus_; }
  // Asks for the clinic times and puts them, greeting the patient, into the input.
  void getReservationSetInfo();
  // Opens the drawer, or closes it when open.
  void RightDown();
  void closeMenu();
  void onclickRightView() override;

  // What a touch inside a row opens: the picture, the place, the video.
  void chatImageCellBubblePressed(const std::shared_ptr<MessageModel>& model);
  void chatLocationCellBubblePressed(const std::shared_ptr<MessageModel>& model);
  void chatVideoCellPressed(const std::shared_ptr<MessageModel>& model);
  void playVideoWithVideoPath(const std::string& path);
  // The menu of a long-pressed bubble: copy (texts) and delete.
  void handleLongPress(ui::GestureRecognizer& recognizer);
  void copyMenuAction();
  void deleteMenuAction();

  // Kept for the older more panel and the group bar buttons, which nothing installs.
  void setupBarButtonItem();
  // Clears the conversation; asked first when `ask`.
  void removeAllMessages(bool ask);
  void moreViewPhotoAction();
  void moreViewTakePicAction();
  void moreViewLocationAction();
  void moreViewAudioCallAction();
  void sendLocationLatitude(double latitude, double longitude, const std::string& address) override;
  void sendVideoMessage(const services::im::MessageBody& video);

 private:
  // Messages added together (a batch the client received, a message sent) waiting for their
  // rows, in the order they came: made in one job, they go into the table in one update.
  struct PendingAdd {
    std::uint64_t id = 0;
    std::vector<std::shared_ptr<services::im::Message>> messages;
    std::uint64_t version = 0;
    base::Date tagDate;
    std::optional<ChatRows::Formatted> rows;
  };
  struct History {
    std::vector<std::shared_ptr<services::im::Message>> messages;
    ChatRows::Formatted formatted;
  };

  // Runs `work` on the screen's queue and hands its result to `done` on the main queue,
  // while the screen lives; the console and tests wait for it meanwhile.
  template <typename Work, typename Done>
  void onQueue(Work work, Done done);
  ChatRows::Context formattingContext() const;

  void setupTable();
  void setupToolBar();
  void observeNotifications();
  // Whether the doctor is a visitor, then asked to log in: he has no account to send as.
  bool askVisitorToLogIn();
  void showHistory(History history);
  void applyReload(std::uint64_t version, ChatRows::Formatted formatted);
  void addMessages(const std::vector<std::shared_ptr<services::im::Message>>& messages);
  void formatAdded(PendingAdd& add);
  // Takes the rows made for the add `id` (0: none), then puts in the table those of the adds
  // ready in turn.
  void takeAddedRows(std::uint64_t id, ChatRows::Formatted rows);
  void reloadTableViewDataWithMessage(const std::shared_ptr<services::im::Message>& message);
  void replaceRow(ChatRow row);
  std::optional<std::size_t> rowOfMessage(const std::string& messageId) const;
  void downloadMessageAttachments(const std::shared_ptr<services::im::Message>& message);
  void onclickMoreView(const std::string& item);
  void markAllRead();
  void popThisScreen(bool animated);
  // A message the store could not keep was not sent: it leaves the screen, what was typed goes
  // back to the input, and the doctor is told what of the phone's storage.
  void messageNotKept(const std::shared_ptr<services::im::Message>& message, base::storage::WriteFault storage);
  static void tellNotKept(base::storage::WriteFault storage);

  std::string chatter_;
  bool isChatGroup_;
  std::shared_ptr<services::im::Client> client_;
  std::shared_ptr<services::im::Conversation> conversation_;
  std::string toUserRealName_;
  std::string toUserAvatar_;

  // Kept by the main queue alone.
  std::vector<std::shared_ptr<services::im::Message>> messages_;
  // Their ids, kept with them: a message added is looked for here, not among all shown.
  std::unordered_set<std::string> shownIds_;
  std::vector<ChatRow> dataSource_;
  base::Date chatTagDate_;
  // Counts the times the rows were made anew; an added message formatted against older
  // rows is formatted again.
  std::uint64_t version_ = 0;
  std::deque<PendingAdd> adds_;
  std::uint64_t lastAddId_ = 0;
  bool isScrollToBottom_ = true;

  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::RefreshHeader> slimeView_;
  std::shared_ptr<DXMessageToolBar> chatToolBar_;
  std::shared_ptr<ChatToolMoreView> chatToolMoreView_;
  std::unique_ptr<base::SerialQueue> messageQueue_;

  // The tools: the panel by peer and clinic state, the drawer and its cover.
  void installMorePanel(std::vector<base::Value> items, double height);
  void getServiceState();
  void addRightSilderView();
  void setNavRightBtn();
  void moveDrawer(bool open);
  void openQuickReplies();
  void openReservationPlus();
  void showReportSheet();
  void moveToGroup(const std::string& uid, const std::string& oldGroupId, const std::string& newGroupId);
  bool isReservationPlus_ = false;
  // The patient's group is being asked for, to open the group picker.
  bool groupAsked_ = false;
  base::NotificationCenter::Token morePanelObserver_ = 0;
  std::shared_ptr<RightSlideView> rightSlideView_;
  std::shared_ptr<ui::View> coverView_;

  // The message actions: the pressed row (and its message, so that a row moved meanwhile is
  // left alone), the picture viewer, the camera and album pickers.
  void showPictureFile(const std::string& path);
  void showMenuViewController(const std::shared_ptr<ui::View>& bubble, const ui::IndexPath& path, std::int64_t type);
  void clearAllMessages();
  void presentPicker(bool camera);
  std::optional<ui::IndexPath> longPressIndexPath_;
  std::string longPressMessageId_;
  std::shared_ptr<MessageReadManager> messageReadManager_;
  // Keeps the keyboard's tap off the text being typed.
  std::shared_ptr<ui::GestureRecognizerDelegate> keyboardTapFilter_;
};
