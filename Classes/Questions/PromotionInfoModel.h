#pragma once
// The answerer's grade as the server tells it: the kind of answerer, the present and next
// grade, the two counts that fill the home's bars, the conditions of the next grade and how
// (and whether) the doctor may apply for it. Every value is kept as the server's text; an
// empty model stands for a grade not yet read.

#include <string>
#include <tuple>
#include <vector>

#include "base/KeyValue.h"

struct PromotionInfoModel {
  // 1 physician, 2 dietitian, anything else psychological counsellor.
  std::string usertype;
  std::string medal_name;
  // Days of answering: fills the answers bar over kAnswerDays.
  std::string losedate_tp;
  // Active days: fills the activity bar over kActiveDays.
  std::string hy;
  // The conditions of the next grade, one text each.
  std::vector<std::string> jj_where;
  // The next grade; empty at the highest.
  std::string next;
  // Whether the reply named the next grade at all: a grade not yet read (or a reply
  // without `next`) is no highest grade.
  bool hasNext = false;
  // "1" adds the note on active days under the conditions.
  std::string note;
  // "1" offers the application.
  std::string click;
  // The command of the application; kPhotoApplication sends a certificate photo.
  std::string type;
  // 1 to 5: an application awaits review.
  std::string sq_status;

  static constexpr int kAnswerDays = 30;
  static constexpr int kActiveDays = 22;
  static constexpr const char* kPhotoApplication = "save_smrenz";

  static auto fields() {
    namespace kv = base::kv;
    using M = PromotionInfoModel;
    return std::tuple(kv::field("usertype", &M::usertype), kv::field("medal_name", &M::medal_name),
                      kv::field("losedate_tp", &M::losedate_tp), kv::field("hy", &M::hy),
                      kv::field("jj_where", &M::jj_where), kv::field("next", &M::next), kv::field("note", &M::note),
                      kv::field("click", &M::click), kv::field("type", &M::type),
                      kv::field("sq_status", &M::sq_status));
  }

  // The model of a grade reply's `data` object.
  static PromotionInfoModel from(const base::Value& data);

  // How far each bar is filled, from the counts' leading whole numbers; may lie outside 0…1.
  double answerProgress() const;
  double activeProgress() const;
  // Whether the application is a certificate photo upload.
  bool isPhotoApplication() const { return type == kPhotoApplication; }
  // Whether the present grade is the highest.
  bool isHighest() const { return hasNext && next.empty(); }
  // Whether an application awaits review.
  bool isUnderReview() const;
};
