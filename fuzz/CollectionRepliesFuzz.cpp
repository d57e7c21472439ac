// Arbitrary bytes as the JSON of a collection list reply of each channel (guides, drugs,
// examination items, news) and of the collected literature, read as the collection lists
// read them: the page's rows, each mapped to its channel's item. No reply may crash a
// reading; a `list` that is no list is an empty page; only the list's objects become rows,
// and a freshly mapped item is never in the removal mode.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzSupport.h"
#include "Literature/collectMode.h"
#include "News/ArticleModel.h"
#include "News/NewsApi.h"
#include "References/ClinicGuideModel.h"
#include "References/PharmaThirdModel.h"
#include "References/ReferencesApi.h"
#include "References/SubCheckBookModel.h"
#include "base/KeyValue.h"
#include "base/Value.h"

namespace {

template <typename Model>
void mapEvery(const ApiPage<base::Value>& page) {
  for (const auto& row : page.rows) {
    auto item = std::make_shared<Model>(base::kv::from<Model>(row));
    if (item->isShow || item->needCancel) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;
  const base::Value& list = base::member(reply, "list");
  std::size_t objects = 0;
  if (list.is_array())
    for (const auto& entry : list) objects += entry.is_object() ? 1 : 0;

  const auto handbook = ReferencesApi::collectionPageFrom(reply);
  const auto news = NewsApi::collectionPageFrom(reply);
  if (handbook.rows.size() != objects || news.rows.size() != objects) std::abort();
  mapEvery<ClinicGuideModel>(handbook);
  mapEvery<PharmaThirdModel>(handbook);
  mapEvery<SubCheckBookModel>(handbook);
  mapEvery<collectMode>(handbook);
  mapEvery<ArticleModel>(news);
  return 0;
}
