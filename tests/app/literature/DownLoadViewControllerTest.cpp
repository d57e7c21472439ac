// The paid full text: the cost, the ways to pay, the recharge link, binding a Wanfang
// account, and the confirm button that asks for the address, checks the Wanfang balance,
// downloads, records and opens the PDF.

#include <gtest/gtest.h>

#include <filesystem>

#include "FullTextFixture.h"
#include "Literature/ArticleDataBase.h"
#include "Literature/ClinicGuideDownloadShareContent.h"
#include "Literature/DownLoadViewController.h"
#include "Literature/OpenPdfViewController.h"
#include "Literature/articleDetailMode.h"
#include "Mine/ScoreChangeController.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/ApiSign.h"
#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "db/Database.h"
#include "db/Rows.h"
#include "support/BlankTexts.h"
#include "support/DemoKey.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"

namespace fulltext_test {
namespace {

using Form = std::vector<std::pair<std::string, std::string>>;

// Drives the download page through a scripted server and a UI harness: a test sets the replies,
// opens the page, taps by caption, then compares the requests sent, the texts shown and the state
// of the task. The cost reply decides which rows show and whether points suffice; confirming asks
// kDownRoute for an address, and the file itself comes from kFullTextRoute. A reply has to be in
// place before the step that asks for it. Pages opened in one test share the same task, so a
// finished or failed state carries over unless the test resets the task or swaps it for a copy.
class DownLoadViewControllerTest : public FullTextTest {
 protected:
  std::shared_ptr<articleDetailMode> task = [] {
    auto model = std::make_shared<articleDetailMode>();
    model->Title = kTitle;
    model->ArticleID = "qk-1";
    model->DBID = "WF_QK";
    return model;
  }();
  std::shared_ptr<DownLoadViewController> page;

