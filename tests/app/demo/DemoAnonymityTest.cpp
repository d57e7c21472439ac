// Anonymous in every reply: what 陈明 writes anonymously (circle posts, their comments and
// answers, news and guide comments) reaches every other reader, in every list, page,
// preview and notice, without his name, hospital, department, picture or id; an answer to
// him names the handle the reply gave, which reaches him.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DemoFixture.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoCircle.h"
#include "demo/DemoContacts.h"
#include "demo/DemoNews.h"
#include "demo/DemoReferences.h"
#include "demo/DemoRoster.h"
#include "demo/DemoStore.h"
#include "services/im/LoopbackHub.h"
#include "support/Sandbox.h"

namespace {

using base::Value;

constexpr const char* kWriter = "10088";  // 陈明
constexpr const char* kReader = DemoAccounts::kRefusedStudentPid;  // 孙小雨
constexpr const char* kPicture = "http://127.0.0.1:4711/demo/uploads/chen-ming.jpg";
// The post of 10001 that 10002 and 10003 have commented on.
constexpr const char* kSeededPost = "212";
constexpr const char* kArticle = "1001";
constexpr const char* kGuide = "8";

struct DemoAnonymityTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  std::filesystem::path folder = base::Bundle::main().resourcePath() / "demo";
  std::shared_ptr<DemoStore> store =
      std::make_shared<DemoStore>(sandbox.home() / DemoStore::kFileName, demo_test::kRoot);
  std::shared_ptr<DemoAccounts> accounts = DemoAccounts::create(
      store, base::files::read(folder / "demo-only-rsa-private.pem").value_or(""),
      {{"realname", "王示例"}, {"job", "主治医师"}, {"hospital", "示例市第一人民医院"}, {"subject", "内科"}},
      services::im::LoopbackHub::create());
  std::shared_ptr<DemoContacts> contacts = std::make_shared<DemoContacts>(store);
  DemoCircle circle{store, accounts, contacts,
                    Value::parse(base::files::read(folder / DemoCircle::kPostsFile).value_or("{}")), demo_test::kRoot};
  DemoNews news{folder, demo_test::kRoot, store, accounts};
  DemoReferences references{folder, demo_test::kRoot, store, accounts};

  DemoAnonymityTest() {
    EXPECT_EQ(accounts->infoReply({{"status", "edit"}, {"userid", kWriter}, {"photo", kPicture}})["code"], 0);
  }

  // A post of `who` on top of the anonymous feed; its id.
  std::string publish(const std::string& who, const std::string& content) {
    EXPECT_EQ(circle.addReply({{"userid", who}, {"type", "2"}, {"content", content}}, {})["code"], 0);
    return circle.listReply({{"userid", who}, {"type", "2"}, {"page", "1"}})["list"][0]["id"];
  }
  Value comment(const std::string& who, const std::string& post, const std::string& to = "") {
    return circle.commentReply({{"userid", who}, {"dynamicid", post}, {"content", "辛苦了"}, {"touserid", to}});
  }
  Value detail(const std::string& who, const std::string& post) {
    return circle.detailReply({{"userid", who}, {"dynamicid", post}});
  }
  static net::form::Pairs written(const std::string& who, const std::string& theme, const char* level,
                                  const std::string& to = "0", const std::string& pid = "0") {
    return {{"content", "很实用"}, {"toUserid", to}, {"userid", who}, {"pid", pid}, {"themeid", theme}, {"level", level}};
  }
  Value newsComments() { return news.commentListReply({{"themeid", kArticle}, {"page", "1"}}); }
  Value guideComments() { return references.commentListReply({{"themeid", kGuide}, {"page", "1"}}); }
};

// The texts of a reply that would give its writer away, wherever they stand in it.
std::vector<std::string> givenAway(const Value& reply) {
  const std::string text = reply.dump();
  std::vector<std::string> found;
  for (const std::string& mark : {std::string(DemoRoster::nameOf(kWriter)), std::string("示例市第二人民医院"),
                                  std::string("内分泌科"), std::string(kPicture), std::string(kWriter)})
    if (text.find(mark) != std::string::npos) found.push_back(mark);
  return found;
}

