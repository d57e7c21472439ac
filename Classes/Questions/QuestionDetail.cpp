/*
 * Copies the reply's `data` object key by key into a QuestionDetail. The question's fields, the
 * doctor's reply and the grants lie side by side in `data`, while pictures and follow-ups are
 * lists that are type-checked before they are walked. Follow-ups pass through the same text, time
 * and list readers as the question itself.
 */
#include "Questions/QuestionDetail.h"

namespace {

// The texts of an array; anything else holds none, and an element that is no text is skipped.
std::vector<std::string> texts(const base::Value& list) {
  std::vector<std::string> result;
  if (!list.is_array()) return result;
  for (const auto& element : list)
    if (element.is_string()) result.push_back(element.get<std::string>());
  return result;
}

std::int64_t time(const base::Value& object, std::string_view key) {
  return base::integerValue(base::member(object, key));
}

}  // namespace

QuestionDetail QuestionDetail::from(const base::Value& data) {
  QuestionDetail detail;
  auto text = [&data](std::string_view key) { return base::stringMember(data, key); };
  detail.rid = text("rid");
  QuestionInfoModel& q = detail.question;
  q.questionId = text("id");
  q.createtime = time(data, "intime");
  q.age = text("age");
  q.sex = text("sex");
  q.title = text("title");
  q.isQuick = text("isQuick");
  q.box_num = text("box_num");
  q.isEdit = text("isEdit");
  q.detail_1 = text("detail_1");
  q.detail_2 = text("detail_2");
  q.detail_3 = text("detail_3");
  q.subject_pidName = text("subject_pidName");
  q.subjectName = text("subjectName");
  q.photo = text("photo");
  q.subject_pid = text("subject_pid");
  q.subject = text("subject");
  q.suggest = text("suggest");
  detail.picture = texts(base::member(data, "picture"));
  // The braces fill the reply by position: its text, its time, then the doctor's avatar.
  detail.reply = {text("rep_content"), time(data, "rep_intime"), text("doc_photo")};
  if (const base::Value& followUps = base::member(data, "zhuiwen"); followUps.is_array()) {
    for (const auto& f : followUps) {
      // An element that is no object is dropped whole, so `zhuiwen` can be shorter than the list
      // received.
      if (!f.is_object()) continue;
      // Filled by position in the order FollowUp declares its fields; reordering those would mix
      // up content and reply_uid without a compile error.
      detail.zhuiwen.push_back({base::stringMember(f, "content"), time(f, "intime"), base::stringMember(f, "reply_uid"),
                                texts(base::member(f, "picutres"))});
    }
  }
  detail.isTou = text("isTou");
  detail.allowSkip = text("allowSkip");
  return detail;
}
