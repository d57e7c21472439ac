#pragma once
// The contacts commands of the API server, one function per command (see AccountApi): the
// address book's states, a doctor's card, the applicants' details and the friendships.

#include <string>
#include <vector>

#include "Contacts/ApplyFriendModel.h"
#include "Contacts/DoctorCardModel.h"
#include "Contacts/FriendAddressBookModel.h"
#include "Contacts/SearchFriendModel.h"
#include "Tool/ApiAnswer.h"
#include "Tool/ApiPage.h"
#include "base/Value.h"

class ContactsApi {
 public:
  // What the address book is sent for: colleagues to add, or to invite.
  enum class ContactsFor { Adding, Inviting };

  // "a=chat&m=contactStatus", POSTed through the shared client with the address book's
  // entries as one text. Accepted with what the server says of each entry, in its order.
  static void contactStatus(const std::string& contacts, ContactsFor purpose,
                            ApiDone<std::vector<FriendAddressBookModel>> done);
  // "a=chat&m=invitefriend", a GET: the server sends its invitation to `mobile`, signed over
  // the time stamp, the signed-in doctor, the number and the key. Accepted with the reply.
  static void invitefriend(const std::string& mobile, ApiDone<base::Value> done);

  // "a=doctor&m=doctor_row", a POST: the card of the doctor `doctorId` as the signed-in
  // doctor sees it. Accepted with the card; a `data` that is no object gives an empty card.
  static void doctorRow(const std::string& doctorId, ApiDone<DoctorCardModel> done);
  // "a=doctor&m=doctor_list", a POST: the doctors of the comma-separated `ids`. Accepted with
  // one applicant per row of `data` that is an object with a `userid`, in the reply's order.
  static void doctorList(const std::string& ids, ApiDone<std::vector<ApplyFriendModel>> done);
  // "a=dcFriend&m=friend_add", a POST: the signed-in doctor and `toUserId` become friends.
  static void friendAdd(const std::string& toUserId, ApiDone<base::Value> done);
  // "a=dcFriend&m=friend_del", a POST: the friendship with `toUserId` ends.
  static void friendDel(const std::string& toUserId, ApiDone<base::Value> done);
  // "m=addDocUser&a=chat", a GET: the IM user name of the doctor `doctorId`. The server
  // checks the sign over its one fixed time stamp. Accepted with `data.username`; a reply
  // without one is refused as a bad reply.
  static void addDocUser(const std::string& doctorId, ApiDone<std::string> done);

  // One page of colleagues, and whether the server holds more.
  using ColleaguePage = ApiPage<SearchFriendModel>;
  // What the colleagues share with the signed-in doctor, as the server names it.
  enum class Shared { Department, Hospital, City };
  static constexpr int kColleaguePageSize = 15;
  // "m=findFriend&a=chat", a GET: page `page` (from 1) of the colleagues sharing `shared`,
  // 15 a page, signed over the page, the size, the fixed time stamp and the doctor.
  static void findFriend(Shared shared, int page, ApiDone<ColleaguePage> done);
  // "m=searchFriend&a=chat", a GET: the doctors whose name holds `keyword`, as typed.
  static void searchFriend(const std::string& keyword, ApiDone<std::vector<SearchFriendModel>> done);

  // What the server knows of a scanned address.
  struct ScannedCode {
    // The address is a doctor's of the application, `did` that doctor's id ("" when the
    // reply names none).
    bool isqovn = false;
    std::string did;
  };
  // "a=chat&m=qrcodeScan", a GET: whether the address `scanned` belongs to a doctor. `bind`
  // is the signed-in doctor's pid followed by the address, signed with the time stamp;
  // `url` the address as scanned.
  static void qrcodeScan(const std::string& scanned, ApiDone<ScannedCode> done);

  // What an accepted reply of each command becomes.
  // One row per object of `data` (none when it is no list): a doctor (`qovnid` not 0) is a
  // friend or one to add by `isfriend`, anyone else invited or not by `hassend`. A row with
  // neither a number nor a doctor names no one and is left out.
  static std::vector<FriendAddressBookModel> addressBookStatesOf(const base::Value& reply);
  static ApiAnswer<DoctorCardModel> doctorCardOf(const base::Value& reply);
  static ApiAnswer<std::vector<ApplyFriendModel>> applicantsOf(const base::Value& reply);
  static ApiAnswer<std::string> imUsernameOf(const base::Value& reply);
  static ApiAnswer<ColleaguePage> colleaguePageOf(const base::Value& reply);
  static ApiAnswer<ScannedCode> scannedCodeOf(const base::Value& reply);
  // The rows of `data` that are objects; none when `data` is no list.
  static std::vector<SearchFriendModel> colleaguesOf(const base::Value& reply);
};
