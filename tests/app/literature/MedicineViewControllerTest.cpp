// The literature record's page: the detail request, the page it builds, the full-text
// button (disabled, "下载" or "打开") and the collect button.

#include <gtest/gtest.h>

#include "FullTextFixture.h"
#include "Literature/ArticleDataBase.h"
#include "Literature/ClinicGuideDownloadShareContent.h"
#include "Literature/DownLoadViewController.h"
#include "Literature/MedicineViewController.h"
#include "Literature/OpenPdfViewController.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/ApiSign.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace fulltext_test {
namespace {

using MedicineForm = std::vector<std::pair<std::string, std::string>>;

// Runs the page of one literature record against a fake server and checks the requests it sends,
// what it builds from the replies, and what its full-text and collect buttons do. A test first
// sets what the page depends on: the reply through answer(), a stored download through recorded(),
// and whether a doctor is signed in. It then calls open(), which shows a new page and remembers it
// for fullTextButton(). Taps follow, and settle() comes before a check that needs their outcome.
class MedicineViewControllerTest : public FullTextTest {
 protected:
  std::shared_ptr<MedicineViewController> open(const std::string& articleID = "qk-1", bool collectList = false) {
    auto page = AllocDeallocViewController::create<MedicineViewController>();
    ArticleMode model;
    model.ArticleID = articleID;
    model.DBID = "WF_QK";
    // The model and the collection flag are set before the page is shown, because the detail
    // request takes its ID and DBID from the model.
    page->setModel(model);
    page->setIsCollectList(collectList);
    show(page);
    page_ = page;
    return page;
  }
  // The full-text button of the page opened last, enabled or not.
  std::shared_ptr<ui::Button> fullTextButton() const {
    // Gives null when the page built no button, which the refusal and failure tests rely on; a
    // disabled button is still returned.
    return std::dynamic_pointer_cast<ui::Button>(page_->view()->viewWithTag(MedicineViewController::kDownloadTag));
  }
  std::shared_ptr<MedicineViewController> page_;
  void answer(const base::Value& changes) {
    base::Value reply = record();
    // Fields not named in `changes` keep their values from record(), so a case states only what
    // differs. A field set to "" is still sent, but empty.
    for (const auto& [key, value] : changes.items()) reply[key] = value;
    server.on(kDetailRoute, testing_support::FakeReply::json(reply));
  }
  // A record of this title for doctor `pid`, in `state`, whose file exists when `file`.
  void recorded(const std::string& pid, int state, bool file) {
    // The file name holds 10086 whatever `pid` is, so a case with another doctor differs only in
    // the owner of the record.
    const auto path = LiteratureScreens::downloadFolder() / "id=qk-1&db=10086.pdf";
    if (file) {
      ASSERT_TRUE(base::files::writeAtomically(path, kPdf));
    }
    // State 2 is stored with progress 1, any other state with 0.5.
    ClinicGuideDownloadShareContent::sharedContext()->artDataBase()->updateOrInsertUrl(
        "http://x/wf?file=qk-1", path.string(), state == 2 ? 1 : 0.5, state, kTitle, pid);
  }
};

TEST_F(MedicineViewControllerTest, TheDetailRequestCarriesTheDoctorOnlyWhenSignedIn) {
  struct Case {
    bool signedIn;
    const char* articleID;
    // The form is compared as an ordered list, so the order of the fields counts as well. For a
    // visitor the uid field is absent, not empty; an empty article ID is still sent, as empty id
    // and bind.
    MedicineForm form;
  } cases[] = {
      {true, "qk-1", {{"a", "literature"}, {"m", "zpDetails"}, {"uid", "10086"}, {"id", "qk-1"}, {"DBID", "WF_QK"},
                      {"bind", "qk-1"}, {"sign", ApiSign::bind("qk-1")}}},
      {false, "qk-1", {{"a", "literature"}, {"m", "zpDetails"}, {"id", "qk-1"}, {"DBID", "WF_QK"}, {"bind", "qk-1"},
                       {"sign", ApiSign::bind("qk-1")}}},
      {true, "", {{"a", "literature"}, {"m", "zpDetails"}, {"uid", "10086"}, {"id", ""}, {"DBID", "WF_QK"},
                  {"bind", ""}, {"sign", ApiSign::bind("")}}},
  };
  // The server keeps the requests of earlier cases, so this index runs on across the loop: the
  // third case reads request 2.
  std::size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signedIn);
    if (c.signedIn)
      signIn({{"isjob", "1"}});
    else
      signOut();
    open(c.articleID);
    EXPECT_EQ(formOf(kDetailRoute, sent++), c.form);
  }
}

