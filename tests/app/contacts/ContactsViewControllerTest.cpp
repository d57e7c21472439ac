/*
 * Runs the doctor's contact screen in a hosted window and checks its letter sections, fixed rows,
 * gestures and search. Contacts come from the IM service, either made with befriend or set
 * outright on road, which can also be told to fail a named call. The screen works from a cached
 * list, so a change on the service shows after a pull to refresh, while a deletion or a block
 * takes the row away once the service has agreed. Search works on another thread and hands its
 * rows over on the main loop, so those tests run the loop until a condition holds or a set time
 * has passed.
 */
#include "Contacts/ContactsViewController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Contacts/AddFriendViewController.h"
#include "Contacts/InvitationManager.h"
#include "ImContactsFixture.h"
#include "Messaging/ChatViewController.h"
#include "Tool/EMSearchBar.h"
#include "support/BlankTexts.h"
#include "services/im/Conversation.h"
#include "ui/ActionSheet.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/RefreshHeader.h"
#include "ui/SearchResultsTableView.h"
#include "ui/TextField.h"

namespace contacts_test {
namespace {

using services::im::Buddy;
using services::im::FollowState;

// What the doctor sees of one letter: the header's text and the names in row order. Comparing
// whole vectors of these checks grouping and order at once.
struct Section {
  std::string title;
  std::vector<std::string> names;
  bool operator==(const Section&) const = default;
};
// Lets the test framework print sections readably when a comparison fails. It has to be in the
// same namespace as Section to be found.
std::ostream& operator<<(std::ostream& out, const Section& section) {
  out << section.title << ":";
  for (const auto& name : section.names) out << " " << name;
  return out;
}

// Adds the contact screen and ways to read and handle its rows. The row helpers start at section
// 1, since section 0 holds the two fixed rows.
class ContactsListTest : public ImContactsTest {
 protected:
  std::shared_ptr<ContactsViewController> screen;

  void open() {
    screen = AllocDeallocViewController::create<ContactsViewController>();
    push(screen);
  }
  // Looked up anew on each call. The first table found going down from the screen's view is taken
  // to be the contact list.
  std::shared_ptr<ui::TableView> list() const { return firstTable(screen->view()); }

  // The letter sections with contacts, as the doctor sees them.
  std::vector<Section> sections() {
    auto table = list();
    std::vector<Section> out;
    for (int section = 1; section < table->numberOfSections(); ++section) {
      const int rows = table->numberOfRowsInSection(section);
      // Letters without contacts keep their section but get no header height, so section numbers
      // stay fixed: A is 1, D is 4, Z is 26. The check runs on each call of sections(), for filled
      // and empty letters alike.
      EXPECT_EQ(screen->heightForHeaderInSection(*table, section).value_or(-1), rows == 0 ? 0 : 22);
      if (rows == 0) continue;
      Section shown;
      // Header and cells are asked from the screen itself, so sections scrolled out of view are
      // read too.
      auto header = screen->viewForHeaderInSection(*table, section);
      if (header && !header->subviews().empty())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(header->subviews().front())) shown.title = label->text();
      for (int row = 0; row < rows; ++row)
        shown.names.push_back(
            screen->cellForRowAtIndexPath(*table, ui::IndexPath::forRow(row, section))->textLabel()->text());
      out.push_back(shown);
    }
    return out;
  }
  std::shared_ptr<ui::TableViewCell> rowOf(const std::string& name) {
    auto table = list();
    for (int section = 1; section < table->numberOfSections(); ++section)
      for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
        const auto path = ui::IndexPath::forRow(row, section);
        // The gestures need a cell that is on display, so each candidate is scrolled into view
        // before the table is asked for it. The table is left scrolled to the row that was found.
        table->scrollToRowAtIndexPath(path, ui::TableView::ScrollPosition::Middle, false);
        auto cell = table->cellForRowAtIndexPath(path);
        if (cell && cell->textLabel()->text() == name) return cell;
      }
    return nullptr;
  }
  bool listed(const std::string& name) {
    for (const auto& section : sections())
      for (const auto& shown : section.names)
        if (shown == name) return true;
    return false;
  }
  // True means that the swipe and the tap on 删除 went through, not that the contact is gone: for
  // the doctor's own row it is true although the row stays.
  bool swipeDelete(const std::string& name) {
    auto row = rowOf(name);
    if (!row || !harness->swipe(row, ui::SwipeGestureRecognizer::Left) || !harness->tap("删除")) return false;
    settle();
    return true;
  }
  bool longPress(const std::shared_ptr<ui::View>& row) {
    // A row that was not found arrives as null and counts as a failed press, so rowOf can be
    // passed in directly.
    if (!row || !harness->longPress(row, 1)) return false;
    settle();
    return true;
  }
  std::shared_ptr<ui::Label> countLabel() {
    auto cell = list()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
    // The count label has no name to find it by. It is the first label in the cell's content view
    // other than the cell's own text label.
    for (const auto& view : cell->contentView()->subviews())
      if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && label != cell->textLabel()) return label;
    return nullptr;
  }
  std::string lastHint() const {
    const auto hints = harness->briefMessages();
    return hints.empty() ? std::string() : hints.back();
  }
};

