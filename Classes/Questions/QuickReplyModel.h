#pragma once
// One quick reply the doctor keeps on the server: its id and its text.

#include <string>
#include <string_view>
#include <vector>

#include "base/Value.h"

struct QuickReplyModel {
  std::string quickReplyId;
  std::string content;

  // The entries of a list reply's `data`, in order, the text under `textKey` ("content" for
  // the question-area templates, "word" for the patient-chat phrases). A `data` that is no
  // array holds none and an entry that is no object is skipped; an id that is neither text
  // nor number is left empty, so that text can be chosen but not deleted.
  static std::vector<QuickReplyModel> listFrom(const base::Value& data, std::string_view textKey);
};
