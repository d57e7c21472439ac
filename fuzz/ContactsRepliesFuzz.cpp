// Arbitrary bytes as the JSON of the contacts commands' replies: a doctor's card and the
// applicants of the new-friends list, and the relation list filed by letter as the
// name-card tab files it, the address book's states, the colleague lists and the doctor
// search, the IM user name of a colleague, and what the server knows of a scanned address.
// No JSON may crash a reading; an applicant always names a doctor; no more applicants or
// colleagues than rows; every friend lands in exactly one section; every address-book row
// has a known state and names a number or a doctor; an accepted IM user name is never
// empty; `more` holds only for a 1.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Contacts/ApplyViewController.h"
#include "Contacts/ContactsApi.h"
#include "Contacts/NameCardViewController.h"
#include "FuzzSupport.h"
#include "Messaging/MessagingApi.h"
#include "base/Value.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const std::string text(fuzz::text(data, size));
  ApplyViewController::applicantId(text);
  const base::Value reply = fuzz::reply(text);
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

  const auto page = ContactsApi::colleaguePageOf(reply);
  if (!page.isAccepted() || page.value().rows.size() > (rows.is_array() ? rows.size() : 0)) std::abort();
  if (page.value().more && base::intValue(base::member(reply, "more")) != 1) std::abort();
  if (ContactsApi::colleaguesOf(reply).size() != page.value().rows.size()) std::abort();
  const auto username = ContactsApi::imUsernameOf(reply);
  if (username.isAccepted() && username.value().empty()) std::abort();
  const auto scanned = ContactsApi::scannedCodeOf(reply);
  if (!scanned.isAccepted()) std::abort();

  const auto friends = MessagingApi::friendsOf(reply);
  std::size_t filed = 0;
  for (const auto& section : NameCardViewController::sortDataArray(friends.value())) filed += section.size();
  if (filed != friends.value().size()) std::abort();
  return 0;
}
