// Refusals and failures are shown with the failure picture, in their own words, on every
// screen that tells them briefly; results that are successes keep the success picture.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Account/PersonalInfo.h"
#include "Circle/CircleKeys.h"
#include "Circle/FalseReDetailViewController.h"
#include "Circle/PublishInforMationViewController.h"
#include "Circle/RelaNameMode.h"
#include "FormsFixture.h"
#include "Literature/ArticleCollectController.h"
#include "Mine/MineViewController.h"
#include "Mine/ModifyNameController.h"
#include "Mine/OutstandingController.h"
#include "Mine/PersonalProfileController.h"
#include "Mine/ProfessController.h"
#include "Mine/ProfileViewController.h"
#include "News/ArticleModel.h"
#include "News/CommentController.h"
#include "References/HandbookItemPage.h"
#include "References/PharmaThirdModel.h"
#include "References/ReferencesScreens.h"
#include "Tool/AllocDeallocViewController.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/SwipeGestureRecognizer.h"

namespace tool_test {
namespace {

using base::Value;
using testing_support::FakeReply;
using Brief = ui::Application::BriefMessage;

// Repeats whole characters, so the count given is a count of characters, not bytes. The limits are
// tested just past their edge: 141 for 140, 201 for 200, 2001 for 2000, and 19 for a minimum of
// 20.
std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// A brief result as a user reaches it: the screen opened, then what the user does there.
struct Reached {
  const char* name;
  // Brings the screen up and ends with it pushed; messages it causes are not counted.
  std::function<void(FormsFixture&)> open;
  // Must cause the message itself, up to any delay the screen puts before it.
  std::function<void(FormsFixture&)> act;
  // The words shown, as the screen's Part words them.
  std::string words;
};

// GoogleTest finds this by the type's namespace and prints the case's name with a failure, instead
// of the raw bytes of the struct.
void PrintTo(const Reached& reached, std::ostream* out) { *out << reached.name; }

// The record behind the certified row; its introduction is already filled in, and that is the row
// the case taps.
PersonalInfo profileRecord() {
  PersonalInfo info;
  info.realname = "李医生";
  info.hospital = "北京协和医院";
  info.synopsis = "从事心血管内科临床工作十余年";
  return info;
}

// The flag picks the kind of post and with it the limit the cases expect: 140 characters for an
// anonymous post, 2000 for one under the real name.
void openPost(FormsFixture& f, bool realName) {
  f.signIn({{"isdoctor", 20}});
  // The send asks first who is posting.
  f.server.on("index.interface.php?a=doctor&m=doctor_row",
              FakeReply::json({{"code", 0}, {"data", {{"nickname", "王示例"}, {"is_doctor", "1"}}}}));
  auto screen = AllocDeallocViewController::create<PublishInforMationViewController>();
  // Set before the push, so that the screen already knows the kind of post when it appears.
  screen->setIsRelaNmae(realName);
  f.push(screen);
}

// The anonymous post "212", loaded with no comments.
void openAnonymousPost(FormsFixture& f) {
  // Replies for the post and for its comments are registered before the screen is pushed, so that
  // they are there when it loads.
  f.signIn();
  f.server.on("index.interface.php?a=dynamic&m=dynamic_row",
              FakeReply::json({{"code", 0},
                               {"msg", ""},
                               {"data",
                                {{"id", "212"},
                                 {"userid", "10001"},
                                 {"nickname", "匿名医生001"},
                                 {"content", "夜班第三天，咖啡已经不管用了。"},
                                 {"createtime", "2026-03-14 09:00"},
                                 {"praiseNum", "0"},
                                 {"commentNum", "0"},
                                 {"is_praise", "0"},
                                 {"url", "http://h/p?id=212"},
                                 {"praiselist", Value::array()},
                                 {"commlist", Value::array()}}},
                               {"user", {{"userid", "90086"}, {"nickname", "匿名医生086"}, {"photo", ""}}}}));
  f.server.on("index.interface.php?a=comment&m=comment_page",
              FakeReply::json({{"code", 0}, {"msg", ""}, {"list", Value::array()}}));
  auto screen = AllocDeallocViewController::create<FalseReDetailViewController>();
  RelaNameMode mode;
  // The same id as in the reply above, so the post opened and the post served agree.
  mode.id = "212";
  mode.userid = "10001";
  screen->setMode(mode);
  f.push(screen);
}

// Opens the comment box, fills it and sends. The text goes in unchanged, so a case can pass blanks
// or too many characters.
void commentOnPost(FormsFixture& f, const std::string& text) {
  f.tap(f.harness.findTag(CircleKeys::kCommentButtonTag));
  f.fill(text);
  f.tap(f.harness.findTag(CircleKeys::kSendCommentTag));
  // The screen acts only after its delay; going 0.05 seconds past it makes sure that the delay has
  // run out before settling.
  f.harness.advance(FalseReDetailViewController::kActionDelay + 0.05);
  f.settle();
}

// The drug page of item 41, its collect button answered by `reply`.
void openDrugPage(FormsFixture& f, const FakeReply& reply) {
  // `reply` decides how a tap on the collect button ends. The cases pass code 0 for an item added,
  // code 2 for one removed, and a status of 500 for a request that failed.
  f.signIn();
  f.server.on("static/item.html", FakeReply::text("<html><body>正文</body></html>"));
  // The page is told that the item is not in the collection yet, whichever outcome the case is
  // after.
  f.server.on("shouce/index.interface.php?c=status&a=status",
              FakeReply::json({{"code", 0}, {"list", {{"iscollection", 0}}}}));
  f.server.on("shouce/index.interface.php?c=collection&a=collection", reply);
  PharmaThirdModel model;
  model.id = "41";
  model.title = "阿司匹林";
  // The page text comes from the fake server too, so opening the screen needs no outside network.
  model.url = f.server.url("static/item.html");
  f.push(ReferencesScreens::pillDetail(0, model));
}

void tapCollect(FormsFixture& f) {
  // Goes through the base class of the handbook pages to reach the button itself, since it is
  // tapped as an object and not found by its words.
  auto page = std::dynamic_pointer_cast<HandbookItemPageBase>(f.top());
  ASSERT_TRUE(page);
  f.tap(page->collectButton());
}

// The literature collection with article 5 in it, a removal answered by `reply`.
void openCollection(FormsFixture& f, const FakeReply& reply) {
  f.signIn();
  f.server.on("index.interface.php?a=literature&m=zpClist",
              FakeReply::json({{"code", 0},
                               {"msg", "获取成功"},
                               {"list",
                                Value::array({{{"id", "c5"},
                                               {"lid", "5"},
                                               {"createtime", 1430000000},
                                               {"uid", kPid},
                                               {"title", "文献5"},
                                               {"DBID", "WF_QK"}}})}}));
  f.server.on("index.interface.php?a=literature&m=zpDelshoucang", reply);
  f.push(AllocDeallocViewController::create<ArticleCollectController>());
}

// Also used for the introduction, whose editor is filled and saved in the same way.
void saveName(FormsFixture& f, const std::string& name) {
  f.fill(name);
  f.tapSave();
}

// The table is built on the first call and shared afterwards. Its functions capture nothing and
// work only on the fixture passed to them, so no case holds on to a test that has ended.
const std::vector<Reached>& refusals() {
  static const std::vector<Reached> all = {
      {"empty_post", [](FormsFixture& f) { openPost(f, false); },
       [](FormsFixture& f) {
         // Line breaks alone must count as no text, though the field is not strictly empty.
         f.fill("\n\n");
         f.tap("发表");
       },
       "发表内容不能够为空"},
      {"anonymous_post_over_140", [](FormsFixture& f) { openPost(f, false); },
       [](FormsFixture& f) { f.fill(repeated("字", 141)); }, "请输入0~140字"},
      {"real_name_post_over_2000", [](FormsFixture& f) { openPost(f, true); },
       [](FormsFixture& f) { f.fill(repeated("字", 2001)); }, "请输入0~2000字"},
      {"empty_circle_comment", openAnonymousPost, [](FormsFixture& f) { commentOnPost(f, " \n "); },
       "评论内容不能为空"},
      {"circle_comment_over_200", openAnonymousPost, [](FormsFixture& f) { commentOnPost(f, repeated("字", 201)); },
       "请输入0~200字"},
      {"name_not_chinese",
       [](FormsFixture& f) {
         f.signIn();
         auto editor = AllocDeallocViewController::create<ModifyNameController>();
         // The editor starts with a valid name. The "abc" typed over it has a permitted length of
         // three, so it can only be refused for not being Chinese characters.
         editor->setName("李医生");
         f.push(editor);
       },
       [](FormsFixture& f) { saveName(f, "abc"); }, "姓名需要输入2~4个汉字"},
      {"name_empty",
       [](FormsFixture& f) {
         f.signIn();
         auto editor = AllocDeallocViewController::create<ModifyNameController>();
         // A single space replaces the name here. It must be reported as empty, not in the words
         // used for a name of the wrong kind.
         editor->setName("李医生");
         f.push(editor);
       },
       [](FormsFixture& f) { saveName(f, " "); }, "姓名不能为空"},
      {"introduction_too_short",
       [](FormsFixture& f) {
         // The text saved in this case is 19 characters, one short of the minimum. In UTF-8 that
         // is 57 bytes, so a check that counted bytes would let it pass.
         f.signIn();
         auto editor = AllocDeallocViewController::create<PersonalProfileController>();
         editor->setTitle("个人简介");
         editor->setFlag("certifyProfile");
         // This would receive an accepted text; the case ends in a refusal, so it has nothing to
         // do.
         editor->setResumeBlock([](const std::string&) {});
         f.push(editor);
       },
       [](FormsFixture& f) { saveName(f, repeated("医", 19)); }, "请输入20~200个字"},
      {"certified_row",
       [](FormsFixture& f) {
         f.signIn();
         PersonalInfo info = profileRecord();
         // The record is both saved and handed to the screen below, so the two sources of the
         // profile agree.
         ASSERT_TRUE(info.savePersonalInfo(info));
         auto profile = AllocDeallocViewController::create<ProfileViewController>();
         profile->setPersonalInfo(info);
         f.push(profile);
       },
       [](FormsFixture& f) { f.tap("个人简介"); }, "您已认证，此项不可修改！"},
      {"no_disease_chosen",
       [](FormsFixture& f) {
         f.signIn();
         // The picker gets its department ids but no disease is tapped, so saving finds nothing
         // chosen.
         auto picker = AllocDeallocViewController::create<OutstandingController>();
         picker->setTitle("擅长疾病");
         picker->setOfficeOneID(272);
         picker->setOfficeTwoID(27201);
         picker->setResumeBlock([](const std::string&) {});
         f.push(picker);
       },
       [](FormsFixture& f) { f.tapSave(); }, "请选择擅长的疾病"},
      {"no_practice_type_chosen",
       [](FormsFixture& f) {
         f.signIn();
         auto picker = AllocDeallocViewController::create<ProfessController>();
         picker->setTitle("执业类型");
         picker->setFlag("gradeOne");
         // Id 0 together with no row tapped leaves the picker without a choice.
         picker->setProfessId(0);
         picker->setResumeBlockName([](const std::string&, int) {});
         f.push(picker);
       },
       [](FormsFixture& f) { f.tapSave(); }, "请选择执业类型"},
      {"handbook_request_failed",
       [](FormsFixture& f) { openDrugPage(f, FakeReply::text("", "text/html", 500)); }, tapCollect, "对不起！请求失败"},
      {"nothing_chosen_to_remove",
       [](FormsFixture& f) { openCollection(f, FakeReply::json({{"code", 0}, {"msg", "m"}})); },
       [](FormsFixture& f) {
         // Batch mode is entered and delete is tapped with no row ticked. The reply registered for
         // a removal would report success, so the refusal has to come from the screen's own check.
         f.tap("批量操作");
         f.tap("删除");
       },
       "请选择删除项"},
      {"removal_refused",
       [](FormsFixture& f) { openCollection(f, FakeReply::json({{"code", 1}, {"msg", "m"}})); },
       [](FormsFixture& f) {
         // Swiping the row to the left brings out its delete button. The server then answers code
         // 1 with the message "m", but the case expects the app's fixed words, not that message.
         ASSERT_TRUE(f.harness.swipe(f.harness.find("文献5"), ui::SwipeGestureRecognizer::Left))
             << f.harness.lastError();
         f.tap("删除");
       },
       "对不起！请求失败"},
      {"visitor_header",
       [](FormsFixture& f) {
         // The only case without signIn: the header is tapped as a visitor, and the refusal asks
         // to sign in first.
         auto mine = AllocDeallocViewController::create<MineViewController>();
         f.push(mine);
         // Gives the screen half a second to finish appearing before the header is tapped.
         f.harness.advance(0.5);
       },
       [](FormsFixture& f) { f.tap("登录后，完善您的个人信息"); }, "请先登录"},
  };
  return all;
}

// Counterpart of the refusals, in the same form, so that both suites run through reach and differ
// only in the picture they expect.
const std::vector<Reached>& successes() {
  static const std::vector<Reached> all = {
      {"drug_collected",
       [](FormsFixture& f) { openDrugPage(f, FakeReply::json({{"code", 0}, {"msg", "收藏成功"}})); }, tapCollect,
       "收藏成功"},
      {"drug_removed",
       [](FormsFixture& f) { openDrugPage(f, FakeReply::json({{"code", 2}, {"msg", "取消收藏成功"}})); }, tapCollect,
       "取消收藏成功"},
      {"news_comment_sent",
       [](FormsFixture& f) {
         f.signIn();
         // The comment list is answered as empty, so the screen opens properly before anything is
         // written.
         f.server.on("zixun/index.interface.php?c=comment&a=list",
                     FakeReply::json({{"code", 0}, {"msg", "获取成功"}, {"list", Value::array()}}));
         // The server's message here differs from the words the case expects, so a screen that
         // merely repeated the server would not pass.
         f.server.on("zixun/index.interface.php?c=comment&a=comment", FakeReply::json({{"code", 0}, {"msg", "评论成功"}}));
         ArticleModel article;
         article.id = "1001";
         article.title = "2型糖尿病血糖管理专家共识发布";
         auto screen = AllocDeallocViewController::create<CommentController>();
         screen->setArticleModel(article);
         f.push(screen);
       },
       [](FormsFixture& f) {
         f.tap("写评论");
         ASSERT_TRUE(f.harness.type("很有参考价值")) << f.harness.lastError();
         // Time passes between typing and sending, so the button is tapped once the writing panel
         // has had a chance to settle.
         f.harness.advance(0.4);
         f.tap("实名发表");
       },
       "发送成功"},
  };
  return all;
}

// The brief messages shown in the case's words once the user has done what it says.
std::vector<Brief> reach(FormsFixture& f, const Reached& reached) {
  reached.open(f);
  // Messages shown while the screen was opening are taken and thrown away, so only those caused by
  // `act` are looked at below.
  ui::Application::shared().takeBriefMessages();
  reached.act(f);
  std::vector<Brief> found;
  // Messages in other words are passed over, not reported. An empty result therefore means that
  // the expected words never appeared, and both suites check for that first, since their loops
  // would pass on an empty list.
  for (const auto& message : ui::Application::shared().takeBriefMessages())
    if (message.text == reached.words) found.push_back(message);
  return found;
}

// Joins the app fixture, which the case's functions drive through *this, with the GoogleTest base
// that supplies the case.
class RefusalPictureTest : public FormsFixture, public ::testing::TestWithParam<Reached> {};

TEST_P(RefusalPictureTest, TheRefusalShowsTheFailurePictureInItsOwnWords) {
  const auto shown = reach(*this, GetParam());
  ASSERT_FALSE(shown.empty()) << GetParam().words;
  // The same words may be shown more than once, and then each showing needs the right picture.
  for (const auto& message : shown) EXPECT_EQ(message.picture, "error.png");
}

// The case's name becomes part of the test's name, so it must be unique within its table and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, RefusalPictureTest, ::testing::ValuesIn(refusals()),
                         [](const auto& info) { return std::string(info.param.name); });

// A class of its own, because each table is bound to a suite by name and the two expect different
// pictures.
class SuccessPictureTest : public FormsFixture, public ::testing::TestWithParam<Reached> {};

TEST_P(SuccessPictureTest, ASuccessKeepsTheSuccessPicture) {
  const auto shown = reach(*this, GetParam());
  ASSERT_FALSE(shown.empty()) << GetParam().words;
  for (const auto& message : shown) EXPECT_EQ(message.picture, "success.png");
}

// The prefix can be the same as above because the suite it is joined to is another one.
INSTANTIATE_TEST_SUITE_P(Screens, SuccessPictureTest, ::testing::ValuesIn(successes()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tool_test
