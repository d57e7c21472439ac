// The demo's colleagues: relation lists by IM user name, cards, applicant lists, and the
// friendships that friend_add and friend_del make and end, kept across runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Contacts/FriendAddressBookStateViewController.h"
#include "DemoFixture.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "media/AddressBook.h"
#include "demo/DemoContacts.h"
#include "demo/DemoStore.h"
#include "support/Sandbox.h"

namespace {

using base::Value;

// Checks the demo's colleague replies by calling them directly with request parameters.
// Friendships, waiting requests and invitations live in the store that a DemoContacts is given, so
// a second object over the same store stands for the next run of the application. The lookups by
// name, list and scanned address are static and need no store. Each test has its own sandbox and
// store and so begins from the demo's starting relations.
class DemoContactsTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  std::shared_ptr<DemoStore> store =
      std::make_shared<DemoStore>(sandbox.home() / DemoStore::kFileName, demo_test::kRoot);

  // Works for the replies whose rows carry `realname`; a row without it makes get() throw and
  // fails the test.
  static std::vector<std::string> names(const Value& reply) {
    std::vector<std::string> out;
    for (const auto& row : reply["data"]) out.push_back(row["realname"].get<std::string>());
    return out;
  }
};

TEST_F(DemoContactsTest, RelationsListTheFriendsOfTheImNameAfterTheAssistant) {
  DemoContacts contacts(store);
  struct Case {
    std::string username;
    std::vector<std::string> names;
  };
  // An unknown or empty user name is no error: the code stays 0 and the assistant is the one row.
  const Case cases[] = {
      {"did_10086", {"我的助理", "李明", "王芳"}},
      // The demo doctor is no colleague of the list: 李明 sees only the assistant.
      {"did_10001", {"我的助理"}},
      {"did_404", {"我的助理"}},
      {"", {"我的助理"}},
  };
  for (const auto& c : cases) {
    const Value reply = contacts.relationReply({{"a", "chat"}, {"m", "getRelation"}, {"username", c.username}});
    EXPECT_EQ(reply["code"], 0);
    EXPECT_EQ(reply["data"][0]["hxusername"], "doctor_assistant");
    EXPECT_EQ(names(reply), c.names) << c.username;
  }
}

TEST_F(DemoContactsTest, CardsAndApplicantLists) {
  DemoContacts contacts(store);
  const Value card = contacts.doctorRowReply({{"userid", "10003"}, {"touserid", "10086"}});
  EXPECT_EQ(card["code"], 0);
  EXPECT_EQ(card["data"]["nickname"], "张伟");
  EXPECT_EQ(card["data"]["job"], "主治医师");
  EXPECT_EQ(card["data"]["hospital"], "北京协和医院");
  EXPECT_EQ(contacts.doctorRowReply({{"userid", "1"}})["code"], 1);

  // The ids are answered in the order asked for, and the unknown 404 is left out without failing
  // the rest, so three ids give two rows.
  const Value list = contacts.doctorListReply({{"userid", "10003,404,10001"}});
  ASSERT_EQ(list["data"].size(), 2u);
  EXPECT_EQ(list["data"][0]["userid"], "10003");
  EXPECT_EQ(list["data"][1]["nickname"], "李明");
  EXPECT_TRUE(contacts.doctorListReply({{"userid", ""}})["data"].empty());
}

TEST_F(DemoContactsTest, TheSecondPartysRequestMakesFriendsAndDeletionEndsIt) {
  {
    DemoContacts contacts(store);
    // The applicant comes first and the one asked second. This request is there before the test
    // sends any.
    EXPECT_TRUE(contacts.isWaiting("10003", "10086"));
    // 张伟 applied: the demo doctor's acceptance makes them friends.
    EXPECT_EQ(contacts.friendAddReply({{"userid", "10086"}, {"touserid", "10003"}})["code"], 0);
    EXPECT_TRUE(contacts.areFriends("10086", "10003"));
    EXPECT_FALSE(contacts.isWaiting("10003", "10086"));
    // A first request waits for the other side.
    EXPECT_EQ(contacts.friendAddReply({{"userid", "10086"}, {"touserid", "10004"}})["code"], 0);
    EXPECT_FALSE(contacts.areFriends("10086", "10004"));
    // The same pair in the other direction: the request that meets a waiting one makes the
    // friendship. Repeating it between friends gives code 1.
    EXPECT_EQ(contacts.friendAddReply({{"userid", "10004"}, {"touserid", "10086"}})["code"], 0);
    EXPECT_TRUE(contacts.areFriends("10086", "10004"));
    EXPECT_EQ(contacts.friendAddReply({{"userid", "10004"}, {"touserid", "10086"}})["code"], 1);
    // 10001 is a friend from the start, so the first deletion succeeds and the second finds
    // nothing to end.
    EXPECT_EQ(contacts.friendDelReply({{"userid", "10086"}, {"touserid", "10001"}})["code"], 0);
    EXPECT_EQ(contacts.friendDelReply({{"userid", "10086"}, {"touserid", "10001"}})["code"], 1);
  }
  // The next run finds what the last one left.
  DemoContacts again(store);
  // Asked with the ids the other way round from the request that made it: a friendship has no
  // direction.
  EXPECT_TRUE(again.areFriends("10003", "10086"));
  EXPECT_FALSE(again.areFriends("10086", "10001"));
  EXPECT_FALSE(again.isWaiting("10003", "10086"));
}

