// What the chat showed kept lasts a power cut (base/PowerCut.h): a message sent, with its picture,
// is in the store after a cut right after its send was told done, and after a cut at any step
// before, a message the store holds never names a file that is not there whole.

#include <filesystem>
#include <string>

#include "ImFixture.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/PowerCut.h"
#include "services/im/Store.h"
#include "support/OutsideFolder.h"

namespace im_test {
namespace {

namespace fs = std::filesystem;
namespace durable = base::durable;

class ChatStorePowerCutTest : public ImTest {
 protected:
  testing_support::OutsideFolder outside{sandbox};

  ~ChatStorePowerCutTest() override {
    durable::disarm();
    base::paths::setHome(sandbox.home());
  }

  // The home a cut right after step `number` leaves, as the next start finds it.
  fs::path cutAfter(const durable::PowerCut& power, int number) {
    const fs::path cut = outside.path / ("cut-" + std::to_string(number));
    EXPECT_TRUE(power.writeHomeAfter(number, cut));
    return cut;
  }
};

TEST_F(ChatStorePowerCutTest, AMessageSentAndItsPictureLastACutAfterTheSendWasTold) {
  User doctor = loggedIn("did_1");
  User patient = loggedIn("uid_2");
  const std::string picture = pictureFile("photo.jpg", "picture-bytes");
  durable::disarm();
  durable::PowerCut power;
  auto sent = Message::create("uid_2", {MessageBody::makeImage(picture, {64, 48}, 0.6, "photo.jpg", picture)});
  ASSERT_FALSE(send(doctor, sent).has_value());
  ASSERT_FALSE(send(doctor, text("uid_2", "下周一上午来复诊")).has_value());
  const std::string id = sent->messageId();

  for (const int number : power.changes()) {
    SCOPED_TRACE("a cut after step " + std::to_string(number));
    base::paths::setHome(cutAfter(power, number));
    auto store = Store::open("did_1");
    ASSERT_TRUE(store);
    const auto kept = store->message(id);
    if (kept) {
      const auto& body = kept->bodies.at(0);
      EXPECT_EQ(base::files::read(body.localPath), "picture-bytes") << "the record names " << body.localPath;
    }
    if (number == power.changes().back()) {
      ASSERT_TRUE(kept) << "the picture the chat showed sent";
      EXPECT_EQ(kept->deliveryState, DeliveryState::Delivered);
      const auto latest = store->latestMessage("uid_2");
      ASSERT_TRUE(latest);
      EXPECT_EQ(latest->bodies.at(0).text, "下周一上午来复诊") << "the text the chat showed sent";
    }
    store.reset();
    base::paths::setHome(sandbox.home());
  }
}

}  // namespace
}  // namespace im_test
