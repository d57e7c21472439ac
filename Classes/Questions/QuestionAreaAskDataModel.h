#pragma once
// One follow-up message of a question, by the asker or by the doctor.

#include <cstdint>
#include <string>

struct QuestionAreaAskDataModel {
  std::string content;
  std::int64_t createtime = 0;
  // The author's identifier as text: the doctor's pid for the doctor's own answers.
  std::string reply_uid;
  // The author's avatar.
  std::string replyPhoto;
};
