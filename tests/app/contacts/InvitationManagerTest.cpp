/*
 * Checks the store of friend applications, which keeps one list per account as a keyed archive in
 * the user defaults, with the account's IM name as the key. Tests add, remove and read through the
 * shared manager, and some look at the stored bytes or replace them directly. The sandbox supplies
 * the home directory the defaults are loaded from, which also lets a test imitate a restart by
 * switching homes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Contacts/ApplyEntity.h"
#include "Contacts/InvitationManager.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/UserDefaults.h"
#include "support/Sandbox.h"

using base::Value;

namespace {

struct InvitationManagerTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  // Declared after the sandbox, so the sandbox is already set up when the shared instance is
  // fetched.
  std::shared_ptr<InvitationManager> manager = InvitationManager::sharedInstance();

  static ApplyEntity application(const std::string& applicant, const std::string& reason,
                                 const std::string& receiver = "did_1") {
    ApplyEntity entity;
    entity.applicantUsername = applicant;
    entity.reason = reason;
    entity.receiverUsername = receiver;
    return entity;
  }

  // Flattens a list to "applicant:reason" strings in stored order. An account without a list and
  // one with an empty list both give an empty result, so tests that care about the difference ask
  // the manager directly. value_or returns its own vector, which the loop keeps alive.
  std::vector<std::string> reasons(const std::string& account) {
    std::vector<std::string> result;
    for (const auto& entity : manager->applyEmtitiesWithloginUser(account).value_or(std::vector<ApplyEntity>{}))
      result.push_back(entity.applicantUsername + ":" + entity.reason);
    return result;
  }
};

TEST_F(InvitationManagerTest, ApplicationsAreAppendedInArrivalOrderPerAccount) {
  // Before the first application there is no value at all, which differs from an empty list.
  EXPECT_FALSE(manager->applyEmtitiesWithloginUser("did_1").has_value());

  manager->addInvitation(application("did_7", "我是七号"), "did_1");
  EXPECT_EQ(reasons("did_1"), (std::vector<std::string>{"did_7:我是七号"}));
  manager->addInvitation(application("did_12", "十二"), "did_1");
  // A second application from the same applicant is appended as its own entry and does not replace
  // or move the first.
  manager->addInvitation(application("did_7", "again"), "did_1");
  EXPECT_EQ(reasons("did_1"), (std::vector<std::string>{"did_7:我是七号", "did_12:十二", "did_7:again"}));

  manager->addInvitation(application("did_30", "other account", "did_2"), "did_2");
  EXPECT_EQ(reasons("did_2"), (std::vector<std::string>{"did_30:other account"}));
  EXPECT_EQ(reasons("did_1").size(), 3u);
}

TEST_F(InvitationManagerTest, EveryFieldIsStoredAndReadBack) {
  ApplyEntity entity = application("did_7", "原因");
  entity.style = 2;
  entity.groupId = "g-1";
  entity.groupSubject = "心内科群";
  manager->addInvitation(entity, "did_1");

  auto stored = manager->applyEmtitiesWithloginUser("did_1");
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->size(), 1u);
  const ApplyEntity& read = stored->front();
  EXPECT_EQ(read.applicantUsername, "did_7");
  // The nicknames were left unset in the entity and come back as empty strings, though the archive
  // holds a null for them.
  EXPECT_EQ(read.applicantNick, "");
  EXPECT_EQ(read.reason, "原因");
  EXPECT_EQ(read.receiverUsername, "did_1");
  EXPECT_EQ(read.receiverNick, "");
  EXPECT_EQ(read.style, 2);
  EXPECT_EQ(read.groupId, "g-1");
  EXPECT_EQ(read.groupSubject, "心内科群");
}

TEST_F(InvitationManagerTest, TheListIsAKeyedArchiveUnderTheImUserName) {
  manager->addInvitation(application("did_7", "hi"), "did_1");
  // The IM name is the whole key, without a prefix.
  auto data = base::UserDefaults::standard().dataForKey("did_1");
  ASSERT_TRUE(data);
  auto archive = base::propertyListFromBytes(std::string(data->begin(), data->end()));
  ASSERT_TRUE(archive);
  // The root object sits under "$top"; each object in the archive carries its class name in
  // "$class" and its fields in "$keys".
  const Value& root = (*archive)["$top"]["root"];
  EXPECT_EQ(root["$class"], "NSMutableArray");
  const Value& entries = root["$keys"]["NS.objects"];
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["$class"], "ApplyEntity");
  const Value& keys = entries[0]["$keys"];
  // All eight fields are written, including those the application left unset.
  EXPECT_EQ(keys.size(), 8u);
  EXPECT_EQ(keys["applicantUsername"], "did_7");
  EXPECT_EQ(keys["style"], 0);
  // The nicknames are never filled and stand as the archive's null.
  EXPECT_EQ(keys["applicantNick"], (Value{{"$null", true}}));
  EXPECT_EQ(keys["receiverNick"], (Value{{"$null", true}}));
  // Unlike the nicknames, an unset group id is written as an empty string.
  EXPECT_EQ(keys["groupId"], "");
}

TEST_F(InvitationManagerTest, RemovalTakesTheFirstStoredTwinOnly) {
  manager->addInvitation(application("did_7", "first"), "did_1");
  manager->addInvitation(application("did_12", "twelve"), "did_1");
  manager->addInvitation(application("did_7", "second"), "did_1");
  // The receiver in this record is still the default did_1, yet it is filed under did_2: the
  // second argument picks the list, not the record.
  manager->addInvitation(application("did_7", "other account"), "did_2");

  // A record read earlier is a different object; it finds its twin by group and applicant.
  ApplyEntity earlier = manager->applyEmtitiesWithloginUser("did_1")->back();
  ASSERT_EQ(earlier.reason, "second");
  // The reason plays no part in the match. The record passed in says "second", but the first did_7
  // entry is the one that goes.
  manager->removeInvitation(earlier, "did_1");
  EXPECT_EQ(reasons("did_1"), (std::vector<std::string>{"did_12:twelve", "did_7:second"}));

  // Same applicant and reason as a stored entry, but group "g-1" against an empty group id, so
  // nothing matches. An unknown applicant also leaves the list as it was.
  ApplyEntity inGroup = application("did_12", "twelve");
  inGroup.groupId = "g-1";
  manager->removeInvitation(inGroup, "did_1");
  manager->removeInvitation(application("did_99", ""), "did_1");
  EXPECT_EQ(reasons("did_1"), (std::vector<std::string>{"did_12:twelve", "did_7:second"}));
  EXPECT_EQ(reasons("did_2"), (std::vector<std::string>{"did_7:other account"}));
}

TEST_F(InvitationManagerTest, WithoutAnAccountNameNothingIsReadOrWritten) {
  manager->addInvitation(application("did_7", "hi"), "");
  manager->removeInvitation(application("did_7", "hi"), "");
  EXPECT_FALSE(manager->applyEmtitiesWithloginUser("").has_value());
  // The empty name must not turn into a key of its own in the defaults.
  EXPECT_TRUE(base::UserDefaults::standard().objectForKey("").is_null());
}

TEST_F(InvitationManagerTest, AStoredValueThatIsNoArchiveReadsAsAnEmptyList) {
  // Four bytes that form no archive. The key exists, so the result has a value, but that value is
  // an empty list.
  base::UserDefaults::standard().setData(base::Bytes{'n', 'o', 'p', 'e'}, "did_1");
  auto stored = manager->applyEmtitiesWithloginUser("did_1");
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->empty());

  // The next application starts a new list in place of the unreadable value.
  manager->addInvitation(application("did_7", "hi"), "did_1");
  EXPECT_EQ(reasons("did_1"), (std::vector<std::string>{"did_7:hi"}));
}

TEST_F(InvitationManagerTest, TheListSurvivesARestart) {
  manager->addInvitation(application("did_7", "hi"), "did_1");
  // Writes the defaults to their file; the reload below can only find what was saved there.
  ASSERT_TRUE(base::UserDefaults::standard().synchronize());

  // Another home and back: the user defaults are loaded again from the file.
  base::paths::setHome(sandbox.home() / "elsewhere");
  // The other home has no stored list, so an answer here would come from memory and not from the
  // file.
  EXPECT_FALSE(manager->applyEmtitiesWithloginUser("did_1").has_value());
  base::paths::setHome(sandbox.home());
  EXPECT_EQ(reasons("did_1"), (std::vector<std::string>{"did_7:hi"}));
}

}  // namespace
