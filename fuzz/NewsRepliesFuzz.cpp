// Arbitrary bytes as the JSON of a news list or search reply, read as a page of rows and
// each row as an article and as each handbook record, then made into the copy the list's
// file keeps; and as a state reply. No reply may crash a reading; a state comes exactly
// when `list` is an object;
// a page comes unless `list` is there as something other than a list or null, it holds
// exactly the object rows, and the kept copy is always a property list, so a row holding
// null never keeps a file from being written.

#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "News/ArticleModel.h"
#include "News/NewsApi.h"
#include "References/ClinicGuideModel.h"
#include "References/PharmaThirdModel.h"
#include "References/SubCheckBookModel.h"
#include "Tool/CommonTool.h"
#include "base/KeyValue.h"
#include "base/PropertyList.h"
#include "base/Value.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;
  const base::Value& list = base::member(reply, "list");

  if (NewsApi::stateFrom(reply).has_value() != list.is_object()) std::abort();

  const auto page = NewsApi::articlePageFrom(reply);
  if (page.has_value() != (list.is_array() || list.is_null())) std::abort();
  if (!page) return 0;
  std::size_t objects = 0;
  if (list.is_array())
    for (const auto& row : list) objects += row.is_object() ? 1 : 0;
  if (page->rows.size() != objects) std::abort();

  for (const auto& row : page->rows) {
    const ArticleModel article = base::kv::from<ArticleModel>(row);
    if (article.isShow || article.needCancel) std::abort();
    const auto guide = base::kv::from<ClinicGuideModel>(row);
    if (guide.state() != ClinicGuideModel::Idle || !guide.downloadurl.empty()) std::abort();
    (void)base::kv::from<SubCheckBookModel>(row);
    (void)base::kv::from<PharmaThirdModel>(row);
  }
  if (!base::isPropertyList(CommonTool::nullArr(page->rows))) std::abort();
  return 0;
}
