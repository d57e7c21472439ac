#pragma once
// The contacts commands of the API server, one function per command (see AccountApi): the
// address book's states, a doctor's card, the applicants' details and the friendships.

#include <string>
#include <vector>

#include "Contacts/ApplyFriendModel.h"
#include "Contacts/DoctorCardModel.h"
#include "Tool/ApiAnswer.h"
#include "base/Value.h"

class ContactsApi {
 public:
  // What the address book is sent for: colleagues to add, or to invite.
  enum class ContactsFor { Adding, Inviting };

  // "a=chat&m=contactStatus", POSTed through the shared client with the address book's
  // entries as one text. Accepted with the reply's `data`, the state of each entry (an
  // empty list when it holds none).
  static void contactStatus(const std::string& contacts, ContactsFor purpose, ApiDone<base::Value> done);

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

  // What an accepted reply of each command becomes.
  static ApiAnswer<DoctorCardModel> doctorCardOf(const base::Value& reply);
  static ApiAnswer<std::vector<ApplyFriendModel>> applicantsOf(const base::Value& reply);
};
