// The patient list: the counts and rows of the newest reply, the empty list, the search by
// name, the drawer with its cover, and the reply rule's alerts.

#include <memory>
#include <string>
#include <vector>

#include "Patients/AddPatientsViewController.h"
#include "Patients/ManagePatientsViewController.h"
#include "Patients/NewPatientViewController.h"
#include "Patients/PatientInfoViewController.h"
#include "Patients/PatientsGroupSetViewController.h"
#include "PatientsFixture.h"
#include "support/BlankTexts.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/SearchResultsTableView.h"
#include "ui/TextField.h"

namespace patients_test {
namespace {

using base::Value;

// Builds a patientList reply with the patients in the order given, which the tests use as the
// server's order. newpatient is a Value so that a case can send it as text, like the default "2",
// or as a number.
Value list(std::initializer_list<std::pair<const char*, const char*>> patients, Value newpatient = "2") {
  Value items = Value::array();
  for (const auto& [id, name] : patients) items.push_back(patient(id, name));
  return accepted({{"list", std::move(items)}, {"newpatient", std::move(newpatient)}, {"isopen", 1}});
}

// Shows the patient list with replies from the fake server and reads the result back from the view
// tree. The first subview holds the counts and the table and slides aside for the drawer, while
// the drawer's cover is a sibling of it. The list loads on every appearance, so a test changes the
// reply and shows the same screen again to see the reload. The search results sit in a table of
// their own, which exists only while a search has text to look for.
class ManagePatientsTest : public PatientsTest {
 protected:
  std::shared_ptr<ManagePatientsViewController> screen;

