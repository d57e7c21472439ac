#pragma once
// Opening a store that must not lock its owner out when its file is damaged: a regular file
// that is no usable database, or that its owner cannot ready (its schema), is moved aside (kept as
// "<name>.corrupt-<milliseconds>" for inspection, its journals removed), logged, and a new
// one is made and readied in its place.

#include <filesystem>
#include <functional>
#include <memory>

#include "db/Database.h"

namespace db {

// The readied database at `path`; `startedAnew` tells whether the old file was moved aside.
// Null when not even a new file can be made and readied.
std::shared_ptr<Database> openOrStartAnew(const std::filesystem::path& path,
                                          const std::function<bool(Database&)>& prepare, bool& startedAnew);

}  // namespace db
