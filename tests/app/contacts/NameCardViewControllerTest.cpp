/*
 * Tests the contacts tab: loading the relations, filing friends under letters, searching, the
 * index, the drawer and the rows that lead to other screens. A test sets the relation reply, calls
 * open() and reads the table mostly through the tab's own data source methods, so the result does
 * not depend on which rows are scrolled into view. Sections 0 and 1 are the fixed rows for new
 * friends and the assistant; letter sections start at 2 and exist even when empty. Applications
 * counted in the first row come from the invitation store and not from the server.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Account/NewLoginViewController.h"
#include "Contacts/AddNewFriendViewController.h"
#include "Contacts/ApplyViewController.h"
#include "Contacts/InvitationManager.h"
#include "Contacts/InviteFriendViewController.h"
#include "Contacts/NameCardInfoViewController.h"
#include "Contacts/NameCardTableViewCell.h"
#include "Contacts/NameCardViewController.h"
#include "Contacts/NewFirendTableViewCell.h"
#include "Contacts/QRCodeViewController.h"
#include "ContactsScreenFixture.h"
#include "Tool/ApiSign.h"
#include "support/BlankTexts.h"
#include "services/Analytics.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/AlertView.h"
#include "ui/SearchResultsTableView.h"

namespace contacts_test {
namespace {


// Derives the other fields from the id: "5" gives the IM name "did_5" and the mobile "1385". The
// names carry the test's meaning, as they decide the section.
base::Value row(const std::string& id, const std::string& name) {
  return {{"id", id}, {"hxusername", "did_" + id}, {"mobile", "138" + id}, {"photo", ""}, {"realname", name}};
}

// One letter section as the doctor sees it: its header and its names.
struct Group {
  std::string title;
  std::vector<std::string> names;
  // Lets whole lists of sections be compared in one check.
  bool operator==(const Group&) const = default;
};
// GoogleTest prints a mismatch through this operator; a section then reads like "L: 李明 Lily".
std::ostream& operator<<(std::ostream& out, const Group& group) {
  out << group.title << ":";
  for (const auto& name : group.names) out << " " << name;
  return out;
}

class NameCardTabTest : public ContactsScreenTest {
 protected:
  std::shared_ptr<NameCardViewController> tab;

  // The assistant as the server sends it, among the friends. The tab shows it under another name
  // in its own fixed row and not in a letter section.
  static base::Value assistantRow() {
    return {{"id", "1"}, {"hxusername", "doctor_assistant"}, {"mobile", ""}, {"photo", ""}, {"realname", "消息小助手"}};
  }
  // A delay holds the reply back, which lets a test have answers arrive out of order.
  void answer(base::Value reply, double delay = 0) {
    auto fake = testing_support::FakeReply::json(reply);
    fake.delay = delay;
    server.on(kRelationRoute, fake);
  }
  void answerRows(base::Value rows) { answer({{"code", 0}, {"msg", ""}, {"data", std::move(rows)}}); }

  // Makes a new tab on each call, so loops over cases do not carry over the list of an earlier
  // round.
  void open() {
    tab = AllocDeallocViewController::create<NameCardViewController>();
    host(tab);
  }
  std::shared_ptr<ui::TableView> list() const { return firstTable(tab->view()); }

  // Collects the letter sections that have rows and checks the header heights on the way: 0 for an
  // empty section, 22 for a filled one. A missing height turns into -1 and fails either check.
  std::vector<Group> groups() {
    auto table = list();
    std::vector<Group> out;
    for (int section = 2; section < table->numberOfSections(); ++section) {
      const int rows = table->numberOfRowsInSection(section);
      if (rows == 0) {
        EXPECT_EQ(tab->heightForHeaderInSection(*table, section).value_or(-1), 0);
        continue;
      }
      EXPECT_EQ(tab->heightForHeaderInSection(*table, section).value_or(-1), 22);
      Group group;
      // The letter is read from the header's first subview; if that is not a label the title stays
      // empty and the comparison fails.
      auto header = tab->viewForHeaderInSection(*table, section);
      if (header && !header->subviews().empty())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(header->subviews().front())) group.title = label->text();
      for (int r = 0; r < rows; ++r) {
        auto cell = std::dynamic_pointer_cast<NameCardTableViewCell>(
            tab->cellForRowAtIndexPath(*table, ui::IndexPath::forRow(r, section)));
        // A cell of the wrong class shows up as "?" in the mismatch and is not dereferenced.
        group.names.push_back(cell ? cell->nameLabel()->text() : "?");
      }
      out.push_back(group);
    }
    return out;
  }
  // Asks for the cell anew on each call. After a refresh the label has to be fetched again, as one
  // held from before may show the old count.
  std::shared_ptr<ui::Label> countLabel() {
    auto cell = std::dynamic_pointer_cast<NewFirendTableViewCell>(
        tab->cellForRowAtIndexPath(*list(), ui::IndexPath::forRow(0, 0)));
    return cell ? cell->friendNumberLabel() : nullptr;
  }
  bool noFriendViewShows() const {
    auto view = harness->findShowing("暂无数据");
    return view != nullptr;
  }
  // Adds applications from did_20, did_21 and so on to the doctor's list, going straight to the
  // store, so an open tab shows them only after its next refresh.
  static void store(int count) {
    for (int i = 0; i < count; ++i) {
      ApplyEntity entity;
      entity.applicantUsername = "did_" + std::to_string(20 + i);
      InvitationManager::sharedInstance()->addInvitation(entity, kDoctorIm);
    }
  }
};

TEST_F(NameCardTabTest, AsksForTheRelationsOfTheImAccountAndFilesFriendsByLetter) {
  // The names mix Chinese and Latin for the same letter, and end with an empty name, digits and an
  // emoji, none of which has a letter. They are sent out of letter order, so the tab has to sort
  // the sections.
  answerRows(base::Value::array({assistantRow(), row("5", "王芳"), row("2", "李明"), row("3", "Lily"), row("4", "王五"),
                                 row("6", ""), row("7", "123"), row("8", "😀"), row("9", "张伟")}));
  open();
  // Asked as the view loads and again as it shows.
  const auto requests = server.requestsTo(kRelationRoute);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  // The size is asserted first because the next line reads the fourth pair by position.
  ASSERT_EQ(requests[0].query.size(), 6u);
  // The timestamp is taken from the request itself, and the expected signature is then worked out
  // from it and the IM name.
  const std::string timestamp = requests[0].query[3].second;
  EXPECT_EQ(timestamp, "1741915800");
  const net::form::Pairs expected = {{"a", "chat"},
                                     {"m", "getRelation"},
                                     {"sign", ApiSign::of({timestamp, kDoctorIm})},
                                     {"timestamp", timestamp},
                                     {"bind", kDoctorIm},
                                     {"username", kDoctorIm}};
  EXPECT_EQ(requests[0].query, expected);

  // Inside a letter the reply's order; names without a pinyin letter under "#".
  const std::vector<Group> shown{{"L", {"李明", "Lily"}}, {"W", {"王芳", "王五"}}, {"Z", {"张伟"}}, {"#", {"", "123", "😀"}}};
  // The assistant's row does not turn up in any letter section.
  EXPECT_EQ(groups(), shown);
  EXPECT_FALSE(noFriendViewShows());
  // The two fixed rows stay on top: the count, then the assistant.
  auto assistantCell = std::dynamic_pointer_cast<NameCardTableViewCell>(
      tab->cellForRowAtIndexPath(*list(), ui::IndexPath::forRow(0, 1)));
  ASSERT_TRUE(assistantCell);
  EXPECT_EQ(assistantCell->nameLabel()->text(), "我的助理");
}

TEST_F(NameCardTabTest, TheEmptyViewFollowsTheRowsOfTheReply) {
  struct Case {
    const char* what;
    base::Value reply;
    bool empty;
  };
  // What counts is the rows in the reply, not the friends left after filing. With only the
  // assistant there are no letter groups, yet the empty view stays hidden; a reply without usable
  // rows shows it.
  const Case cases[] = {
      {"only the assistant", {{"code", 0}, {"msg", ""}, {"data", base::Value::array({assistantRow()})}}, false},
      {"no rows", {{"code", 0}, {"msg", ""}, {"data", base::Value::array()}}, true},
      {"no data", {{"code", 0}, {"msg", ""}}, true},
      {"data not a list", {{"code", 0}, {"msg", ""}, {"data", "x"}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    answer(c.reply);
    open();
    EXPECT_EQ(noFriendViewShows(), c.empty);
    EXPECT_TRUE(groups().empty());
    // The two fixed rows remain whatever the reply holds.
    EXPECT_EQ(list()->numberOfRowsInSection(0) + list()->numberOfRowsInSection(1), 2);
  }
}

TEST_F(NameCardTabTest, ARefusalIsShownAndKeepsTheList) {
  answerRows(base::Value::array({row("2", "李明")}));
  open();
  // The new answer serves the next request, which getFriendArray() makes on the tab that is
  // already filled.
  answer({{"code", 1}, {"msg", "请稍后再试"}});
  tab->getFriendArray();
  settle();
  EXPECT_EQ(alert(), "提示|请稍后再试");
  EXPECT_EQ(groups(), (std::vector<Group>{{"L", {"李明"}}}));
}

TEST_F(NameCardTabTest, TheNewFriendsRowAndTheBadgeCountTheStoredApplications) {
  answerRows(base::Value::array());
  open();
  tab->addBadgeButton();
  tab->getFriendArray();
  settle();
  auto label = countLabel();
  ASSERT_TRUE(label);
  // With nothing stored the row shows "0" in grey; a count above zero turns it red.
  EXPECT_EQ(label->text(), "0");
  EXPECT_EQ(label->textColor(), ui::Color::rgb255(0x99, 0x99, 0x99));

  store(3);
  tab->getFriendArray();
  settle();
  label = countLabel();
  EXPECT_EQ(label->text(), "3");
  EXPECT_EQ(label->textColor(), ui::Color::redColor());
  EXPECT_EQ(label->font().pointSize, 20);
}

TEST_F(NameCardTabTest, SearchFindsNamesContainingTheTextWithLatinCaseKept) {
  answerRows(base::Value::array({row("2", "张伟"), row("3", "李张"), row("4", "王芳"), row("5", "Lily"), row("6", "lily")}));
  open();
  // Types the text and lets the main loop run, so that the search has reacted before its table is
  // looked up. No table and a table without rows both give an empty list here.
  auto results = [&](const std::string& text) {
    EXPECT_TRUE(harness->fillField(0, text)) << harness->lastError();
    base::RunLoop::main().runPending();
    auto table = harness->find<ui::SearchResultsTableView>();
    std::vector<std::string> names;
    if (!table) return names;
    for (int r = 0; r < table->numberOfRowsInSection(0); ++r) {
      auto cell = std::dynamic_pointer_cast<NameCardTableViewCell>(
          tab->cellForRowAtIndexPath(*table, ui::IndexPath::forRow(r, 0)));
      names.push_back(cell ? cell->nameLabel()->text() : "?");
    }
    return names;
  };
  // Matches stand in the order of the reply, not of the letters: 张伟 comes first although 李张
  // belongs to the earlier section L.
  EXPECT_EQ(results("张"), (std::vector<std::string>{"张伟", "李张"}));
  // Case matters, so "lily" is left out.
  EXPECT_EQ(results("Li"), (std::vector<std::string>{"Lily"}));
  // The assistant's row is shown as 我的助理, which contains the text, but the search covers the
  // friends only.
  EXPECT_EQ(results("助理"), std::vector<std::string>{});
}

TEST_F(NameCardTabTest, APaddedSearchFindsWhatItsWordFindsAndABlankOneLeavesTheList) {
  answerRows(base::Value::array({row("2", "张伟"), row("3", "李张"), row("4", "王芳")}));
  open();
  // Returns nothing when no results table exists, as opposed to a table without rows. A blank
  // search must give the former.
  auto results = [&](const std::string& text) -> std::optional<std::vector<std::string>> {
    EXPECT_TRUE(harness->fillField(0, text)) << harness->lastError();
    base::RunLoop::main().runPending();
    auto table = harness->find<ui::SearchResultsTableView>();
    if (!table) return std::nullopt;
    std::vector<std::string> names;
    for (int r = 0; r < table->numberOfRowsInSection(0); ++r) {
      auto cell = std::dynamic_pointer_cast<NameCardTableViewCell>(
          tab->cellForRowAtIndexPath(*table, ui::IndexPath::forRow(r, 0)));
      names.push_back(cell ? cell->nameLabel()->text() : "?");
    }
    return names;
  };
  // Padding around the word is ignored, so each padded form has to find the same two names as the
  // bare one.
  for (const std::string& padded : testing_support::paddedTexts("张"))
    EXPECT_EQ(results(padded), (std::vector<std::string>{"张伟", "李张"})) << padded;
  // The wide space and the zero-width space count as blank as well, not just the ordinary one.
  for (const std::string& blank : testing_support::blankTexts({" ", "\u3000", "\u200B"}))
    EXPECT_EQ(results(blank), std::nullopt) << "what an empty search shows, the list below: " << blank;
  // After all these searches the letter list itself is unchanged.
  EXPECT_EQ(groups(), (std::vector<Group>{{"L", {"李张"}}, {"W", {"王芳"}}, {"Z", {"张伟"}}}));
}

TEST_F(NameCardTabTest, TheIndexListsLettersWithFriendsAndLeadsToTheirOwnSection) {
  answerRows(base::Value::array({row("2", "Anna"), row("3", "王芳")}));
  open();
  auto table = list();
  // The search symbol comes first, then only letters that have friends. "W" is thus at position 2
  // here but leads to section 24, as the letters without friends keep their sections; the position
  // cannot serve as the section number.
  EXPECT_EQ(tab->sectionIndexTitles(*table), (std::vector<std::string>{ui::TableView::kIndexSearch, "A", "W"}));
  // "W" is the 23rd letter: its section follows the two fixed rows.
  EXPECT_EQ(tab->sectionForSectionIndexTitle(*table, "W", 2), 2 + 22);
  EXPECT_EQ(table->numberOfRowsInSection(2 + 22), 1);
}

TEST_F(NameCardTabTest, DrawerButtonsLeadOnByTagForADoctorAndToTheLogInForAVisitor) {
  // For a visitor the screen text is just a label in the table, and the test looks at the class of
  // the presented controller. Button 600 also records a different event for a visitor than for a
  // doctor.
  struct Case {
    int tag;
    bool signedIn;
    const char* event;
    std::string screen;
  };
  const Case cases[] = {
      {600, true, "yqaddfriends", "添加新朋友"}, {601, true, "Invite", "邀请好友"}, {602, true, "RichScan", "扫一扫"},
      {600, false, "addfriends", "log-in"},     {601, false, "Invite", "log-in"}, {602, false, "RichScan", "log-in"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tag) + (c.signedIn ? " doctor" : " visitor"));
    // The account outlives a round, so each case sets its own state before the tab is made.
    if (c.signedIn)
      signIn({});
    else
      DoctorInfo::removeDoctorInfo();
    answerRows(base::Value::array());
    open();
    // Events pile up over the cases; only those after this point are compared, and exactly one is
    // expected.
    const auto before = services::Analytics::shared()->events().size();
    ASSERT_TRUE(harness->tap(harness->findPicture("messageAdd"))) << harness->lastError();
    settle();
    ASSERT_TRUE(harness->tap(harness->findTag(c.tag))) << harness->lastError();
    // The drawer closed at once, without waiting for an animation, before the next screen.
    EXPECT_EQ(harness->findTag(c.tag), nullptr);
    settle();
    const auto events = services::Analytics::shared()->events();
    EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<std::ptrdiff_t>(before), events.end()),
              std::vector<std::string>{c.event});
    if (c.signedIn) {
      EXPECT_EQ(top()->title(), c.screen);
    } else {
      // The log-in is presented on top in a navigation controller of its own, not pushed onto the
      // tab's stack.
      auto presented = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
      ASSERT_TRUE(presented);
      EXPECT_TRUE(std::dynamic_pointer_cast<NewLoginViewController>(presented->topViewController()));
    }
  }
}

TEST_F(NameCardTabTest, AVisitorSeesNoFriendsNoBadgeAndAsksNothing) {
  DoctorInfo::removeDoctorInfo();
  // Applications are in the store, so the visitor case does not pass merely for lack of data.
  store(2);
  open();
  tab->addBadgeButton();
  tab->getFriendArray();
  settle();
  EXPECT_TRUE(noFriendViewShows());
  EXPECT_TRUE(server.requestsTo(kRelationRoute).empty());
}

TEST_F(NameCardTabTest, ADoctorWithoutAnImNameAsksNothingAndKeepsTheList) {
  answerRows(base::Value::array({row("2", "李明")}));
  open();
  ASSERT_EQ(groups(), (std::vector<Group>{{"L", {"李明"}}}));
  // Opening the tab has already asked, so the check is for no further request.
  const std::size_t asked = server.requestsTo(kRelationRoute).size();
  // Signed in, but with an empty IM name. Unlike a visitor, this doctor keeps the loaded list and
  // does not get the empty view.
  signIn({{"huanxin_username", ""}});
  tab->getFriendArray();
  settle();
  EXPECT_EQ(server.requestsTo(kRelationRoute).size(), asked);
  EXPECT_EQ(groups(), (std::vector<Group>{{"L", {"李明"}}}));
  EXPECT_FALSE(noFriendViewShows());
}

TEST_F(NameCardTabTest, AnOlderReplyAfterANewerOneChangesNothing) {
  // The first answer is held back by 0.5, so it can arrive after the quick one to the later
  // request. The newer list must stand even though the older reply comes in last.
  answer({{"code", 0}, {"msg", ""}, {"data", base::Value::array({row("2", "李明")})}}, 0.5);
  open();
  answerRows(base::Value::array({row("3", "王芳")}));
  tab->getFriendArray();
  ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kRelationRoute).size() >= 2; }));
  settle();
  EXPECT_EQ(groups(), (std::vector<Group>{{"W", {"王芳"}}}));
}

TEST_F(NameCardTabTest, RowsOpenTheNewFriendsTheAssistantAndAFriendsCard) {
  answerRows(base::Value::array({row("2", "李明")}));
  open();
  ASSERT_TRUE(harness->tap("新朋友")) << harness->lastError();
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<ApplyViewController>(top()));
  // Back to the tab without an animation, so that the friend's row can be tapped next.
  navigation->popViewControllerAnimated(false);
  settle();
  ASSERT_TRUE(harness->tap("李明")) << harness->lastError();
  settle();
  auto card = std::dynamic_pointer_cast<NameCardInfoViewController>(top());
  ASSERT_TRUE(card);
  // The card gets its model from the row: the id as it is and the IM name from the hxusername
  // field.
  EXPECT_EQ(card->model().userId, "2");
  EXPECT_EQ(card->model().username, "did_2");
}

TEST_F(NameCardTabTest, ACardOpenedFromTheSearchResultsTakesTouches) {
  answerRows(base::Value::array({row("2", "李明"), row("3", "王芳")}));
  open();
  // Only 李明 contains this character, so row 0 of the results is the friend with id 2.
  ASSERT_TRUE(harness->fillField(0, "李")) << harness->lastError();
  base::RunLoop::main().runPending();
  auto results = harness->find<ui::SearchResultsTableView>();
  ASSERT_TRUE(results);
  ASSERT_TRUE(harness->tap(results->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)))) << harness->lastError();
  settle();
  auto card = std::dynamic_pointer_cast<NameCardInfoViewController>(top());
  ASSERT_TRUE(card);
  EXPECT_EQ(card->model().userId, "2");
  // A results table left in the window could lie over the card and take the touches meant for it.
  EXPECT_FALSE(results->window()) << "the results left with the tab";
  // The card asks for its details, which this server does not answer.
  for (auto& alert : harness->alerts()) ASSERT_TRUE(harness->pressAlertButton(alert->buttonTitleAtIndex(0)));
  settle();
  ASSERT_TRUE(harness->tap(harness->findPicture("questionAreaHomeRightBg"))) << harness->lastError();
  // Earlier alerts were closed above, so the single one counted here, alert or sheet, comes from
  // the tap.
  EXPECT_EQ(harness->alerts().size() + harness->sheets().size(), 1u) << "the card's own button answers the finger";
}

}  // namespace
}  // namespace contacts_test