  // Each call builds a new page over the current task. The model goes in before the page is shown,
  // because the cost request sent on appearing already carries its ArticleID and DBID.
  void open() {
    page = AllocDeallocViewController::create<DownLoadViewController>();
    page->setModel(task);
    show(page);
  }
  // The picture of a radio: the points row's, or the Wanfang row's.
  std::string radio(bool wanfang) const {
    // The Wanfang radio is found by its tag, the points radio by position: the second subview of
    // the row holding the "积分下载" label. Reordering that row's subviews breaks this lookup.
    std::shared_ptr<ui::View> found = wanfang ? page->view()->viewWithTag(DownLoadViewController::kWanfangRadioTag)
                                              : harness->find("积分下载")->superview()->subviews()[1];
    auto button = std::dynamic_pointer_cast<ui::Button>(found);
    auto image = button ? button->currentImage() : nullptr;
    // An empty name stands for a missing view, a view that is no button, or a button without a
    // picture, so the caller's comparison fails instead of dereferencing null.
    return image ? image->name() : std::string();
  }
  std::size_t downs() const { return server.requestsTo(kDownRoute).size(); }
  std::size_t fetches() const { return server.requestsTo(kFullTextRoute).size(); }
  // Field 0 takes the account and field 1 the password. An ASSERT in here returns from this helper
  // only, so the calling test still runs on to its own checks.
  void bind(const std::string& name, const std::string& password) {
    tap("绑定");
    ASSERT_TRUE(harness->fillField(0, name));
    ASSERT_TRUE(harness->fillField(1, password));
    tap("确定");
    settle();
  }
  // Counts the rows in the database file itself rather than through the app's store. -1 means the
  // query gave no row, which keeps that case apart from an empty table.
  int records() const {
    auto database = db::Database::openAtPath(base::paths::documents() / "articledownloadfile.sqlite");
    auto rows = database->query("select count(*) as n from articledownloadfile");
    return rows.next() ? static_cast<int>(rows.integer("n")) : -1;
  }
};

// Pushing another screen and popping it makes the page appear a second time, which has to send a
// second cost request and replace the texts of the first.
TEST_F(DownLoadViewControllerTest, TheCostIsAskedEachTimeTheScreenAppearsAndShown) {
  open();
  // The form is compared as an ordered list, so the order of the fields counts as well as their
  // values. The signature is made from the same value that goes out as "bind", here the user id.
  EXPECT_EQ(formOf(kCostRoute), (Form{{"a", "literature"}, {"m", "zpDown_detail"}, {"id", "qk-1"}, {"DBID", "WF_QK"},
                                       {"uid", "10086"}, {"bind", "10086"}, {"end", "1"},
                                       {"sign", ApiSign::bind("10086")}}));
  EXPECT_TRUE(harness->shows("本次下载需要扣除10积分"));
  EXPECT_TRUE(harness->shows("可用积分:350"));
  EXPECT_TRUE(harness->shows("账号:王示例"));
  EXPECT_TRUE(harness->shows("2型糖尿病患者血..."));
  // The arguments are the points held, the price, the type and the binding text. With type "2" the
  // page announces a free repeat instead of a deduction of 10.
  cost("350", "10", "2", "未绑定");
  navigation->pushViewController(ui::ViewController::create(), false);
  settle();
  navigation->popViewControllerAnimated(false);
  settle();
  EXPECT_EQ(server.requestsTo(kCostRoute).size(), 2u);
  EXPECT_TRUE(harness->shows("5分钟内再次下载本篇文献，不扣积分"));
}

// Points are preselected when they cover the price or when the type is "2": 350 against 10 gives
// blue, 5 against 10 gives gray, and 5 with type "2" gives blue again because nothing is deducted.
// The Wanfang row appears only once an account is bound, and even with too few points it is not
// chosen by itself.
TEST_F(DownLoadViewControllerTest, ThePaymentRowsFollowTheBindingAndThePoints) {
  struct Case {
    const char* msg;
    const char* point;
    const char* type;
    const char* caption;
    bool bindShown;
    const char* pointsRadio;
    const char* wanfangRadio;  // "" while hidden
  } cases[] = {
      {"未绑定", "350", "1", "若您是万方会员，也可绑定账号使用万方余额下载", true, "selectBlue", ""},
      {"未绑定", "5", "1", "若您是万方会员，也可绑定账号使用万方余额下载", true, "selectGray", ""},
      {"已绑定", "350", "1", "万方账户", false, "selectBlue", "selectGray"},
      {"已绑定", "5", "1", "万方账户", false, "selectGray", "selectGray"},
      {"已绑定", "5", "2", "万方账户", false, "selectBlue", "selectGray"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.msg) + " " + c.point + " " + c.type);
    cost(c.point, "10", c.type, c.msg);
    open();
    EXPECT_TRUE(harness->shows(c.caption));
    EXPECT_EQ(harness->find("绑定") != nullptr, c.bindShown);
    EXPECT_EQ(radio(false), c.pointsRadio);
    auto wanfang = page->view()->viewWithTag(DownLoadViewController::kWanfangRadioTag);
    EXPECT_EQ(wanfang->isHidden(), std::string(c.wanfangRadio).empty());
    // The radio's picture is compared only while it is visible; for an unbound account being
    // hidden is the whole expectation.
    if (!wanfang->isHidden()) {
      EXPECT_EQ(radio(true), c.wanfangRadio);
    }
    EXPECT_FALSE(page->isWFDefault());
  }
}

TEST_F(DownLoadViewControllerTest, ThePointsRowRefusesTooFewPointsAndTheWanfangRowChoosesTheBalance) {
  // 5 points against a price of 10 with type "1" is the refused case, while the bound account
  // keeps the other row available.
  cost("5", "10", "1", "已绑定");
  open();
  tap("积分下载方式");
  EXPECT_EQ(alert(), "|您的积分不足，请点击下方链接进行兑换");
  ASSERT_TRUE(harness->pressAlertButton("知道了"));
  tap("万方余额下载方式");
  EXPECT_TRUE(page->isWFDefault());
  EXPECT_EQ(radio(true), "selectBlue");
  EXPECT_EQ(radio(false), "selectGray");
  // The page learns its points from the cost reply, so the detour over another screen is what
  // brings the 350 in. After that the same tap on the points row is accepted.
  cost("350", "10", "1", "已绑定");
  navigation->pushViewController(ui::ViewController::create(), false);
  settle();
  navigation->popViewControllerAnimated(false);
  settle();
  tap("积分下载方式");
  EXPECT_FALSE(page->isWFDefault());
  EXPECT_EQ(radio(false), "selectBlue");
}

// Signs in a different doctor record for each case. Two kinds of record reach the recharge screen;
// the other two stay on the page with an alert of their own.
TEST_F(DownLoadViewControllerTest, TheRechargeLinkOpensOnlyForCertifiedDoctorsAndExperts) {
  struct Case {
    base::Value doctor;
    const char* alert;  // "" when the recharge opens
  } cases[] = {
      {{{"isjob", "1"}}, ""},
      {{{"isjob", "2"}, {"xiaozhan", {{"dati", "1"}}}}, ""},
      {{{"isdoctor", 14}}, "|您是医学生身份，暂时不能使用积分充值功能。"},
      {{{"isjob", "0"}, {"isdoctor", 0}, {"approveid", "0"}}, "|您还未认证，还没有积分充值功能权限"},
  };
  // The recharge screen asks for the points and the wallet.
  server.on("club/pointApp.interface.php", testing_support::FakeReply::json({{"code", 0}, {"msg", ""}, {"data", {}}}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doctor.dump());
    // The record is replaced before the page is opened, so each page works with the doctor of its
    // own case.
    signIn(c.doctor);
    open();
    tap("积分不足？去充值");
    settle();
    EXPECT_EQ(alert(), c.alert);
    EXPECT_EQ(std::dynamic_pointer_cast<ScoreChangeController>(top()) != nullptr, std::string(c.alert).empty());
    if (!std::string(c.alert).empty()) {
      ASSERT_TRUE(harness->pressAlertButton("知道了"));
    }
    // The tap is logged whether or not the recharge opens, so this check stands outside the branch
    // for refused doctors.
    EXPECT_EQ(events().back(), "lianjie");
  }
}

TEST_F(DownLoadViewControllerTest, BindingSendsTheEncryptedPasswordAndChoosesTheBalance) {
  open();
  // Code 0 alone does not confirm a binding: the text in "massags" counts too, as the same code
  // with "已处理" is treated as a failure in ABindingThatIsNotConfirmedFails.
  server.on(kBoundRoute, testing_support::FakeReply::json({{"code", 0}, {"massags", "绑定成功"}}));
  bind("wf_demo", "wanfang123");
  const auto form = formOf(kBoundRoute);
  ASSERT_EQ(form.size(), 7u);
  EXPECT_EQ(form[2], (std::pair<std::string, std::string>{"uid", "10086"}));
  EXPECT_EQ(form[3], (std::pair<std::string, std::string>{"wname", "wf_demo"}));
  EXPECT_EQ(form[4].first, "wkey");
  // The password travels encrypted, so the test decrypts the field and compares the plain text
  // rather than the cipher text.
  EXPECT_EQ(testing_support::decryptWithDemoKey(form[4].second), "wanfang123");
  EXPECT_EQ(form[5], (std::pair<std::string, std::string>{"bind", "10086"}));
  EXPECT_EQ(form[6], (std::pair<std::string, std::string>{"sign", ApiSign::bind("10086")}));
  EXPECT_EQ(messages(), std::vector<std::string>{"绑定成功"});
  EXPECT_TRUE(harness->shows("万方账户"));
  // Binding on this page moves the choice to the balance, unlike opening the page with an account
  // bound earlier, where the balance is left unchosen.
  EXPECT_TRUE(page->isWFDefault());
  EXPECT_EQ(radio(true), "selectBlue");
}

// The account is its name without the blanks a keyboard or a paste left around it, its letters
// typed in full width as ASCII; the password is a secret and goes as typed.
TEST_F(DownLoadViewControllerTest, ANameWithBlanksAroundItBindsThatAccount) {
  server.on(kBoundRoute, testing_support::FakeReply::json({{"code", 1}, {"msg", "账号或密码错误"}}));
  // The server keeps the requests of earlier rounds, so the counter both proves that each round
  // sent exactly one and gives the index of the newest, count - 1.
  std::size_t count = 0;
  for (const std::string& padded : testing_support::keyTexts("wf_demo")) {
    SCOPED_TRACE(padded);
    open();
    // The password starts with a full-width space and ends with a plain one. Both have to survive,
    // since trimming a secret would change it.
    bind(padded, "\u3000wanfang123 ");
    ASSERT_EQ(server.requestsTo(kBoundRoute).size(), ++count);
    const auto form = formOf(kBoundRoute, count - 1);
    ASSERT_EQ(form.size(), 7u);
    EXPECT_EQ(form[3], (std::pair<std::string, std::string>{"wname", "wf_demo"}));
    EXPECT_EQ(testing_support::decryptWithDemoKey(form[4].second), "\u3000wanfang123 ");
  }
}

// Every failure shows the same text and leaves the balance unchosen. A server answer closes the
// form even when it refuses, while a 500 without content leaves it open with its fields.
TEST_F(DownLoadViewControllerTest, ABindingThatIsNotConfirmedFails) {
  struct Case {
    testing_support::FakeReply reply;
    bool formOpen;
  } cases[] = {
      {testing_support::FakeReply::json({{"code", 0}, {"massags", "已处理"}}), false},
      {testing_support::FakeReply::json({{"code", 1}, {"msg", "账号或密码错误"}}), false},
      {testing_support::FakeReply::text("", "text/plain", 500), true},
  };
  for (const auto& c : cases) {
    server.on(kBoundRoute, c.reply);
    open();
    bind("wf_demo", "wrong");
    EXPECT_EQ(messages(), std::vector<std::string>{"对不起，您的身份验证失败"});
    EXPECT_EQ(harness->textField(0) != nullptr, c.formOpen);
    EXPECT_FALSE(page->isWFDefault());
  }
}

// Blank input and overlong input are both stopped before any request, but with different texts: a
// blank name or password gets the hint about spaces, a password of 200 characters the same text as
// a refused binding.
TEST_F(DownLoadViewControllerTest, BlankOrOverlongCredentialsSendNothing) {
  open();
  bind("wf_demo", "   ");
  EXPECT_EQ(messages(), std::vector<std::string>{"不能输入空格"});
  // The form stays open after a refusal for blanks, so the fields are filled again without another
  // tap on "绑定".
  ASSERT_TRUE(harness->fillField(0, ""));
  ASSERT_TRUE(harness->fillField(1, "wanfang123"));
  tap("确定");
  EXPECT_EQ(messages(), std::vector<std::string>{"不能输入空格"});
  ASSERT_TRUE(harness->fillField(0, "wf_demo"));
  ASSERT_TRUE(harness->fillField(1, std::string(200, 'p')));
  tap("确定");
  settle();
  EXPECT_EQ(messages(), std::vector<std::string>{"对不起，您的身份验证失败"});
  EXPECT_TRUE(server.requestsTo(kBoundRoute).empty());
}

TEST_F(DownLoadViewControllerTest, TheKeyboardMovesThePageOnSmallScreensOnly) {
  // The arguments are the screen's width and height. The page moves up by 150 at a height of 480
  // and by 120 at 568; at 667 and above it stays where it is.
  EXPECT_EQ(DownLoadViewController::keyboardOffset(320, 480), 150);
  EXPECT_EQ(DownLoadViewController::keyboardOffset(320, 568), 120);
  EXPECT_EQ(DownLoadViewController::keyboardOffset(375, 667), 0);
  EXPECT_EQ(DownLoadViewController::keyboardOffset(414, 736), 0);
}

// "point", "free" and "type" go out only when points are really charged, that is type "1" paid
// with points. A free repeat and a Wanfang payment send the same shorter form. Here "bind" is the
// article id and the signature is made from it, unlike the cost request, which uses the user id.
TEST_F(DownLoadViewControllerTest, TheDownloadRequestFollowsTheWayToPay) {
  struct Case {
    const char* type;
    bool wanfang;
    Form form;
  } cases[] = {
      {"1", false, {{"a", "literature"}, {"m", "zpDown"}, {"id", "qk-1"}, {"uid", "10086"}, {"DBID", "WF_QK"},
                    {"point", "350"}, {"free", "1"}, {"type", "qovn"}, {"bind", "qk-1"}, {"sign", ApiSign::bind("qk-1")}}},
      {"2", false, {{"a", "literature"}, {"m", "zpDown"}, {"id", "qk-1"}, {"uid", "10086"}, {"DBID", "WF_QK"},
                    {"bind", "qk-1"}, {"sign", ApiSign::bind("qk-1")}}},
      {"1", true, {{"a", "literature"}, {"m", "zpDown"}, {"id", "qk-1"}, {"uid", "10086"}, {"DBID", "WF_QK"},
                   {"bind", "qk-1"}, {"sign", ApiSign::bind("qk-1")}}},
  };
  std::size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.wanfang ? " wanfang" : " points"));
    // A reply with code 5 ends the flow right after the request, so each case checks the form and
    // the server's message without starting a download.
    server.on(kDownRoute, testing_support::FakeReply::json({{"code", 5}, {"msg", "稍后再试"}}));
    cost("350", "10", c.type, "已绑定");
    open();
    if (c.wanfang) tap("万方余额下载方式");
    tap("确认下载");
    settle();
    // Requests pile up over the cases, so the running index picks the one this round has just
    // sent.
    EXPECT_EQ(formOf(kDownRoute, sent++), c.form);
    EXPECT_EQ(messages(), std::vector<std::string>{"稍后再试"});
  }
}

