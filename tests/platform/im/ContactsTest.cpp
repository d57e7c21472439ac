/*
 * Follows buddies and groups from both sides of a relation, through clients that share one hub.
 * One client acts, wait() runs the loop until the answer is in, and the other side is then judged
 * by what its delegate recorded and by its local list. Where the service's own view matters, it is
 * fetched or read from the hub and compared with the local one. Relations that are just the
 * starting point of a test are made on the hub directly, without a request.
 */
#include "ImFixture.h"

namespace im_test {
namespace {

class ContactsTest : public ImTest {
 protected:
  // Gives a copy of the first entry with that name, or nothing, so a test can tell a missing buddy
  // from one in the wrong state.
  static std::optional<Buddy> find(const std::vector<Buddy>& list, const std::string& name) {
    for (const auto& b : list) {
      if (b.username == name) return b;
    }
    return std::nullopt;
  }
};

TEST_F(ContactsTest, ARequestItsAcceptanceAndARemovalReachBothSides) {
  User asker = loggedIn("did_1");
  User friendly = loggedIn("did_2");

  // The request is answered to the asker as soon as the service has taken it, which is not yet an
  // acceptance; the pending entry below is the state in between.
  ASSERT_FALSE(wait([&](auto done) { asker.client->addBuddy("did_2", "我是王医生", done); }).has_value());
  EXPECT_EQ(friendly.delegate->count("buddyRequest"), 1);
  EXPECT_EQ(friendly.delegate->lastUsername, "did_1");
  EXPECT_EQ(friendly.delegate->lastText, "我是王医生");
  // The asker sees a pending entry that is not yet followed.
  auto pending = find(asker.client->buddyList(), "did_2");
  ASSERT_TRUE(pending.has_value());
  EXPECT_TRUE(pending->isPendingApproval);
  EXPECT_EQ(pending->followState, FollowState::NotFollowed);

  ASSERT_FALSE(wait([&](auto done) { friendly.client->acceptBuddyRequest("did_1", done); }).has_value());
  EXPECT_EQ(friendly.delegate->count("acceptSucceeded"), 1);
  EXPECT_EQ(asker.delegate->count("acceptedByBuddy"), 1);
  EXPECT_EQ(asker.delegate->lastUsername, "did_2");
  for (User* u : {&asker, &friendly}) {
    // Picks the name of the other side, so that both lists go through the same checks.
    auto other = u == &asker ? "did_2" : "did_1";
    auto buddy = find(u->client->buddyList(), other);
    ASSERT_TRUE(buddy.has_value()) << u->name;
    EXPECT_EQ(buddy->followState, FollowState::FollowedBoth);
    EXPECT_FALSE(buddy->isPendingApproval);
    // At least one notice is asked for, not an exact number, as the two sides go through different
    // steps to reach the same list.
    EXPECT_GE(u->delegate->count("buddyList"), 1) << u->name;
  }
  // The service agrees.
  std::vector<Buddy> fetched;
  asker.client->asyncFetchBuddyList([&](std::vector<Buddy> list, std::optional<Error> e) {
    EXPECT_FALSE(e.has_value());
    fetched = list;
  });
  pump();
  // Buddies are compared whole, so name, follow state and pending flag at the service must all
  // match what the client already showed.
  EXPECT_EQ(fetched, (std::vector<Buddy>{{"did_2", FollowState::FollowedBoth, false}}));

  // The removal works on both lists though one side asked for it: did_1 is told by its delegate
  // and loses the entry without a call of its own.
  ASSERT_FALSE(wait([&](auto done) { friendly.client->removeBuddy("did_1", true, done); }).has_value());
  EXPECT_EQ(asker.delegate->count("removedByBuddy"), 1);
  EXPECT_EQ(asker.delegate->lastUsername, "did_2");
  EXPECT_FALSE(find(asker.client->buddyList(), "did_2"));
  EXPECT_FALSE(find(friendly.client->buddyList(), "did_1"));
}

TEST_F(ContactsTest, ADeclinedRequestTellsTheAskerAndLeavesNoEntry) {
  User asker = loggedIn("did_1");
  User other = loggedIn("did_2");
  ASSERT_FALSE(wait([&](auto done) { asker.client->addBuddy("did_2", "hi", done); }).has_value());
  // A decline may come without a reason; it uses up the request, so the later acceptance finds
  // nothing to accept.
  ASSERT_FALSE(wait([&](auto done) { other.client->declineBuddyRequest("did_1", "", done); }).has_value());
  EXPECT_EQ(asker.delegate->count("declinedByBuddy"), 1);
  EXPECT_FALSE(find(asker.client->buddyList(), "did_2"));
  // A second answer to the same request finds none.
  auto error = wait([&](auto done) { other.client->acceptBuddyRequest("did_1", done); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, Error::Code::RequestNotFound);
}

TEST_F(ContactsTest, RequestsWaitForAnOfflineAccount) {
  User asker = loggedIn("did_1");
  // The account exists but has no client yet, so the hub has to hold the request until the log-in
  // below, and its text with it.
  ASSERT_FALSE(hub->createAccount("did_2", "pw-did_2").has_value());
  ASSERT_FALSE(wait([&](auto done) { asker.client->addBuddy("did_2", "later", done); }).has_value());
  User late = makeClient("did_2");
  ASSERT_FALSE(login(late, "pw-did_2").has_value());
  EXPECT_EQ(late.delegate->count("buddyRequest"), 1);
  EXPECT_EQ(late.delegate->lastText, "later");
}

TEST_F(ContactsTest, RefusedRequests) {
  User me = loggedIn("did_1");
  User buddy = loggedIn("did_2");
  ASSERT_FALSE(hub->makeBuddies("did_1", "did_2").has_value());
  // The refusals differ in kind: a name that is not known, a name that cannot be asked at all
  // (empty or one's own), and a relation that already exists.
  struct Case {
    const char* what;
    std::string username;
    Error::Code expected;
  } cases[] = {
      {"unknown user", "did_404", Error::Code::UserNotFound},
      {"empty name", "", Error::Code::InvalidUsername},
      {"myself", "did_1", Error::Code::InvalidUsername},
      {"already a buddy", "did_2", Error::Code::AlreadyBuddy},
  };
  for (const auto& c : cases) {
    auto error = wait([&](auto done) { me.client->addBuddy(c.username, "hi", done); });
    ASSERT_TRUE(error.has_value()) << c.what;
    EXPECT_EQ(error->code, c.expected) << c.what;
  }
  // did_2 is the one real target among the rows, and a refused request must not reach it.
  EXPECT_EQ(buddy.delegate->count("buddyRequest"), 0);
}

TEST_F(ContactsTest, ABlockedUserCanNoLongerWriteOrAsk) {
  User me = loggedIn("did_1");
  User pest = loggedIn("did_2");
  // The two begin as buddies, so the refusals below come from the block and not from being
  // strangers.
  ASSERT_FALSE(hub->makeBuddies("did_1", "did_2").has_value());
  ASSERT_FALSE(wait([&](auto done) { me.client->blockBuddy("did_2", done); }).has_value());

  auto error = send(pest, text("did_1", "hello?"));
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, Error::Code::Blocked);
  EXPECT_TRUE(me.delegate->received.empty());
  auto asked = wait([&](auto done) { pest.client->addBuddy("did_1", "please", done); });
  EXPECT_EQ(asked->code, Error::Code::Blocked);

  // Starts with a filler entry: an empty list afterwards shows that the callback ran and that the
  // blocked buddy is gone from the service's list.
  std::vector<Buddy> fetched{{"x"}};
  me.client->asyncFetchBuddyList([&](std::vector<Buddy> list, std::optional<Error>) { fetched = list; });
  pump();
  EXPECT_TRUE(fetched.empty());
}

TEST_F(ContactsTest, BuddyListIsFetchedAtLogInWhenAsked) {
  ASSERT_FALSE(hub->createAccount("did_1", "pw").has_value());
  ASSERT_FALSE(hub->createAccount("did_2", "pw").has_value());
  ASSERT_FALSE(hub->makeBuddies("did_1", "did_2").has_value());
  User user = makeClient("did_1");
  // Must be set before the log-in, since the fetch is part of it: the list is there and told once
  // by the time login() returns.
  user.client->setIsAutoFetchBuddyList(true);
  ASSERT_FALSE(login(user, "pw").has_value());
  EXPECT_EQ(user.client->buddyList(), (std::vector<Buddy>{{"did_2", FollowState::FollowedBoth, false}}));
  EXPECT_EQ(user.delegate->count("buddyList"), 1);

  // did_2 has the same relation on the hub, but without the setting its local list stays empty
  // after the log-in.
  User plain = makeClient("did_2");
  ASSERT_FALSE(login(plain, "pw").has_value());
  EXPECT_TRUE(plain.client->buddyList().empty());
}

TEST_F(ContactsTest, LeavingBeingRemovedAndRenamingAGroupReachTheMember) {
  User owner = loggedIn("did_1");
  User member = loggedIn("did_2");
  auto first = hub->createGroup("会诊", "did_1", {"did_2"}, false);
  auto second = hub->createGroup("科室", "did_1", {"did_2"}, true);
  ASSERT_TRUE(first && second);
  // The hub tells the member about both groups through the run loop, so its list is looked at only
  // after that has run.
  pump();
  ASSERT_EQ(member.client->groupList().size(), 2u);

  ASSERT_FALSE(hub->setGroupSubject(*first, "疑难会诊").has_value());
  pump();
  EXPECT_EQ(member.delegate->count("groupInfo"), 1);
  // The recording delegate keeps the group of an information change in `leftGroup` too, so here it
  // holds the renamed group and not one that was left.
  EXPECT_EQ(member.delegate->leftGroup->subject, "疑难会诊");
  EXPECT_EQ(member.client->groupList()[0].subject, "疑难会诊");

  ASSERT_FALSE(wait([&](auto done) { member.client->asyncLeaveGroup(*first, done); }).has_value());
  EXPECT_EQ(member.delegate->leaveReason, GroupLeaveReason::UserLeave);
  EXPECT_EQ(member.delegate->leftGroup->groupId, *first);
  EXPECT_EQ(member.client->groupList().size(), 1u);
  // Leaving twice is an error the second time, not a silent success.
  auto again = wait([&](auto done) { member.client->asyncLeaveGroup(*first, done); });
  EXPECT_EQ(again->code, Error::Code::NotGroupMember);

  // The removal comes from the hub without a call by the member, and the reason is what lets the
  // member's side tell it from leaving by itself.
  ASSERT_FALSE(hub->removeGroupMember(*second, "did_2").has_value());
  pump();
  EXPECT_EQ(member.delegate->leaveReason, GroupLeaveReason::BeRemoved);
  EXPECT_TRUE(member.client->groupList().empty());
  // A removed member cannot write to the group.
  auto error = send(member, Message::create(*second, {MessageBody::makeText("hi")}, {}, true));
  EXPECT_EQ(error->code, Error::Code::NotGroupMember);
}

TEST_F(ContactsTest, IgnoredGroupsAreKeptAndToldToTheService) {
  User user = loggedIn("did_1");
  auto group = hub->createGroup("群", "did_1", {}, false);
  ASSERT_FALSE(wait([&](auto done) { user.client->asyncIgnoreGroupPushNotification(*group, true, done); }));
  // The client's list and the hub's must change together: the local one serves this device, while
  // the hub's copy shows that the service was told.
  EXPECT_EQ(user.client->ignoredGroupIds(), std::vector<std::string>{*group});
  EXPECT_EQ(hub->ignoredGroupIds("did_1"), std::vector<std::string>{*group});
  ASSERT_FALSE(wait([&](auto done) { user.client->asyncIgnoreGroupPushNotification(*group, false, done); }));
  EXPECT_TRUE(user.client->ignoredGroupIds().empty());
}

}  // namespace
}  // namespace im_test
