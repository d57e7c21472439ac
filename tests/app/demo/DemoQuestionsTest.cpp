// The demo's question area: the menu and its counts, the columns ten to a page, the
// details, answering (the question leaves its column and joins the doctor's replies),
// editing a reply, the one phone question, and signs checked as the server checks them.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "DemoFixture.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "demo/DemoQuestions.h"
#include "support/Sandbox.h"

namespace {

using base::Value;

constexpr const char* kPid = "10086";
constexpr double kNow = 1741915800;  // 2025-03-14 09:30 in Shanghai
const std::string kKey = "e07d3f58a1c26b94d0f7e2a5c83b6190";

std::string sign(std::initializer_list<std::string> values) {
  std::string text;
  for (const auto& value : values) text += value;
  return Md5::getMd5_32Bit_String(text + kKey);
}

struct DemoQuestionsTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  DemoQuestions demo{base::Date(kNow), demo_test::kRoot, kKey};

  Value menu() { return demo.menuReply({{"userid", kPid}, {"sign", sign({kPid})}}); }
  Value list(const std::string& act, int page = 1) {
    return demo.listReply(
        {{"userid", kPid}, {"act", act}, {"sign", sign({kPid, act})}, {"page", std::to_string(page)}});
  }
  Value replies(const std::string& act) {
    return demo.myReplyReply({{"userid", kPid}, {"act", act}, {"sign", sign({kPid, act})}, {"page", "1"}});
  }
  Value detail(const std::string& id) {
    return demo.detailReply({{"userid", kPid}, {"id", id}, {"sign", sign({kPid, id})}});
  }
  Value answer(const std::string& id, const std::string& tag, const std::string& text, const std::string& rid = "") {
    net::form::Pairs parameters{
        {"userid", kPid}, {"id", id}, {"tag", tag}, {"suggest", text}, {"sign", sign({kPid, id, tag})}};
    if (!rid.empty()) parameters.emplace_back("rid", rid);
    return demo.replySaveReply(parameters);
  }
  static std::vector<std::string> titles(const Value& reply) {
    std::vector<std::string> shown;
    for (const auto& row : reply["data"]["data"]) shown.push_back(row["title"]);
    return shown;
  }
  int count(const std::string& act) {
    const Value reply = menu();
    for (const auto& column : reply["data"]["menu"])
      if (column["url"] == act) return column["num"];
    return -1;
  }
};

