#pragma once
// The colleagues of the embedded demo server and their friendships:
// - demo colleagues (ids from 10001, and the four the chats know, 10087 to 10090), each with
//   a name card and an IM account on the hub; twenty share the demo doctor's city;
// - the colleague look-ups: IM user names ("addDocUser"), the search by name ("searchFriend"),
//   the colleagues of a department, hospital or city ("findFriend") and the scanned card
//   addresses ("qrcodeScan");
// - the friends of each doctor: 李明 (10001) and 王芳 (10002) are the demo doctor's (10086),
//   also on the hub; 张伟 (10003) has applied, and his buddy request waits for the demo doctor
//   until it is answered;
// - the relation list ("getRelation", by IM user name, with the message assistant's row),
//   a doctor's card ("doctor_row"), the doctors of an id list ("doctor_list"), and the
//   friendship commands: "friend_add" from one side waits for the other's, whose own
//   "friend_add" makes the two friends (one to an id nobody has is refused); "friend_del" ends a
//   friendship.
// Friendships and what waits are kept in the demo's store; 张伟's request is left on the hub
// on every run while it waits.
// The address book's numbers ("contactStatus"): a colleague's number gives his id and whether
// he is the asking doctor's friend, any other number whether that doctor invited it
// ("invitefriend", kept in the store; 孙丽's number counts as invited by the demo doctor).
// The phone's own contacts for the demo come from Resources/demo/addressbook.json.

#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "base/Value.h"
#include "net/FormEncoding.h"

namespace net {
class DemoServer;
}
namespace services::im {
class LoopbackHub;
}
class DemoAccounts;
class DemoSession;
class DemoStore;

class DemoContacts {
 public:
  static constexpr const char* kRelationRoute = "index.interface.php?a=chat&m=getRelation";
  static constexpr const char* kDoctorRowRoute = "index.interface.php?a=doctor&m=doctor_row";
  static constexpr const char* kDoctorListRoute = "index.interface.php?a=doctor&m=doctor_list";
  static constexpr const char* kFriendAddRoute = "index.interface.php?a=dcFriend&m=friend_add";
  static constexpr const char* kFriendDelRoute = "index.interface.php?a=dcFriend&m=friend_del";
  static constexpr const char* kAddDocUserRoute = "index.interface.php?a=chat&m=addDocUser";
  static constexpr const char* kSearchFriendRoute = "index.interface.php?a=chat&m=searchFriend";
  static constexpr const char* kFindFriendRoute = "index.interface.php?a=chat&m=findFriend";
  static constexpr const char* kQrcodeScanRoute = "index.interface.php?a=chat&m=qrcodeScan";
  static constexpr const char* kContactStatusRoute = "index.interface.php?a=chat&m=contactStatus";
  static constexpr const char* kInviteFriendRoute = "index.interface.php?a=chat&m=invitefriend";
  static constexpr const char* kAddressBookFile = "addressbook.json";
  static constexpr const char* kInvitedBefore = "13600000001";
  static constexpr const char* kSection = "contacts";
  static constexpr const char* kDemoDoctor = "10086";
  static constexpr const char* kApplicant = "10003";
  static constexpr const char* kApplyMessage = "我是张伟，想加您为好友";
  static constexpr const char* kNoSuchDoctor = "该医生不存在";

  explicit DemoContacts(std::shared_ptr<DemoStore> store = nullptr);

  // Answers the routes of `server`, opening the colleagues' IM accounts on `hub` with the
  // friendships and the waiting request.
  // What is a doctor's own (his friends, his requests, his address book's numbers) answers a
  // doctor `session` knows signed in alone.
  static std::shared_ptr<DemoContacts> install(net::DemoServer& server,
                                               const std::shared_ptr<services::im::LoopbackHub>& hub,
                                               std::shared_ptr<DemoStore> store, DemoAccounts& accounts,
                                               const DemoSession& session);

  // The replies. They run on the server's threads.
  base::Value relationReply(const net::form::Pairs& parameters) const;
  base::Value doctorRowReply(const net::form::Pairs& parameters) const;
  base::Value doctorListReply(const net::form::Pairs& parameters) const;
  base::Value friendAddReply(const net::form::Pairs& parameters);
  base::Value friendDelReply(const net::form::Pairs& parameters);
  // The colleague look-ups: a colleague's IM user name by `id`; the doctors whose name holds
  // `keyword`, never the asker `id`; page `page` of `pagesize` (15) of those sharing the
  // asker's department, hospital or city by `type` ("subject", "hospital", "area"), with
  // `more` 1 while rows remain; whether a scanned `url` ends in "did=" and a colleague's id.
  static base::Value addDocUserReply(const net::form::Pairs& parameters);
  static base::Value searchFriendReply(const net::form::Pairs& parameters);
  static base::Value findFriendReply(const net::form::Pairs& parameters);
  static base::Value qrcodeScanReply(const net::form::Pairs& parameters);
  base::Value contactStatusReply(const net::form::Pairs& parameters) const;
  base::Value inviteFriendReply(const net::form::Pairs& parameters);

  // Copies the demo's contacts `from` (the demo folder's addressbook.json) to the phone's
  // address book `to`, unless the phone already has one; false when nothing was written.
  static bool seedAddressBook(const std::filesystem::path& from, const std::filesystem::path& to);

  // The colleague `id` as other pieces of the demo show him (`userid`, `realname`,
  // `nickname`, `job`, `subject`, `hospital`, `city`, `photo`); null for no colleague.
  static base::Value colleagueProfile(const std::string& id);

  // The accounts whose cards "doctor_row" answers besides the colleagues'.
  void answerAccounts(std::shared_ptr<DemoAccounts> accounts) { accounts_ = std::move(accounts); }

  bool areFriends(const std::string& first, const std::string& second) const;
  // Whether `from` asked `to` and `to` has not answered with its own "friend_add".
  bool isWaiting(const std::string& from, const std::string& to) const;
  // Whether the doctor `did` had the server invite `mobile`.
  bool isInvited(const std::string& did, const std::string& mobile) const;

 private:
  using Pair = std::pair<std::string, std::string>;
  void load();
  // Keeps these as the friendships, what waits and the invitations, and takes them on once
  // kept; false, and nothing changed, when they cannot be: the route answers
  // DemoStore::notKept(). Called with the lock held.
  bool keep(std::set<Pair> friends, std::set<Pair> waiting, std::set<Pair> invited);

  std::shared_ptr<DemoStore> store_;
  mutable std::mutex mutex_;
  std::set<Pair> friends_;  // each friendship once, the smaller id first
  std::set<Pair> waiting_;  // who asked, whom
  std::set<Pair> invited_;  // which doctor invited which number
  std::shared_ptr<DemoAccounts> accounts_;
};
