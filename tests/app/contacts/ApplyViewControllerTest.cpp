/*
 * Checks how an incoming friend request becomes a stored application, without putting the screen
 * in a window. Each request goes through addNewApply on the shared list controller, which reads
 * the signed-in account's applications from the store, drops what is unusable or repeated, and
 * otherwise adds the new one to the store and to its own rows. The tests compare these two sides,
 * since the store keeps the order of arrival while the screen puts a new request on top. An IM
 * account must be signed in first, because its name is the key under which applications are kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Contacts/ApplyViewController.h"
#include "Contacts/InvitationManager.h"
#include "ContactsFixture.h"
#include "base/UserDefaults.h"

using base::Value;

namespace contacts_test {
namespace {

// Works on the shared controller, which outlives a single test. Its rows are therefore checked
// only after an addNewApply call, which loads them afresh from this test's store.
class ApplyIntakeTest : public ContactsTest {
 protected:
  std::shared_ptr<ApplyViewController> list = ApplyViewController::shareController();

  // What the application delegate hands over for a friend request.
  static Value request(const std::string& username, const std::string& message) {
    return {{"title", username}, {"username", username}, {"applyMessage", message}, {"applyStyle", 0}};
  }

  static std::vector<std::string> stored(const std::string& account) {
    std::vector<std::string> result;
    // The account is passed in, not taken from the client, so a test can look at one account's
    // applications while another is signed in, or nobody is.
    auto entities = InvitationManager::sharedInstance()->applyEmtitiesWithloginUser(account);
    for (const auto& entity : entities.value_or(std::vector<ApplyEntity>{}))
      result.push_back(entity.applicantUsername + ":" + entity.reason);
    return result;
  }

  std::vector<std::string> shown() const {
    std::vector<std::string> result;
    for (const auto& entity : list->dataSource()) result.push_back(entity.applicantUsername + ":" + entity.reason);
    return result;
  }
};

TEST_F(ApplyIntakeTest, TheSharedListIsOneScreen) {
  EXPECT_EQ(ApplyViewController::shareController(), list);
  EXPECT_TRUE(std::dynamic_pointer_cast<ui::ViewController>(list));
}

TEST_F(ApplyIntakeTest, ANewRequestIsStoredLastAndShownFirst) {
  signIn("did_1");
  list->addNewApply(request("did_7", "我是七号"));
  list->addNewApply(request("did_12", "十二"));

  // The same two requests in opposite orders: appended in the store, put in front on the screen.
  EXPECT_EQ(stored("did_1"), (std::vector<std::string>{"did_7:我是七号", "did_12:十二"}));
  EXPECT_EQ(shown(), (std::vector<std::string>{"did_12:十二", "did_7:我是七号"}));

  const ApplyEntity& entity = list->dataSource().front();
  EXPECT_EQ(entity.style, 0);
  EXPECT_EQ(entity.receiverUsername, "did_1");
  // The request had no group keys at all; they read as empty text and do not cause it to be
  // dropped.
  EXPECT_EQ(entity.groupId, "");
  EXPECT_EQ(entity.groupSubject, "");
}

TEST_F(ApplyIntakeTest, GroupFieldsAreTakenWhenGiven) {
  signIn("did_1");
  Value apply = request("did_7", "进群");
  apply["applyStyle"] = 1;
  apply["groupId"] = "g-9";
  apply["groupname"] = "心内科群";
  list->addNewApply(apply);

  // Read back from the store and not from the rows, to show that the group fields survive being
  // saved.
  auto entities = InvitationManager::sharedInstance()->applyEmtitiesWithloginUser("did_1");
  ASSERT_TRUE(entities);
  ASSERT_EQ(entities->size(), 1u);
  EXPECT_EQ(entities->front().style, 1);
  EXPECT_EQ(entities->front().groupId, "g-9");
  EXPECT_EQ(entities->front().groupSubject, "心内科群");
}

TEST_F(ApplyIntakeTest, ARepeatedRequestKeepsTheFirstMessageAndPlace) {
  signIn("did_1");
  list->addNewApply(request("did_7", "first"));
  list->addNewApply(request("did_12", "twelve"));
  list->addNewApply(request("did_7", "second"));

  EXPECT_EQ(stored("did_1"), (std::vector<std::string>{"did_7:first", "did_12:twelve"}));
  // The order differs from the test above because the third call first loads the rows in stored
  // order, 7 before 12, and then finds did_7 already there. With nothing new to put in front, the
  // stored order is what remains.
  EXPECT_EQ(shown(), (std::vector<std::string>{"did_7:first", "did_12:twelve"}));

  // Another style from the same applicant is another application.
  Value group = request("did_7", "group");
  // Applicant and style together tell applications apart, so did_7 may stand once with style 0 and
  // once with style 1.
  group["applyStyle"] = 1;
  list->addNewApply(group);
  EXPECT_EQ(stored("did_1"), (std::vector<std::string>{"did_7:first", "did_12:twelve", "did_7:group"}));
}

TEST_F(ApplyIntakeTest, RequestsWithoutAUserNameAreDropped) {
  signIn("did_1");
  // One good application goes in first, so the checks show that a bad request neither adds an
  // entry nor harms the one already kept.
  list->addNewApply(request("did_7", "kept"));
  Value withoutName = request("did_8", "x");
  withoutName.erase("username");
  Value numberName = request("did_8", "x");
  // A number is not turned into text: 8 is refused, not stored as "8".
  numberName["username"] = 8;
  struct Case {
    const char* what;
    Value apply;
  } cases[] = {
      {"missing dictionary", Value()},
      {"empty dictionary", Value::object()},
      {"array", Value::array({"did_8"})},
      {"text", Value("did_8")},
      {"no user name", withoutName},
      {"empty user name", request("", "x")},
      {"user name that is no text", numberName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Must cope with values that are no dictionary at all, where looking up a key would have no
    // meaning.
    list->addNewApply(c.apply);
    EXPECT_EQ(stored("did_1"), (std::vector<std::string>{"did_7:kept"}));
    // The list is read again from the store before anything is dropped.
    EXPECT_EQ(shown(), (std::vector<std::string>{"did_7:kept"}));
  }
}

TEST_F(ApplyIntakeTest, EachImAccountKeepsItsOwnRequests) {
  signIn("did_1");
  list->addNewApply(request("did_7", "to one"));
  signOut();
  signIn("did_2");
  list->addNewApply(request("did_7", "to two"));

  // The same applicant appears under both accounts, so a repeat is judged within one account and
  // did_1's entry does not block did_2's.
  EXPECT_EQ(stored("did_1"), (std::vector<std::string>{"did_7:to one"}));
  EXPECT_EQ(stored("did_2"), (std::vector<std::string>{"did_7:to two"}));
  EXPECT_EQ(list->dataSource().front().receiverUsername, "did_2");
}

TEST_F(ApplyIntakeTest, WithoutASignedInImAccountNothingIsStored) {
  signIn("did_1");
  list->addNewApply(request("did_7", "before"));
  signOut();

  list->addNewApply(request("did_12", "nobody signed in"));
  EXPECT_EQ(stored("did_1"), (std::vector<std::string>{"did_7:before"}));
  // After signing out the login name is empty, and an application must not end up stored under
  // that empty key, where no account would find it.
  EXPECT_TRUE(base::UserDefaults::standard().objectForKey("").is_null());
  // The applicant's name must not serve as the key either; an account with nothing stored gives no
  // value instead of an empty list.
  EXPECT_FALSE(InvitationManager::sharedInstance()->applyEmtitiesWithloginUser("did_12").has_value());
}

}  // namespace
}  // namespace contacts_test
