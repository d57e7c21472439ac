#pragma once
// The question of a question's detail: the asker, the department and the three parts of
// the description, and the flags the server grants the doctor on it.

#include <cstdint>
#include <string>

struct QuestionInfoModel {
  std::string questionId;
  // When it was asked, in seconds or milliseconds since 1970.
  std::int64_t createtime = 0;
  std::string age;
  std::string sex;
  std::string title;
  // "1" when quick replies are offered.
  std::string isQuick;
  // "1" for the low answering bar.
  std::string box_num;
  // "1": the department may be corrected (a waiting question) or the reply edited (an own reply).
  std::string isEdit;
  // The illness, the treatment so far, the help wanted.
  std::string detail_1;
  std::string detail_2;
  std::string detail_3;
  std::string subject_pidName;
  std::string subjectName;
  // The asker's avatar.
  std::string photo;
  // The department codes, known only for a question that waits for the doctor.
  std::string subject_pid;
  std::string subject;
  // The doctor's answer as stored, "<b>" markers and all.
  std::string suggest;
};
