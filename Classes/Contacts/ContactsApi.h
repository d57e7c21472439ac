#pragma once
// The contacts commands of the API server's chat module, one function per command (see
// AccountApi): the colleagues of the signed-in doctor and the address book's states.

#include <string>

#include "Tool/ApiAnswer.h"
#include "base/Value.h"

class ContactsApi {
 public:
  // What the address book is sent for: colleagues to add, or to invite.
  enum class ContactsFor { Adding, Inviting };

  // "a=chat&m=getRelation", a GET through the shared client. Accepted with the reply's
  // `data`, the colleagues (an empty list when it holds none).
  static void relations(ApiDone<base::Value> done);
  // "a=chat&m=contactStatus", POSTed through the shared client with the address book's
  // entries as one text. Accepted with the reply's `data`, the state of each entry (an
  // empty list when it holds none).
  static void contactStatus(const std::string& contacts, ContactsFor purpose, ApiDone<base::Value> done);
};