TEST_F(MedicineViewControllerTest, ThePageShowsTheRecordsLinesAndClosesUpEmptyOnes) {
  answer({{"Conference", ""}});
  open();
  EXPECT_TRUE(harness->shows(kTitle));
  EXPECT_FALSE(harness->shows("会议名称："));
  auto author = harness->find("作者：王建国;刘芳");
  ASSERT_TRUE(author);
  EXPECT_LT(author->frame().y(), 10) << "the author line opens the block";
  EXPECT_TRUE(harness->shows("发表年份：2019"));
  EXPECT_TRUE(harness->findShowing("摘要:目的：综述。"));
  // The bar title is the record's title cut after eight characters, the digit 2 counting as one of
  // them.
  EXPECT_TRUE(harness->shows("2型糖尿病患者血..."));
}

TEST_F(MedicineViewControllerTest, WithoutFieldsOrAbstractTheirBlocksAreEmptyOrHidden) {
  answer({{"Conference", ""}, {"Creator", ""}, {"Source", ""}, {"KeyWords", ""}, {"Year", ""}, {"Abstract", ""}});
  open();
  EXPECT_FALSE(harness->shows("作者："));
  EXPECT_FALSE(harness->findShowing("摘要:"));
  EXPECT_TRUE(harness->shows(kTitle));
}

TEST_F(MedicineViewControllerTest, TheBarTitleCutsTitlesOfNineCharactersOrMore) {
  EXPECT_EQ(MedicineViewController::barTitle("一二三四五六七八"), "一二三四五六七八");
  // Length is counted in characters, not bytes: eight of these take 24 bytes in UTF-8 and still
  // pass uncut. The ninth is replaced by three dots, so the result is longer than the title it
  // came from.
  EXPECT_EQ(MedicineViewController::barTitle("一二三四五六七八九"), "一二三四五六七八...");
  EXPECT_EQ(MedicineViewController::barTitle(""), "");
}

TEST_F(MedicineViewControllerTest, BadDetailRepliesShowWhatTheyCan) {
  struct Case {
    base::Value changes;
    bool enabled;
  } cases[] = {{{{"Title", 2019}}, true},
               {{{"Title", nullptr}}, true},
               {{{"HasOriginalDoc", "yes"}}, false},
               {{{"HasOriginalDoc", 0}}, false},
               {{{"DBID", "WF_NSTL"}, {"HasOriginalDoc", 1}}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.changes.dump());
    answer(c.changes);
    open();
    auto button = fullTextButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->isEnabled(), c.enabled);
    EXPECT_EQ(button->alpha(), c.enabled ? 1.0 : 0.4);
    // One bad field must not cost the page its other lines.
    EXPECT_TRUE(harness->shows("作者：王建国;刘芳"));
  }
}