// The demo's phone contacts, read and sent as the address-book screen does, with what the
// demo server says of each number for the demo doctor.
TEST_F(DemoContactsTest, TheDemoAddressBookMeetsTheColleaguesAndTheInvitations) {
  const auto demoBook = base::Bundle::main().resourcePath() / "demo" / DemoContacts::kAddressBookFile;
  auto book = media::AddressBook::shared();
  // The book has to be written before people() is read below, and this succeeds because the fresh
  // sandbox has no book yet.
  ASSERT_TRUE(DemoContacts::seedAddressBook(demoBook, book->file()));
  book->setAuthorizationStatus(media::AuthorizationStatus::Authorized);
  const std::string contacts =
      FriendAddressBookStateViewController::contactsText(FriendAddressBookStateViewController::entries(book->people()));
  // One line for each number, as name, tab, number and line break, so the person with two numbers
  // takes two lines.
  EXPECT_EQ(contacts,
            "李明\t13900010001\n刘洋\t13900010004\n周敏\t13700000001\n周敏\t13700000002\n"
            "孙丽\t13600000001\n王强\t13500000001\n赵雪\t13986001234\n");

  DemoContacts demo(store);
  // Asks the demo anew on each call, so that an invitation sent in between shows. A row holds
  // `isfriend` when the number belongs to a colleague and `hassend` when it does not, with
  // `qovnid` 0; the first row becomes "李明 10001 friend 1".
  auto states = [&] {
    const Value reply = demo.contactStatusReply({{"did", "10086"}, {"contacts", contacts}, {"type", "invite"}});
    EXPECT_EQ(reply["code"], 0);
    std::vector<std::string> out;
    for (const auto& row : reply["data"])
      out.push_back(row["name"].get<std::string>() + " " + row["qovnid"].dump() + " " +
                    (row.contains("isfriend") ? "friend " + row["isfriend"].dump() : "sent " + row["hassend"].dump()));
    return out;
  };
  // Seven lines give seven rows in the same order. One number already counts as invited before
  // this test invites anybody.
  EXPECT_EQ(states(), (std::vector<std::string>{"李明 10001 friend 1", "刘洋 10004 friend 0", "周敏 0 sent 0",
                                                "周敏 0 sent 0", "孙丽 0 sent 1", "王强 0 sent 0", "赵雪 0 sent 0"}));

  EXPECT_EQ(demo.inviteFriendReply({{"did", "10086"}, {"mobile", "13986001234"}})["code"], 0);
  EXPECT_EQ(demo.inviteFriendReply({{"did", "10086"}, {"mobile", ""}})["code"], 1);
  // The invited number is on the last line of the book, so the last row turns from "sent 0" to
  // "sent 1".
  EXPECT_EQ(states().back(), "赵雪 0 sent 1");
  // Another doctor's invitations are his own; the next run keeps them.
  EXPECT_FALSE(DemoContacts(store).isInvited("10088", "13986001234"));
  EXPECT_TRUE(DemoContacts(store).isInvited("10086", "13986001234"));
  EXPECT_TRUE(DemoContacts(store).isInvited("10086", DemoContacts::kInvitedBefore));
}

TEST_F(DemoContactsTest, TheDemoContactsAreWrittenOnlyWhereThePhoneHasNone) {
  const auto demoBook = base::Bundle::main().resourcePath() / "demo" / DemoContacts::kAddressBookFile;
  const auto phoneBook = sandbox.home() / "Library" / "AddressBook.json";
  // An empty list still counts as a book: what matters is that the file exists, not that it holds
  // people.
  ASSERT_TRUE(base::files::writeAtomically(phoneBook, "[]"));
  EXPECT_FALSE(DemoContacts::seedAddressBook(demoBook, phoneBook));
  EXPECT_EQ(base::files::read(phoneBook), "[]");
  // With no source to copy, the call returns false and must not leave an empty target behind,
  // which would block a later seeding.
  EXPECT_FALSE(DemoContacts::seedAddressBook(sandbox.home() / "missing.json", sandbox.home() / "other.json"));
  EXPECT_FALSE(std::filesystem::exists(sandbox.home() / "other.json"));
}

TEST_F(DemoContactsTest, ContactLinesWithoutATabAreSkipped) {
  DemoContacts demo(store);
  // Four lines: one without a tab and one empty are dropped. The third has no name but is still
  // matched by its number, and the last counts although no line break ends it.
  const Value reply = demo.contactStatusReply({{"did", "10086"}, {"contacts", "no tab\n\n\t13900010004\nlast\t1"}});
  ASSERT_EQ(reply["data"].size(), 2u);
  EXPECT_EQ(reply["data"][0]["qovnid"], 10004);
  EXPECT_EQ(reply["data"][1]["phone"], "1");
}

