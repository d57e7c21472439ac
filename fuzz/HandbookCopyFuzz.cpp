// Arbitrary bytes as an offline copy of the drug reference (a dictionary whose `list` holds
// the categories) or of the examination handbook (an array of rows), as read back from the
// documents folder: the reader refuses or reads them, never crashes, and the rows taken
// from a copy are objects that show their text.

#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "References/PharmaModel.h"
#include "References/ReferencesApi.h"
#include "base/KeyValue.h"
#include "base/PropertyList.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const auto copy = base::propertyListFromBytes(fuzz::text(data, size));
  if (!copy) return 0;
  base::Value asReply = base::Value::object();
  if (copy->is_object())
    asReply = *copy;
  else if (copy->is_array())
    asReply["list"] = *copy;
  for (const auto& row : ReferencesApi::handbookPageFrom(asReply, "name").rows) {
    if (!row.is_object()) std::abort();
    for (const auto& sub : base::kv::from<PharmaModel>(row).subCategories())
      if (!sub.is_object()) std::abort();
  }
  return 0;
}