// Covers two barriers before the address request: too few points for a charged download, and no
// network. The single count at the end covers both, as neither tap may reach kDownRoute.
TEST_F(DownLoadViewControllerTest, AChargedDownloadWithTooFewPointsOrOfflineSendsNothing) {
  cost("5", "10", "1", "未绑定");
  open();
  tap("确认下载");
  EXPECT_EQ(alert(), "|您的积分不足，请点击链接兑换积分");
  ASSERT_TRUE(harness->pressAlertButton("知道了"));
  cost("350", "10", "1", "未绑定");
  open();
  // The network goes away only after the page is open, so the failure belongs to the confirm
  // button and not to loading the cost.
  online(false);
  tap("确认下载");
  EXPECT_EQ(messages(), std::vector<std::string>{"网络出错，请重新加载!"});
  EXPECT_EQ(downs(), 0u);
}

// The replies are code 0 without an "xurl", an "xurl" that yields no usable file, a 500, and an
// answer without a code. The last has a text of its own; the others share the network text. The
// task has to stay Idle in all four, so that the button can be used again.
TEST_F(DownLoadViewControllerTest, AnAddressThatNamesNoFileOrAFailureStartsNothing) {
  struct Case {
    testing_support::FakeReply reply;
    const char* message;
  } cases[] = {
      {testing_support::FakeReply::json({{"code", 0}, {"wurl", "x"}}), "网络异常，请返回重新下载"},
      {testing_support::FakeReply::json({{"code", 0}, {"xurl", "http://127.0.0.1:9/wf/a=b"}}), "网络异常，请返回重新下载"},
      {testing_support::FakeReply::text("", "text/plain", 500), "网络异常，请返回重新下载"},
      {testing_support::FakeReply::json({{"msg", "?"}}), "服务器返回数据异常，请稍后重试"},
  };
  for (const auto& c : cases) {
    server.on(kDownRoute, c.reply);
    open();
    tap("确认下载");
    settle();
    EXPECT_EQ(messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(fetches(), 0u);
    EXPECT_EQ(task->state(), articleDetailMode::Idle);
    EXPECT_TRUE(harness->find("确认下载")) << "the button stays usable";
  }
}

TEST_F(DownLoadViewControllerTest, APointsDownloadShowsItsProgressRecordsTheFileAndOpensIt) {
  auto slow = testing_support::FakeReply::text(kPdf, "application/pdf");
  // Letting the bytes trickle gives the run loop time to show a percentage in place of "确认下载"
  // before the caption becomes "打开".
  slow.dripInterval = 0.0005;
  server.on(kFullTextRoute, slow);
  open();
  tap("确认下载");
  // The button follows the bytes as they come.
  ASSERT_TRUE(harness->runUntil([&] { return harness->find("确认下载") == nullptr; }));
  ASSERT_TRUE(harness->runUntil([&] { return harness->shows("打开"); }, testing_support::kHangGuardSeconds));
  settle();
  EXPECT_EQ(fetches(), 1u);
  EXPECT_EQ(server.requestsTo(kCostRoute).size(), 2u) << "the cost again once the download started";
  EXPECT_EQ(events().back(), "download");
  // The file name joins the article id with 10086, the user id, even though that part is labelled
  // "db"; the DBID does not appear in it.
  const auto file = LiteratureScreens::downloadFolder() / "id=qk-1&db=10086.pdf";
  EXPECT_EQ(base::files::read(file), kPdf);
  EXPECT_EQ(records(), 1);
  auto info = ClinicGuideDownloadShareContent::sharedContext()->artDataBase()->downloadedPdf();
  ASSERT_EQ(info.size(), 1u);
  // The record holds the full path of the file, and the viewer opened below has to receive the
  // same path.
  EXPECT_EQ(info[0]->fileUrl, file.string());
  tap("打开");
  settle();
  auto viewer = std::dynamic_pointer_cast<OpenPdfViewController>(top());
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->pdfUrl(), file.string());
}

