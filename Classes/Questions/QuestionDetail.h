#pragma once
// The `data` of a question's detail reply, read leniently: texts from texts or numbers,
// times from numbers or texts, and a list that is not an array (a null the clean-up made
// into "") read as empty, so no reply can make the detail fail to draw.

#include <cstdint>
#include <string>
#include <vector>

#include "Questions/QuestionAreaReplyModel.h"
#include "Questions/QuestionInfoModel.h"
#include "base/Value.h"

struct QuestionDetail {
  // A follow-up message and the pictures sent with it.
  struct FollowUp {
    std::string content;
    std::int64_t intime = 0;
    // A number comes as its decimal text.
    std::string reply_uid;
    std::vector<std::string> picutres;
  };

  // The doctor's reply, which follow-up answers and edits name.
  std::string rid;
  // Every question key, the department codes included.
  QuestionInfoModel question;
  std::vector<std::string> picture;
  QuestionAreaReplyModel reply;
  std::vector<FollowUp> zhuiwen;
  // The panel's grants that have no place on the question.
  std::string isTou;
  std::string allowSkip;

  static QuestionDetail from(const base::Value& data);
};