TEST_F(ContactsListTest, FollowedBuddiesAndTheOwnAccountFillLetterSectionsByTheirFirstLetterOnly) {
  // Sets the service's answer outright, including entries that befriend would not make: a nameless
  // one, a repeated one and each follow state. NotFollowed is the one state that keeps a buddy off
  // the list; a follow in either direction is enough.
  road->buddies = std::vector<Buddy>{{"did_10087", FollowState::FollowedBoth, false},
                                     {"did_10088", FollowState::NotFollowed, true},
                                     {"zoe", FollowState::Followed, false},
                                     {"did_10081", FollowState::FollowedBy, false},
                                     {"", FollowState::FollowedBoth, false},
                                     {"Anna", FollowState::FollowedBoth, false},
                                     {"did_10087", FollowState::FollowedBoth, false},
                                     {"张伟", FollowState::FollowedBoth, false}};
  open();
  // A nameless entry and a repeated name are left out; names of one letter keep their order.
  EXPECT_EQ(sections(), (std::vector<Section>{{"A", {"Anna"}},
                                              {"D", {"did_10087", "did_10081", kDoctorIm}},
                                              {"Z", {"zoe", "张伟"}}}));
  auto table = list();
  EXPECT_EQ(table->numberOfRowsInSection(0), 2);
  // The index leaves out empty letters, so a title's place in it differs from its section: D is
  // second here but leads to section 4.
  EXPECT_EQ(screen->sectionIndexTitles(*table), (std::vector<std::string>{"A", "D", "Z"}));
  // Each title leads to its own section, whatever its place among the titles shown.
  for (const auto& [title, section] : std::vector<std::pair<std::string, int>>{{"A", 1}, {"D", 4}, {"Z", 26}}) {
    EXPECT_EQ(screen->sectionForSectionIndexTitle(*table, title, 0), section) << title;
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(screen->viewForHeaderInSection(*table, section)->subviews().front())
                  ->text(),
              title);
  }
}

TEST_F(ContactsListTest, DoctorsAllFallUnderDAndTheOwnAccountIsAlwaysOneOfThem) {
  open();
  // With no friends at all the list still has one row, the doctor's own account.
  EXPECT_EQ(sections(), (std::vector<Section>{{"D", {kDoctorIm}}}));
  befriend("did_10087");
  befriend("did_10099");
  screen->reloadDataSource();
  EXPECT_EQ(sections(), (std::vector<Section>{{"D", {kDoctorIm}}})) << "the cached list changes only on a refresh";
  ASSERT_TRUE(list()->refreshHeader());
  // Starts the refresh as a pull would. This is the step that asks the service again, which
  // reloadDataSource does not.
  list()->refreshHeader()->beginRefreshing();
  settle();
  const auto shown = sections();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "D");
  // The two new friends and the own account make three. Only the number is checked, so the test
  // does not depend on the order in which the service lists friends.
  EXPECT_EQ(shown[0].names.size(), 3u);
  EXPECT_EQ(screen->sectionIndexTitles(*list()), std::vector<std::string>{"D"});
  EXPECT_FALSE(list()->refreshHeader()->isRefreshing());
}