// Feeds the page by hand without a request: 0.372 has to read "37%", and a finished task has to
// turn the caption into "打开". Since this page never started the download, finishing must not write
// a record.
TEST_F(DownLoadViewControllerTest, TheProgressReadsAsAPercentage) {
  open();
  task->progressed(0.372f);
  page->upDownLoadTaskModel(*task);
  EXPECT_TRUE(harness->shows("37%"));
  EXPECT_EQ(records(), 0) << "only a finished download is recorded, and only once started here";
  task->finished(true);
  page->upDownLoadTaskModel(*task);
  EXPECT_TRUE(harness->shows("打开"));
  EXPECT_EQ(records(), 0);
}

TEST_F(DownLoadViewControllerTest, ADoubleTapSendsOneRequestAndStartsOneDownloader) {
  auto slow = testing_support::FakeReply::json(
      {{"code", 0}, {"xurl", server.url("wf/fulltext?file=qk-1&db=WF_QK&pay=points&uid=10086")}});
  // Holding the address back for 0.3 seconds keeps the first request under way while the second
  // tap arrives.
  slow.delay = 0.3;
  server.on(kDownRoute, slow);
  auto pdf = testing_support::FakeReply::text(kPdf, "application/pdf");
  // This delay keeps the download running while the action is called once more, so the guard
  // against a second downloader is tried as well as the one against a second request.
  pdf.delay = 0.5;
  server.on(kFullTextRoute, pdf);
  open();
  tap("确认下载");
  harness->tap(harness->find("确认下载"));
  ASSERT_TRUE(harness->runUntil([&] { return task->isRunning(); }));
  auto first = task->currentLoader();
  // A tap while the download runs sends nothing either.
  page->sureDownLoadAction();
  EXPECT_EQ(downs(), 1u);
  EXPECT_EQ(task->currentLoader(), first);
  EXPECT_EQ(LiteratureScreens::downloadManager()->downloadCount(), 1u);
}

