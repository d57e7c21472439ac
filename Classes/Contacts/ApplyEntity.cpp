/*
 * Writes a friend application to an archive and reads it back, field by field. The key strings tie
 * the two methods together: a key changed in one but not in the other loses that field, and a
 * change in both cuts off archives already stored.
 */
#include "Contacts/ApplyEntity.h"

#include "base/CheckedNumber.h"
#include "base/Value.h"

namespace {
// The nicknames are never filled; an empty one is archived as the archive's null.
void encodeText(base::Coder& coder, std::string_view key, const std::string& text) {
  if (text.empty())
    coder.encode(key, base::Value());
  else
    coder.encode(key, text);
}
}  // namespace

void ApplyEntity::encodeWithCoder(base::Coder& coder) const {
  coder.encode("applicantUsername", applicantUsername);
  encodeText(coder, "applicantNick", applicantNick);
  coder.encode("reason", reason);
  coder.encode("receiverUsername", receiverUsername);
  encodeText(coder, "receiverNick", receiverNick);
  coder.encode("style", style);
  // The group fields are written as plain strings even when empty; only the nicknames go through
  // encodeText and its null.
  coder.encode("groupId", groupId);
  coder.encode("groupSubject", groupSubject);
}

std::shared_ptr<ApplyEntity> ApplyEntity::initWithCoder(const base::Coder& coder) {
  auto entity = std::make_shared<ApplyEntity>();
  entity->applicantUsername = coder.decodeString("applicantUsername");
  entity->applicantNick = coder.decodeString("applicantNick");
  entity->reason = coder.decodeString("reason");
  entity->receiverUsername = coder.decodeString("receiverUsername");
  entity->receiverNick = coder.decodeString("receiverNick");
  // The archive's integer may be wider than int. A number that checkedNumber does not yield as an
  // int becomes 0, the style of a friend application.
  entity->style = base::checkedNumber<int>(coder.decodeInteger("style")).value_or(0);
  entity->groupId = coder.decodeString("groupId");
  entity->groupSubject = coder.decodeString("groupSubject");
  return entity;
}
