/*
 * Keeps a feed's last list reply as an archive file, with reader and writer taking their place
 * from the same path function.
 */
#include "Circle/CircleFeedCache.h"

#include "base/KeyedArchiver.h"
#include "base/Paths.h"

namespace CircleFeed {

std::filesystem::path cachePath(const char* fileName) { return base::paths::documents() / fileName; }

std::optional<base::Value> readCache(const char* fileName) {
  std::optional<base::Value> kept = base::KeyedArchiver::unarchiveValueWithFile(cachePath(fileName));
  // `kept` is tested first because the other two tests dereference it.
  if (!kept || !kept->is_object() || kept->empty()) return std::nullopt;
  return kept;
}

void writeCache(const char* fileName, const base::Value& reply) {
  base::KeyedArchiver::archiveRootObject(reply, cachePath(fileName));
}

}  // namespace CircleFeed
