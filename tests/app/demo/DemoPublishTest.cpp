// The demo's publishing: a post of a demo account on top of its feed with its pictures kept
// (and small copies for the grid), blank and incomplete-profile refusals, and the demo
// accounts' cards with their profile flag.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DemoFixture.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoCircle.h"
#include "demo/DemoContacts.h"
#include "demo/DemoStore.h"
#include "net/DemoServer.h"
#include "services/im/LoopbackHub.h"
#include "support/Sandbox.h"
#include "ui/Image.h"

namespace {

using base::Value;

// Publishes posts into DemoCircle by calling its reply methods directly, with no server started,
// and reads them back from the feed. publish() builds the form, firstPost() returns the top row of
// one feed, and the tests compare the two, looking into the uploads folder for the picture files
// as well. Store, accounts and contacts are shared between the circle and the account cards.
// Everything written lies in a sandbox built anew with the fixture, so a post made by one test is
// not seen by the next.
std::string jpeg(int width, int height) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {0x80, 0x40, 0x20, 0xFF});
  return ui::Image::withPixels(width, height, std::move(rgba))->jpegData(0.75);
}

// The order of the members is the order of construction: the sandbox gives the paths, the store
// goes into accounts and contacts, and the circle takes all three. Moving one above what it uses
// would read an unbuilt member.
struct DemoPublishTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  std::shared_ptr<DemoStore> store =
      std::make_shared<DemoStore>(sandbox.home() / DemoStore::kFileName, demo_test::kRoot);
  std::shared_ptr<DemoAccounts> accounts = DemoAccounts::create(
      store,
      base::files::read(base::Bundle::main().resourcePath() / "demo" / "demo-only-rsa-private.pem").value_or(""),
      {{"realname", "王示例"},
       {"job", "主治医师"},
       {"hospital", "示例市第一人民医院"},
       {"subject", "内科"},
       {"subject2", "心血管内科"}},
      services::im::LoopbackHub::create());
  std::shared_ptr<DemoContacts> contacts = std::make_shared<DemoContacts>(store);
  std::filesystem::path uploads = sandbox.home() / "uploads";
  DemoCircle circle{store, accounts, contacts,
                    Value::parse(base::files::read(base::Bundle::main().resourcePath() / "demo" / DemoCircle::kPostsFile)
                                     .value_or("{}")),
                    demo_test::kRoot};

  // Runs after the circle is built. The folder is made first, then named as the place for
  // pictures, together with the path that their addresses carry.
  DemoPublishTest() {
    base::files::createDirectories(uploads);
    circle.keepPicturesIn(uploads, "demo/uploads");
  }
  Value publish(const std::string& who, const std::string& type, const std::string& content,
                const std::vector<net::DemoServer::Upload>& files = {}, const std::string& source = "") {
    net::form::Pairs form = {{"a", "dynamic"}, {"m", "dynamic_add"}, {"userid", who}, {"type", type},
                             {"content", content}};
    // An ordinary post sends no share keys at all; a non-empty source adds all three together.
    if (!source.empty()) {
      form.emplace_back("source", source);
      form.emplace_back("share_link", "http://example.org/a");
      form.emplace_back("share_title", "共识");
    }
    return circle.addReply(form, files);
  }
  // Reads the feed as doctor 10086, whoever wrote the post. The row is returned by value, so it
  // outlives the reply it came from.
  Value firstPost(const std::string& type) {
    return circle.listReply({{"userid", "10086"}, {"type", type}, {"page", "1"}})["list"][0];
  }
};

