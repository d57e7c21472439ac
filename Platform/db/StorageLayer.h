#pragma once
// The stores' file layer: SQLite's own, wrapped so that a store fails as a full or failing
// device would. While the home's storage is full (base/Storage.h) every store's writes (and the
// growth of a WAL's shared index) fail with "database or disk is full" and ENOSPC; a test may
// also make the stores opened during its scope fail that way, or with a disk I/O error (EIO) on
// reads and writes. A write that finds no room for any reason the system gives (base/Storage.h,
// isNoRoom) fails as on a full device. A file that may not be opened to write is opened to read,
// as SQLite's own layer does; one that could not be made is told by what its folder says of a
// write (a read-only file system, rights refused). Installed as SQLite's default before the first store opens.
// Every open for writing, write, sync, truncation and removal of a store's file is a durable step
// (base/DurableSteps.h), and so is each sync of a folder SQLite's own layer makes (after a new
// journal's first sync, after a journal's removal at the EXTRA level), so that a watched run sees
// every step that makes a store's commit last.

#include <string>

namespace db::storage_layer {

// Makes the layer SQLite's default; once per process, before any connection opens.
void install();

// The name a store is opened by: `name` under its open folder `folder`. SQLite takes a whole
// path of no more than 512 bytes, and a home may lie deeper than that; this name is short
// wherever the folder lies, and the layer hands it on as it is, resolving no link on its way
// (the file itself still may not be one). It holds while the folder stays open.
std::string nameInFolder(int folder, const std::string& name);

// The system's error number behind this thread's last failure of a store's file (its open, a
// write, a truncation, a sync), as the layer met it; 0 when none was met since it was forgotten.
// A call a signal interrupted (EINTR) is made again, never a failure; the open, write, truncation
// and sync of every store's file meet a test's faults (base/FileCalls.h).
int lastSystemError();
// Forgets it, as a statement begins.
void forgetLastSystemError();

// What the stores opened while a test's scope stands meet.
enum class Fault { None, Full, IoError };

// A test's scope: the stores opened from now on, while it stands, meet the fault set() gives
// (none at first); stores opened before go on as the device lets them.
void beginTestScope();
void endTestScope();
void setTestFault(Fault fault);

}  // namespace db::storage_layer
