// Arbitrary bytes as the JSON of a literature search reply, read as the search reads it, then
// each record measured for its row. No reply may crash the reading; the total is never
// negative; records come exactly for an accepted reply whose `Records` is no null, and they
// are the objects of `Records` alone; a refusal carries a text to show.

#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "Literature/ArticleTableViewCell.h"
#include "Literature/LiteratureApi.h"
#include "Tool/ApiReply.h"
#include "base/Value.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;
  const auto answer = LiteratureApi::searchPageFrom(reply);
  if (answer.isFailed()) std::abort();
  if (answer.isRefused()) {
    if (answer.text().empty() && !ApiReply::hasCode(reply)) std::abort();
    return 0;
  }
  const LiteratureApi::SearchPage& page = answer.value();
  if (page.total < 0) std::abort();
  const base::Value& records = base::member(reply, "Records");
  if (page.records.has_value() == records.is_null()) std::abort();
  if (!page.records) return 0;
  std::size_t objects = 0;
  if (records.is_array())
    for (const auto& record : records) objects += record.is_object() ? 1 : 0;
  if (page.records->size() != objects) std::abort();
  for (const auto& record : *page.records)
    if (ArticleTableViewCell::heightFor(record, 375) < 30) std::abort();
  return 0;
}
