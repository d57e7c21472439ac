/*
 * Tests what a user can do with the messages of an open chat: tap a bubble to see its picture,
 * video or place, resend a failed message, copy or delete through the menu, and clear the whole
 * conversation. Most tests store messages first and then open the chat, while those about fetching
 * open it first and let the message arrive, so that nothing has been downloaded yet. An action is
 * checked twice where it matters, in the rows on screen and in the stored conversation. Loading
 * runs through the main loop, so states that pass quickly are checked before settling and results
 * after it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ChatFixture.h"
#include "Messaging/ChatSendHelper.h"
#include "Messaging/MessageExtension.h"
#include "Messaging/EMChatVideoBubbleView.h"
#include "Messaging/LocationViewController.h"
#include "Messaging/MessageReadManager.h"
#include "Tool/BrowserPhotoItem.h"
#include "Tool/PhotoBrowser.h"
#include "Tool/PhotoBrowserView.h"
#include "base/NotificationCenter.h"
#include "media/MapView.h"
#include "media/MoviePlayerViewController.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/MenuController.h"
#include "ui/Pasteboard.h"
#include "ui/RefreshHeader.h"

namespace messaging_test {
namespace {

using services::im::DownloadStatus;
using services::im::MessageBody;

// A movie file of `seconds`: its type box, then the movie box with its header.
std::string movie(std::uint32_t seconds) {
  // Numbers in a movie file are stored with the highest byte first.
  auto word = [](std::uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  };
  // The fields are version and flags, creation time, modification time, time scale and duration.
  // With 600 units a second, a movie of 3 seconds has a duration of 1800. The 80 zero bytes fill
  // the header up to its full 100.
  std::string header = word(0) + word(0) + word(0) + word(600) + word(seconds * 600) + std::string(80, '\0');
  // A box's size counts its own 8 bytes of size and type, so this one is 108 long. The type box
  // below is 20: those 8 and three words of 4.
  std::string mvhd = word(8 + header.size()) + "mvhd" + header;
  return word(20) + "ftypisom" + word(0x200) + "isom" + word(8 + mvhd.size()) + "moov" + mvhd;
}

class ChatActionsTest : public ChatFixture {
 protected:
  std::string staticHost;

  ChatActionsTest() {
    staticHost = server.url("static/");
    // The static host lies under the test server, so a full picture asked for by its address
    // arrives as a request the test can count.
    sandbox.setSettings({{"APIBaseURL", server.baseURL()},
                         {"ClubHostURL", server.baseURL() + "club/"},
                         {"StaticImageHostURL", staticHost}});
    // The pasteboard and the menu are shared by the whole process, and what an earlier test left
    // in them would show up here.
    ui::Pasteboard::general().reset();
    ui::MenuController::shared().reset();
  }

  std::string file(const std::string& name, const std::string& bytes) {
    const auto path = sandbox.home() / name;
    EXPECT_TRUE(base::files::writeAtomically(path, bytes));
    return path.string();
  }
  // The row of the message `id` on screen, and its bubble.
  std::shared_ptr<EMChatViewCell> rowOf(const std::string& id) {
    // Walks the table's rows and skips those that are no message cells, such as time rows. Tests
    // call it again after a change instead of keeping the cell, because the table may by then show
    // the message in another one.
    auto list = table();
    for (int row = 0; row < list->numberOfRowsInSection(0); ++row) {
      auto cell = std::dynamic_pointer_cast<EMChatViewCell>(list->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
      if (cell && cell->messageModel() && cell->messageModel()->messageId() == id) return cell;
    }
    return nullptr;
  }
  std::shared_ptr<ui::View> bubbleOf(const std::string& id) {
    auto cell = rowOf(id);
    return cell ? cell->bubbleView() : nullptr;
  }
  void tapBubble(const std::string& id) {
    auto bubble = bubbleOf(id);
    ASSERT_TRUE(bubble) << id << " is not on screen";
    ASSERT_TRUE(harness->tap(bubble)) << harness->lastError();
  }
  // The menu's items after holding the bubble of `id`.
  std::vector<std::string> menuFor(const std::string& id) {
    auto bubble = bubbleOf(id);
    EXPECT_TRUE(bubble) << id << " is not on screen";
    // A missing bubble is reported and gives an empty list, since ASSERT_TRUE can't be used in a
    // function that returns a value.
    if (!bubble) return {};
    EXPECT_TRUE(harness->longPress(bubble, 1)) << harness->lastError();
    std::vector<std::string> items;
    // Without this check, items set for an earlier menu could pass for those of a press that
    // opened none. The menu stays open on return, so a test can go on to tap an item.
    if (ui::MenuController::shared().isMenuVisible())
      for (const auto& item : ui::MenuController::shared().menuItems()) items.push_back(item.title);
    return items;
  }
  std::shared_ptr<PhotoBrowser> browserOnScreen() {
    auto page = harness->find<PhotoBrowserView>();
    if (!page) return nullptr;
    // The harness finds views, not controllers, so the search starts at a page of the browser and
    // climbs until a view belongs to a PhotoBrowser.
    for (auto view = page->superview(); view; view = view->superview())
      if (auto browser = std::dynamic_pointer_cast<PhotoBrowser>(view->viewController())) return browser;
    return nullptr;
  }
  std::shared_ptr<media::MoviePlayerViewController> player() const {
    for (const auto& presented : harness->presentedControllers())
      if (auto found = std::dynamic_pointer_cast<media::MoviePlayerViewController>(presented)) return found;
    return nullptr;
  }
};

TEST_F(ChatActionsTest, AStaticHostPictureOpensInFullWithoutItsThumbnailPrefix) {
  server.on("static/a.jpg", testing_support::FakeReply::text(
                                ui::Image::withPixels(64, 48, std::vector<std::uint8_t>(64 * 48 * 4, 90))->jpegData(0.8),
                                "image/jpeg"));
  auto body = MessageBody::makeImage(pictureFile("thumb.png", 100, 100), {100, 100}, 0.6, "a.jpg",
                                     pictureFile("thumb.png", 100, 100));
  // The stored address is that of the thumbnail, with its size as a prefix: 100_100_a.jpg stands
  // for a.jpg. The thumbnail counts as fetched already, so the first tap goes on to the full
  // picture.
  body.remotePath = staticHost + "100_100_a.jpg";
  body.thumbnailStatus = DownloadStatus::Succeeded;
  store(message("static", kPatientIm, body, kNow - kMinute));
  openChat();
  tapBubble("static");
  settle();
  auto browser = browserOnScreen();
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->flag(), PhotoBrowser::kNoRemove);
  ASSERT_EQ(browser->photos().size(), 1u);
  EXPECT_EQ(browser->photos()[0]->url, staticHost + "a.jpg");
  EXPECT_EQ(browser->arrUrl(), (std::vector<std::string>{staticHost + "a.jpg"}));
  EXPECT_FALSE(harness->shows("删除")) << "no delete button";
  // The request leaves some time after the browser opens. Waiting for it first gives the check
  // below its meaning, as by then an address with the prefix would have been asked for too.
  ASSERT_TRUE(harness->runUntil([&] { return !server.requestsTo("static/a.jpg").empty(); }));
  EXPECT_TRUE(server.requestsTo("static/100_100_a.jpg").empty());
}

TEST_F(ChatActionsTest, AReceivedPictureFetchesItsThumbnailFirstThenTheFullPicture) {
  openChat();
  // Arrived while the chat is open: nothing of it is fetched yet.
  leave(kPatientIm, "picture", kNow - kMinute,
        MessageBody::makeImage(pictureFile("p.png", 80, 60), {80, 60}, 0.6, "p.png"), names("张三"));
  settle();
  // Reads the message from the conversation again at each call, so it follows the download while
  // the loop runs.
  auto state = [&] { return conversation()->loadMessage("picture")->bodies().at(0); };
  // The rest depends on this: with a thumbnail already there, the first tap would open the
  // browser.
  ASSERT_NE(state().thumbnailStatus, DownloadStatus::Succeeded);

  tapBubble("picture");
  ASSERT_TRUE(harness->runUntil([&] { return state().thumbnailStatus == DownloadStatus::Succeeded; }));
  settle();
  EXPECT_TRUE(rowOf("picture")->messageModel()->thumbnailImage) << "the row shows the thumbnail";
  EXPECT_NE(state().attachmentStatus, DownloadStatus::Succeeded);
  EXPECT_FALSE(browserOnScreen()) << "the first touch only fetches the thumbnail";

  tapBubble("picture");
  ASSERT_TRUE(harness->runUntil([&] { return browserOnScreen() != nullptr; }));
  const std::string local = state().localPath;
  ASSERT_FALSE(local.empty());
  EXPECT_EQ(browserOnScreen()->photos().at(0)->file, local) << "the application's own file, read in place";
  EXPECT_EQ(MessageReadManager::defaultManager()->numberOfPhotosInPhotoBrowser(), 1u);
}

TEST_F(ChatActionsTest, AVideoIsFetchedUnderAnOverlayThenPlayed) {
  openChat();
  leave(kPatientIm, "video", kNow - kMinute,
        MessageBody::makeVideo(file("clip.mp4", movie(3)), pictureFile("clip.png", 64, 48), {64, 48}, 3, "clip.mp4"),
        names("张三"));
  settle();
  tapBubble("video");
  // The fetch has only begun, as the loop has not run since the tap. After settling, the overlay
  // would be gone.
  EXPECT_TRUE(harness->shows("正在下载视频...")) << "the overlay stands while the video comes";
  settle();
  ASSERT_TRUE(harness->runUntil([&] { return player() != nullptr; }));
  EXPECT_FALSE(harness->shows("正在下载视频..."));
  auto shown = player();
  EXPECT_EQ(shown->contentURL(), conversation()->loadMessage("video")->bodies().at(0).localPath);
  EXPECT_EQ(shown->sourceType(), media::MoviePlayerViewController::SourceType::File);
  EXPECT_TRUE(shown->isPreparedToPlay());
  EXPECT_EQ(shown->duration(), 3);

  // Played to its end, the player closes and the chat keeps its place.
  const auto offset = table()->contentOffset();
  // Half a second more than the movie's three, so that its end is surely passed.
  harness->advance(3.5);
  settle();
  EXPECT_FALSE(player());
  EXPECT_EQ(table()->contentOffset(), offset);
}

TEST_F(ChatActionsTest, AVideoThatCannotBeFetchedSaysSo) {
  // There is no local file and the service has none under this address, so the fetch must fail.
  // The thumbnail is marked as fetched so that the tap reaches the video itself.
  auto body = MessageBody::makeVideo("", pictureFile("clip.png", 64, 48), {64, 48}, 3, "clip.mp4");
  body.remotePath = "loopback-im:/files/999";
  body.thumbnailStatus = DownloadStatus::Succeeded;
  store(message("lost-video", kPatientIm, body, kNow - kMinute));
  openChat();
  tapBubble("lost-video");
  settle();
  EXPECT_FALSE(player());
  EXPECT_EQ(harness->briefMessages(), (std::vector<std::string>{"视频获取失败"}));
}

TEST_F(ChatActionsTest, APlaceOpensOnTheMapAndTheChatKeepsItsPlace) {
  // The texts above the place give the list a position that could be lost on the way to the map
  // and back.
  storeTexts(12, kNow - kHour, 10);
  store(message("place", kPatientIm, MessageBody::makeLocation(31.2304, 121.4737, "示例市第一人民医院"), kNow - kMinute));
  openChat();
  const auto offset = table()->contentOffset();
  tapBubble("place");
  settle();
  auto map = harness->find<media::MapView>();
  ASSERT_TRUE(map);
  EXPECT_TRUE(std::dynamic_pointer_cast<LocationViewController>(harness->topViewController()));
  EXPECT_EQ(map->region().center, (media::Coordinate{31.2304, 121.4737}));
  EXPECT_EQ(map->annotations().size(), 1u);
  ASSERT_TRUE(harness->back());
  settle();
  EXPECT_EQ(table()->contentOffset(), offset);
}

TEST_F(ChatActionsTest, ResendingAFailedMessageShowsItSendingAgain) {
  auto failed = message("failed", kDoctorIm, MessageBody::makeText("在吗"), kNow - kMinute);
  // The state is set by hand before storing, so the message has never been sent when the chat
  // opens.
  failed->setDeliveryState(services::im::DeliveryState::Failed);
  store(failed);
  openChat();
  auto cell = rowOf("failed");
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->messageModel()->status(), MessageModel::Failed);
  ASSERT_TRUE(harness->tap(cell->retryButton())) << harness->lastError();
  // The row is looked up again, and before the loop runs, because delivery would soon replace this
  // state.
  EXPECT_EQ(rowOf("failed")->messageModel()->status(), MessageModel::Delivering) << "sending at once";
  settle();
  ASSERT_TRUE(harness->runUntil(
      [&] { return conversation()->loadMessage("failed")->deliveryState() == services::im::DeliveryState::Delivered; }));
  // The conversation knows of the delivery first; the row follows once the loop has handled the
  // news.
  settle();
  EXPECT_EQ(rowOf("failed")->messageModel()->status(), MessageModel::Delivered);
}

// The process ended while the doctor's messages of every kind went to 张三: the service took
// those without files, answering nobody, and the picture's and the voice's files were on their
// way. Started again, his chat shows each failed with its resend button, no spinner turning, and
// each resent reaches 张三 once.
TEST_F(ChatActionsTest, MessagesAnEndedProcessWasSendingShowFailedWithTheirResendButtonsAtTheNextStart) {
  // Counts what 张三 receives by message id. The handler holds the map by shared pointer, so it
  // stays valid for as long as the handler does.
  auto heard = std::make_shared<std::map<std::string, int>>();
  hub->setMessageHandler(kPatientIm,
                         [heard](const services::im::MessageRecord& message) { ++(*heard)[message.messageId]; });
  const base::Value ext = names("张三");
  const auto share =
      MessageExtension::makeShare({"王示例", "", "张三", ""}, {"", "", "家庭血压", "https://example.org/a", ""});
  const auto picture = ui::Image::withData(*base::files::read(pictureFile("p.png", 40, 30)));
  // All five are sent without running the loop in between, so no answer can reach the sending
  // client before it is replaced.
  const std::vector<std::pair<std::string, ChatSendHelper::MessagePtr>> sent = {
      {"text", ChatSendHelper::sendTextMessageWithString("请把今天的血压也发给我", kPatientIm, false, false, ext)},
      {"picture", ChatSendHelper::sendImageMessageWithImage(picture, kPatientIm, false, false, ext)},
      {"voice", ChatSendHelper::sendVoice(MessageBody::makeVoice(file("v.amr", "#!AMR\n"), 3), kPatientIm, false,
                                          false, ext)},
      {"place", ChatSendHelper::sendLocationLatitude(31.2304, 121.4737, "示例市第一人民医院", kPatientIm, false,
                                                     false, ext)},
      {"share", ChatSendHelper::sendTextMessageWithString("您分享了一个链接", kPatientIm, false, false, share)}};
  for (const auto& [kind, message] : sent) ASSERT_TRUE(message) << kind;

  // The process ends before any answer of the service reaches it; the next start signs in again.
  client = services::im::Client::create(hub->connect());
  services::im::Client::setShared(client);
  ASSERT_FALSE(client->registerSDK("clinic#doctors", "apns").has_value());
  login(client, kDoctorIm);
  openChat();
  for (const auto& [kind, message] : sent) {
    SCOPED_TRACE(kind);
    auto cell = rowOf(message->messageId());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->messageModel()->status(), MessageModel::Failed);
    // The outer view has to be visible as it holds the resend button, while the spinner beside it
    // stands still.
    EXPECT_FALSE(cell->activityView()->isHidden());
    EXPECT_FALSE(cell->retryButton()->isHidden());
    EXPECT_FALSE(cell->activtiy()->isAnimating());
  }
  for (const auto& [kind, message] : sent) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(harness->tap(rowOf(message->messageId())->retryButton())) << harness->lastError();
    settle();
    // The id is copied into the lambda because a structured binding can't be captured by name
    // before C++20.
    ASSERT_TRUE(harness->runUntil([&, id = message->messageId()] {
      return conversation()->loadMessage(id)->deliveryState() == services::im::DeliveryState::Delivered;
    }));
  }
  settle();
  for (const auto& [kind, message] : sent) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(rowOf(message->messageId())->messageModel()->status(), MessageModel::Delivered);
    // The count covers both sendings. For a text that the service took the first time, resending
    // under the same id must not reach 张三 again; for the picture and the voice, the resend is the
    // first to arrive.
    EXPECT_EQ((*heard)[message->messageId()], 1);
  }
}

TEST_F(ChatActionsTest, TheMenuOffersCopyForTextsOnly) {
  base::Value share = names("李医生");
  // The body is a plain text, but this field makes the message a shared link, and that is why it
  // gets no copy item.
  share["newMsgType"] = "share";
  share["msgBody"] = {{"commentTxt", ""}, {"imageUrl", ""}, {"title", "家庭血压"}, {"shareUrl", "https://example.org/a"},
                      {"posts_id", ""}};
  store(text("text", "你好", kNow - 3 * kMinute));
  store(message("share", kPatientIm, MessageBody::makeText("分享了一个链接"), kNow - 2 * kMinute, share));
  auto picture = MessageBody::makeImage(pictureFile("p.png", 40, 30), {40, 30}, 0.6, "p.png");
  // Marked as fetched already, so that opening the chat starts no download for it.
  picture.thumbnailLocalPath = picture.localPath;
  picture.thumbnailStatus = DownloadStatus::Succeeded;
  store(message("picture", kDoctorIm, picture, kNow - kMinute));
  openChat();
  struct Case {
    const char* id;
    std::vector<std::string> items;
  };
  for (const Case& c : {Case{"text", {"复制", "删除"}}, Case{"share", {"删除"}}, Case{"picture", {"删除"}}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(menuFor(c.id), c.items);
    // The menu is hidden so that the next case has to open its own.
    ui::MenuController::shared().setMenuVisible(false);
  }

  // The loop above hid the menu, so it is opened once more for the tap on copy.
  ASSERT_EQ(menuFor("text"), (std::vector<std::string>{"复制", "删除"}));
  ASSERT_TRUE(harness->tap("复制")) << harness->lastError();
  EXPECT_EQ(ui::Pasteboard::general().string(), "你好");
  EXPECT_EQ(rowIds().size(), 3u) << "copying keeps the message";
  // Typing clears the menu's items.
  ASSERT_TRUE(harness->fillField(0, "好")) << harness->lastError();
  EXPECT_TRUE(ui::MenuController::shared().menuItems().empty());
}

TEST_F(ChatActionsTest, DeletingTakesATimeRowLeftWithoutMessages) {
  const double t0 = kNow - kHour;
  store(text("a", "a", t0));
  // Ten seconds after the first message it falls under the same time row. The one 300 seconds
  // later gets a row of its own, 08:35.
  store(text("b", "b", t0 + 10));
  store(text("c", "c", t0 + 300));
  openChat();
  ASSERT_EQ(rows(), (std::vector<std::string>{"time 08:30", "text a", "text b", "time 08:35", "text c"}));
  struct Case {
    const char* id;
    std::vector<std::string> left;
  };
  // The cases build on each other in one chat. Deleting b leaves 08:30 in place because a still
  // stands under it; deleting c empties 08:35, which goes with it; deleting a leaves no row at
  // all.
  for (const Case& c : {Case{"b", {"time 08:30", "text a", "time 08:35", "text c"}},
                        Case{"c", {"time 08:30", "text a"}}, Case{"a", {}}}) {
    SCOPED_TRACE(c.id);
    ASSERT_EQ(menuFor(c.id).back(), "删除");
    ASSERT_TRUE(harness->tap("删除")) << harness->lastError();
    settle();
    EXPECT_EQ(rows(), c.left);
    EXPECT_FALSE(conversation()->loadMessage(c.id)) << "gone from the conversation";
    // Rows made anew leave it out too.
    base::NotificationCenter::defaultCenter().post(ui::Application::kDidBecomeActiveNotification);
    settle();
    EXPECT_EQ(rows(), c.left);
  }
}

TEST_F(ChatActionsTest, ADeleteAfterTheRowsChangedDeletesNothing) {
  storeTexts(25, kNow - kHour, 10);
  openChat();
  // The chat opens with a page of 20, which leaves five older messages for the pull-down.
  ASSERT_EQ(rowIds().size(), 20u);
  ASSERT_EQ(menuFor("m20").back(), "删除");
  // A pull-down brings older messages between the press and the choice: the pressed row
  // now holds another message.
  auto header = harness->find<ui::RefreshHeader>();
  ASSERT_TRUE(header && header->pull());
  settle();
  ASSERT_EQ(rowIds().size(), 25u);
  // The item is chosen on the menu itself, which is still the one opened for m20. Five messages
  // have come in above, so m15 now stands where m20 was pressed.
  ASSERT_TRUE(ui::MenuController::shared().tapItem("删除"));
  settle();
  EXPECT_EQ(rowIds().size(), 25u);
  EXPECT_TRUE(conversation()->loadMessage("m20"));
  EXPECT_TRUE(conversation()->loadMessage("m15")) << "nor the message now in the pressed row";
}

TEST_F(ChatActionsTest, TheSendHelperSendsOneBodyOfEachKind) {
  const base::Value ext = names("王示例");
  struct Case {
    const char* kind;
    // Sending waits until the loop below calls it, so a failure is reported under the name of its
    // kind.
    std::function<ChatSendHelper::MessagePtr()> send;
    std::function<void(const MessageBody&)> check;
  };
  const auto image = ui::Image::withPixels(30, 20, std::vector<std::uint8_t>(30 * 20 * 4, 120));
  const std::string voiceFile = file("v.amr", "#!AMR\n");
  const std::string videoFile = file("clip.mp4", movie(2));
  const std::vector<Case> cases{
      {"text", [&] { return ChatSendHelper::sendTextMessageWithString("好的😊", kPatientIm, false, false, ext); },
       [](const MessageBody& body) {
         EXPECT_EQ(body.type, services::im::BodyType::Text);
         EXPECT_EQ(body.text, "好的[):]") << "emoji travel as their codes";
       }},
      {"image", [&] { return ChatSendHelper::sendImageMessageWithImage(image, kPatientIm, false, false, ext); },
       [](const MessageBody& body) {
         EXPECT_EQ(body.type, services::im::BodyType::Image);
         EXPECT_EQ(body.displayName, "image.jpg");
         // The helper sets this quality itself, as the test hands over only the image.
         EXPECT_EQ(body.compressionQuality, 0.6);
         EXPECT_EQ(body.size, (services::im::Size{30, 20}));
         // An image given in memory has to be written to a file before it can be sent.
         EXPECT_TRUE(std::filesystem::exists(body.localPath));
       }},
      {"voice",
       [&] { return ChatSendHelper::sendVoice(MessageBody::makeVoice(voiceFile, 4, "v.amr"), kPatientIm, false, false, ext); },
       [](const MessageBody& body) {
         EXPECT_EQ(body.type, services::im::BodyType::Voice);
         EXPECT_EQ(body.duration, 4);
       }},
      {"video",
       [&] {
         // The video comes without a picture of its own, and that must not stop it from being
         // sent.
         return ChatSendHelper::sendVideo(MessageBody::makeVideo(videoFile, "", {64, 48}, 2, "clip.mp4"), kPatientIm, false,
                                          false, ext);
       },
       [](const MessageBody& body) { EXPECT_EQ(body.type, services::im::BodyType::Video); }},
      {"location",
       [&] { return ChatSendHelper::sendLocationLatitude(31.2, 121.4, "示例路1号", kPatientIm, false, false, ext); },
       [](const MessageBody& body) {
         EXPECT_EQ(body.type, services::im::BodyType::Location);
         EXPECT_EQ(body.latitude, 31.2);
         EXPECT_EQ(body.longitude, 121.4);
         EXPECT_EQ(body.address, "示例路1号");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    auto sent = c.send();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->to(), kPatientIm);
    EXPECT_FALSE(sent->isGroup());
    EXPECT_EQ(sent->ext(), ext);
    // The body is checked on the message loaded back from the conversation, so a helper that
    // returned a good message but kept another would fail.
    auto kept = conversation()->loadMessage(sent->messageId());
    ASSERT_TRUE(kept) << "kept in the conversation";
    ASSERT_EQ(kept->bodies().size(), 1u);
    c.check(kept->bodies()[0]);
  }
  // A body of another kind is not sent as a voice or a video, and nothing goes unencrypted
  // that must not.
  const auto before = conversation()->loadNumbersOfMessages(100, INT64_MAX).size();
  EXPECT_FALSE(ChatSendHelper::sendVoice(MessageBody::makeText("x"), kPatientIm, false, false, ext));
  EXPECT_FALSE(ChatSendHelper::sendVideo(MessageBody::makeText("x"), kPatientIm, false, false, ext));
  // Here the fourth argument asks for encryption, and the helper gives back null instead of
  // sending the text in the open.
  EXPECT_FALSE(ChatSendHelper::sendTextMessageWithString("机密", kPatientIm, false, true, ext));
  EXPECT_EQ(conversation()->loadNumbersOfMessages(100, INT64_MAX).size(), before);
}

TEST_F(ChatActionsTest, ClearingTheConversationAsksFirstAndPlacesGoOutThroughTheSendHelper) {
  store(text("a", "a", kNow - 2 * kMinute));
  openChat();
  // The call only asks. Nothing is deleted until the alert is confirmed, which is why both answers
  // are tried.
  chat->removeAllMessages(true);
  ASSERT_EQ(harness->alerts().size(), 1u);
  EXPECT_EQ(harness->alerts()[0]->title(), "提示");
  EXPECT_EQ(harness->alerts()[0]->message(), "确定删除全部消息吗？");
  ASSERT_TRUE(harness->pressAlertButton("取消"));
  EXPECT_EQ(rowIds().size(), 1u) << "cancelled: all stays";
  chat->removeAllMessages(true);
  ASSERT_TRUE(harness->pressAlertButton("确定"));
  settle();
  EXPECT_TRUE(rows().empty());
  EXPECT_FALSE(conversation()->latestMessage());
  // With the conversation empty, the same call shows a brief message in place of the alert.
  chat->removeAllMessages(true);
  EXPECT_TRUE(harness->alerts().empty()) << "nothing to clear, nothing asked";
  EXPECT_EQ(harness->briefMessages(), (std::vector<std::string>{"没有消息"}));

  // The location screen's send, as the chat's delegate.
  chat->sendLocationLatitude(31.2304, 121.4737, "示例市第一人民医院");
  settle();
  // The list was empty, so the place comes under a new time row with the time of sending.
  EXPECT_EQ(rows(), (std::vector<std::string>{"time 09:30", "me place 示例市第一人民医院"}));
  EXPECT_EQ(conversation()->latestMessage()->bodies().at(0).type, services::im::BodyType::Location);
}

}  // namespace
}  // namespace messaging_test
