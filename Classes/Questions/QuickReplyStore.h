#pragma once
// The two stores of the doctor's quick replies and the origin that picks one: the
// patient-chat phrases for the origin "patient" exactly, the question-area templates for
// any other origin or none. The quick-reply screens list, delete and add through here.

#include <string>

#include "Questions/QuestionsApi.h"

class QuickReplyStore {
 public:
  enum class Kind { Templates, PatientPhrases };

  static Kind forOrigin(const std::string& whereFrom);
  static void list(Kind kind, ApiDone<QuestionsApi::QuickReplies> done);
  static void remove(Kind kind, const std::string& quickReplyId, QuestionsApi::Done done);
  static void add(Kind kind, const std::string& text, QuestionsApi::Done done);
};
