// Arbitrary bytes as the JSON of a list of doctors ("doctor_list_all"), read as the list
// screen reads it: through the reply's envelope, then its `data`. No JSON may crash the
// reading; an accepted list needs `code` 0 and a `data` that is a list or nothing; every
// doctor comes from an object of it and carries an id of digits.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Circle/CircleApi.h"
#include "Circle/CircleFeedParts.h"
#include "FuzzSupport.h"
#include "Tool/ApiReply.h"
#include "base/Value.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;

  const auto envelope = ApiReply::answer(reply);
  if (!envelope.isAccepted()) return 0;
  const auto answer = CircleApi::doctorListOf(reply);
  const base::Value& list = base::member(reply, "data");
  const bool usable = list.is_null() || list.is_array();
  if (answer.isAccepted() != usable) std::abort();
  if (!answer.isAccepted()) return 0;
  std::size_t objects = 0;
  if (list.is_array())
    for (const auto& entry : list) objects += entry.is_object() ? 1 : 0;
  if (answer.value().size() > objects) std::abort();
  for (const userInfoMode& doctor : answer.value())
    if (!CircleFeed::isServerId(doctor.userid)) std::abort();
  return 0;
}