TEST_F(DownLoadViewControllerTest, AfterAFailureATapAsksAgainButStartsNothingUntilTheScreenIsOpenedAgain) {
  const auto served = base::paths::caches() / "served.pdf";
  ASSERT_TRUE(base::files::writeAtomically(served, kPdf));
  auto tagged = testing_support::FakeReply::fromFile(served);
  // The cut reply and the full one carry the same ETag, which marks them as the same content, so
  // the part already received can be continued rather than fetched again.
  tagged.headers.emplace_back("ETag", "\"t1\"");
  auto cut = tagged;
  // The connection drops after 1000 bytes, which fails the download but leaves a partial file to
  // resume from.
  cut.dropAfter = 1000;
  server.on(kFullTextRoute, cut);
  open();
  tap("确认下载");
  ASSERT_TRUE(harness->runUntil([&] { return task->state() == articleDetailMode::Failed; }, testing_support::kHangGuardSeconds));
  settle();
  auto failed = task->currentLoader();
  EXPECT_EQ(records(), 0);
  ASSERT_FALSE(harness->find("确认下载")) << "the last percentage stays";
  // The server could deliver the whole file from here on, so the missing second fetch below comes
  // from the page and not from another failure.
  server.on(kFullTextRoute, tagged);
  page->sureDownLoadAction();
  settle();
  EXPECT_EQ(downs(), 2u) << "the request goes again";
  EXPECT_EQ(fetches(), 1u) << "nothing starts again on this screen";
  EXPECT_EQ(task->currentLoader(), failed);
  EXPECT_EQ(task->state(), articleDetailMode::Failed);

  // The detail screen opens a new download screen for the task: that one starts again.
  navigation->popViewControllerAnimated(false);
  // The fixture's own reference has to go as well as the navigation's, or the old page would live
  // on while the task is given to the new one.
  page.reset();
  settle();
  open();
  tap("确认下载");
  ASSERT_TRUE(harness->runUntil([&] { return task->state() == articleDetailMode::Done; }, testing_support::kHangGuardSeconds));
  settle();
  const auto fetched = server.requestsTo(kFullTextRoute);
  // Two fetches in all: the one that was cut and the one started from the new page, whose Range
  // header asks for the rest.
  ASSERT_EQ(fetched.size(), 2u);
  EXPECT_NE(fetched[1].header("Range"), "") << "the new start resumes the partial file";
  EXPECT_EQ(base::files::read(LiteratureScreens::downloadFolder() / "id=qk-1&db=10086.pdf"), kPdf);
}