TEST_F(MedicineViewControllerTest, ARefusalShowsItsTextAndAFailureThePlaceholder) {
  server.on(kDetailRoute, testing_support::FakeReply::json({{"code", 3}, {"msg", "文献不存在"}}));
  open();
  EXPECT_EQ(messages(), std::vector<std::string>{"文献不存在"});
  EXPECT_FALSE(fullTextButton());
  // This reply has a title but lacks the other fields of a record, and it is reported as bad data
  // instead of being shown in part.
  server.on(kDetailRoute, testing_support::FakeReply::json({{"Title", kTitle}}));
  open();
  // Only the second message is here because the earlier call to messages() already took the first.
  EXPECT_EQ(messages(), std::vector<std::string>{"服务器返回数据异常，请稍后重试"});
  server.on(kDetailRoute, testing_support::FakeReply::text("", "text/plain", 500));
  open();
  EXPECT_TRUE(harness->findTag(BasicViewController::kNetworkErrorTag));
  EXPECT_FALSE(fullTextButton());
}

TEST_F(MedicineViewControllerTest, OnlyTheDoctorsFinishedDownloadWithItsFileOpens) {
  struct Case {
    const char* pid;
    int state;
    bool file;
    // Each of the first three cases breaks one condition: another doctor's record, a download
    // still in state 1, a missing file. Only the last meets all three and offers to open.
    const char* title;
  } cases[] = {{"10088", 2, true, "下载"}, {"10086", 1, true, "下载"}, {"10086", 2, false, "下载"}, {"10086", 2, true, "打开"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pid) + " " + std::to_string(c.state) + " " + std::to_string(c.file));
    std::filesystem::remove_all(base::paths::documents() / "articledownloadfile.sqlite");
    // Without this the file written by the first two cases would still exist in the third, which
    // needs it missing. The stores are created again before recorded() writes to them.
    std::filesystem::remove_all(LiteratureScreens::downloadFolder());
    LiteratureScreens::createArticleStores();
    recorded(c.pid, c.state, c.file);
    open();
    EXPECT_EQ(fullTextButton()->currentTitle(), c.title);
  }
  // Uses the page left by the last case, the only one with this title, so that case must stay
  // last.
  tap("打开");
  settle();
  auto viewer = std::dynamic_pointer_cast<OpenPdfViewController>(top());
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->pdfUrl(), (LiteratureScreens::downloadFolder() / "id=qk-1&db=10086.pdf").string());
  EXPECT_EQ(events().back(), "xiazai");
}

TEST_F(MedicineViewControllerTest, DownloadIsRefusedOfflineAsksAVisitorToLogInAndElseOpensTheDownload) {
  open();
  // The connection goes only after the page has loaded, so it is the tap that meets the missing
  // network and not the detail request.
  online(false);
  tap("下载");
  EXPECT_EQ(messages(), std::vector<std::string>{"网络出错，请重新加载!"});
  online(true);
  tap("下载");
  settle();
  auto download = std::dynamic_pointer_cast<DownLoadViewController>(top());
  ASSERT_TRUE(download);
  EXPECT_EQ(download->model()->Title, kTitle);

  signOut();
  open();
  tap("下载");
  settle();
  EXPECT_EQ(harness->presentedControllers().size(), 1u);
  const auto all = events();
  // All three taps are counted: the one refused offline, the one that opened the download and the
  // visitor's.
  EXPECT_EQ(std::count(all.begin(), all.end(), "xiazai"), 3);
}

