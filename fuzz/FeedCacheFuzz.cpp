// Arbitrary bytes as a feed's kept last reply (a keyed archive of the reply): unarchiving
// gives nothing or a value, never a crash; a kept value becomes a page as a reply does, and
// what it holds archives again and reads back the same.

#include <cstdint>
#include <cstdlib>

#include "Circle/CircleApi.h"
#include "FuzzSupport.h"
#include "base/KeyedArchiver.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Bytes bytes(data, data + size);
  const std::optional<base::Value> kept = base::KeyedArchiver::unarchiveValueWithData(bytes);
  if (!kept || !kept->is_object()) return 0;
  const CircleApi::FeedPage page = CircleApi::feedPageFrom(*kept);
  if (page.reply != *kept) std::abort();
  const auto again = base::KeyedArchiver::archivedDataWithRootObject(*kept);
  if (!again) return 0;
  const std::optional<base::Value> back = base::KeyedArchiver::unarchiveValueWithData(*again);
  if (!back || *back != *kept) std::abort();
  return 0;
}
