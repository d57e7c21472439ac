/*
 * Checks how a message from the IM client becomes the model that a chat row draws. A test builds a
 * message with the fixture, passes it through model() and compares the fields of the result, among
 * them type, side, delivery status, text, sizes and pictures. Building a model can also write: a
 * voice without an extension gets its unplayed flag put in the store, so the voice test looks at
 * the stored message as well as at the model. Other tests feed odd input, such as sizes that are
 * not finite, a message without bodies and a null message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ChatFixture.h"

namespace messaging_test {
namespace {

using services::im::MessageBody;

class MessageModelTest : public ChatFixture {
 protected:
  // The client goes in with the message because building may have to reach the store, as the voice
  // test shows.
  std::shared_ptr<MessageModel> model(const std::shared_ptr<services::im::Message>& m) {
    return MessageModelManager::modelWithMessage(m, client);
  }
};

TEST_F(MessageModelTest, AReceivedTextIsDeliveredWithEmojiInPlaceOfItsCodes) {
  auto m = text("t1", "谢谢医生[):]", kNow);
  // Whatever the client says of a received message's delivery, the row shows it delivered.
  m->setDeliveryState(services::im::DeliveryState::Failed);
  auto built = model(m);
  EXPECT_EQ(built->type, MessageModel::Text);
  // The side comes from the sender: the text is from the patient here, while the next test sends
  // as kDoctorIm and gets true.
  EXPECT_FALSE(built->isSender);
  EXPECT_EQ(built->status(), MessageModel::Delivered);
  EXPECT_EQ(built->content, "谢谢医生😊");
  EXPECT_EQ(built->username, kPatientIm);
  EXPECT_EQ(built->messageId(), "t1");
  EXPECT_TRUE(built->headImageURL.empty());
}

TEST_F(MessageModelTest, AnOwnMessageFollowsTheClientsDeliveryState) {
  auto m = text("own", "在吗", kNow, kDoctorIm);
  m->setDeliveryState(services::im::DeliveryState::Delivering);
  auto built = model(m);
  EXPECT_TRUE(built->isSender);
  EXPECT_EQ(built->status(), MessageModel::Delivering);
  // The same model is asked again after the message changed, so a status copied at build time
  // would still say Delivering here.
  m->setDeliveryState(services::im::DeliveryState::Failed);
  EXPECT_EQ(built->status(), MessageModel::Failed) << "read from the message, not kept";
}

TEST_F(MessageModelTest, PicturesAndVideosTakeTheirSizesAndThumbnails) {
  const std::string thumb = pictureFile("thumb.png", 40, 30);
  // The picture is declared 400x300 while its thumbnail file is 40x30, so the checks below can
  // tell a size taken from the body from one measured on the file.
  auto ownBody = MessageBody::makeImage(pictureFile("own.png", 400, 300), {400, 300}, 0.6, "own.png", thumb);
  auto own = model(message("own-picture", kDoctorIm, ownBody, kNow));
  EXPECT_EQ(own->type, MessageModel::Image);
  EXPECT_EQ(own->size, (ui::Size{400, 300}));
  EXPECT_EQ(own->thumbnailSize, (ui::Size{400, 300}));
  ASSERT_TRUE(own->thumbnailImage);
  EXPECT_EQ(own->image, own->thumbnailImage) << "an own picture shows its thumbnail file";
  EXPECT_EQ(own->thumbnailImage->pixelWidth(), 40);
  EXPECT_TRUE(own->imageRemoteURL.empty());

  auto receivedBody = MessageBody::makeImage("", {200, 400}, 0.6, "in.png");
  receivedBody.remotePath = "loopback-im:/files/7.png";
  // The path names a file that was never written, the state of a received picture before its
  // thumbnail is fetched.
  receivedBody.thumbnailLocalPath = (sandbox.home() / "not-fetched-yet.png").string();
  auto received = model(message("in-picture", kPatientIm, receivedBody, kNow));
  EXPECT_FALSE(received->image);
  EXPECT_FALSE(received->thumbnailImage) << "a missing thumbnail file gives no picture";
  EXPECT_EQ(received->imageRemoteURL, "loopback-im:/files/7.png");

  auto video = model(message("video", kPatientIm, MessageBody::makeVideo("", thumb, {320, 240}, 12), kNow));
  EXPECT_EQ(video->type, MessageModel::Video);
  EXPECT_EQ(video->size, video->thumbnailSize);
  // With an empty video path, the local path is that of the thumbnail file.
  EXPECT_EQ(video->localPath, thumb);
  ASSERT_TRUE(video->image);
  EXPECT_EQ(video->image, video->thumbnailImage);
}

TEST_F(MessageModelTest, SizesThatAreNoPositiveNumbersCountAsNone) {
  for (const services::im::Size size : {services::im::Size{0, 0}, services::im::Size{-5, 100},
                                        services::im::Size{NAN, INFINITY}}) {
    auto built = model(message("p", kPatientIm, MessageBody::makeImage("", size, 0.6, ""), kNow));
    // NaN fails these two comparisons by itself, but infinity passes them, which is why the finite
    // check follows.
    EXPECT_GE(built->size.width, 0);
    EXPECT_GE(built->size.height, 0);
    EXPECT_TRUE(std::isfinite(built->size.width) && std::isfinite(built->size.height));
  }
}

TEST_F(MessageModelTest, APlaceTakesItsAddressAndCoordinates) {
  auto built = model(message("place", kPatientIm, MessageBody::makeLocation(31.23, 121.47, "示例市第一人民医院"), kNow));
  EXPECT_EQ(built->type, MessageModel::Location);
  EXPECT_EQ(built->address, "示例市第一人民医院");
  EXPECT_DOUBLE_EQ(built->latitude, 31.23);
  EXPECT_DOUBLE_EQ(built->longitude, 121.47);
}

TEST_F(MessageModelTest, AVoiceWithoutExtensionIsStoredUnplayedOnceAndOneWithItIsReadAsItSays) {
  // Without an extension: {"isPlayed": false} goes to the store, the first time only.
  auto voice = message("voice", kPatientIm, MessageBody::makeVoice("/v.amr", 3), kNow, base::Value());
  // The message must be in the store before the model is built, or there would be no stored copy
  // for the unplayed flag to reach.
  store(voice);
  auto first = model(voice);
  EXPECT_EQ(first->type, MessageModel::Voice);
  EXPECT_EQ(first->time, 3);
  EXPECT_FALSE(first->isPlayed);
  EXPECT_EQ(first->localPath, "/v.amr");
  // Loaded afresh, so the flag is seen in the store and not just on the object the model was built
  // from.
  auto stored = conversation()->loadMessage("voice");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->ext(), (base::Value{{"isPlayed", false}}));
  // Played meanwhile: the next build reads the store and writes nothing over it.
  stored->setExt({{"isPlayed", true}});
  // False means that no error came back. The played flag has to be stored before the next build,
  // which would otherwise prove nothing.
  ASSERT_FALSE(conversation()->updateMessageExt(stored));
  EXPECT_TRUE(model(conversation()->loadMessage("voice"))->isPlayed);
  EXPECT_EQ(conversation()->loadMessage("voice")->ext(), (base::Value{{"isPlayed", true}}));

  // With the names but no flag (as every message carries them): unplayed, nothing written.
  auto named = message("named-voice", kPatientIm, MessageBody::makeVoice("/w.amr", 5), kNow);
  store(named);
  EXPECT_FALSE(model(named)->isPlayed);
  EXPECT_EQ(conversation()->loadMessage("named-voice")->ext(), names("张三"));
  // A flag that is no boolean, number or text reads as not played.
  base::Value odd = names("张三");
  // A list holding true is not itself true: the flag's own type decides, not what it contains.
  odd["isPlayed"] = base::Value::array({true});
  EXPECT_FALSE(model(message("odd-voice", kPatientIm, MessageBody::makeVoice("/x.amr", 1), kNow, odd))->isPlayed);
}

// Neither is a kind a row draws: the model keeps the common fields and says so as its text.
TEST_F(MessageModelTest, ACommandOrABodilessMessageKeepsOnlyTheCommonFields) {
  services::im::MessageBody command;
  command.type = services::im::BodyType::Command;
  command.action = "login";
  auto built = model(message("cmd", kPatientIm, command, kNow));
  // The type keeps the number of the body's kind, 7 for a command. The message without bodies
  // below gets 0.
  EXPECT_EQ(built->type, 7);
  EXPECT_EQ(built->messageId(), "cmd");
  EXPECT_EQ(built->content, "此为新功能,需要更新");
  EXPECT_TRUE(built->address.empty());
  EXPECT_EQ(built->time, 0);

  services::im::MessageRecord empty;
  empty.messageId = "empty";
  empty.from = kPatientIm;
  empty.to = kDoctorIm;
  auto none = model(services::im::Message::create(empty));
  EXPECT_EQ(none->type, 0);
  EXPECT_EQ(none->messageId(), "empty");
  EXPECT_EQ(none->content, "此为新功能,需要更新");
  // A null message still gives a model that can be read. Its message pointer is null, so callers
  // test that and not the model.
  EXPECT_FALSE(MessageModelManager::modelWithMessage(nullptr, client)->message);
}

TEST_F(MessageModelTest, AHundredThousandCharactersAndHalfCodesComeThroughWhole) {
  const std::string longText(100000, 'a');
  EXPECT_EQ(model(text("long", longText, kNow))->content.size(), longText.size());
  // An emoticon code cut in half is left as typed.
  EXPECT_EQ(model(text("half", "好的[):", kNow))->content, "好的[):");
}

}  // namespace
}  // namespace messaging_test