TEST_F(MedicineViewControllerTest, TheCollectButtonFollowsTheServersAnswers) {
  // The cases come in pairs, adding then removing: success, a refusal with its text, a reply
  // without a code, and a server error. The picture changes only on success. On a server error
  // adding expects no message, while removing expects one.
  struct Case {
    const char* info;  // the record's state before the tap
    testing_support::FakeReply reply;
    const char* message;  // "" for none
    const char* picture;  // the bar button's picture afterwards
  } cases[] = {
      {"未收藏", testing_support::FakeReply::json({{"code", 0}, {"msg", "ok"}}), "收藏成功", "collected_btn_selected"},
      {"已收藏", testing_support::FakeReply::json({{"code", 0}, {"msg", "ok"}}), "取消收藏", "collected_btn_normal"},
      {"未收藏", testing_support::FakeReply::json({{"code", 1}, {"msg", "收藏失败"}}), "收藏失败", "collected_btn_normal"},
      {"已收藏", testing_support::FakeReply::json({{"code", 1}, {"msg", "取消失败"}}), "取消失败", "collected_btn_selected"},
      {"未收藏", testing_support::FakeReply::json({{"msg", "?"}}), "服务器返回数据异常，请稍后重试", "collected_btn_normal"},
      {"已收藏", testing_support::FakeReply::json({{"msg", "?"}}), "服务器返回数据异常，请稍后重试", "collected_btn_selected"},
      {"未收藏", testing_support::FakeReply::text("", "text/plain", 500), "", "collected_btn_normal"},
      {"已收藏", testing_support::FakeReply::text("", "text/plain", 500), "网络异常，请检查网络连接", "collected_btn_selected"},
  };
  std::size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.info) + " " + c.message);
    answer({{"info", c.info}});
    server.on(kCollectRoute, c.reply);
    open();
    // Empties the messages left from opening, so the check below sees only those caused by the
    // tap.
    messages();
    tap(std::string(c.info) == "已收藏" ? "~collected_btn_selected" : "~collected_btn_normal");
    settle();
    const auto form = formOf(kCollectRoute, sent++);
    // Must hold before back() is read below, where the last field is expected to be the type.
    ASSERT_EQ(form.size(), 9u);
    EXPECT_EQ(form.back().second, std::string(c.info) == "已收藏" ? "del" : "ins");
    // An empty message in the table means that nothing at all was shown, not that an empty text
    // was.
    EXPECT_EQ(messages(), std::string(c.message).empty() ? std::vector<std::string>{}
                                                         : std::vector<std::string>{c.message});
    EXPECT_TRUE(harness->findPicture(c.picture));
  }
  EXPECT_EQ(formOf(kCollectRoute, 0),
            (MedicineForm{{"a", "literature"}, {"m", "zpCollect"}, {"lid", "qk-1"}, {"title", kTitle}, {"DBID", "WF_QK"},
                  {"bind", "qk-1"}, {"uid", "10086"}, {"sign", ApiSign::bind("qk-1")}, {"type", "ins"}}));
  EXPECT_EQ(events().back(), "shoucang");
}

TEST_F(MedicineViewControllerTest, ARemovalClosesThePageOnlyWhenOpenedFromTheCollection) {
  answer({{"info", "已收藏"}});
  server.on(kCollectRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", "ok"}}));
  // Both halves remove the same record with the same reply; only the collection flag differs.
  auto page = open("qk-1", false);
  tap("~collected_btn_selected");
  settle();
  EXPECT_EQ(top(), page);
  page = open("qk-1", true);
  tap("~collected_btn_selected");
  settle();
  EXPECT_NE(top(), page);
}

TEST_F(MedicineViewControllerTest, ASecondCollectTapBeforeTheAnswerSendsNothing) {
  auto slow = testing_support::FakeReply::json({{"code", 0}, {"msg", "ok"}});
  // The delay keeps the first request unanswered while the second tap arrives. The picture is
  // still the normal one then, so both taps can name it.
  slow.delay = 0.3;
  server.on(kCollectRoute, slow);
  open();
  tap("~collected_btn_normal");
  tap("~collected_btn_normal");
  settle();
  EXPECT_EQ(server.requestsTo(kCollectRoute).size(), 1u);
}

TEST_F(MedicineViewControllerTest, AVisitorIsAskedToLogInToCollect) {
  signOut();
  open();
  tap("~collected_btn_normal");
  settle();
  EXPECT_EQ(harness->presentedControllers().size(), 1u);
  // The login screen comes up instead of the request; nothing is sent on the visitor's behalf.
  EXPECT_TRUE(server.requestsTo(kCollectRoute).empty());
}

}  // namespace
}  // namespace fulltext_test