TEST_F(ContactsListTest, TheFixedRowsShowTheirPicturesAndTextsAndOnlyTheNewFriendsRowLeadsOn) {
  open();
  auto table = list();
  auto apply = table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
  auto groups = table->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0));
  EXPECT_EQ(apply->textLabel()->text(), "申请与通知");
  EXPECT_EQ(apply->imageView()->image(), ui::Image::named("newFriends"));
  EXPECT_EQ(groups->textLabel()->text(), "群组");
  EXPECT_EQ(groups->imageView()->image(), ui::Image::named("groupPrivateHeader"));
  EXPECT_EQ(screen->heightForRowAtIndexPath(*table, {0, 0}), 50);
  EXPECT_FALSE(screen->canEditRowAtIndexPath(*table, {0, 1}));

  // Fetches the cell again for each gesture instead of holding on to one while the screen settles.
  auto fixedRow = [&](int row) { return list()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)); };
  ASSERT_TRUE(longPress(fixedRow(1))) << harness->lastError();
  ASSERT_TRUE(longPress(fixedRow(0))) << harness->lastError();
  EXPECT_TRUE(harness->sheets().empty());
  EXPECT_EQ(top(), screen) << "a long press opens nothing";
  ASSERT_TRUE(harness->tap(fixedRow(1))) << harness->lastError();
  settle();
  // The groups row can be tapped but leads nowhere, so the contact screen stays on top.
  EXPECT_EQ(top(), screen);
  ASSERT_TRUE(harness->tap(fixedRow(0))) << harness->lastError();
  settle();
  // The row opens the shared controller, the same one that takes in new requests, so both work on
  // one set of applications.
  EXPECT_EQ(top(), ApplyViewController::shareController());
}

TEST_F(ContactsListTest, TheCountLabelShowsTheWaitingApplicationsAndWidensForLongNumbers) {
  open();
  auto label = countLabel();
  ASSERT_TRUE(label);
  // A count of zero hides the label instead of showing "0".
  EXPECT_TRUE(label->isHidden());
  for (int i = 0; i < 5; ++i) applicationFrom("did_2000" + std::to_string(i));
  // The count is brought up to date when the screen appears, so the test calls this directly
  // instead of leaving the screen and coming back.
  screen->viewWillAppear(false);
  EXPECT_FALSE(label->isHidden());
  EXPECT_EQ(label->text(), "5");
  EXPECT_EQ(label->frame().x(), 36);
  EXPECT_EQ(label->frame().y(), 5);
  EXPECT_EQ(label->frame().width(), 20);
  EXPECT_EQ(label->frame().height(), 20);

  ApplyEntity entity;
  // Numbers 5 to 999 add 995 applicants to the five above, 1000 in all. The prefix did_3 keeps
  // them apart from the did_2000x names, so none counts as a repeat. They go straight into the
  // store, past the shared list.
  for (int i = 5; i < 1000; ++i) {
    entity.applicantUsername = "did_3" + std::to_string(i);
    InvitationManager::sharedInstance()->addInvitation(entity, kDoctorIm);
  }
  // An empty request adds nothing, but it makes the shared list read the store again. Without it
  // the list would not know of the 995 entries written behind its back.
  ApplyViewController::shareController()->addNewApply(base::Value::object());
  screen->reloadApplyView();
  EXPECT_EQ(label->text(), "1000");
  // Four digits need more than the 20 points that one digit gets. The label grows in width only;
  // its left edge and height stay put.
  EXPECT_GT(label->frame().width(), 20);
  EXPECT_EQ(label->frame().x(), 36);
  EXPECT_EQ(label->frame().height(), 20);
}

TEST_F(ContactsListTest, TheOwnAccountCannotBeChattedWithDeletedOrBlocked) {
  befriend("did_10087");
  open();
  ASSERT_TRUE(harness->tap(rowOf(kDoctorIm)));
  settle();
  EXPECT_EQ(alert(), "提示|不能跟自己聊天");
  ASSERT_TRUE(harness->pressAlertButton("确定"));
  EXPECT_EQ(top(), screen);

  // The row can still be swiped and the button pressed; the refusal comes afterwards as an alert,
  // and the row must still be there.
  ASSERT_TRUE(swipeDelete(kDoctorIm)) << harness->lastError();
  EXPECT_EQ(alert(), "提示|不能删除自己");
  ASSERT_TRUE(harness->pressAlertButton("确定"));
  EXPECT_TRUE(listed(kDoctorIm));

  ASSERT_TRUE(longPress(rowOf(kDoctorIm)));
  // For the own account a long press offers no sheet at all, so there is no block to refuse.
  EXPECT_TRUE(harness->sheets().empty());

  // The same tap on another contact does open a chat, which shows that the refusal above concerns
  // the own account alone.
  ASSERT_TRUE(harness->tap(rowOf("did_10087"))) << harness->lastError();
  settle();
  auto chat = std::dynamic_pointer_cast<ChatViewController>(top());
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->chatter(), "did_10087");
  EXPECT_EQ(chat->title(), "did_10087");
}

