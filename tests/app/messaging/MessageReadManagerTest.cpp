/*
 * Covers the one manager a process shares for showing message pictures and for marking which voice
 * plays. Pictures go from showBrowserWithImages to a photo browser, and the tests read back the
 * pages that the browser on screen holds. A voice goes to prepareMessageAudioModel, which marks it
 * playing, stores its played flag and reports the change from the previous voice to the new one;
 * the same voice given again is stopped. The manager outlives a single test, so both voice tests
 * end with nothing playing.
 */
#include "Messaging/MessageReadManager.h"

#include <gtest/gtest.h>

#include "ChatFixture.h"
#include "Tool/BrowserPhotoItem.h"
#include "Tool/PhotoBrowser.h"

namespace messaging_test {
namespace {

class MessageReadManagerTest : public ChatFixture {
 protected:
  std::shared_ptr<MessageReadManager> manager = MessageReadManager::defaultManager();

  // The chat is opened before a test body runs, so there is a hosted screen for the browser to
  // cover.
  MessageReadManagerTest() { openChat(); }

  static std::shared_ptr<const ui::Image> picture(int width, int height) {
    // Four bytes a pixel, so 30x20 takes 2400. The cast comes first to make the whole product
    // std::size_t rather than int.
    return ui::Image::withPixels(width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, 0x40));
  }
  // What the browser on screen shows: each page's file, or the size of the picture at hand.
  std::vector<std::string> shownPhotos() const {
    std::vector<std::string> out;
    auto browser = manager->photoBrowser();
    // Shown: over the whole window.
    if (!browser->isViewLoaded() || browser->view()->window() != harness->window()) return out;
    // A page with a file gives its path even once its image is loaded. A page with only an image
    // gives its size, such as "30x20", and one with neither gives an empty string.
    for (const auto& photo : browser->photos())
      out.push_back(!photo->file.empty() || !photo->image ? photo->file.string()
                                                         : std::to_string(photo->image->pixelWidth()) + "x" +
                                                               std::to_string(photo->image->pixelHeight()));
    return out;
  }
  std::shared_ptr<MessageModel> voiceModel(const std::string& id) {
    // The qualification is needed: the local variable hides the fixture's function of the same
    // name from its own initializer.
    auto message = ChatFixture::message(id, kPatientIm, services::im::MessageBody::makeVoice("/nowhere.amr", 3), kNow);
    store(message);
    auto model = std::make_shared<MessageModel>();
    model->type = MessageModel::Voice;
    // The model gets the copy loaded from the store, so the store already holds the message whose
    // played flag is to be saved.
    model->message = conversation()->loadMessage(id);
    return model;
  }
};

TEST_F(MessageReadManagerTest, EachCallShowsItsOwnPicturesAndAnEmptyOneThoseBefore) {
  EXPECT_EQ(manager, MessageReadManager::defaultManager()) << "one for the process";
  manager->showBrowserWithImages({picture(30, 20)});
  settle();
  EXPECT_EQ(shownPhotos(), (std::vector<std::string>{"30x20"}));
  EXPECT_EQ(manager->photoBrowser()->flag(), PhotoBrowser::kNoRemove) << "message pictures are only shown";

  const std::string file = pictureFile("second.png", 50, 40);
  manager->showBrowserWithImages({std::filesystem::path(file)});
  settle();
  EXPECT_EQ(shownPhotos(), (std::vector<std::string>{file}));
  EXPECT_EQ(manager->numberOfPhotosInPhotoBrowser(), 1u);
  ASSERT_TRUE(manager->photoAtIndex(0));
  EXPECT_FALSE(manager->photoAtIndex(1)) << "nothing past the end";
  // The file is read into the page.
  ASSERT_TRUE(harness->runUntil([&] {
    auto browser = manager->photoBrowser();
    return !browser->photos().empty() && browser->photos()[0]->image;
  }));
  // A width of 50 shows that the page holds the second picture, not the 30 wide one of the first
  // call.
  EXPECT_EQ(manager->photoBrowser()->photos()[0]->image->pixelWidth(), 50);

  manager->showBrowserWithImages({});
  settle();
  EXPECT_EQ(shownPhotos(), (std::vector<std::string>{file})) << "the pictures of the call before";
}

TEST_F(MessageReadManagerTest, MarkingAVoiceTwicePlaysThenStopsIt) {
  auto voice = voiceModel("voice-1");
  std::vector<std::pair<std::shared_ptr<MessageModel>, std::shared_ptr<MessageModel>>> calls;
  auto record = [&](std::shared_ptr<MessageModel> previous, std::shared_ptr<MessageModel> now) {
    calls.emplace_back(previous, now);
  };
  // True tells the caller to start playing, false that there is nothing to start. The callback
  // gets the voice before and the voice now, with null for none.
  ASSERT_TRUE(manager->prepareMessageAudioModel(voice, record));
  EXPECT_TRUE(voice->isPlaying);
  EXPECT_TRUE(voice->isPlayed);
  EXPECT_TRUE(base::boolValue(base::member(conversation()->loadMessage("voice-1")->ext(), "isPlayed")))
      << "the played flag is stored";
  EXPECT_EQ(base::stringMember(conversation()->loadMessage("voice-1")->ext(), "fromRealName"), "张三")
      << "the rest of the extension stays";

  EXPECT_FALSE(manager->prepareMessageAudioModel(voice, record));
  EXPECT_FALSE(voice->isPlaying);
  // Stopping clears only the playing mark. The voice has been heard, so the played flag stays set.
  EXPECT_TRUE(voice->isPlayed);
  EXPECT_FALSE(manager->audioMessageModel());
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], std::make_pair(std::shared_ptr<MessageModel>(), voice));
  EXPECT_EQ(calls[1], std::make_pair(voice, std::shared_ptr<MessageModel>()));
}

TEST_F(MessageReadManagerTest, AnotherVoiceTakesOverAndStoppingReturnsWhatPlayed) {
  auto first = voiceModel("voice-1");
  auto second = voiceModel("voice-2");
  // The callback may be null. The models' own flags and the stop call below show the change of
  // voice instead.
  ASSERT_TRUE(manager->prepareMessageAudioModel(first, nullptr));
  ASSERT_TRUE(manager->prepareMessageAudioModel(second, nullptr));
  EXPECT_FALSE(first->isPlaying);
  EXPECT_TRUE(second->isPlaying);
  // Stopping hands back the voice that was playing and forgets it, so a second stop returns null.
  EXPECT_EQ(manager->stopMessageAudioModel(), second);
  EXPECT_FALSE(second->isPlaying);
  EXPECT_FALSE(manager->stopMessageAudioModel()) << "nothing plays any more";

  // Only voices are marked.
  auto text = std::make_shared<MessageModel>();
  text->type = MessageModel::Text;
  bool called = false;
  // A text is turned down before anything changes: no callback, no playing mark.
  EXPECT_FALSE(manager->prepareMessageAudioModel(text, [&](auto, auto) { called = true; }));
  EXPECT_FALSE(called);
  EXPECT_FALSE(text->isPlaying);
}

}  // namespace
}  // namespace messaging_test