TEST_F(DemoQuestionsTest, TheMenuHasFourColumnsWithTheirOpenQuestions) {
  Value reply = menu();
  ASSERT_EQ(reply["code"], 0);
  std::vector<std::string> names;
  for (const auto& column : reply["data"]["menu"]) names.push_back(column["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"全部问题", "电话回复", "对我提问", "对我追问"}));
  EXPECT_EQ(reply["data"]["first"], 0);
  EXPECT_EQ(reply["data"]["backNum"], 1);
  EXPECT_EQ(count("all"), 12);
  EXPECT_EQ(count("mobileDetail"), 1);
  EXPECT_EQ(count("asktome"), 2);
  EXPECT_EQ(count("zhuiwen"), 1);
}

TEST_F(DemoQuestionsTest, ColumnsComeTenToAPage) {
  EXPECT_EQ(list("all")["data"]["data"].size(), 10u);
  EXPECT_EQ(list("all")["data"]["more"], 1);
  EXPECT_EQ(list("all", 2)["data"]["data"].size(), 2u);
  EXPECT_EQ(list("all", 2)["data"]["more"], 0);
  EXPECT_EQ(titles(list("asktome")),
            (std::vector<std::string>{"高血压患者能喝咖啡吗？", "体检发现窦性心律不齐要紧吗？"}));
  EXPECT_EQ(titles(list("zhuiwen")), (std::vector<std::string>{"降压药需要长期吃吗？"}));
  EXPECT_EQ(list("asktome")["data"]["data"][0]["id"], "3001");
}

TEST_F(DemoQuestionsTest, DetailsHoldPicturesFollowUpsFromBothSidesAndTheReply) {
  Value pictured = detail("3002")["data"];
  EXPECT_EQ(pictured["picture"].size(), 3u);
  EXPECT_EQ(pictured["picture"][0], demo_test::at("photos/photo1.jpg"));
  EXPECT_NE(pictured["detail_2"], "");
  EXPECT_NE(pictured["detail_3"], "");

  Value followUp = detail("3101")["data"];
  EXPECT_EQ(followUp["rid"], "9101");
  EXPECT_NE(followUp["rep_content"], "");
  bool doctor = false, asker = false, picturesOnly = false;
  for (const auto& f : followUp["zhuiwen"]) {
    doctor |= f["reply_uid"] == 10086;
    asker |= f["reply_uid"] == 501;
    picturesOnly |= f["content"] == "" && f["picutres"].size() == 2;
  }
  EXPECT_TRUE(doctor && asker && picturesOnly);
  EXPECT_EQ(followUp["intime"], static_cast<long long>(kNow) - (2 * 24 * 60 + 90) * 60) << "times relative to now";

  EXPECT_EQ(detail("9999")["code"], 1);
}

TEST_F(DemoQuestionsTest, AnAnswerTakesTheQuestionOutOfItsColumnIntoTheDoctorsReplies) {
  ASSERT_EQ(answer("3001", "asktome", "少量饮用。")["code"], 0);
  EXPECT_EQ(count("asktome"), 1);
  EXPECT_EQ(titles(list("asktome")), (std::vector<std::string>{"体检发现窦性心律不齐要紧吗？"}));
  EXPECT_EQ(titles(replies("reply")), (std::vector<std::string>{"高血压患者能喝咖啡吗？"}));
  EXPECT_EQ(replies("reply")["data"]["data"][0]["qid"], "3001");
  Value answered = detail("3001")["data"];
  EXPECT_EQ(answered["rep_content"], "少量饮用。");
  EXPECT_EQ(answered["isEdit"], "1");
  EXPECT_EQ(answer("3001", "asktome", "又一次")["code"], 1) << "answered once";

  const std::string rid = answered["rid"];
  ASSERT_EQ(answer("3001", "reply", "每天不超过一杯。", rid)["code"], 0);
  EXPECT_EQ(detail("3001")["data"]["rep_content"], "每天不超过一杯。");
  EXPECT_EQ(answer("3001", "reply", "x", "1")["code"], 1) << "another reply's id changes nothing";

  Value followUp = demo.replyZhuiwenReply({{"userid", kPid},
                                           {"id", "3101"},
                                           {"rid", "9101"},
                                           {"content", "三个月复查。"},
                                           {"sign", sign({kPid, "3101", "9101"})}});
  ASSERT_EQ(followUp["code"], 0);
  EXPECT_EQ(count("zhuiwen"), 0);
  EXPECT_EQ(replies("reply")["data"]["data"].size(), 2u);
}

TEST_F(DemoQuestionsTest, ThePhoneQuestionGoesToTheFirstWhoTakesIt) {
  const Value parameters = {{"userid", kPid}, {"tag", "mobile"}, {"sign", sign({kPid, "mobile"})}};
  net::form::Pairs pairs;
  for (const auto& [key, value] : parameters.items()) pairs.emplace_back(key, value.get<std::string>());
  Value taken = demo.phoneReply(pairs);
  ASSERT_EQ(taken["code"], 0);
  EXPECT_EQ(taken["data"], 3201);
  EXPECT_EQ(detail("3201")["data"]["title"], "电话咨询：胸闷气短");
  EXPECT_EQ(count("mobileDetail"), 0);
  Value none = demo.phoneReply(pairs);
  EXPECT_EQ(none, (Value{{"code", 1}, {"msg", "暂无电话问题"}}));
}

TEST_F(DemoQuestionsTest, AWrongSignIsRefusedByEveryCommand) {
  const Value refused = {{"code", 1}, {"msg", "签名错误"}};
  EXPECT_EQ(demo.menuReply({{"userid", kPid}, {"sign", sign({"10087"})}}), refused);
  EXPECT_EQ(demo.listReply({{"userid", kPid}, {"act", "all"}, {"sign", sign({kPid, "asktome"})}}), refused);
  EXPECT_EQ(demo.detailReply({{"userid", kPid}, {"id", "3001"}, {"sign", ""}}), refused);
  EXPECT_EQ(demo.replySaveReply({{"userid", kPid},
                                 {"id", "3001"},
                                 {"tag", "asktome"},
                                 {"suggest", "x"},
                                 {"sign", sign({kPid, "asktome", "3001"})}}),
            refused);
  EXPECT_EQ(demo.phoneReply({{"userid", kPid}, {"tag", "mobile"}}), refused);
  EXPECT_EQ(count("asktome"), 2) << "a refused answer changes nothing";
}

}  // namespace