// Hostile or failing answers to the full text itself: each ends the download with the
// screen's download failure text, never "打开", no record and no spoilt file.
TEST_F(DownLoadViewControllerTest, AFailedDownloadShowsTheFailureTextAndNeverOpen) {
  const auto file = LiteratureScreens::downloadFolder() / "id=qk-1&db=10086.pdf";
  for (const auto& [name, reply] : testing_support::failingDownloads(kPdf)) {
    SCOPED_TRACE(name);
    server.on(kFullTextRoute, reply);
    // The task outlives the rounds and the last one left it Failed, which would end the wait below
    // at once.
    task->reset();
    open();
    // Reading the messages also empties them, so this discards what opening the page may have
    // shown and leaves only the download's text for the comparison.
    messages();
    tap("确认下载");
    ASSERT_TRUE(harness->runUntil([&] { return task->state() == articleDetailMode::Failed; }, testing_support::kHangGuardSeconds));
    settle();
    EXPECT_EQ(messages(), std::vector<std::string>{"网络异常，请返回重新下载"});
    EXPECT_FALSE(harness->shows("打开"));
    EXPECT_EQ(records(), 0);
    EXPECT_FALSE(base::files::exists(file)) << "nothing of the answer stays";
    navigation->popViewControllerAnimated(false);
    settle();
  }
}

