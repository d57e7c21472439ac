/*
 * Builds the model from the reply's data and derives the bars' fill and the review state from its
 * texts.
 */
#include "Questions/PromotionInfoModel.h"

PromotionInfoModel PromotionInfoModel::from(const base::Value& data) {
  PromotionInfoModel model = base::kv::from<PromotionInfoModel>(data);
  // A null or missing `next` leaves `hasNext` false, so only a `next` that was sent empty means
  // the highest grade.
  const base::Value& next = base::member(data, "next");
  model.hasNext = next.is_string() || next.is_number();
  return model;
}

double PromotionInfoModel::answerProgress() const {
  return static_cast<double>(base::intValue(losedate_tp)) / kAnswerDays;
}

double PromotionInfoModel::activeProgress() const { return static_cast<double>(base::intValue(hy)) / kActiveDays; }

bool PromotionInfoModel::isUnderReview() const {
  for (const char* status : {"1", "2", "3", "4", "5"})
    if (sq_status == status) return true;
  return false;
}
