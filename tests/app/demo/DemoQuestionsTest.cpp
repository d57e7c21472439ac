// The demo's question area: the menu and its counts, the columns ten to a page, the
// details, answering (the question leaves its column and joins the doctor's replies),
// editing a reply, the doctor's replies by state, skipping, reporting and correcting a
// question's department, the two stores of quick replies, the one phone question, the
// grade and its certificate-photo application, the push states, and signs checked as the
// server checks them.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "DemoFixture.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "demo/DemoQuestions.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"

namespace {

using base::Value;

// Sends signed parameter lists straight to the reply methods of DemoQuestions and checks the JSON
// that comes back. The fixture's helpers fill in the doctor and the sign for common commands; a
// test then changes something with one command and looks for the effect through others, such as
// menu counts, lists and details. The demo object is new for every test, so the questions, ids and
// counts begin the same. The sign depends on which values are joined and in what order, so a
// helper must follow the order its command expects.
constexpr const char* kPid = "10086";
using demo_test::kNow;
// Handed to the demo and appended by sign(), so both sides digest the same text.
const std::string kKey = "e07d3f58a1c26b94d0f7e2a5c83b6190";

// Joins the values in the given order with nothing between them, appends the key and takes the
// MD5. For {"10086", "3001"} the text is "100863001" and then the key; the reverse order gives
// "300110086" and so another sign.
std::string sign(std::initializer_list<std::string> values) {
  std::string text;
  for (const auto& value : values) text += value;
  return Md5::getMd5_32Bit_String(text + kKey);
}

struct DemoQuestionsTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  // Built with a fixed start time, so the times in the replies can be compared to the second.
  DemoQuestions demo{base::Date(kNow), demo_test::kRoot, kKey};

