// Arbitrary bytes as the JSON of the contacts commands' replies: a doctor's card and the
// applicants of the new-friends list, and the relation list filed by letter as the
// name-card tab files it, and the address book's states. No JSON may crash a reading; an
// applicant always names a doctor; no more applicants than rows; every friend lands in
// exactly one section; every address-book row has a known state and names a number or a doctor.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Contacts/ApplyViewController.h"
#include "Contacts/ContactsApi.h"
#include "Contacts/NameCardViewController.h"
#include "FuzzSupport.h"
#include "Messaging/MessagingApi.h"
#include "base/Value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const std::string text(fuzz::text(data, size));
  ApplyViewController::applicantId(text);
  const base::Value reply = base::parseJson(text);
  if (reply.is_discarded()) return 0;

  if (!ContactsApi::doctorCardOf(reply).isAccepted()) std::abort();
  base::intValue(ContactsApi::doctorCardOf(reply).value().dynamiccount);
  const auto applicants = ContactsApi::applicantsOf(reply);
  const base::Value& rows = base::member(reply, "data");
  if (applicants.value().size() > (rows.is_array() ? rows.size() : 0)) std::abort();
  for (const auto& applicant : applicants.value())
    if (applicant.userid.empty()) std::abort();

  const auto states = ContactsApi::addressBookStatesOf(reply);
  if (states.size() > (rows.is_array() ? rows.size() : 0)) std::abort();
  for (const auto& row : states) {
    if (row.state < FriendAddressBookModel::Doctor || row.state > FriendAddressBookModel::Invited) std::abort();
    if (row.phoneNo.empty() && row.pid.empty()) std::abort();
  }

  const auto friends = MessagingApi::friendsOf(reply);
  std::size_t filed = 0;
  for (const auto& section : NameCardViewController::sortDataArray(friends.value())) filed += section.size();
  if (filed != friends.value().size()) std::abort();
  return 0;
}