TEST_F(DemoPublishTest, APostGoesOnTopOfItsFeedWithItsPicturesKept) {
  std::vector<net::DemoServer::Upload> files;
  // Ten pictures, one above the nine that are kept, so the cut shows.
  for (int i = 1; i <= 10; ++i) files.push_back({"Filedata" + std::to_string(i), "x", "image/jpg", jpeg(400, 300)});
  const Value reply = publish("10086", "1", "今天参加了心内科病例讨论会，收获很多。", files);
  EXPECT_EQ(reply["code"], 0);
  const Value post = firstPost("1");
  EXPECT_EQ(post["content"], "今天参加了心内科病例讨论会，收获很多。");
  EXPECT_EQ(post["createtime"], "刚刚");
  EXPECT_EQ(post["userid"], "10086");
  ASSERT_EQ(post["imgs"].size(), 9u) << "at most nine pictures";
  ASSERT_EQ(post["minimgs"].size(), 9u);
  const std::string full = post["imgs"][0];
  const std::string small = post["minimgs"][0];
  EXPECT_EQ(full.rfind(demo_test::at("demo/uploads/"), 0), 0u) << full;
  const auto name = full.substr(full.rfind('/') + 1);
  const auto smallName = small.substr(small.rfind('/') + 1);
  // The full picture is stored byte for byte, not encoded again.
  EXPECT_EQ(base::files::read(uploads / name), files[0].bytes);
  auto smaller = ui::Image::withData(base::files::read(uploads / smallName).value_or(""));
  ASSERT_TRUE(smaller);
  // At 400 by 300 the width is the longer side, and it is the one brought to kSmallSide.
  EXPECT_EQ(smaller->pixelWidth(), DemoCircle::kSmallSide);

  EXPECT_EQ(publish("10086", "2", "今晚值班，祝大家平安。")["code"], 0);
  EXPECT_EQ(firstPost("2")["content"], "今晚值班，祝大家平安。");
  EXPECT_EQ(firstPost("1")["content"], "今天参加了心内科病例讨论会，收获很多。") << "each feed its own";
}

TEST_F(DemoPublishTest, BlankPostsIncompleteProfilesAndStrangersAreRefused) {
  // Code 1 refuses a blank text or an incomplete profile, -1 an unknown user. An empty text passes
  // when something is shared, and 10089 is held back from feed 1 only, even with a share.
  struct Case {
    const char* who;
    const char* type;
    const char* content;
    const char* source;
    int code;
  } cases[] = {
      {"10086", "1", " \n", "", 1},       {"10086", "1", "", "3", 0},      {"10089", "1", "内容", "", 1},
      {"10089", "1", "内容", "3", 1},     {"10089", "2", "内容", "", 0},   {"0", "2", "内容", "", -1},
      {"424242", "2", "内容", "", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.who) + c.type + c.content + c.source);
    const Value reply = publish(c.who, c.type, c.content, {}, c.source);
    EXPECT_EQ(reply["code"], c.code);
    if (c.code != 0) {
      EXPECT_FALSE(base::stringMember(reply, "msg").empty());
    }
  }
  // The second case is the only one accepted into feed 1, so its share must still be on top after
  // the later refusals.
  EXPECT_EQ(firstPost("1")["share"]["share_link"], "http://example.org/a") << "the share went on top";
}

TEST_F(DemoPublishTest, TheCardsOfTheDemoAccountsCarryTheirProfileFlag) {
  contacts->answerAccounts(accounts);
  struct Case {
    const char* who;
    int code;
    const char* isDoctor;
  } cases[] = {{"10086", 0, "1"}, {"10089", 0, "0"}, {"10001", 0, "1"}, {"424242", 1, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    const Value reply = contacts->doctorRowReply({{"userid", c.who}, {"touserid", c.who}});
    EXPECT_EQ(reply["code"], c.code);
    // A refused lookup has no card to compare, so the last case leaves isDoctor empty.
    if (c.code == 0) {
      EXPECT_EQ(reply["data"]["is_doctor"], c.isDoctor);
    }
  }
  // Without touserid the card is that of userid, under the name given to the accounts in the
  // fixture.
  EXPECT_EQ(contacts->doctorRowReply({{"userid", "10086"}})["data"]["nickname"], "王示例");
}

}  // namespace
