// Arbitrary bytes as the JSON of a grade reply, read into the grade as the promotion home
// does, with the bars' fill and the state the application would show; and as a push-state
// reply and an upload answer. No reply may crash a reading, and a grade keeps every
// condition that is text or a number, in order.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "Questions/PromotionInfoModel.h"
#include "Tool/ApiReply.h"
#include "Tool/PictureSource.h"
#include "base/Value.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;
  const base::Value& payload = base::member(reply, "data");

  const PromotionInfoModel grade = PromotionInfoModel::from(payload);
  const base::Value& conditions = base::member(payload, "jj_where");
  std::size_t readable = 0;
  if (conditions.is_array())
    for (const auto& condition : conditions)
      if (condition.is_string() || condition.is_number() || condition.is_boolean()) ++readable;
  if (grade.jj_where.size() != readable) std::abort();
  if (!std::isfinite(grade.answerProgress()) || !std::isfinite(grade.activeProgress())) std::abort();
  if (grade.isHighest() && !grade.next.empty()) std::abort();
  (void)grade.isUnderReview();
  (void)grade.isPhotoApplication();

  (void)base::boolValue(payload);
  (void)ApiReply::answer(reply);
  const auto urls = PictureSource::uploadedUrls(reply);
  if (urls.size() > (payload.is_array() ? payload.size() : 0)) std::abort();
  return 0;
}
