// Arbitrary bytes as the JSON of a guide list or department reply, read as the guide list
// and the picker read them. No reply may crash a reading; a list page holds exactly the
// object entries of `list` (none when `list` is no list), its rows start idle with no
// download, `more` only with a total above the rows; the departments are exactly the
// object entries of `list`.

#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "References/ReferencesApi.h"
#include "base/Value.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;
  const base::Value& list = base::member(reply, "list");
  std::size_t objects = 0;
  if (list.is_array())
    for (const auto& row : list) objects += row.is_object() ? 1 : 0;

  const auto page = ReferencesApi::guidePageFrom(reply);
  if (page.rows.size() != objects) std::abort();
  for (const auto& guide : page.rows)
    if (guide.state() != ClinicGuideModel::Idle || !guide.downloadurl.empty() || guide.hasBdLoader()) std::abort();
  if (page.more && (!page.total || *page.total <= static_cast<int>(page.rows.size()))) std::abort();

  const base::Value departments = ReferencesApi::departmentsFrom(reply);
  if (!departments.is_array() || departments.size() != objects) std::abort();
  return 0;
}
