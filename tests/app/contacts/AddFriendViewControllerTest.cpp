/*
 * Checks the screen where a typed name becomes a single table row, and a tap on that row leads
 * either to an alert or to a prompt whose text is sent as a friend application. A test prepares
 * the service's state through road, calls open(), search() and tapRow() in that order, and then
 * reads alerts, hints and road->applications. The helpers settle after acting, so the outcome is
 * in place before it is checked. A sent application closes the screen, while a refused one leaves
 * it on top.
 */
#include "Contacts/AddFriendViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Contacts/AddFriendCell.h"
#include "ImContactsFixture.h"
#include "support/BlankTexts.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Button.h"
#include "ui/NavigationBar.h"
#include "ui/ProgressHUD.h"
#include "ui/TextField.h"

namespace contacts_test {
namespace {

using services::im::Buddy;
using services::im::FollowState;

// screen is replaced by each open() and kept here so a test can call the controller directly or
// compare it with top() to see whether it has closed.
class ImUserSearchTest : public ImContactsTest {
 protected:
  std::shared_ptr<AddFriendViewController> screen;

  void open() {
    screen = std::make_shared<AddFriendViewController>();
    push(screen);
  }
  std::vector<std::string> rows() {
    std::vector<std::string> names;
    auto table = screen->tableView();
    for (int row = 0; row < table->numberOfRowsInSection(0); ++row)
      names.push_back(table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0))->textLabel()->text());
    return names;
  }
  // Goes through the search button because the return key doesn't search. An alert raised by the
  // search stays up, and the caller has to press it away before going on.
  void search(const std::string& name) {
    ASSERT_TRUE(harness->fillField(0, name)) << harness->lastError();
    ASSERT_TRUE(harness->tap("搜索")) << harness->lastError();
    settle();
  }
  // False when the table gives no cell for row 0 or the tap fails, so callers assert on it rather
  // than continue without a selection.
  bool tapRow() {
    auto cell = screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
    if (!cell || !harness->tap(cell)) return false;
    settle();
    return true;
  }
  // Calling back() on an empty vector is undefined, so having no hint yet is reported as an empty
  // string.
  std::string lastHint() const {
    const auto hints = harness->briefMessages();
    return hints.empty() ? std::string() : hints.back();
  }
};

TEST_F(ImUserSearchTest, TheScreenShowsItsFieldBandAndButtons) {
  open();
  EXPECT_EQ(screen->title(), "添加好友");
  auto field = harness->textField(0);
  ASSERT_TRUE(field);
  EXPECT_EQ(field->placeholder(), "输入要查找的好友");
  EXPECT_EQ(field->frame().x(), 10);
  EXPECT_EQ(field->frame().height(), 40);
  EXPECT_EQ(screen->tableView()->tableHeaderView()->frame().height(), 60);
  EXPECT_TRUE(harness->findPicture("back.png"));
  // The return key only closes the keyboard.
  ASSERT_TRUE(harness->tap(field));
  ASSERT_TRUE(harness->fillField(0, "did_10087"));
  ASSERT_TRUE(field->pressReturn());
  settle();
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_TRUE(rows().empty());
}

TEST_F(ImUserSearchTest, TheTypedNameIsTestedBeforeItBecomesTheOneRow) {
  applicationFrom("did_10090");
  applicationFrom("did_10091", 1);
  struct Case {
    std::string typed;
    std::string alert;  // "" when the row shows
    std::vector<std::string> rows;
  };
  const std::string longName(1000, 'x');
  // Empty and blank input give neither alert nor row. The own name and a name with an application
  // waiting give an alert and no row, yet did_10091, whose application was made with the extra
  // argument 1, passes like any other name. The 1000-character name must come through uncut.
  for (const auto& c : {Case{"", "", {}}, Case{"   ", "", {}}, Case{kDoctorIm, "提示|不能添加自己为好友", {}},
                        Case{"did_10090", "提示|did_10090 已经向你发送了好友申请", {}},
                        Case{"did_10091", "", {"did_10091"}}, Case{"did_10087", "", {"did_10087"}},
                        Case{longName, "", {longName}}}) {
    // Cuts the trace to 20 characters so the long name doesn't flood a failure message.
    SCOPED_TRACE(c.typed.substr(0, 20));
    open();
    search(c.typed);
    EXPECT_EQ(alert(), c.alert);
    if (!c.alert.empty()) {
      ASSERT_TRUE(harness->pressAlertButton("确定"));
    }
    EXPECT_EQ(rows(), c.rows);
  }
  // A second search replaces the row.
  search("did_10088");
  EXPECT_EQ(rows(), std::vector<std::string>{"did_10088"});
  auto cell = std::dynamic_pointer_cast<AddFriendCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->addLabel()->text(), "添加");
  EXPECT_EQ(cell->imageView()->image(), ui::Image::named("chatListCellHead.png"));
}

