// A server that will not take a request for its length (413 for a body, 414 for an address)
// is no network failure: on every form that sends a text, the doctor is told the text is too
// long, never that the network failed, and the text stays as typed. Other failures still say
// what each form says of the network.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "Account/PersonalInfo.h"
#include "Contacts/AddNewFriendViewController.h"
#include "FormsFixture.h"
#include "Literature/ArticleViewController.h"
#include "Literature/DataBase.h"
#include "Mine/ModifyNameController.h"
#include "News/ArticleModel.h"
#include "News/CommentComposer.h"
#include "News/CommentController.h"
#include "Patients/AddPatientGroupViewController.h"
#include "Patients/UpdateDiagnosisViewController.h"
#include "Questions/AddQuickReplyViewController.h"
#include "Questions/QuestionAreaInfoViewController.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/PlaceholderTextView.h"
#include "net/LoopbackServer.h"
#include "ui/Application.h"
#include "ui/SearchBar.h"
#include "ui/TextField.h"

namespace tool_test {
namespace {

using base::Value;
using testing_support::FakeReply;

constexpr const char* kTooLong = "内容过长，请删减后再试";
// Every word the application has for a network that failed.
const char* const kNetworkWords[] = {"网络连接异常", "网络出错", "网络原因", "网络不给力"};

// A text of `count` characters, as a doctor might type a long one.
std::string chinese(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += i % 10 == 9 ? "。" : "血";
  return text;
}

// One form that sends what the doctor typed.
struct Form {
  const char* name;
  // The route of the request that carries the text.
  const char* route;
  // Opens the form on a stack, its other requests answered.
  std::function<void(FormsFixture&)> open;
  // Types `text` and sends it.
  std::function<void(FormsFixture&, const std::string& text)> send;
  // What the form holds now.
  std::function<std::string(const FormsFixture&)> held;
  // How the form says the text is too long, as the screen's dump shows it.
  std::string tooLong;
  // How it says the network failed; empty for a form that says nothing then.
  std::string networkFailure;
  // A text the form lets through whole.
  std::string text = chinese(500);
};

void PrintTo(const Form& form, std::ostream* out) { *out << form.name; }

// The text of the first text view on the top screen.
std::string textViewText(const FormsFixture& f) {
  auto view = f.firstOnTop<PlaceholderTextView>();
  return view ? view->text() : "<none>";
}

std::string alertLine(const char* message) { return std::string("ALERT \"提示\" \"") + message + "\" [确定]"; }
std::string errorHint(const char* text) { return std::string("HINT \"") + text + "\" image=error.png"; }

Value accepted(Value data) { return {{"code", 0}, {"msg", "成功"}, {"data", std::move(data)}}; }

// The alerts of the forms that tell refusals and failures in the alert "提示".
const std::string kTooLongAlert = alertLine(kTooLong);
const std::string kNetworkAlert = alertLine("网络连接异常");

// A form that is a screen of its own, opened by the signed-in doctor.
template <typename Screen>
void openSignedIn(FormsFixture& f) {
  f.signIn();
  f.push(AllocDeallocViewController::create<Screen>());
}

void fillAndSave(FormsFixture& f, const std::string& text) {
  f.fill(text);
  f.tapSave();
}

const std::vector<Form>& forms() {
  static const std::vector<Form> all = {
      {.name = "answer",
       .route = "club/doctorApp.interface.php?command=replySave",
       .open =
           [](FormsFixture& f) {
             f.signIn();
             f.server.on("club/doctorApp.interface.php?command=quesDetail",
                         FakeReply::json(accepted({{"rid", "88"},
                                                   {"id", "77"},
                                                   {"intime", kNow - 600},
                                                   {"title", "高血压患者能喝咖啡吗？"},
                                                   {"picture", Value::array()},
                                                   {"zhuiwen", Value::array()}})));
             auto detail = AllocDeallocViewController::create<QuestionAreaInfoViewController>();
             detail->setQuestionId("77");
             detail->setFromType(0);
             detail->setColumnName("asktome");
             f.push(detail);
           },
       .send =
           [](FormsFixture& f, const std::string& text) {
             f.fill(text);
             f.harness.advance(0.5);
             f.tap("发送");
           },
       .held = textViewText,
       .tooLong = kTooLongAlert,
       // No answer is no refusal: the answer may stand on the service.
       .networkFailure = alertLine("没有收到回复，您的回复可能已经发送，请稍后到“我的回复”中查看")},
      {.name = "quick_reply",
       .route = "club/doctorApp.interface.php?command=templateAdd",
       .open = openSignedIn<AddQuickReplyViewController>,
       .send = fillAndSave,
       .held = textViewText,
       .tooLong = kTooLongAlert,
       .networkFailure = kNetworkAlert},
      {.name = "diagnosis",
       .route = "index.interface.php?a=chat&m=treatmentEdit",
       .open =
           [](FormsFixture& f) {
             f.signIn();
             auto screen = AllocDeallocViewController::create<UpdateDiagnosisViewController>();
             screen->setMedicalRecordId("9001");
             f.push(screen);
           },
       .send = fillAndSave,
       .held = textViewText,
       .tooLong = kTooLongAlert,
       .networkFailure = kNetworkAlert},
      {.name = "group_name",
       .route = "index.interface.php?a=chat&m=groupAdd",
       .open = openSignedIn<AddPatientGroupViewController>,
       .send = fillAndSave,
       .held = textViewText,
       .tooLong = kTooLongAlert,
       .networkFailure = kNetworkAlert},
      {.name = "literature_search",
       .route = "index.interface.php?a=literature&m=zpSearch",
       .open =
           [](FormsFixture& f) {
             f.signIn();
             auto history = DataBase::sharedDemoDB();
             history->createDataBase();
             history->createTable();
             f.push(AllocDeallocViewController::create<ArticleViewController>());
           },
       .send =
           [](FormsFixture& f, const std::string& text) {
             f.fill(text);
             ASSERT_TRUE(f.harness.textField(0)->pressReturn());
             f.settle();
           },
       .held = [](const FormsFixture& f) { return f.harness.textField(0)->text(); },
       .tooLong = errorHint(kTooLong),
       .networkFailure = "\"网络出错，请重新加载! (C-1009)\""},
      {.name = "colleague_search",
       .route = "index.interface.php?a=chat&m=searchFriend",
       .open =
           [](FormsFixture& f) {
             f.signIn();
             const Value none = {{"code", 0}, {"msg", ""}, {"data", Value::array()}};
             f.server.on("index.interface.php?a=chat&m=findFriend", FakeReply::json(none));
             f.server.on("index.interface.php?a=chat&m=getRelation", FakeReply::json(none));
             f.push(AllocDeallocViewController::create<AddNewFriendViewController>());
           },
       .send =
           [](FormsFixture& f, const std::string& text) {
             auto bar = f.harness.find<ui::SearchBar>();
             ASSERT_TRUE(f.harness.tap(bar->searchField())) << f.harness.lastError();
             f.fill(text);
             f.settle();
             ASSERT_TRUE(bar->searchField()->pressReturn());
             f.settle();
           },
       .held =
           [](const FormsFixture& f) {
             auto bar = f.firstOnTop<ui::SearchBar>();
             return bar ? bar->text() : std::string("<none>");
           },
       .tooLong = kTooLongAlert,
       // A failed search says nothing here.
       .networkFailure = ""},
      {.name = "name_editor",
       .route = "club/doctorApp.interface.php?command=info",
       .open =
           [](FormsFixture& f) {
             f.signIn();
             PersonalInfo info;
             info.realname = "李医生";
             ASSERT_TRUE(info.savePersonalInfo(info));
             auto editor = AllocDeallocViewController::create<ModifyNameController>();
             editor->setName("李医生");
             f.push(editor);
           },
       .send = fillAndSave,
       .held =
           [](const FormsFixture& f) {
             auto field = f.firstOnTop<ui::TextField>();
             return field ? field->text() : std::string("<none>");
           },
       // Said over a spinner, as the editor says its failures.
       .tooLong = std::string("\"") + kTooLong + "\"",
       .networkFailure = "\"对不起！网络原因，修改失败！\"",
       // The editor takes two to four Chinese characters; a server may take fewer bytes still.
       .text = "王小明"},
      {.name = "news_comment",
       .route = "zixun/index.interface.php?c=comment&a=comment",
       .open =
           [](FormsFixture& f) {
             f.signIn();
             f.server.on("zixun/index.interface.php?c=comment&a=list",
                         FakeReply::json({{"code", 0}, {"msg", "获取成功"}, {"list", Value::array()}}));
             ArticleModel article;
             article.id = "1001";
             article.title = "2型糖尿病血糖管理专家共识发布";
             auto screen = AllocDeallocViewController::create<CommentController>();
             screen->setCommentNums(0);
             screen->setArticleModel(article);
             f.push(screen);
           },
       .send =
           [](FormsFixture& f, const std::string& text) {
             f.tap("写评论");
             f.harness.advance(0.3);
             ASSERT_TRUE(f.harness.type(text)) << f.harness.lastError();
             f.harness.advance(0.4);
             f.tap("实名发表");
           },
       .held =
           [](const FormsFixture& f) {
             auto composer = f.harness.find<CommentComposer>();
             return composer ? composer->tvComment()->text() : std::string("<none>");
           },
       .tooLong = errorHint(kTooLong),
       .networkFailure = errorHint("没有收到回复，评论可能已经发表，请稍后查看评论列表"),
       // The panel takes 150 characters.
       .text = chinese(140)},
  };
  return all;
}

class TooLongTextTest : public FormsFixture, public ::testing::TestWithParam<std::tuple<Form, int>> {};

TEST_P(TooLongTextTest, TheFormSaysTheTextIsTooLongAndKeepsIt) {
  const auto& [form, status] = GetParam();
  form.open(*this);
  server.on(form.route, FakeReply::text("<html>refused</html>", "text/html", status));
  ui::Application::shared().takeBriefMessages();
  form.send(*this, form.text);
  ASSERT_EQ(server.requestsTo(form.route).size(), 1u) << "the text went out";

  const std::string shown = harness.dump();
  EXPECT_NE(shown.find(form.tooLong), std::string::npos) << shown;
  for (const char* words : kNetworkWords) EXPECT_EQ(shown.find(words), std::string::npos) << words << "\n" << shown;
  EXPECT_EQ(form.held(*this), form.text);
}

INSTANTIATE_TEST_SUITE_P(Forms, TooLongTextTest, ::testing::Combine(::testing::ValuesIn(forms()), ::testing::Values(413, 414)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::to_string(std::get<1>(info.param));
                         });

class NetworkFailureTest : public FormsFixture, public ::testing::TestWithParam<std::tuple<Form, int>> {};

TEST_P(NetworkFailureTest, OtherFailuresStillSayTheNetworkFailed) {
  const auto& [form, status] = GetParam();
  form.open(*this);
  if (status == 0)
    server.stop();
  else
    server.on(form.route, FakeReply::text("<html>fault</html>", "text/html", status));
  ui::Application::shared().takeBriefMessages();
  form.send(*this, form.text);

  const std::string shown = harness.dump();
  if (!form.networkFailure.empty()) {
    EXPECT_NE(shown.find(form.networkFailure), std::string::npos) << shown;
  }
  EXPECT_EQ(shown.find(kTooLong), std::string::npos) << shown;
  EXPECT_EQ(form.held(*this), form.text);
}

// 0: no server answers at all.
INSTANTIATE_TEST_SUITE_P(Forms, NetworkFailureTest, ::testing::Combine(::testing::ValuesIn(forms()), ::testing::Values(0, 404, 500, 502)),
                         [](const auto& info) {
                           const int status = std::get<1>(info.param);
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  (status == 0 ? std::string("unreachable") : std::to_string(status));
                         });

class LongAddressTest : public FormsFixture, public ::testing::TestWithParam<Form> {};

// The fake server, like any, refuses a request line beyond its longest itself: a Chinese
// character goes into the address as nine bytes.
TEST_P(LongAddressTest, AnAddressTheServerRefusesAsTooLongIsToldSo) {
  const Form& form = GetParam();
  form.open(*this);
  ui::Application::shared().takeBriefMessages();
  const std::string text = chinese(static_cast<int>(net::LoopbackServer::kLongestRequestLine / 9 + 1));
  form.send(*this, text);
  EXPECT_TRUE(server.requestsTo(form.route).empty()) << "refused before any handler";

  const std::string shown = harness.dump();
  EXPECT_NE(shown.find(form.tooLong), std::string::npos) << shown;
  for (const char* words : kNetworkWords) EXPECT_EQ(shown.find(words), std::string::npos) << words << "\n" << shown;
  EXPECT_EQ(form.held(*this), text);
}

// The forms whose text goes in the address.
std::vector<Form> formsNamed(std::initializer_list<std::string> names) {
  std::vector<Form> found;
  for (const auto& form : forms())
    for (const auto& name : names)
      if (form.name == name) found.push_back(form);
  return found;
}

INSTANTIATE_TEST_SUITE_P(Forms, LongAddressTest, ::testing::ValuesIn(formsNamed({"answer", "colleague_search"})),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tool_test
