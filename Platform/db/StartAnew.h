#pragma once
// Opening a store that must not lock its owner out when its file is damaged: a file that is no
// usable database, or that its owner cannot ready (its schema), or a link (a store is opened
// only as a file of its own: SQLite is told to follow no link), is moved aside (kept as
// "<name>.corrupt-<milliseconds>" for inspection, or the first of "-2", "-3", … after it that is
// free: an earlier one is never replaced), its journals removed, logged, and a new one is made
// and readied in its place. What is moved or removed is reached by the home's write rule
// (base/Files.h): a link is moved, never what it leads to, a folder is not moved, and nothing
// is changed through a folder that leads out of the home.

#include <filesystem>
#include <functional>
#include <memory>

#include "db/Database.h"

namespace db {

// The readied database at `path`; `damaged` tells whether the old file was found damaged, so
// its owner tells the doctor: then it was moved aside and started anew, or, when it could not
// be moved, null comes back and it is not used. Null too when not even a new file can be made
// and readied, or the store's folder cannot be reached.
std::shared_ptr<Database> openOrStartAnew(const std::filesystem::path& path,
                                          const std::function<bool(Database&)>& prepare, bool& damaged);
// The same for an owner that readies a file it finds otherwise than one made here: `prepare`
// hears whether the file is new (none was there, or the old one went aside).
std::shared_ptr<Database> openOrStartAnew(const std::filesystem::path& path,
                                          const std::function<bool(Database&, bool isNew)>& prepare,
                                          bool& damaged);

// Moves the damaged file at `path` aside and removes its journals, as above, for an owner that
// finds the damage later (a write its file refuses); whether it was moved.
bool setAside(const std::filesystem::path& path);

}  // namespace db