// An account's name is a key: padded, or typed in full width, it is the name its words make.
TEST_F(ImUserSearchTest, APaddedNameIsSearchedAsItsWordsAndABlankOneAsAnEmptyOne) {
  open();
  for (const std::string& padded : testing_support::keyTexts("did_10087")) {
    SCOPED_TRACE(padded);
    // All spellings run on the same screen, and each must end as the one row did_10087, never as
    // the text that was typed.
    search(padded);
    EXPECT_EQ(rows(), std::vector<std::string>{"did_10087"});
  }
  // The own name, padded, is still the own name.
  search(std::string(" ") + kDoctorIm + "\u3000");
  EXPECT_EQ(alert(), "提示|不能添加自己为好友");
  ASSERT_TRUE(harness->pressAlertButton("确定"));
  // U+200B has no width and isn't classed as white space in Unicode, so trimming white space alone
  // would leave it behind as a name.
  for (const std::string& blank : testing_support::blankTexts({" ", "\u3000", "\u200B"})) {
    SCOPED_TRACE(blank);
    // A new screen for each blank, so no row or text from an earlier search can affect the check.
    open();
    search(blank);
    EXPECT_EQ(alert(), "");
    EXPECT_TRUE(rows().empty());
  }
}

TEST_F(ImUserSearchTest, ABuddyOrAPendingRequestGivesAnAlertAndAnyOtherNameAsksForTheMessage) {
  // One buddy for each outcome: Followed is already a friend, NotFollowed with true has a request
  // pending, and NotFollowed with false is still open to a new application.
  road->buddies = std::vector<Buddy>{{"did_10087", FollowState::Followed, false},
                                     {"did_10088", FollowState::NotFollowed, true},
                                     {"did_10089", FollowState::NotFollowed, false}};
  bool fetched = false;
  // The list itself is dropped; the flag proves that the fetch was answered before the first
  // screen opens.
  client->asyncFetchBuddyList([&](std::vector<Buddy>, std::optional<services::im::Error>) { fetched = true; });
  settle();
  ASSERT_TRUE(fetched);
  struct Case {
    std::string name;
    std::string alert;
  };
  for (const auto& c : {Case{"did_10087", "'did_10087'已经是你的好友了|"},
                        Case{"did_10088", "你已经向'did_10088'发送过好友申请|"}, Case{"did_10089", "|说点什么吧"}}) {
    SCOPED_TRACE(c.name);
    open();
    search(c.name);
    ASSERT_TRUE(tapRow());
    EXPECT_EQ(alert(), c.alert);
    // The bar divides the alert's two parts. Only the message prompt has an empty first part, so
    // "|说点什么吧" is cancelled while the two notices are confirmed.
    ASSERT_TRUE(harness->pressAlertButton(c.alert.front() == '|' ? "取消" : "确定"));
    settle();
  }
  EXPECT_TRUE(road->applications.empty()) << "a cancelled message sends nothing";
}

TEST_F(ImUserSearchTest, TheMessageCarriesTheOwnNameAndASuccessReturns) {
  struct Case {
    std::string peer;
    std::string typed;
    std::string message;
  };
  // Typed text is sent after the own name and a full-width colon, so "你好" becomes "did_10086：你好".
  // With nothing typed, a default invitation containing the own name goes out instead.
  for (const auto& c : {Case{"did_10087", "你好", "did_10086：你好"}, Case{"did_10088", "", "did_10086 邀请你成为好友"}}) {
    SCOPED_TRACE(c.message);
    // Cleared on each pass so that exactly one application, at index 0, belongs to the current
    // peer.
    road->applications.clear();
    openAccount(c.peer);
    open();
    search(c.peer);
    ASSERT_TRUE(tapRow());
    if (!c.typed.empty()) {
      ASSERT_TRUE(harness->type(c.typed)) << harness->lastError();
    }
    ASSERT_TRUE(harness->pressAlertButton("确定"));
    settle();
    ASSERT_EQ(road->applications.size(), 1u);
    EXPECT_EQ(road->applications[0], std::make_pair(c.peer, c.message));
    EXPECT_EQ(lastHint(), "发送申请成功");
    EXPECT_NE(top(), screen);
  }
}

TEST_F(ImUserSearchTest, ARefusalStaysWithItsHintAndTheRowWaitsForEveryAnswer) {
  // A name the service does not know, however long.
  const std::string unknown(1000, 'q');
  open();
  search(unknown);
  ASSERT_TRUE(tapRow());
  ASSERT_TRUE(harness->pressAlertButton("确定"));
  settle();
  EXPECT_EQ(lastHint(), "发送申请失败，请重新操作");
  EXPECT_EQ(top(), screen);

  // The same screen is used again after the refusal, which shows that a failed application doesn't
  // leave the row locked.
  openAccount("did_10087");
  search("did_10087");
  // Holding the answer keeps the application in flight, so the progress text and the ignored tap
  // can be checked before release() lets it finish.
  road->holdApplications = true;
  ASSERT_TRUE(tapRow());
  ASSERT_TRUE(harness->pressAlertButton("确定"));
  settle();
  ASSERT_EQ(road->heldCount(), 1u);
  EXPECT_TRUE(harness->shows("正在发送申请..."));
  // Until the answer comes, a tap on the row asks nothing.
  screen->didSelectRowAtIndexPath(*screen->tableView(), {0, 0});
  settle();
  EXPECT_EQ(alert(), "");
  road->release();
  settle();
  EXPECT_EQ(lastHint(), "发送申请成功");
  EXPECT_NE(top(), screen);
}

}  // namespace
}  // namespace contacts_test
