#pragma once
// The one-to-one chat with a peer of the IM service: the conversation's history as time
// rows and message rows, paged back twenty messages at a time by pulling down, the input
// bar with its emoticon and more panels, and the sending of texts and pictures. The peer's
// messages appear as they arrive; sent ones show their delivery state as it changes.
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
#include <vector>

#include "Messaging/ChatRows.h"
#include "Messaging/DXMessageToolBarDelegate.h"
#include "Messaging/EMCDDeviceManager.h"
#include "Tool/BasicViewController.h"
#include "Tool/UIResponderRouter.h"
#include "base/Date.h"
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
class Image;
class RefreshHeader;
class TableView;
}  // namespace ui

class ChatToolMoreView;
class DXMessageToolBar;

class ChatViewController : public BasicViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public services::im::ClientDelegate,
                           public DXMessageToolBarDelegate,
                           public media::ImagePickerControllerDelegate,
                           public UIResponderRouter::Handler,
                           public EMCDDeviceManagerDelegate {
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
  // Sends a recorded voice file (AMR) of `duration` seconds; the row shows at once, sending.
  void sendAudioMessage(const std::string& amrPath, int duration);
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
  void didSendText(const std::string& text) override;

  // The picture pickers.
  void imagePickerControllerDidFinishPickingMedia(media::ImagePickerController& picker,
                                                  const media::PickedMedia& media) override;
  void imagePickerControllerDidCancel(media::ImagePickerController& picker) override;

  // Taps inside the rows.
  void routerEventWithName(const std::string& name, const UIResponderRouter::UserInfo& userInfo) override;

  // Voice: the record button's press, and the proximity sensor (which changes nothing here).
  void didStartRecordingVoiceAction(ui::View& recordView) override;
  void didCancelRecordingVoiceAction(ui::View& recordView) override;
  void didFinishRecoingVoiceAction(ui::View& recordView) override;
  void proximitySensorChanged(bool isCloseToUser) override;

 private:
  // An added message waiting for its rows, in the order the messages came.
  struct PendingAdd {
    std::shared_ptr<services::im::Message> message;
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
  void showHistory(History history);
  void applyReload(std::uint64_t version, ChatRows::Formatted formatted);
  void addMessage(const std::shared_ptr<services::im::Message>& message);
  void formatAdded(PendingAdd& add);
  void takeAddedRows(const std::shared_ptr<services::im::Message>& message, ChatRows::Formatted rows);
  void reloadTableViewDataWithMessage(const std::shared_ptr<services::im::Message>& message);
  void replaceRow(ChatRow row);
  std::optional<std::size_t> rowOfMessage(const std::string& messageId) const;
  void downloadMessageAttachments(const MessageModel& model);
  void onclickMoreView(const std::string& item);
  void openImagePicker(bool camera);
  void markAllRead();
  void popThisScreen(bool animated);

  // Voice.
  void cancelVoiceRecording();
  void chatAudioCellBubblePressed(const std::shared_ptr<MessageModel>& model);
  void playVoice(const std::shared_ptr<services::im::Message>& message);
  void markVoicePlayed(const std::shared_ptr<services::im::Message>& message);
  // Shows the voice of that message as playing ("" for none), the one before as stopped.
  void showVoicePlaying(const std::string& messageId);

  std::string chatter_;
  bool isChatGroup_;
  std::shared_ptr<services::im::Client> client_;
  std::shared_ptr<services::im::Conversation> conversation_;
  std::string toUserRealName_;
  std::string toUserAvatar_;

  // Kept by the main queue alone.
  std::vector<std::shared_ptr<services::im::Message>> messages_;
  std::vector<ChatRow> dataSource_;
  base::Date chatTagDate_;
  // Counts the times the rows were made anew; an added message formatted against older
  // rows is formatted again.
  std::uint64_t version_ = 0;
  std::deque<PendingAdd> adds_;
  bool isScrollToBottom_ = true;

  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::RefreshHeader> slimeView_;
  std::shared_ptr<DXMessageToolBar> chatToolBar_;
  std::shared_ptr<ChatToolMoreView> chatToolMoreView_;
  std::unique_ptr<base::SerialQueue> messageQueue_;

  // Voice: a recording this screen started, the voice it plays, the one it fetches to play.
  bool recordingVoice_ = false;
  std::string playingVoiceId_;
  std::string fetchingVoiceId_;
};