  // Two of the three default names hold 张, the first and the last, and the padded search relies on
  // that.
  void SetUp() override {
    signIn();
    reply("patientList", list({{"501", "张晓燕"}, {"502", "李建国"}, {"3001", "张三"}}));
    reply("groupList", accepted(Value::array()));
  }
  void open() {
    screen = AllocDeallocViewController::create<ManagePatientsViewController>();
    push(screen);
  }
  std::shared_ptr<ui::View> content() const { return screen->view()->subviews().front(); }
  // The label that follows the view showing `text`: the count beside its caption.
  std::shared_ptr<ui::Label> countBeside(const std::string& text) const {
    const auto& views = content()->subviews();
    for (std::size_t i = 0; i + 1 < views.size(); ++i) {
      auto label = std::dynamic_pointer_cast<ui::Label>(views[i]);
      auto button = std::dynamic_pointer_cast<ui::Button>(views[i]);
      if ((label && label->text() == text) || (button && button->titleLabel()->text() == text))
        return std::dynamic_pointer_cast<ui::Label>(views[i + 1]);
    }
    return nullptr;
  }
  std::shared_ptr<ui::TableView> table() const { return allIn<ui::TableView>(content()).front(); }
  // Null when there is no results table. Some tests expect exactly that, so check it before use.
  std::shared_ptr<ui::TableView> results() const { return harness.find<ui::SearchResultsTableView>(); }
  // The transparent cover over the slid content while the drawer is open.
  std::shared_ptr<ui::View> cover() const {
    // The cover has no tag and is known by its exact frame: the 375 wide screen less the 130 of
    // the drawer leaves 245, at the full height of 667. Changing the drawer's width or the screen
    // size means changing this too.
    for (const auto& view : screen->view()->subviews())
      if (view->frame() == ui::Rect{0, 0, 375 - 130, 667}) return view;
    return nullptr;
  }
  void tapDrawerButton() {
    ASSERT_TRUE(harness.tap(harness.findPicture("messageAdd"))) << harness.lastError();
    // Half a second lets the slide finish, so the frames read afterwards are final ones.
    harness.advance(0.5);
  }
};

TEST_F(ManagePatientsTest, CountsAndRowsFollowTheReply) {
  // The patient count follows the number of rows, while the new count is taken from newpatient,
  // given as text or as a number. In the last case 503 stands before 501, so a list sorted by id
  // would fail.
  const struct {
    const char* what;
    Value reply;
    std::vector<std::string> rows;
    std::string count, newCount;
    bool red;
  } cases[] = {
      {"two new", list({{"501", "张晓燕"}, {"502", "李建国"}}, "2"), {"张晓燕", "李建国"}, "2", "2", true},
      {"a number", list({{"502", "李建国"}}, 12), {"李建国"}, "1", "12", true},
      {"none new", list({{"503", "王丽"}, {"501", "张晓燕"}}, "0"), {"王丽", "张晓燕"}, "2", "0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reply("patientList", c.reply);
    open();
    EXPECT_EQ(screen->title(), "患者管理");
    EXPECT_EQ(rows(table()), c.rows) << "server order";
    EXPECT_EQ(countBeside("我的患者")->text(), c.count);
    auto newCount = countBeside("新患者");
    EXPECT_EQ(newCount->text(), c.newCount);
    // Colour and size change together: any new patients give red at 20 points, and none gives the
    // grey checked below.
    EXPECT_EQ(newCount->textColor() == ui::Color::rgba(1, 0, 0), c.red);
    EXPECT_EQ(newCount->font().pointSize == 20, c.red);
    if (!c.red) {
      EXPECT_EQ(newCount->textColor(), ui::Color::rgba(0.6, 0.6, 0.6, 1));
    }
    EXPECT_FALSE(harness.shows("暂无患者"));
    // Each case needs a new page on a clean stack, since open() pushes another one.
    navigation->popToRootViewControllerAnimated(false);
  }
}

TEST_F(ManagePatientsTest, AnEmptyListShowsNoPatientInsteadOfTheTable) {
  open();
  ASSERT_EQ(rows(table()).size(), 3u);
  reply("patientList", list({}, "0"));
  // The same screen appears again, so a table that already had three rows has to give way to the
  // notice.
  showAgain(screen);
  EXPECT_TRUE(table()->isHidden());
  EXPECT_TRUE(harness.shows("暂无患者"));
  EXPECT_EQ(countBeside("我的患者")->text(), "0");
  EXPECT_EQ(sent("patientList").size(), 2u) << "asked for on every appearance";
}

TEST_F(ManagePatientsTest, OnlyTheNewestLoadIsShown) {
  // The first reply is held for a second, so it arrives after the answer to the second load.
  reply("patientList", list({{"1", "旧患者"}}), 1.0);
  screen = AllocDeallocViewController::create<ManagePatientsViewController>();
  hostStack();
  // Pushed by hand instead of through open(), as the test has to act while the first load is still
  // out.
  navigation->pushViewController(screen, false);
  // The first request must have reached the server before the reply is changed, or it would get
  // the new list as well.
  ASSERT_TRUE(waitForRequests("patientList", 1));
  reply("patientList", list({{"2", "新患者甲"}}));
  // Covering the screen and uncovering it makes it appear again, which starts the second load
  // while the first is unanswered.
  navigation->pushViewController(ui::ViewController::create(), false);
  navigation->popToViewController(screen, false);
  settle();
  EXPECT_EQ(sent("patientList").size(), 2u);
  // The old list comes in last and must be dropped, not drawn over the newer one.
  EXPECT_EQ(rows(table()), std::vector<std::string>{"新患者甲"});
}

TEST_F(ManagePatientsTest, TheSearchFindsNamesHoldingTheTextInOrderAndOpensTheMatchTouched) {
  reply("patientList", list({{"501", "张晓燕"}, {"502", "李建国"}, {"503", "Abby"}, {"504", "小张"}, {"505", "abe"}}));
  open();
  // A match may stand anywhere in the name, as 张 does in 小张, and the matches keep the order of the
  // list. Letter case counts: "ab" finds abe but not Abby.
  const struct {
    const char* text;
    std::vector<std::string> found;
  } searches[] = {
      {"张", {"张晓燕", "小张"}},
      {"ab", {"abe"}},  // case kept
      {"Ab", {"Abby"}},
      {"王", {}},
  };
  for (const auto& s : searches) {
    SCOPED_TRACE(s.text);
    ASSERT_TRUE(harness.fillField(0, s.text)) << harness.lastError();
    base::RunLoop::main().runPending();
    EXPECT_EQ(rows(results()), s.found);
  }
  // Without a results table the fallback is SingleLine, so the check fails instead of following a
  // null pointer.
  EXPECT_EQ(results() ? results()->separatorStyle() : ui::TableView::SeparatorStyle::SingleLine,
            ui::TableView::SeparatorStyle::None);
  ASSERT_TRUE(harness.fillField(0, "张"));
  base::RunLoop::main().runPending();
  ASSERT_TRUE(harness.tap("小张")) << harness.lastError();
  harness.advance(0.5);
  auto page = topAs<PatientInfoViewController>();
  ASSERT_TRUE(page);
  // 小张 is row 1 of the matches, while row 1 of the whole list is 502. An id of 504 therefore
  // proves that the row was looked up among the matches.
  EXPECT_EQ(page->model().patientId, "504") << "the second match, not the second patient";
  EXPECT_EQ(page->model().hxusername, "uid_504");
  EXPECT_FALSE(results() && !results()->isHidden()) << "the results do not cover the page";
  ASSERT_TRUE(harness.tap(harness.findPicture("questionAreaHomeRightBg"))) << harness.lastError();
  EXPECT_EQ(harness.sheets().size(), 1u) << "the page's own menu answers the finger";
  ASSERT_TRUE(harness.pressAlertButton("取消")) << harness.lastError();
  ASSERT_TRUE(harness.back()) << harness.lastError();
  harness.advance(0.5);
  ASSERT_TRUE(results()) << "back on the list, the search is still active";
  EXPECT_EQ(rows(results()), (std::vector<std::string>{"张晓燕", "小张"}));
  ASSERT_TRUE(harness.textField(0));
  EXPECT_EQ(harness.textField(0)->text(), "张");
}

TEST_F(ManagePatientsTest, APaddedSearchFindsWhatItsWordFindsAndABlankOneLeavesTheList) {
  open();
  // Blanks around the word are ignored, so each padded form finds the same two patients as 张
  // alone.
  for (const std::string& padded : testing_support::paddedTexts("张")) {
    SCOPED_TRACE(padded);
    ASSERT_TRUE(harness.fillField(0, padded)) << harness.lastError();
    base::RunLoop::main().runPending();
    EXPECT_EQ(rows(results()), (std::vector<std::string>{"张晓燕", "张三"}));
  }
  // Text made only of blanks, the full-width and the zero-width one included, counts as no search.
  // It must not be matched against the names, which would leave an empty results table.
  for (const std::string& blank : testing_support::blankTexts({" ", "\u3000", "\u200B"})) {
    SCOPED_TRACE(blank);
    ASSERT_TRUE(harness.fillField(0, blank)) << harness.lastError();
    base::RunLoop::main().runPending();
    EXPECT_FALSE(results()) << "what an empty search shows: the list below";
    EXPECT_EQ(rows(table()), (std::vector<std::string>{"张晓燕", "李建国", "张三"}));
  }
}

TEST_F(ManagePatientsTest, TheDrawerSlidesInWithACoverAndClosesBeforeAnythingElse) {
  open();
  tapDrawerButton();
  // Content and drawer move by the same 130: the content goes from 0 to -130 and the drawer from
  // 375, just past the right edge, to 245.
  EXPECT_EQ(content()->frame().x(), -130);
  // The drawer is reached through its button with tag 600. The pointer is kept, so its frame can
  // be read again once it has closed.
  auto drawer = harness.findTag(600)->superview();
  EXPECT_EQ(drawer->frame(), (ui::Rect{375 - 130, 0, 130, screen->view()->bounds().height()}));
  ASSERT_TRUE(cover());
  ASSERT_TRUE(harness.tap(cover())) << harness.lastError();
  EXPECT_EQ(content()->frame().x(), 0) << "the cover's tap closes it";
  EXPECT_FALSE(cover());
  EXPECT_EQ(drawer->frame().x(), 375);

  tapDrawerButton();
  tapDrawerButton();
  EXPECT_EQ(content()->frame().x(), 0) << "the bar button closes an open drawer";
  EXPECT_FALSE(cover());

  // Only the add button counts an event. The empty list for tag 600 checks that opening the groups
  // records nothing.
  const struct {
    int tag;
    std::string opens;
    std::vector<std::string> events;
  } buttons[] = {{600, "分组管理", {}}, {601, "添加患者", {"Addpatient"}}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.tag);
    tapDrawerButton();
    const auto before = eventCount();
    ASSERT_TRUE(harness.tap(harness.findTag(b.tag))) << harness.lastError();
    harness.advance(0.5);
    EXPECT_EQ(top()->title(), b.opens);
    EXPECT_EQ(eventsSince(before), b.events);
    // The drawer is already closed while the opened page is on top, so coming back finds the list
    // in place. The next round needs this too, since the bar button would close a drawer still
    // open.
    EXPECT_EQ(content()->frame().x(), 0);
    EXPECT_FALSE(cover());
    navigation->popToViewController(screen, false);
    settle();
  }

  // The drawer is left open on purpose, to see that going back both closes it and leaves the page
  // in one step.
  tapDrawerButton();
  ASSERT_TRUE(harness.back()) << harness.lastError();
  harness.advance(0.5);
  EXPECT_EQ(top(), root);
  EXPECT_EQ(content()->frame().x(), 0) << "leaving closes the drawer first";
  EXPECT_FALSE(cover());
}

TEST_F(ManagePatientsTest, TheNewPatientsButtonOpensTheNewPatients) {
  open();
  ASSERT_TRUE(harness.tap("新患者")) << harness.lastError();
  harness.advance(0.5);
  EXPECT_TRUE(topAs<NewPatientViewController>());
  EXPECT_EQ(top()->title(), "新患者");
}

TEST_F(ManagePatientsTest, ARefusalShowsItsMessageAndTwoFailuresOneAlert) {
  open();
  reply("patientList", refused("服务器忙"));
  showAgain(screen);
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 服务器忙"});
  EXPECT_EQ(rows(table()).size(), 3u) << "the list stays";
  dismissAlerts();
  // A code for failure with no msg still raises the alert, with its title and an empty message.
  reply("patientList", {{"code", 2}});
  showAgain(screen);
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | "}) << "an empty alert without msg";
  dismissAlerts();

  server.stop();
  // Both loads fail with no dismissal between them, so the second failure must not add an alert to
  // the one still showing.
  showAgain(screen);
  showAgain(screen);
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 网络连接异常"});
  // A failed load, like a refused one, keeps the rows of the last good reply.
  EXPECT_EQ(rows(table()).size(), 3u);
}

}  // namespace
}  // namespace patients_test