TEST_F(DemoAnonymityTest, NoReplyToAnotherReaderGivesAnAnonymousWriterAway) {
  // 陈明's anonymous post, which 孙小雨 answers and 陈明 answers back; his comment on the
  // seeded post and on 孙小雨's own post; his praise; his anonymous news comments, one an
  // answer, and guide comment.
  const std::string own = publish(kWriter, "今晚值班，祝大家平安。");
  ASSERT_EQ(comment(kWriter, own)["code"], 0);
  ASSERT_EQ(comment(kReader, own, detail(kReader, own)["data"]["commlist"][0]["user"]["userid"])["code"], 0);
  ASSERT_EQ(comment(kWriter, own, detail(kWriter, own)["data"]["commlist"][1]["user"]["userid"])["code"], 0);
  ASSERT_EQ(comment(kWriter, kSeededPost)["code"], 0);
  const std::string readers = publish(kReader, "实习第一天。");
  ASSERT_EQ(comment(kWriter, readers)["code"], 0);
  ASSERT_EQ(circle.praiseReply({{"userid", kWriter}, {"dynamicid", own}, {"commentid", "0"}})["code"], 0);
  ASSERT_EQ(news.commentReply(written(kWriter, kArticle, "2"))["code"], 0);
  ASSERT_EQ(news.commentReply(written(kWriter, kArticle, "2", "20001", "3002"))["code"], 0);
  ASSERT_EQ(references.commentReply(written(kWriter, kGuide, "2"))["code"], 0);

  struct Case {
    const char* route;
    Value reply;
  };
  const Case cases[] = {
      {"the anonymous feed", circle.listReply({{"userid", kReader}, {"type", "2"}, {"page", "1"}})},
      {"the reader's own anonymous posts", circle.ownReply({{"userid", kReader}, {"type", "2"}, {"page", "1"}})},
      {"the post's page", detail(kReader, own)},
      {"the seeded post's page", detail(kReader, kSeededPost)},
      {"the post's comments", circle.commentPageReply({{"userid", kReader}, {"dynamicid", own}, {"page", "1"}})},
      {"the new notices", circle.noticesReply({{"userid", kReader}, {"type", "2"}})},
      {"the earlier notices", circle.earlierNoticesReply({{"userid", kReader}, {"type", "2"}, {"page", "1"}})},
      {"the notices of the seeded post's author", circle.noticesReply({{"userid", "10001"}, {"type", "2"}})},
      {"an article's comments", newsComments()},
      {"a guide's comments", guideComments()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.route);
    EXPECT_EQ(c.reply["code"], 0);
    EXPECT_TRUE(c.reply.dump().find("匿名医生") != std::string::npos) << "he is there, anonymously";
    EXPECT_EQ(givenAway(c.reply), std::vector<std::string>{});
  }
}

// The application answers an anonymous writer by the handle the reply gives: the answer
// reaches him (his notice, the comment he is answered on) and shows him by his anonymous name
// alone; his named comment beside his anonymous one shares nothing with it; and his own
// handle, which the application cannot tell from another's, is refused as an answer to
// oneself is.
TEST_F(DemoAnonymityTest, AnAnswerToAHandleReachesTheWriterItStandsFor) {
  const std::string post = publish(kReader, "实习第一天。");
  ASSERT_EQ(comment(kWriter, post)["code"], 0);
  const Value his = detail("10086", post)["data"]["commlist"][0]["user"];
  const std::string handle = his["userid"];
  EXPECT_NE(handle, kWriter);
  ASSERT_EQ(circle.noticesReply({{"userid", kWriter}, {"type", "2"}})["code"], 0);
  ASSERT_EQ(comment("10086", post, handle)["code"], 0);
  const Value notices = circle.noticesReply({{"userid", kWriter}, {"type", "2"}})["list"];
  ASSERT_EQ(notices.size(), 1u) << "the answer reached him";
  EXPECT_EQ(notices[0]["dynamicid"], post);
  const Value answer = detail(kReader, post)["data"]["commlist"][1];
  EXPECT_EQ(answer["touser"]["nickname"], his["nickname"]);
  EXPECT_EQ(answer["touser"]["userid"], handle) << "the same handle to every other reader";
  EXPECT_EQ(detail(kWriter, post)["data"]["commlist"][0]["user"]["userid"], kWriter) << "his own, to himself";

  ASSERT_EQ(news.commentReply(written(kWriter, kArticle, "2"))["code"], 0);
  ASSERT_EQ(news.commentReply(written(kWriter, kArticle, "0"))["code"], 0);
  const Value comments = newsComments()["list"];
  const Value& named = comments[0];
  const Value& anonymous = comments[1];
  EXPECT_EQ(named["doc"]["id"], kWriter);
  const std::string newsHandle = anonymous["doc"]["id"];
  EXPECT_NE(newsHandle, kWriter);
  EXPECT_EQ(givenAway(anonymous), std::vector<std::string>{});
  const std::string pid = std::to_string(anonymous["id"].get<int>());
  ASSERT_EQ(news.commentReply(written("20001", kArticle, "0", newsHandle, pid))["code"], 0);
  const Value reply = newsComments()["list"][1]["list"][0];
  EXPECT_EQ(reply["todoc"]["name"], anonymous["doc"]["name"]) << "answered under his anonymous name";
  EXPECT_EQ(givenAway(reply), std::vector<std::string>{});
  const Value self = news.commentReply(written(kWriter, kArticle, "0", newsHandle, pid));
  EXPECT_EQ(self["msg"], "对不起，不能对自己评论！");
  EXPECT_EQ(newsComments()["list"][1]["list"].size(), 1u) << "nothing added";
}

}  // namespace
