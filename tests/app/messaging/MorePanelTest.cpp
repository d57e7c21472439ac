/*
 * Exercises the two tool panels of the chat screen, first alone on a bare hosted screen and then
 * inside live chats. One panel builds its cells from a data source and announces a touch through
 * the notification center, with itself as the sender; the other has fixed buttons and reports each
 * tap to a delegate. Frames are checked after layout, and taps go through the harness to the real
 * buttons. The last case stacks two chats and follows a picked picture into the conversation of
 * the upper one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChatFixture.h"
#include "Messaging/ChatToolMoreCollectionViewCell.h"
#include "Messaging/ChatToolMoreView.h"
#include "Messaging/DXChatBarMoreView.h"
#include "Messaging/DXChatBarMoreViewDelegate.h"
#include "Messaging/DXMessageToolBar.h"
#include "Messaging/MessagingKeys.h"
#include "base/NotificationCenter.h"
#include "media/ImagePickerController.h"
#include "media/PhotoLibrary.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/ImageView.h"

namespace messaging_test {
namespace {

// Writes one word per callback into a single list, so a comparison with that list checks which
// action fired, how often and in what order.
struct PanelListener : DXChatBarMoreViewDelegate {
  std::vector<std::string> heard;
  void moreViewTakePicAction(DXChatBarMoreView&) override { heard.push_back("camera"); }
  void moreViewPhotoAction(DXChatBarMoreView&) override { heard.push_back("album"); }
  void moreViewLocationAction(DXChatBarMoreView&) override { heard.push_back("place"); }
  void moreViewVideoAction(DXChatBarMoreView&) override { heard.push_back("video"); }
  void moreViewAudioCallAction(DXChatBarMoreView&) override { heard.push_back("call"); }
};

class MorePanelTest : public ChatFixture {
 protected:
  std::shared_ptr<BasicViewController> screen = AllocDeallocViewController::create<BasicViewController>();

  MorePanelTest() { harness->host(screen); }

  // Lays out the panel first and its collection view second, because the cells can be asked for
  // only once the collection view has its size. The panel is 200 high, so two of them on the
  // screen at once need `y` values at least that far apart.
  std::shared_ptr<ChatToolMoreView> panel(std::vector<base::Value> items, double y = 300) {
    auto made = ChatToolMoreView::create({0, y, 375, 200});
    made->setDataSource(std::move(items));
    screen->view()->addSubview(made);
    made->layoutIfNeeded();
    made->collectionView()->layoutIfNeeded();
    return made;
  }
  static base::Value item(const char* icon, const char* text) { return {{"icon", icon}, {"text", text}}; }
  // The result has one entry per item of the data source, in order. An entry is null when the
  // collection view gives no cell of this type, so the size alone doesn't prove that the cells
  // exist.
  static std::vector<std::shared_ptr<ChatToolMoreCollectionViewCell>> cells(const ChatToolMoreView& view) {
    std::vector<std::shared_ptr<ChatToolMoreCollectionViewCell>> out;
    for (int i = 0; i < static_cast<int>(view.dataSource().size()); ++i)
      out.push_back(std::dynamic_pointer_cast<ChatToolMoreCollectionViewCell>(
          view.collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(i, 0))));
    return out;
  }
};

TEST_F(MorePanelTest, ToolsStandFourToARowEachAQuarterWide) {
  auto two = panel({item("im_picIcon", "图片"), item("im_photoIcon", "拍照")});
  auto shown = cells(*two);
  ASSERT_EQ(shown.size(), 2u);
  // A quarter of 375 is 93.75, which a double holds exactly, so the frames can be compared without
  // a tolerance.
  EXPECT_EQ(shown[0]->frame(), (ui::Rect{0, 0, 93.75, 100}));
  EXPECT_EQ(shown[1]->frame(), (ui::Rect{93.75, 0, 93.75, 100}));
  EXPECT_EQ(shown[0]->iconLabel()->text(), "图片");
  EXPECT_EQ(shown[0]->iconImageView()->image()->name(), "im_picIcon");
  EXPECT_EQ(shown[0]->btn()->frame(), shown[0]->bounds()) << "the button covers the cell";
  EXPECT_EQ(shown[0]->btn()->accessibilityLabel(), "图片");
  two->removeFromSuperview();

  auto five = panel({item("im_picIcon", "图片"), item("im_photoIcon", "拍照"), item("im_picIcon", "位置"),
                     item("im_picIcon", "视频"), item("", "快捷回复")});
  shown = cells(*five);
  ASSERT_EQ(shown.size(), 5u);
  // The fourth cell starts after three widths, 3 * 93.75 = 281.25, and ends at the panel's right
  // edge, 375.
  EXPECT_EQ(shown[3]->frame().x(), 281.25);
  EXPECT_EQ(shown[4]->frame(), (ui::Rect{0, 100, 93.75, 100})) << "the fifth starts a second row";
  EXPECT_FALSE(shown[4]->iconImageView()->image()) << "an item without icon shows its text only";
  EXPECT_EQ(shown[4]->iconLabel()->text(), "快捷回复");
}

TEST_F(MorePanelTest, ATouchPostsTheItemsTextWithItsOwnPanelAsSender) {
  // The panels cover y 100 to 300 and 350 to 550, so neither lies over the other's buttons when
  // tapped.
  auto first = panel({item("im_picIcon", "图片"), item("im_photoIcon", "拍照")}, 100);
  auto second = panel({item("im_picIcon", "图片")}, 350);
  std::vector<std::string> heardFirst, heardAny;
  auto& center = base::NotificationCenter::defaultCenter();
  // This observer names the first panel as the sender it listens to, while the one below names
  // none and hears both.
  auto a = center.addObserver(
      MessagingKeys::Chat::kMoreViewNotification,
      [&](const base::Notification& note) {
        heardFirst.push_back(base::stringValue(base::member(note.userInfo, MessagingKeys::Chat::kMoreViewDataKey)));
      },
      first.get());
  auto b = center.addObserver(MessagingKeys::Chat::kMoreViewNotification, [&](const base::Notification& note) {
    heardAny.push_back(note.object == second.get() ? "second" : note.object == first.get() ? "first" : "?");
  });
  // The second panel is touched first: if the sender filter let it through, "图片" would stand ahead
  // of "拍照" in `heardFirst`.
  ASSERT_TRUE(harness->tap(cells(*second)[0]->btn())) << harness->lastError();
  ASSERT_TRUE(harness->tap(cells(*first)[1]->btn())) << harness->lastError();
  EXPECT_EQ(heardFirst, std::vector<std::string>{"拍照"});
  EXPECT_EQ(heardAny, (std::vector<std::string>{"second", "first"}));
  // Both handlers capture locals by reference and the center is shared, so they have to be gone
  // before the test returns.
  center.removeObserver(a);
  center.removeObserver(b);
}

TEST_F(MorePanelTest, TheBarsOwnPanelHasFourButtonsInARowAndTheCallBelowInTypeZero) {
  auto listener = std::make_shared<PanelListener>();
  auto withCall = DXChatBarMoreView::create({0, 300, 320, 150}, 0);
  withCall->setDelegate(listener);
  screen->view()->addSubview(withCall);
  const std::vector<std::shared_ptr<ui::Button>> row{withCall->photoButton(), withCall->locationButton(),
                                                     withCall->takePicButton(), withCall->videoButton()};
  // Four buttons of 60 leave 80 of the 320, split into five gaps of 16, so each button starts 76
  // after the one before. The call button repeats the first x, one row down: 10 + 60 + 10 = 80.
  const std::vector<double> xs{16, 92, 168, 244};
  for (std::size_t i = 0; i < row.size(); ++i) {
    EXPECT_EQ(row[i]->frame(), (ui::Rect{xs[i], 10, 60, 60})) << i;
    ASSERT_TRUE(harness->tap(row[i])) << harness->lastError();
  }
  ASSERT_TRUE(withCall->audioCallButton());
  EXPECT_EQ(withCall->audioCallButton()->frame(), (ui::Rect{16, 80, 60, 60}));
  ASSERT_TRUE(harness->tap(withCall->audioCallButton()));
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"album", "place", "camera", "video", "call"}));
  EXPECT_FALSE(DXChatBarMoreView::create({0, 0, 320, 150}, 1)->audioCallButton()) << "no call in another type";
}

TEST_F(MorePanelTest, AChatActsOnlyOnItsOwnPanel) {
  media::PhotoLibrary::shared()->setAuthorizationStatus(media::AuthorizationStatus::Authorized);
  // The library holds this one picture, 40 by 30 with four bytes a pixel, which is what `pick(0)`
  // takes later.
  media::PhotoLibrary::shared()->setPictures(
      {ui::Image::withPixels(40, 30, std::vector<std::uint8_t>(std::size_t(40) * 30 * 4, 0x30))});
  // Two chats alive, the colleague's over the patient's: a tool of the top one acts there only.
  openChat();
  auto second = AllocDeallocViewController::create<ChatViewController>(kColleagueIm, false);
  navigation->pushViewController(second, false);
  settle();
  ASSERT_TRUE(harness->tap(harness->find<DXMessageToolBar>()->moreButton()));
  ASSERT_TRUE(harness->tap("图片")) << harness->lastError();
  settle();
  const auto presented = harness->presentedControllers();
  // Both chats are alive when the tool is touched, so a chat that answered the other's panel would
  // present a second picker.
  ASSERT_EQ(presented.size(), 1u) << "one album";
  auto picker = std::dynamic_pointer_cast<media::ImagePickerController>(presented[0]);
  ASSERT_TRUE(picker);
  picker->pick(0);
  settle();
  // Waits for the picture to reach the colleague's conversation first; the check for an empty
  // conversation below would prove little before anything was sent.
  ASSERT_TRUE(harness->runUntil([&] { return client->conversationForChatter(kColleagueIm, false)->latestMessage() != nullptr; }));
  EXPECT_FALSE(conversation()->latestMessage()) << "nothing sent to the chat below";
}

}  // namespace
}  // namespace messaging_test
