/*
 * Sends each quick-reply operation to one of two families of QuestionsApi calls, picked by the
 * Kind alone. Nothing is remembered between calls, so a caller must remove an id with the same
 * Kind it was listed under.
 */
#include "Questions/QuickReplyStore.h"

#include <utility>

#include "Questions/QuestionsKeys.h"

QuickReplyStore::Kind QuickReplyStore::forOrigin(const std::string& whereFrom) {
  return whereFrom == QuestionsKeys::kPatientOrigin ? Kind::PatientPhrases : Kind::Templates;
}

void QuickReplyStore::list(Kind kind, ApiDone<QuestionsApi::QuickReplies> done) {
  // The return matters: `done` has been moved into this call and must not go on to the templates.
  if (kind == Kind::PatientPhrases) return QuestionsApi::patientPhrases(std::move(done));
  QuestionsApi::templates(std::move(done));
}

void QuickReplyStore::remove(Kind kind, const std::string& quickReplyId, QuestionsApi::Done done) {
  if (kind == Kind::PatientPhrases) return QuestionsApi::deletePatientPhrase(quickReplyId, std::move(done));
  QuestionsApi::deleteTemplate(quickReplyId, std::move(done));
}

void QuickReplyStore::add(Kind kind, const std::string& text, QuestionsApi::Done done) {
  if (kind == Kind::PatientPhrases) return QuestionsApi::addPatientPhrase(text, std::move(done));
  QuestionsApi::addTemplate(text, std::move(done));
}