TEST_F(DemoContactsTest, ColleaguesByImNameAndByName) {
  // The IM name is "did_" followed by the doctor's id, the form that the relation list takes as
  // `username`.
  EXPECT_EQ(DemoContacts::addDocUserReply({{"id", "10008"}})["data"]["username"], "did_10008");
  const Value unknown = DemoContacts::addDocUserReply({{"id", "404"}});
  EXPECT_EQ(unknown["code"], 1);
  EXPECT_FALSE(unknown["msg"].get<std::string>().empty());

  struct Case {
    std::string keyword, asker;
    std::vector<std::string> names;
  };
  // A keyword matches a part of the name. The empty one finds nobody rather than everybody.
  const Case cases[] = {
      {"刘", "10086", {"刘洋", "刘畅"}},
      {"刘", "10006", {"刘洋"}},  // never the asker
      {"陈静", "10086", {"陈静"}},
      {"", "10086", {}},
      {"nobody", "10086", {}},
  };
  for (const auto& c : cases) {
    const Value reply = DemoContacts::searchFriendReply({{"keyword", c.keyword}, {"id", c.asker}});
    EXPECT_EQ(reply["code"], 0);
    EXPECT_EQ(names(reply), c.names) << c.keyword << " by " << c.asker;
  }
  const Value one = DemoContacts::searchFriendReply({{"keyword", "刘畅"}, {"id", "10086"}});
  EXPECT_EQ(one["data"][0]["pid"], "10006");
  EXPECT_EQ(one["data"][0]["subject2"], "心内科");
  EXPECT_EQ(one["data"][0]["hospital"], "示例市第一人民医院");
}

TEST_F(DemoContactsTest, ColleagueListsComeByPagesOfFifteen) {
  auto find = [](const std::string& type, const std::string& page, const std::string& asker = "10086") {
    return DemoContacts::findFriendReply({{"type", type}, {"page", page}, {"pagesize", "15"}, {"id", asker}});
  };
  const Value first = find("area", "1");
  // The area list holds 20 colleagues: 15 and then 5, with `more` at 1 only while another page
  // follows.
  EXPECT_EQ(first["data"].size(), 15u);
  EXPECT_EQ(first["more"], 1);
  const Value second = find("area", "2");
  EXPECT_EQ(second["data"].size(), 5u);
  EXPECT_EQ(second["more"], 0);
  std::vector<std::string> city = names(first);
  for (const auto& name : names(second)) city.push_back(name);
  EXPECT_NE(std::find(city.begin(), city.end(), "陈静"), city.end());
  // Found once over both pages together, so the second page does not repeat a row of the first.
  EXPECT_EQ(std::count(city.begin(), city.end(), "陈静"), 1);
  EXPECT_TRUE(find("area", "3")["data"].empty());

  for (const auto& row : find("subject", "1")["data"]) EXPECT_EQ(row["subject2"], "心内科");
  // The loop above would pass on an empty list, so the count is checked too.
  EXPECT_GE(find("subject", "1")["data"].size(), 2u);
  for (const auto& row : find("hospital", "1")["data"]) EXPECT_EQ(row["hospital"], "示例市第一人民医院");
  EXPECT_GE(find("hospital", "1")["data"].size(), 2u);
  // A colleague's own lists leave that colleague out.
  for (const auto& row : find("area", "1", "10008")["data"]) EXPECT_NE(row["pid"], "10008");
  // Pages that are no whole number start at the first.
  EXPECT_EQ(names(find("area", "x")), names(first));
  EXPECT_EQ(names(find("area", "-2")), names(first));
  // An unknown asker is refused, since there is no doctor to compare with; an unknown type only
  // gives an empty list.
  EXPECT_EQ(find("area", "1", "404")["code"], 1);
  EXPECT_TRUE(find("nothing", "1")["data"].empty());
}

TEST_F(DemoContactsTest, AScannedCardAddressNamesItsDoctor) {
  struct Case {
    std::string url;
    int isqovn;
    std::string did;
  };
  // The host does not matter, but `did` has to end the address: "from=x&did=10008" names a doctor,
  // "did=10007&x=1" does not.
  const Case cases[] = {
      {"http://127.0.0.1/doctor?did=10007", 1, "10007"},
      {"https://a.example/card?from=x&did=10008", 1, "10008"},
      {"http://127.0.0.1/doctor?did=404", 0, ""},
      {"http://127.0.0.1/doctor?did=10007&x=1", 0, ""},
      {"http://127.0.0.1/doctor", 0, ""},
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    const Value reply = DemoContacts::qrcodeScanReply({{"url", c.url}, {"did", "10086"}});
    // The code is 0 even for an address that names nobody; `isqovn` tells the two apart.
    EXPECT_EQ(reply["code"], 0) << c.url;
    EXPECT_EQ(reply["isqovn"], c.isqovn) << c.url;
    // The default lets a reply without `did` pass as the empty text.
    EXPECT_EQ(reply.value("did", ""), c.did) << c.url;
  }
}

}  // namespace
