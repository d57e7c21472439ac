#pragma once
// The feeds' kept copy of their last list reply, which they show first when they open.

#include <filesystem>
#include <optional>

#include "base/Value.h"

namespace CircleFeed {

// The offline copy: the whole reply, nulls kept, as a keyed archive in the documents folder.
std::filesystem::path cachePath(const char* fileName);
// The kept reply; nothing when there is no file, it cannot be read, or it holds no object
// or an empty one.
std::optional<base::Value> readCache(const char* fileName);
void writeCache(const char* fileName, const base::Value& reply);

}  // namespace CircleFeed
