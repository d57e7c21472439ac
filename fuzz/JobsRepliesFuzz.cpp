// Arbitrary bytes as the JSON of a job centre reply, read as the job service's commands read
// an accepted one: a page of each of the three job lists, a job's detail, the resume's
// address and whether it is shown, and a page of a search. No reply may crash a reading; a
// reply without `code` is never accepted; a list page comes only from an object `list`,
// keeps only object rows with a job id, never more than the rows given, and never counts
// below 0; a detail comes only from an object `list`; a search only from a list
// `list`.`data`, keeping exactly its object rows and promising more only when it brought any.

#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "Jobs/EmployHomeModel.h"
#include "Jobs/JobsApi.h"
#include "Tool/ApiReply.h"
#include "base/Value.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;
  const auto envelope = ApiReply::answer(reply);
  if (envelope.isAccepted() && !ApiReply::hasCode(reply)) std::abort();
  if (!envelope.isAccepted()) return 0;
  const base::Value& list = base::member(reply, "list");

  const std::size_t rows = fuzz::objectsIn(base::member(list, "list"));
  for (const auto kind : {JobsApi::List::Offers, JobsApi::List::Collected, JobsApi::List::Delivered}) {
    const auto page = JobsApi::jobPageFrom(reply, kind);
    if (page.isAccepted() != list.is_object()) std::abort();
    if (!page.isAccepted()) continue;
    if (page.value().count < 0 || page.value().rows.size() > rows) std::abort();
    for (const auto& job : page.value().rows)
      if (job.jobId.empty()) std::abort();
  }

  if (JobsApi::jobDetailFrom(reply).isAccepted() != list.is_object()) std::abort();
  if (!JobsApi::resumeAddressFrom(reply).isAccepted() || !JobsApi::resumeVisibleFrom(reply).isAccepted()) std::abort();

  const base::Value& found = base::member(list, "data");
  const auto search = JobsApi::searchPageFrom(reply);
  if (search.isAccepted() != found.is_array()) std::abort();
  if (search.isAccepted()) {
    const std::size_t objects = fuzz::objectsIn(found);
    if (search.value().rows.size() != objects || search.value().more != (objects > 0)) std::abort();
  }
  return 0;
}
