/*
 * Flattens a question's detail into table rows in two steps: messages() puts the parts in
 * conversation order, and withTimeRows() copies that list with time texts put in between. Nothing
 * is sorted by time; the order is that of the detail's own lists. The functions keep no state
 * between calls.
 */
#include "Questions/QuestionDetailRows.h"

#include <cmath>
#include <optional>

#include "Questions/QuestionsKeys.h"
#include "Tool/NSDateCategory.h"
#include "Tool/TimeText.h"

namespace {

// Pictures yield no time although their model carries one, so a picture never brings a time row,
// not even in a follow-up that has pictures alone.
std::optional<std::int64_t> timeOf(const QuestionDetailRows::Row& row) {
  if (auto q = std::get_if<QuestionInfoModel>(&row)) return q->createtime;
  if (auto r = std::get_if<QuestionAreaReplyModel>(&row)) return r->createtime;
  if (auto a = std::get_if<QuestionAreaAskDataModel>(&row)) return a->createtime;
  return std::nullopt;
}

}  // namespace

QuestionInfoModel QuestionDetailRows::question(const QuestionDetail& detail, bool ownReply) {
  QuestionInfoModel model = detail.question;
  if (ownReply) {
    model.subject.clear();
    model.subject_pid.clear();
  }
  return model;
}

std::vector<QuestionDetailRows::Row> QuestionDetailRows::messages(const QuestionDetail& detail, bool ownReply,
                                                                  const std::string& columnName,
                                                                  const std::string& pid) {
  std::vector<Row> rows;
  // An estimate, not a limit: a follow-up with text and three pictures adds four rows, and the
  // vector then grows.
  rows.reserve(1 + detail.picture.size() + 1 + detail.zhuiwen.size() * 2);
  rows.emplace_back(question(detail, ownReply));
  const QuestionInfoModel& q = detail.question;
  for (const auto& url : detail.picture) rows.emplace_back(QuestionInfoImageModel{url, q.createtime, q.photo});
  const bool followUps =
      ownReply || columnName == QuestionsKeys::kFollowUpAct || columnName == QuestionsKeys::kExpertFollowUpAct;
  if (!followUps) return rows;
  rows.emplace_back(detail.reply);
  for (const auto& f : detail.zhuiwen) {
    if (!f.content.empty()) {
      // The same comparison with `pid` decides the side in QuestionDetailTable, so both need the
      // same `pid` for avatar and side to agree.
      const std::string& avatar = f.reply_uid == pid ? detail.reply.doc_photo : q.photo;
      rows.emplace_back(QuestionAreaAskDataModel{f.content, f.intime, f.reply_uid, avatar});
    }
    for (const auto& url : f.picutres) rows.emplace_back(QuestionInfoImageModel{url, f.intime, q.photo});
  }
  return rows;
}

std::vector<QuestionDetailRows::Row> QuestionDetailRows::withTimeRows(const std::vector<Row>& messages) {
  std::vector<Row> rows;
  rows.reserve(messages.size() * 2);
  base::Date tag(0);
  for (const auto& message : messages) {
    if (auto time = timeOf(message)) {
      const base::Date date = NSDateCategory::dateWithTimeIntervalInMilliSecondSince1970(static_cast<double>(*time));
      // Measured from the last time row, not the last message: after a row at 0 seconds, a message
      // at 50 gets none and one at 100 gets its own. A gap of exactly 60 adds none, and an earlier
      // time counts as well.
      if (std::fabs(date.timeIntervalSince(tag)) > kTimeRowGap) {
        rows.emplace_back(TimeText::stringWithDate(date));
        tag = date;
      }
    }
    rows.push_back(message);
  }
  return rows;
}