TEST_F(ContactsListTest, ADeletedContactGoesOnlyOnceTheServiceRemovedIt) {
  struct Case {
    std::string name;
    bool fails;
  };
  for (const auto& c : {Case{"removed", false}, Case{"refused", true}}) {
    SCOPED_TRACE(c.name);
    // The two passes use different peers, did_18 for the removal that works and did_19 for the one
    // that fails, so the first cannot influence the second.
    const std::string peer = "did_1" + std::to_string(c.fails ? 9 : 8);
    befriend(peer);
    // Creates a conversation beforehand, because a successful deletion must take it away along
    // with the contact and a failed one must leave it.
    client->conversationForChatter(peer, false);
    if (c.fails) road->failures["removeBuddy"] = {services::im::Error::Code::ServiceUnavailable, "服务暂不可用"};
    open();
    ASSERT_TRUE(swipeDelete(peer)) << harness->lastError();
    EXPECT_EQ(listed(peer), c.fails);
    bool conversationKept = false;
    for (const auto& conversation : client->conversations())
      conversationKept = conversationKept || conversation->chatter() == peer;
    EXPECT_EQ(conversationKept, c.fails);
    if (c.fails) {
      EXPECT_EQ(lastHint(), "服务暂不可用");
    }
    // What the service holds shows at the next refresh.
    list()->refreshHeader()->beginRefreshing();
    settle();
    // Asking the service again must give the same picture. A row that had vanished from the screen
    // alone would come back here.
    EXPECT_EQ(listed(peer), c.fails);
  }
}

TEST_F(ContactsListTest, ABlockFromTheLongPressSheetRemovesTheContactOnceTheServiceAgreed) {
  befriend("did_10087");
  befriend("did_10088");
  open();
  ASSERT_TRUE(longPress(rowOf("did_10087")));
  ASSERT_EQ(harness->sheets().size(), 1u);
  // Three rounds on one contact: cancelled, refused by the service, then carried out. Only the
  // last may remove the row.
  ASSERT_TRUE(harness->pressAlertButton("取消"));
  settle();
  EXPECT_TRUE(listed("did_10087"));

  road->failures["blockUser"] = {services::im::Error::Code::Blocked, "对方拒绝"};
  ASSERT_TRUE(longPress(rowOf("did_10087"))) << harness->lastError();
  ASSERT_TRUE(harness->pressAlertButton("加入黑名单"));
  settle();
  EXPECT_TRUE(listed("did_10087"));
  EXPECT_EQ(lastHint(), "对方拒绝");

  // Nothing clears the failure set above, yet this round is expected to succeed: a planted failure
  // is used up by one call.
  ASSERT_TRUE(longPress(rowOf("did_10087")));
  ASSERT_TRUE(harness->pressAlertButton("加入黑名单"));
  settle();
  // The neighbour did_10088 has to remain, so the block must remove the row by contact and not
  // empty the section.
  EXPECT_FALSE(listed("did_10087"));
  EXPECT_TRUE(listed("did_10088"));
}

// Adds access to the results table, which lies over the contact list while a search has something
// to show.
class ContactsSearchTest : public ContactsListTest {
 protected:
  std::shared_ptr<ui::TableView> results() const {
    // Looks through the views on display and gives null when no results table is showing. A search
    // without text ends in that state.
    for (auto& view : ui::automation::frontToBack())
      if (auto found = std::dynamic_pointer_cast<ui::SearchResultsTableView>(view)) return found;
    return nullptr;
  }
  std::vector<std::string> resultNames() {
    std::vector<std::string> names;
    auto table = results();
    // No table and a table without rows both give an empty list. A test that must tell them apart
    // asks results() as well.
    if (!table) return names;
    for (int row = 0; row < table->numberOfRowsInSection(0); ++row)
      names.push_back(table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0))->textLabel()->text());
    return names;
  }
  void type(const std::string& text) {
    // The tap puts the field in editing first, as a doctor would, before the text is filled in.
    ASSERT_TRUE(harness->tap(harness->find<EMSearchBar>()->searchField())) << harness->lastError();
    ASSERT_TRUE(harness->fillField(0, text)) << harness->lastError();
  }
};

