// Arbitrary bytes as the JSON of the circle's notice replies ("message_list", "my_message").
// No JSON may crash a reading; notices come only from a reply whose `list` is a list, one
// for each object in it and in its order; an author's id is the text sent, whole; only kind
// 8 is a visit to the profile.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Circle/CircleApi.h"
#include "Circle/NOTInformation.h"
#include "FuzzSupport.h"
#include "base/Value.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;

  const auto notices = CircleApi::noticesFrom(reply);
  const base::Value& list = base::member(reply, "list");
  if (notices.has_value() != list.is_array()) std::abort();
  if (!notices) return 0;
  std::size_t at = 0;
  for (const base::Value& item : list) {
    if (!item.is_object()) continue;
    if (at >= notices->size()) std::abort();
    const NOTInformation& notice = (*notices)[at++];
    const base::Value& id = base::member(base::member(item, "userrow"), "userid");
    if (id.is_string() && notice.user.userid != id.get<std::string>()) std::abort();
    // A visit to the profile is kind 8; a kind without a digit ("abc") is none.
    if (notice.type == "8" && !notice.isProfileVisit()) std::abort();
    if (notice.type.find_first_of("0123456789") == std::string::npos && notice.isProfileVisit()) std::abort();
  }
  if (at != notices->size()) std::abort();
  return 0;
}
