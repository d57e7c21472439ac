// Arbitrary bytes as the JSON of a handbook state, praise or collect reply, read as the
// item pages and the guide page read them. No reply may crash a reading; a reply without
// a code is never an outcome; a state whose `list` is no object is never collected.

#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "References/ReferencesApi.h"
#include "Tool/ApiReply.h"
#include "base/Value.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;
  const auto outcome = ReferencesApi::outcomeFrom(reply);
  if (outcome.isAccepted() != ApiReply::hasCode(reply)) std::abort();
  // The outcome's code is the reply's: the same answer to every code a screen compares.
  for (const std::int64_t compared : {0, 1, 2, -1})
    if (outcome.isAccepted() && (outcome.value().code == compared) != (ApiReply::code(reply) == compared)) std::abort();
  const bool collected = ReferencesApi::itemStateFrom(reply).iscollection;
  if (collected && !base::member(reply, "list").is_object()) std::abort();
  return 0;
}
