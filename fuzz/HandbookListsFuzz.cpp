// Arbitrary bytes as the JSON of a drug category, drug list or examination reply, read as
// the drug reference and the examination handbook read them. No reply may crash a reading;
// every row kept is an object that shows its text; a category's sub-categories are objects;
// the rows, nulls made empty texts, always make a property list for the offline copies.

#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "References/CheckBookModel.h"
#include "References/PharmaModel.h"
#include "References/PharmaThirdModel.h"
#include "References/ReferencesApi.h"
#include "References/SubCheckBookModel.h"
#include "Tool/CommonTool.h"
#include "base/KeyValue.h"
#include "base/PropertyList.h"
#include "base/Value.h"

namespace {

void checkRows(const ReferencesApi::HandbookPage& page, const char* key) {
  base::Value rows = base::Value::array();
  for (const auto& row : page.rows) {
    if (!row.is_object()) std::abort();
    const base::Value& shown = base::member(row, key);
    if (!shown.is_number() && !(shown.is_string() && !shown.get_ref<const std::string&>().empty())) std::abort();
    rows.push_back(row);
  }
  const base::Value copy = CommonTool::nullArr(rows);
  if (!base::binaryPropertyList(copy) && base::isPropertyList(copy)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;
  const auto categories = ReferencesApi::handbookPageFrom(reply, "name");
  checkRows(categories, "name");
  for (const auto& row : categories.rows) {
    const auto category = base::kv::from<PharmaModel>(row);
    for (const auto& sub : category.subCategories())
      if (!sub.is_object()) std::abort();
    base::kv::toValue(category);
    base::kv::from<CheckBookModel>(row);
  }
  const auto items = ReferencesApi::handbookPageFrom(reply, "title");
  checkRows(items, "title");
  for (const auto& row : items.rows) {
    base::kv::from<PharmaThirdModel>(row);
    base::kv::from<SubCheckBookModel>(row);
  }
  return 0;
}