// A full text the phone has no room for says so, not that the network failed: no record, no
// file, never "打开".
TEST_F(DownLoadViewControllerTest, ADownloadOnAFullPhoneSaysTheStorageIsFull) {
  const auto file = LiteratureScreens::downloadFolder() / "id=qk-1&db=10086.pdf";
  // Reports 1000 free bytes, too few for the PDF. The measure is static and so shared by all
  // downloaders, which is why it is put back once this download has ended.
  BlobDownloader::setFreeDiskSpaceMeasure([] { return std::uint64_t{1000}; });
  open();
  messages();
  tap("确认下载");
  ASSERT_TRUE(harness->runUntil([&] { return task->state() == articleDetailMode::Failed; }, testing_support::kHangGuardSeconds));
  settle();
  BlobDownloader::setFreeDiskSpaceMeasure(nullptr);
  EXPECT_EQ(messages(), std::vector<std::string>{"手机存储空间不足，请清理后返回重新下载"});
  EXPECT_FALSE(harness->shows("打开"));
  EXPECT_EQ(records(), 0);
  EXPECT_FALSE(base::files::exists(file));
}

// A full text the phone's storage fails for another reason than room says so, as lasting when
// it lasts until someone changes it, never as a failure of the network.
TEST_F(DownLoadViewControllerTest, ADownloadTheStorageFailsSaysWhatOfTheStorage) {
  using base::files::FileCall;
  // The faults are matched by file name: the plain name is the PDF itself, and the name with a
  // leading dot is the record kept for resuming. Failing to open the first with EROFS gives the
  // lasting text, failing to rename the second with EIO the one that invites another try.
  const std::string name = "id=qk-1&db=10086.pdf";
  struct Case {
    const char* what;
    base::files::FileCallFault fault;
    std::string told;
  };
  const Case cases[] = {
      {"a read-only file system", {EROFS, FileCall::Open, name}, "手机存储无法写入，文件无法下载"},
      {"a resume record that meets an I/O error", {EIO, FileCall::Rename, "." + name}, "手机存储暂时无法写入，请稍后返回重新下载"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    task->reset();
    open();
    messages();
    {
      // The faults hold only while this object lives. The block ends once the download has failed
      // and settled, so the checks after it, which open the database, run with normal file calls.
      base::files::FailingFileCalls failing({c.fault});
      tap("确认下载");
      ASSERT_TRUE(harness->runUntil([&] { return task->state() == articleDetailMode::Failed; },
                                    testing_support::kHangGuardSeconds));
      settle();
    }
    EXPECT_EQ(messages(), std::vector<std::string>{c.told});
    EXPECT_FALSE(harness->shows("打开"));
    EXPECT_EQ(records(), 0);
    navigation->popViewControllerAnimated(false);
    settle();
  }
}

// The balance check and the download use the same route, so one reply serves both. Only a readable
// "交易失败" stops the payment: a PDF, a 500 and the same words behind two bytes that are not valid
// UTF-8 all let the download start.
TEST_F(DownLoadViewControllerTest, TheBalanceCheckStopsAFailedTransactionAndElseStarts) {
  struct Case {
    testing_support::FakeReply check;
    bool started;
  } cases[] = {
      {testing_support::FakeReply::text("交易失败", "text/plain"), false},
      {testing_support::FakeReply::text(kPdf, "application/pdf"), true},
      {testing_support::FakeReply::text("", "text/plain", 500), true},
      {testing_support::FakeReply::text("\xff\xfe交易失败", "text/plain"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.started);
    // Each case gets its own copy of the task, reset and without a loader, and an empty download
    // folder, so no state, downloader or file of the case before can decide the result.
    task = std::make_shared<articleDetailMode>(*task);
    task->reset();
    task->setBdLoader(nullptr);
    std::filesystem::remove_all(LiteratureScreens::downloadFolder());
    server.on(kFullTextRoute, c.check);
    cost("350", "10", "1", "已绑定");
    open();
    tap("万方余额下载方式");
    tap("确认下载");
    settle();
    if (!c.started) {
      EXPECT_EQ(alert(), "|交易失败,请检查万方账户是否有余额");
      ASSERT_TRUE(harness->pressAlertButton("知道了"));
      EXPECT_EQ(task->state(), articleDetailMode::Idle);
      EXPECT_TRUE(harness->find("确认下载"));
      continue;
    }
    // This relies on the order of the states: Done or anything after it ends the wait. Success is
    // not required, because the reply that passed the check, such as the 500, is also what the
    // download receives.
    ASSERT_TRUE(harness->runUntil([&] { return task->state() >= articleDetailMode::Done; }, testing_support::kHangGuardSeconds));
  }
}

TEST_F(DownLoadViewControllerTest, LeavingStopsOnlyThisRecordsDownload) {
  auto slow = testing_support::FakeReply::text(kPdf, "application/pdf");
  // The slow trickle keeps the download unfinished until the page is left, so there is still
  // something to cancel.
  slow.dripInterval = 0.01;
  server.on(kFullTextRoute, slow);
  // A second download in the same manager and folder that does not belong to the page. It shows
  // that leaving cancels the task's own loader and not everything the manager runs.
  auto other = LiteratureScreens::downloadManager()->startDownloadWithURL(
      server.url("wf/fulltext?file=other&db=WF_QK&pay=points&uid=10086"), LiteratureScreens::downloadFolder(),
      BlobDownloader::Callbacks{});
  open();
  tap("确认下载");
  ASSERT_TRUE(harness->runUntil([&] { return task->isRunning(); }));
  auto running = task->currentLoader();
  navigation->popViewControllerAnimated(false);
  page.reset();
  settle();
  EXPECT_EQ(running->state(), BlobDownloader::Cancelled);
  EXPECT_NE(other->state(), BlobDownloader::Cancelled);
  // The task refers to the page weakly. An expired reference proves that the page is really gone
  // and that the download did not keep it alive.
  EXPECT_TRUE(task->multiTaskDelegate().expired());
  // Ends the unrelated download here, as nothing else in the test stops it.
  other->cancelDownloadAndRemoveFile(false);
}

}  // namespace
}  // namespace fulltext_test
