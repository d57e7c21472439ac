#pragma once
// The rows of a question's detail, built from its reply: the question card, its pictures,
// the doctor's reply and the follow-ups with their pictures, with a time row before each
// message that lies more than a minute from the last time row.

#include <string>
#include <variant>
#include <vector>

#include "Questions/QuestionAreaAskDataModel.h"
#include "Questions/QuestionAreaReplyModel.h"
#include "Questions/QuestionDetail.h"
#include "Questions/QuestionInfoImageModel.h"
#include "Questions/QuestionInfoModel.h"

class QuestionDetailRows {
 public:
  // A time text, the question card, a picture, the doctor's reply, or a follow-up.
  using Row = std::variant<std::string, QuestionInfoModel, QuestionInfoImageModel, QuestionAreaReplyModel,
                           QuestionAreaAskDataModel>;
  // Messages further apart than this, in seconds, are parted by a time row.
  static constexpr double kTimeRowGap = 60;

  // The question as the detail keeps it: the department codes only for a question that
  // waits for the doctor, not for one of the doctor's own replies.
  static QuestionInfoModel question(const QuestionDetail& detail, bool ownReply);
  // The messages in order. The reply and the follow-ups show for an own reply, and for a
  // waiting question only in the follow-up columns ("zhuiwen", "expert_zw"). A follow-up
  // by `pid` is the doctor's, with the doctor's avatar; a follow-up without text adds only
  // its pictures.
  static std::vector<Row> messages(const QuestionDetail& detail, bool ownReply, const std::string& columnName,
                                   const std::string& pid);
  // The messages with their time rows. Every build starts afresh, so the first message
  // with a time always has one, however often the question loads.
  static std::vector<Row> withTimeRows(const std::vector<Row>& messages);
};