TEST_F(ContactsSearchTest, ResultsReachTheTableOnTheMainQueueAndOpenAChat) {
  befriend("did_10087");
  befriend("did_20087");
  befriend("did_10099");
  open();
  type("0087");
  // The search thread may be done; its rows wait for the main run loop.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(resultNames().empty());
  ASSERT_TRUE(harness->runUntil([&] { return resultNames().size() == 2; })) << harness->dump();
  // The text may match anywhere in a name: "0087" is found in did_10087 and did_20087 but not in
  // did_10099.
  EXPECT_EQ(resultNames(), (std::vector<std::string>{"did_10087", "did_20087"}));
  EXPECT_EQ(results()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))->imageView()->image(),
            ui::Image::named("chatListCellHead.png"));

  // The second result is opened, so a mix-up between a result's row and a row of the full list
  // would lead to the wrong chat.
  ASSERT_TRUE(harness->tap(results()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0))));
  settle();
  auto chat = std::dynamic_pointer_cast<ChatViewController>(top());
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->chatter(), "did_20087");
}

TEST_F(ContactsSearchTest, APaddedSearchFindsWhatItsWordFindsAndABlankOneLeavesTheList) {
  befriend("did_10087");
  befriend("did_20087");
  befriend("did_10099");
  open();
  type("x");
  const std::vector<std::string> found{"did_10087", "did_20087"};
  for (const std::string& padded : testing_support::paddedTexts("0087")) {
    SCOPED_TRACE(padded);
    // A text that finds nothing first, so no earlier result stands for this one's.
    ASSERT_TRUE(harness->fillField(0, "x")) << harness->lastError();
    // The check for a table matters, since resultNames() is also empty when none is showing. This
    // waits for a search that ran and found nothing.
    ASSERT_TRUE(harness->runUntil([&] { return results() && resultNames().empty(); }));
    ASSERT_TRUE(harness->fillField(0, padded)) << harness->lastError();
    // Spaces around the word must be dropped before matching, because no contact's name contains
    // them.
    ASSERT_TRUE(harness->runUntil([&] { return resultNames() == found; }));
  }
  for (const std::string& blank : testing_support::blankTexts({" ", "\u3000", "\u200B"})) {
    SCOPED_TRACE(blank);
    ASSERT_TRUE(harness->fillField(0, blank)) << harness->lastError();
    // The condition never holds, so the loop runs for the full 0.2 seconds. There is no event to
    // wait for when nothing is meant to appear.
    harness->runUntil([] { return false; }, 0.2);
    EXPECT_FALSE(results()) << "what an empty search shows: the list below";
  }
}

TEST_F(ContactsSearchTest, TheOwnAccountAmongTheResultsOpensNoChat) {
  open();
  // The own account is part of the searched list, and "10086" matches it alone, so the first
  // result is the doctor.
  type("10086");
  ASSERT_TRUE(harness->runUntil([&] { return resultNames().size() == 1; }));
  ASSERT_TRUE(harness->tap(results()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))));
  settle();
  EXPECT_EQ(alert(), "提示|不能跟自己聊天");
  EXPECT_EQ(top(), screen);
}

TEST_F(ContactsSearchTest, TheCancelButtonStopsTheSearchAndClearsTheText) {
  befriend("did_10087");
  open();
  // This text matches both the friend and the own account, so a search that was not stopped would
  // bring two rows.
  type("did");
  auto bar = harness->find<EMSearchBar>();
  EXPECT_TRUE(bar->showsCancelButton());
  ASSERT_TRUE(bar->tapCancel());
  // Gives late rows 0.3 seconds to arrive before their absence is checked; asking at once would
  // prove nothing.
  harness->runUntil([] { return false; }, 0.3);
  EXPECT_EQ(bar->text(), "");
  EXPECT_FALSE(bar->showsCancelButton());
  EXPECT_FALSE(bar->searchField()->isFirstResponder());
  EXPECT_TRUE(resultNames().empty()) << "the stopped search's rows never arrive";
}

TEST_F(ContactsListTest, TheAddActionOpensTheImUserSearch) {
  open();
  // Calls the action itself, so the test does not depend on where its button sits.
  screen->addFriendAction();
  settle();
  auto search = std::dynamic_pointer_cast<AddFriendViewController>(top());
  ASSERT_TRUE(search);
  EXPECT_EQ(search->title(), "添加好友");
}

}  // namespace
}  // namespace contacts_test
