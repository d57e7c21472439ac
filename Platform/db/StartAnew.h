#pragma once
// Opening a store that must not lock its owner out when its file is damaged: a regular file
// that is no usable database, or that its owner cannot ready (its schema), is moved aside (kept as
// "<name>.corrupt-<milliseconds>" for inspection, its journals removed), logged, and a new
// one is made and readied in its place. Only a regular file that lies, with every link on its
// way resolved, inside the home is moved or removed; a link, a folder or a file elsewhere is
// nobody's store to change.

#include <filesystem>
#include <functional>
#include <memory>

#include "db/Database.h"

namespace db {

// The readied database at `path`; `startedAnew` tells whether the old file was moved aside.
// Null when not even a new file can be made and readied.
std::shared_ptr<Database> openOrStartAnew(const std::filesystem::path& path,
                                          const std::function<bool(Database&)>& prepare, bool& startedAnew);
// The same for an owner that readies a file it finds otherwise than one made here: `prepare`
// hears whether the file is new (none was there, or the old one went aside).
std::shared_ptr<Database> openOrStartAnew(const std::filesystem::path& path,
                                          const std::function<bool(Database&, bool isNew)>& prepare,
                                          bool& startedAnew);

// Moves the damaged file at `path` aside and removes its journals, as above, for an owner that
// finds the damage later (a write its file refuses); whether it was moved.
bool setAside(const std::filesystem::path& path);

}  // namespace db
