// Arbitrary bytes as the JSON of a collected-literature page, read as the list reads it. No
// reply may crash the reading; an accepted reply lists exactly the objects of `list` (none
// when it is no list); a reply without `code` is never accepted.

#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "Literature/LiteratureApi.h"
#include "Tool/ApiReply.h"
#include "base/Value.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;
  const auto answer = LiteratureCollectionsApi::listFrom(reply);
  if (answer.isFailed()) std::abort();
  if (!answer.isAccepted()) return 0;
  if (!ApiReply::hasCode(reply)) std::abort();
  const base::Value& list = base::member(reply, "list");
  std::size_t objects = 0;
  if (list.is_array())
    for (const auto& row : list) objects += row.is_object() ? 1 : 0;
  if (answer.value().size() != objects) std::abort();
  for (const auto& row : answer.value())
    if (row.isShow || row.needCancel) std::abort();
  return 0;
}
