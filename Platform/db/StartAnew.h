#pragma once
// Opening a store that must neither lock its owner out when its file is damaged nor lose it when
// it only cannot be opened now.
//
// Damaged is a store that opens and is no database, or fails its owner's check (its schema,
// its pages), or that is a link or a file with other names (a store is opened only as a file of
// its own: SQLite is told to follow no link), or whose journal (`-wal`, `-journal`) has other
// names. It is moved aside: kept as "<name>#corrupt-<milliseconds>" for inspection, or the first
// of "-2", "-3", … after it whose names are all free (an earlier one is never replaced), its
// `-wal` and `-journal` with it under that name plus their suffix, so nothing they hold is lost;
// its `-shm` (an index SQLite rebuilds) is removed; it is logged, and a new one is made and
// readied in its place. Only the newest few aside copies of a store are kept
// (base::files::keepNewestAsides): a store damaged at every start must not fill the phone.
//
// Not damaged is a store that cannot be opened now: the storage full, busy or locked by another
// connection (after a short wait), an I/O error, a file that cannot be made or opened now, or a
// state that lasts until someone changes it (a read-only file system, a link in the way). It is
// left as it is, journals and all, for a later open. A link at its `-wal`, `-journal` or `-shm`
// (which would stop every write, or lead it elsewhere) is moved aside as "<journal>#link", and so
// is an `-shm` with other names (the newest few of them kept); the store itself stays.
//
// What is moved or removed is reached by the home's write rule (base/Files.h): a link is moved,
// never what it leads to, a folder is not moved, and nothing is changed through a folder that
// leads out of the home.

#include <filesystem>
#include <functional>
#include <memory>

#include "db/Database.h"

namespace db {

// What opening a store found, for its owner to tell the user.
enum class Opening {
  Opened,       // as it was, or made new where none was
  StartedAnew,  // damaged: moved aside, and a new one made
  DamagedKept,  // damaged, but it could not be moved aside (or no new one made): not used
  Full,         // the storage is full: kept as it is, not used now
  Lasting,      // read-only, refused, a link in the way: kept as it is, not used until that changes
  NotNow,       // busy, locked, an I/O error, not to be opened now: kept as it is, not used now
};

// Removes the store at `path` with its journals and index, as the home's write rule removes a
// file: a removal needs no room, so a store that cannot be emptied where it stands (no room for
// its journal, a failing device) can still go. True when none of them stays.
bool removeWhole(const std::filesystem::path& path);

// Whether the rollback journal beside the store at `path` holds a transaction that did not end:
// SQLite takes one whose first byte is not zero for hot (pager.c, hasHotJournal) and rolls it
// back at the next open that may write. Until then the file as it stands is not the store.
bool holdsAnUnfinishedCommit(const std::filesystem::path& path);

// What a store's failure to open or write says of it, for its owner to tell (the file's damage
// is DamagedKept: the owner that finds it later sets it aside itself).
Opening openingOf(Failure failure);

struct OpenedStore {
  std::shared_ptr<Database> database;  // null unless Opened or StartedAnew
  Opening opening = Opening::Opened;
};

// The readied database at `path`, and what its open found.
OpenedStore openOrStartAnew(const std::filesystem::path& path, const std::function<bool(Database&)>& prepare);
// The same for an owner that readies a file it finds otherwise than one made here: `prepare`
// hears whether the file is new (none was there, an empty one, or the old one went aside). An
// empty file is no store, so no damage: it is made anew in its place without a word.
OpenedStore openOrStartAnew(const std::filesystem::path& path,
                            const std::function<bool(Database&, bool isNew)>& prepare);

// Moves the damaged file at `path` aside with its journals, as above, for an owner that finds
// the damage later (a write its file refuses); whether it was moved.
bool setAside(const std::filesystem::path& path);

}  // namespace db
