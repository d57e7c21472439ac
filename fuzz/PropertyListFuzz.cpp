// Arbitrary bytes as a property list, XML or binary (resource pickers, cached first pages,
// user defaults): the reader must refuse or read them, never crash, and a tree it read must
// write out in binary and read back the same, written again to the same bytes; its XML, where
// XML spells its dates, must read back and write again to the same text.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "base/PropertyList.h"
#include "base/PropertyListFormats.h"
#include "base/Value.h"

namespace {

// NaN never equals itself; a tree holding one is compared by its shape alone.
bool holdsNaN(const base::Value& value) {
  if (value.is_number_float()) return std::isnan(value.get<double>());
  if (value.is_structured())
    for (const auto& child : value)
      if (holdsNaN(child)) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  auto tree = base::propertyListFromBytes(fuzz::text(data, size));
  if (!tree) return 0;
  // What is read can be saved: dates, depth, sharing and size alike.
  if (!base::isPropertyList(*tree)) std::abort();
  auto binary = base::binaryPropertyList(*tree);
  if (!binary) std::abort();
  auto back = base::propertyListFromBytes(*binary);
  if (!back) std::abort();
  if (!holdsNaN(*tree) && *back != *tree) std::abort();
  if (base::binaryPropertyList(*back) != binary) std::abort();
  // XML spells no date beyond its years. It keeps dates to whole seconds: its own text, not
  // the tree, comes back whole.
  const auto xml = base::detail::xmlPropertyListText(*tree);
  if (!xml) return 0;
  auto fromXml = base::propertyListFromBytes(*xml);
  if (!fromXml || base::detail::xmlPropertyListText(*fromXml) != xml) std::abort();
  return 0;
}