  Value menu() { return demo.menuReply({{"userid", kPid}, {"sign", sign({kPid})}}); }
  // The page is not part of the sign: every page of a column goes with the same one.
  Value list(const std::string& act, int page = 1) {
    return demo.listReply(
        {{"userid", kPid}, {"act", act}, {"sign", sign({kPid, act})}, {"page", std::to_string(page)}});
  }
  // Here act is the state of the replies: edit, agree, reply or del, or empty for all of them.
  Value replies(const std::string& act) {
    return demo.myReplyReply({{"userid", kPid}, {"act", act}, {"sign", sign({kPid, act})}, {"page", "1"}});
  }
  Value detail(const std::string& id) {
    return demo.detailReply({{"userid", kPid}, {"id", id}, {"sign", sign({kPid, id})}});
  }
  // The sign covers the doctor, the question and the tag, in that order; the text and rid stay
  // outside it. A first answer goes with the column as tag and no rid, a rewrite with the tag
  // "reply" and the rid of the existing reply.
  Value answer(const std::string& id, const std::string& tag, const std::string& text, const std::string& rid = "") {
    net::form::Pairs parameters{
        {"userid", kPid}, {"id", id}, {"tag", tag}, {"suggest", text}, {"sign", sign({kPid, id, tag})}};
    if (!rid.empty()) parameters.emplace_back("rid", rid);
    return demo.replySaveReply(parameters);
  }
  // Takes the command as a member pointer, so commands without a helper of their own share one
  // call. The caller brings the complete parameters, sign included.
  Value change(base::Value (DemoQuestions::*reply)(const net::form::Pairs&), net::form::Pairs parameters) {
    return (demo.*reply)(parameters);
  }
  // A chat-module request of the patient phrases: stamped, bound to the doctor (and `extra`), signed.
  net::form::Pairs phrase(net::form::Pairs parameters, const std::string& extra = "") {
    // The doctor's id followed directly by what the command acts on: an extra of "7" gives
    // "100867".
    const std::string bind = std::string(kPid) + extra;
    parameters.insert(parameters.begin(), {{"timestamp", "1741915800000.000000"}, {"did", kPid}, {"bind", bind}});
    // Only the timestamp and bind are signed. The phrase's own fields are outside, so a command
    // that acts on one of them needs it in bind.
    parameters.emplace_back("sign", sign({"1741915800000.000000", bind}));
    return parameters;
  }
  // Collects one field of the rows in their order; the rows lie directly under data.
  static std::vector<std::string> texts(const Value& reply, const char* key) {
    std::vector<std::string> shown;
    for (const auto& row : reply["data"]) shown.push_back(row[key]);
    return shown;
  }
  // Paged lists keep their rows one level deeper, beside the "more" flag.
  static std::vector<std::string> titles(const Value& reply) {
    std::vector<std::string> shown;
    for (const auto& row : reply["data"]["data"]) shown.push_back(row["title"]);
    return shown;
  }
  int count(const std::string& act) {
    // Kept in a variable because the loop below runs over a reference into it; a temporary would
    // be gone before the first step.
    const Value reply = menu();
    for (const auto& column : reply["data"]["menu"])
      if (column["url"] == act) return column["num"];
    // A missing column gives -1, which can't be mistaken for an empty one with 0.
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
  // The twelve questions of the column split into 10 and 2, and "more" turns from 1 to 0 on the
  // last page.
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
  EXPECT_EQ(pictured["picture"].size(), 1u);
  EXPECT_EQ(pictured["picture"][0], demo_test::at("photos/photo1.jpg"));
  EXPECT_NE(pictured["detail_2"], "");
  EXPECT_NE(pictured["detail_3"], "");

  Value followUp = detail("3101")["data"];
  EXPECT_EQ(followUp["rid"], "9101");
  EXPECT_NE(followUp["rep_content"], "");
  // The flags are gathered over the whole thread, so the test does not depend on the order of the
  // follow-ups.
  bool doctor = false, asker = false, picturesOnly = false;
  for (const auto& f : followUp["zhuiwen"]) {
    doctor |= f["reply_uid"] == 10086;
    asker |= f["reply_uid"] == 501;
    // A follow-up may consist of pictures alone, with an empty text. The key is read exactly as
    // the reply spells it.
    picturesOnly |= f["content"] == "" && f["picutres"].size() == 2;
  }
  EXPECT_TRUE(doctor && asker && picturesOnly);
  // Two days and 90 minutes are 2970 minutes, or 178200 seconds, before the demo's start.
  EXPECT_EQ(followUp["intime"], static_cast<long long>(kNow) - (2 * 24 * 60 + 90) * 60) << "times relative to now";

  EXPECT_EQ(detail("9999")["code"], 1);
}

TEST_F(DemoQuestionsTest, AnAnswerTakesTheQuestionOutOfItsColumnIntoTheDoctorsReplies) {
  // Each answer carries the moment it was taken on the application's clock, not the demo's start.
  testing_support::ManualClockScope clock{kNow};
  // Two hours past the start, so a reply stamped with the start time would fail the check of
  // rep_intime below.
  clock.advance(2 * 3600);
  ASSERT_EQ(answer("3001", "asktome", "少量饮用。")["code"], 0);
  EXPECT_EQ(count("asktome"), 1);
  EXPECT_EQ(titles(list("asktome")), (std::vector<std::string>{"体检发现窦性心律不齐要紧吗？"}));
  EXPECT_EQ(titles(replies("reply")), (std::vector<std::string>{"高血压患者能喝咖啡吗？", "颈椎病平时怎么锻炼？"}))
      << "the newest reply first";
  EXPECT_EQ(replies("reply")["data"]["data"][0]["qid"], "3001");
  Value answered = detail("3001")["data"];
  EXPECT_EQ(answered["rep_content"], "少量饮用。");
  EXPECT_EQ(answered["isEdit"], "1");
  EXPECT_EQ(answered["rep_intime"], static_cast<long long>(kNow) + 2 * 3600);
  // The first answer took the question out of its column, so answering it there again is refused.
  // Changing the text goes through the tag "reply" instead.
  EXPECT_EQ(answer("3001", "asktome", "又一次")["code"], 1) << "answered once";

  clock.advance(3600);
  // The reply's id is given out when the answer is saved, so it is read back rather than written
  // here as a constant.
  const std::string rid = answered["rid"];
  ASSERT_EQ(answer("3001", "reply", "每天不超过一杯。", rid)["code"], 0);
  EXPECT_EQ(detail("3001")["data"]["rep_content"], "每天不超过一杯。");
  // Rewriting moves the reply's time as well: two hours and one more after the start.
  EXPECT_EQ(detail("3001")["data"]["rep_intime"], static_cast<long long>(kNow) + 3 * 3600);
  EXPECT_EQ(answer("3001", "reply", "x", "1")["code"], 1) << "another reply's id changes nothing";

  // A follow-up's answer has its own command. Its sign covers the question and the reply it
  // belongs to, but not the content.
  Value followUp = demo.replyZhuiwenReply({{"userid", kPid},
                                           {"id", "3101"},
                                           {"rid", "9101"},
                                           {"content", "三个月复查。"},
                                           {"sign", sign({kPid, "3101", "9101"})}});
  ASSERT_EQ(followUp["code"], 0);
  // The thread grows at its end, while the list of replies puts the newest first.
  EXPECT_EQ(detail("3101")["data"]["zhuiwen"].back()["intime"], static_cast<long long>(kNow) + 3 * 3600);
  EXPECT_EQ(count("zhuiwen"), 0);
  // One reply was there at the start; the answer to 3001 and the answered follow-up make three.
  EXPECT_EQ(replies("reply")["data"]["data"].size(), 3u);
}

TEST_F(DemoQuestionsTest, TheDoctorsRepliesStandInTheirStatesAndTheExpertsListHoldsThemAll) {
  EXPECT_EQ(titles(replies("edit")), (std::vector<std::string>{"孩子发烧38度要去医院吗？"}));
  EXPECT_EQ(titles(replies("agree")), (std::vector<std::string>{"孕早期感冒能吃药吗？"}));
  EXPECT_EQ(titles(replies("reply")), (std::vector<std::string>{"颈椎病平时怎么锻炼？"}));
  EXPECT_EQ(titles(replies("del")), (std::vector<std::string>{"感冒发烧吃什么药好？"}));
  // An empty act asks for every state. It adds nothing to the signed text, so this sign equals
  // that of the doctor's id alone.
  const Value all = replies("")["data"]["data"];
  EXPECT_EQ(all.size(), 4u);
  EXPECT_TRUE(all[0].contains("creatime")) << "an expert's list spells its time so";
  EXPECT_FALSE(replies("edit")["data"]["data"][0].contains("creatime"));
  // Equals the length of the "edit" list above.
  EXPECT_EQ(menu()["data"]["backNum"], 1) << "the rejected replies";
  EXPECT_EQ(detail("3301")["data"]["isEdit"], "1") << "a rejected reply may be rewritten";
  EXPECT_EQ(detail("3302")["data"]["isEdit"], "0") << "an adopted one not";
}

TEST_F(DemoQuestionsTest, SkippedAndReportedQuestionsLeaveTheColumns) {
  // Taken from the top of the list as served, so the test does not rely on which question stands
  // there.
  const std::string skipped = list("all")["data"]["data"][0]["id"];
  ASSERT_EQ(change(&DemoQuestions::skipReply,
                   {{"userid", kPid}, {"id", skipped}, {"act", "all"}, {"sign", sign({kPid, skipped, "all"})}})["code"],
            0);
  EXPECT_EQ(count("all"), 11);
  // The sign is right here and stays the same in the next call, since rid is outside it. What is
  // refused is the missing rid, and the count below still drops from 1 to 0 only through the
  // second call.
  EXPECT_EQ(change(&DemoQuestions::skipReply,
                   {{"userid", kPid}, {"id", "3101"}, {"act", "zhuiwen"}, {"sign", sign({kPid, "3101", "zhuiwen"})}}),
            (Value{{"code", 1}, {"msg", "回复不存在"}}))
      << "a follow-up is passed on with its reply";
  ASSERT_EQ(change(&DemoQuestions::skipReply, {{"userid", kPid},
                                               {"id", "3101"},
                                               {"act", "zhuiwen"},
                                               {"sign", sign({kPid, "3101", "zhuiwen"})},
                                               {"rid", "9101"}})["code"],
            0);
  EXPECT_EQ(count("zhuiwen"), 0);

  // The reason is not signed, so leaving it out is refused for itself and not for the sign.
  EXPECT_EQ(change(&DemoQuestions::reportReply, {{"userid", kPid}, {"id", "3001"}, {"sign", sign({kPid, "3001"})}})["code"],
            1)
      << "a report needs its reason";
  ASSERT_EQ(change(&DemoQuestions::reportReply,
                   {{"userid", kPid}, {"id", "3001"}, {"sign", sign({kPid, "3001"})}, {"reason", "广告内容"}})["code"],
            0);
  EXPECT_EQ(count("asktome"), 1);
  // Leaving a column is not deletion: an unknown question would answer with code 1.
  EXPECT_EQ(detail("3001")["code"], 0) << "the question itself stays";
  EXPECT_EQ(change(&DemoQuestions::reportReply,
                   {{"userid", kPid}, {"id", "3001"}, {"sign", sign({kPid, "3001"})}, {"reason", "广告内容"}})["code"],
            1)
      << "once out, it is out";
}

TEST_F(DemoQuestionsTest, ACorrectedDepartmentIsKeptByItsIds) {
  Value before = detail("2008")["data"];
  EXPECT_EQ(before["title"], "头晕乏力一周，血压150/95");
  EXPECT_EQ(before["subject_pid"], "272");
  EXPECT_EQ(before["subject"], "27201");
  EXPECT_EQ(before["subject_pidName"], "内科");
  EXPECT_EQ(before["subjectName"], "心血管内科");
  // Both levels are signed, first level first.
  auto correct = [&](const std::string& sub1, const std::string& sub2) {
    return change(&DemoQuestions::editSubReply, {{"userid", kPid},
                                                 {"id", "2008"},
                                                 {"sub1", sub1},
                                                 {"sub2", sub2},
                                                 {"sign", sign({kPid, "2008", sub1, sub2})}});
  };
  // 27204 is a real department, accepted under 272 below, so what fails here is the pair.
  EXPECT_EQ(correct("273", "27204")["code"], 1) << "the second level must lie under the first";
  // An unknown second level is refused even under a first level that exists.
  EXPECT_EQ(correct("272", "99999")["code"], 1);
  ASSERT_EQ(correct("272", "27204")["code"], 0);
  Value after = detail("2008")["data"];
  EXPECT_EQ(after["subject"], "27204");
  EXPECT_EQ(after["subjectName"], "神经内科");
  EXPECT_EQ(count("all"), 12) << "the question stays in its column";
}

TEST_F(DemoQuestionsTest, TemplatesAndPhrasesAreKeptPerDoctorAndStore) {
  // Asks again at every call, so the checks see the list as the last command left it.
  auto templates = [&] {
    return demo.templateListReply({{"userid", kPid}, {"sign", sign({kPid})}});
  };
  EXPECT_EQ(texts(templates(), "content"), (std::vector<std::string>{"请详细描述您的症状。", "建议到医院进一步检查。"}));
  ASSERT_EQ(demo.templateAddReply({{"userid", kPid}, {"content", "多喝水。"}, {"sign", sign({kPid})}})["code"], 0);
  // The content is outside the sign, so the code 1 is for the empty text.
  EXPECT_EQ(demo.templateAddReply({{"userid", kPid}, {"content", ""}, {"sign", sign({kPid})}})["code"], 1);
  // Deletion goes by the id from the list, sent as mid and signed after the doctor.
  const std::string first = templates()["data"][0]["id"];
  ASSERT_EQ(demo.templateDelReply({{"userid", kPid}, {"mid", first}, {"sign", sign({kPid, first})}})["code"], 0);
  // A new template goes to the end, and the others keep their order.
  EXPECT_EQ(texts(templates(), "content"), (std::vector<std::string>{"建议到医院进一步检查。", "多喝水。"}));
  // The same id a second time finds nothing to delete.
  EXPECT_EQ(demo.templateDelReply({{"userid", kPid}, {"mid", first}, {"sign", sign({kPid, first})}})["code"], 1);
  EXPECT_EQ(demo.templateListReply({{"userid", "10088"}, {"sign", sign({"10088"})}})["data"].size(), 2u)
      << "each doctor starts with the same two";

  EXPECT_EQ(texts(demo.phraseListReply(phrase({})), "word"), (std::vector<std::string>{"请按时服药，注意休息。"}));
  ASSERT_EQ(demo.phraseAddReply(phrase({{"word", "复诊时带上检查单。"}}))["code"], 0);
  const Value phrases = demo.phraseListReply(phrase({}));
  EXPECT_EQ(texts(phrases, "word"), (std::vector<std::string>{"请按时服药，注意休息。", "复诊时带上检查单。"}));
  const std::string id = phrases["data"][0]["id"];
  // The sign matches its bind, but bind holds just the doctor's id and lacks the phrase's, so it
  // is still a sign error.
  EXPECT_EQ(demo.phraseDelReply(phrase({{"id", id}}))["msg"], "签名错误") << "bind names the phrase deleted";
  ASSERT_EQ(demo.phraseDelReply(phrase({{"id", id}}, id))["code"], 0);
  EXPECT_EQ(texts(demo.phraseListReply(phrase({})), "word"), (std::vector<std::string>{"复诊时带上检查单。"}));
  // Two at the start, one added and one deleted; the changes to the phrases leave that number
  // alone.
  EXPECT_EQ(texts(templates(), "content").size(), 2u) << "the stores are apart";
}

TEST_F(DemoQuestionsTest, ThePhoneQuestionGoesToTheFirstWhoTakesIt) {
  const Value parameters = {{"userid", kPid}, {"tag", "mobile"}, {"sign", sign({kPid, "mobile"})}};
  net::form::Pairs pairs;
  // Flattened into pairs once, so the very same request can be sent twice.
  for (const auto& [key, value] : parameters.items()) pairs.emplace_back(key, value.get<std::string>());
  Value taken = demo.phoneReply(pairs);
  ASSERT_EQ(taken["code"], 0);
  // The taken question's id comes as a number here, while lists and details give ids as text.
  EXPECT_EQ(taken["data"], 3201);
  EXPECT_EQ(detail("3201")["data"]["title"], "电话咨询：胸闷气短");
  EXPECT_EQ(count("mobileDetail"), 0);
  // An identical request: the first one used up the only phone question.
  Value none = demo.phoneReply(pairs);
  EXPECT_EQ(none, (Value{{"code", 1}, {"msg", "暂无电话问题"}}));
}

TEST_F(DemoQuestionsTest, TheGradeTurnsUnderReviewOnceTheCertificatePhotoIsSent) {
  auto grade = [&](const std::string& pid) { return demo.promotionReply({{"userid", pid}, {"sign", sign({pid})}}); };
  Value before = grade(kPid);
  ASSERT_EQ(before["code"], 0);
  // A reference into before, which therefore has to stay alive and unchanged while data is read.
  const Value& data = before["data"];
  EXPECT_EQ(data["medal_name"], "铜牌答主");
  EXPECT_EQ(data["losedate_tp"], "15");
  EXPECT_EQ(data["hy"], "11");
  EXPECT_EQ(data["jj_where"].size(), 2u);
  EXPECT_EQ(data["next"], "银牌答主");
  EXPECT_EQ(data["type"], "save_smrenz");
  EXPECT_EQ(data["click"], "1");
  EXPECT_EQ(data["sq_status"], "0");

  // The photo's address is not signed, so an empty one is refused for itself.
  auto send = [&](const std::string& photo) {
    return demo.paperPhotoReply({{"userid", kPid}, {"sign", sign({kPid})}, {"paperphoto", photo}});
  };
  EXPECT_EQ(send("")["code"], 1) << "no photo, no application";
  ASSERT_EQ(send("http://127.0.0.1:1/demo/uploads/picture1.jpg")["code"], 0);
  // After the application click falls from 1 to 0 and sq_status rises from 0 to 1.
  EXPECT_EQ(grade(kPid)["data"]["click"], "0");
  EXPECT_EQ(grade(kPid)["data"]["sq_status"], "1");
  EXPECT_EQ(grade("10088")["data"]["click"], "1") << "another doctor has applied for nothing";
}

TEST_F(DemoQuestionsTest, PushStatesAreKeptPerDoctorAndAnExpertsIsTaken) {
  EXPECT_EQ(demo.askPushReply(phrase({}))["data"], "1") << "pushes are on until switched off";
  // With bind holding the doctor alone the value is not covered by the sign, so nothing is
  // switched.
  EXPECT_EQ(demo.setAskPushReply(phrase({{"value", "0"}}))["msg"], "签名错误") << "bind names the value";
  ASSERT_EQ(demo.setAskPushReply(phrase({{"value", "0"}}, "0"))["code"], 0);
  EXPECT_EQ(demo.askPushReply(phrase({}))["data"], "0");
  // The sign is valid for "2"; it is the value that is refused.
  EXPECT_EQ(demo.setAskPushReply(phrase({{"value", "2"}}, "2"))["code"], 1);

  for (const char* state : {"1", "2"})
    EXPECT_EQ(demo.expertOpenReply({{"userid", kPid}, {"state", state}, {"sign", sign({kPid, state})}})["code"], 0);
  EXPECT_EQ(demo.expertOpenReply({{"userid", kPid}, {"state", "0"}, {"sign", sign({kPid, "0"})}})["code"], 1);
  // The sign was made for state 2 and sent with state 1.
  EXPECT_EQ(demo.expertOpenReply({{"userid", kPid}, {"state", "1"}, {"sign", sign({kPid, "2"})}})["msg"], "签名错误");
}

TEST_F(DemoQuestionsTest, AWrongSignIsRefusedByEveryCommand) {
  // The whole reply is compared, because code 1 alone would also fit refusals for other reasons.
  const Value refused = {{"code", 1}, {"msg", "签名错误"}};
  EXPECT_EQ(demo.menuReply({{"userid", kPid}, {"sign", sign({"10087"})}}), refused);
  EXPECT_EQ(demo.listReply({{"userid", kPid}, {"act", "all"}, {"sign", sign({kPid, "asktome"})}}), refused);
  EXPECT_EQ(demo.detailReply({{"userid", kPid}, {"id", "3001"}, {"sign", ""}}), refused);
  // The right values in the wrong order: tag before id.
  EXPECT_EQ(demo.replySaveReply({{"userid", kPid},
                                 {"id", "3001"},
                                 {"tag", "asktome"},
                                 {"suggest", "x"},
                                 {"sign", sign({kPid, "asktome", "3001"})}}),
            refused);
  EXPECT_EQ(demo.phoneReply({{"userid", kPid}, {"tag", "mobile"}}), refused);
  // The sign leaves out act, which this command covers.
  EXPECT_EQ(demo.skipReply({{"userid", kPid}, {"id", "3001"}, {"act", "asktome"}, {"sign", sign({kPid, "3001"})}}),
            refused);
  EXPECT_EQ(demo.reportReply({{"userid", kPid}, {"id", "3001"}, {"reason", "x"}, {"sign", sign({kPid})}}), refused);
  // The two department levels are signed in reverse.
  EXPECT_EQ(demo.editSubReply({{"userid", kPid}, {"id", "3001"}, {"sub1", "272"}, {"sub2", "27204"},
                               {"sign", sign({kPid, "3001", "27204", "272"})}}),
            refused);
  EXPECT_EQ(demo.templateListReply({{"userid", kPid}, {"sign", sign({"10087"})}}), refused);
  // Signing more than the command covers is as wrong as signing less: content does not belong in
  // it.
  EXPECT_EQ(demo.templateAddReply({{"userid", kPid}, {"content", "x"}, {"sign", sign({kPid, "x"})}}), refused);
  EXPECT_EQ(demo.templateDelReply({{"userid", kPid}, {"mid", "1"}, {"sign", sign({kPid})}}), refused);
  EXPECT_EQ(demo.phraseListReply({{"timestamp", "1"}, {"did", kPid}, {"bind", kPid}, {"sign", sign({kPid})}}), refused);
  // This sign fits its own timestamp and bind. The refusal comes from bind not beginning with the
  // doctor in did.
  EXPECT_EQ(demo.phraseAddReply({{"timestamp", "1"}, {"did", kPid}, {"bind", "10087"}, {"word", "x"},
                                 {"sign", sign({"1", "10087"})}}),
            refused)
      << "bound to another doctor";
  EXPECT_EQ(count("asktome"), 2) << "a refused answer changes nothing";
}

}  // namespace
