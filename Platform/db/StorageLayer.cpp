#include "db/StorageLayer.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

#include "base/FileCalls.h"
#include "base/Storage.h"

namespace db::storage_layer {

namespace {

// Where the open folders of this process are named (nameInFolder).
constexpr std::string_view kOpenFolders = "/proc/self/fd/";

std::atomic<Fault> testFault{Fault::None};
std::atomic<int> testScopes{0};
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs layer;

struct LayerFile {
  sqlite3_file base;
  sqlite3_file* real;  // the real layer's file, right after this one
  bool underTest;      // opened while a test's scope stood
  const char* name;    // as opened: SQLite keeps it until the file closes; null for a temporary one
};

// The system's error behind this thread's last failure in the layer: SQLite asks for it after
// the failure (xGetLastError), when errno may say something else.
thread_local int lastFailure = 0;

LayerFile* layerOf(sqlite3_file* file) { return reinterpret_cast<LayerFile*>(file); }
sqlite3_file* realOf(sqlite3_file* file) { return layerOf(file)->real; }

Fault faultOf(sqlite3_file* file) {
  if (base::storage::isFull()) return Fault::Full;
  return layerOf(file)->underTest ? testFault.load() : Fault::None;
}

// The failure a write meets now: `full` on a full device, `ioError` on a failing one.
int writeFailure(sqlite3_file* file, int full, int ioError) {
  switch (faultOf(file)) {
    case Fault::Full:
      if (base::storage::isFull()) base::storage::refuse();
      return full;
    case Fault::IoError:
      return ioError;
    default:
      return SQLITE_OK;
  }
}

// The error number the real layer kept for the file's last failure.
int realErrno(sqlite3_file* file) {
  int kept = 0;
  return realOf(file)->pMethods->xFileControl(realOf(file), SQLITE_FCNTL_LAST_ERRNO, &kept) == SQLITE_OK ? kept
                                                                                                      : errno;
}

// A write, truncation or sync of the real layer, or the failure a test's fault on that call of the
// file (base/FileCalls.h) makes of it (`failure`, or SQLITE_FULL for want of room). One that a
// signal interrupted (EINTR) says only that it was not made: it is made again. SQLite makes its
// own writes and truncations again; not its syncs.
template <typename Call>
int throughFaults(sqlite3_file* file, base::files::FileCall call, int failure, Call real) {
  for (;;) {
    const char* name = layerOf(file)->name;
    int status = SQLITE_OK;
    int why = name ? base::files::dueFault(call, name, base::durable::Layer::Stores) : 0;
    if (why != 0) {
      status = base::storage::isNoRoom(why) ? SQLITE_FULL : failure;
    } else {
      status = real();
      if (status == SQLITE_OK) return status;
      why = realErrno(file);
    }
    if (why == EINTR) continue;
    lastFailure = why;
    errno = why;
    return status;
  }
}

int layerClose(sqlite3_file* file) { return realOf(file)->pMethods->xClose(realOf(file)); }
int layerRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  if (faultOf(file) == Fault::IoError) return SQLITE_IOERR_READ;
  return realOf(file)->pMethods->xRead(realOf(file), buffer, amount, offset);
}
int layerWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  if (const int failed = writeFailure(file, SQLITE_FULL, SQLITE_IOERR_WRITE)) return failed;
  const int status = throughFaults(file, base::files::FileCall::Write, SQLITE_IOERR_WRITE, [&] {
    return realOf(file)->pMethods->xWrite(realOf(file), buffer, amount, offset);
  });
  // SQLite calls only ENOSPC a full device; a file that may grow no larger (EFBIG, past the
  // process's size limit) or a spent quota has no room either, and its error number would be gone
  // by the time the failure is asked about.
  return status == SQLITE_IOERR_WRITE && base::storage::isNoRoom(lastFailure) ? SQLITE_FULL : status;
}
int layerTruncate(sqlite3_file* file, sqlite3_int64 size) {
  if (const int failed = writeFailure(file, SQLITE_FULL, SQLITE_IOERR_TRUNCATE)) return failed;
  return throughFaults(file, base::files::FileCall::Truncate, SQLITE_IOERR_TRUNCATE,
                       [&] { return realOf(file)->pMethods->xTruncate(realOf(file), size); });
}
int layerSync(sqlite3_file* file, int flags) {
  if (const int failed = writeFailure(file, SQLITE_FULL, SQLITE_IOERR_FSYNC)) return failed;
  return throughFaults(file, base::files::FileCall::Sync, SQLITE_IOERR_FSYNC,
                       [&] { return realOf(file)->pMethods->xSync(realOf(file), flags); });
}
int layerFileSize(sqlite3_file* file, sqlite3_int64* size) {
  return realOf(file)->pMethods->xFileSize(realOf(file), size);
}
int layerLock(sqlite3_file* file, int level) { return realOf(file)->pMethods->xLock(realOf(file), level); }
int layerUnlock(sqlite3_file* file, int level) { return realOf(file)->pMethods->xUnlock(realOf(file), level); }
int layerCheckReservedLock(sqlite3_file* file, int* out) {
  return realOf(file)->pMethods->xCheckReservedLock(realOf(file), out);
}
int layerFileControl(sqlite3_file* file, int op, void* arg) {
  return realOf(file)->pMethods->xFileControl(realOf(file), op, arg);
}
int layerSectorSize(sqlite3_file* file) { return realOf(file)->pMethods->xSectorSize(realOf(file)); }
int layerDeviceCharacteristics(sqlite3_file* file) {
  return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}
// A WAL's shared index is a file grown on first use: on a full device that growth fails.
int layerShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** out) {
  if (const int failed = writeFailure(file, SQLITE_IOERR_SHMSIZE, SQLITE_IOERR_SHMMAP)) return failed;
  return realOf(file)->pMethods->xShmMap(realOf(file), page, pageSize, extend, out);
}
int layerShmLock(sqlite3_file* file, int offset, int n, int flags) {
  return realOf(file)->pMethods->xShmLock(realOf(file), offset, n, flags);
}
void layerShmBarrier(sqlite3_file* file) { realOf(file)->pMethods->xShmBarrier(realOf(file)); }
int layerShmUnmap(sqlite3_file* file, int deleteFlag) {
  return realOf(file)->pMethods->xShmUnmap(realOf(file), deleteFlag);
}
// Pages read by mapping bypass xRead: with a failure set, SQLite is told to read instead.
int layerFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
  if (faultOf(file) != Fault::None) {
    *out = nullptr;
    return SQLITE_OK;
  }
  return realOf(file)->pMethods->xFetch(realOf(file), offset, amount, out);
}
int layerUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
  return realOf(file)->pMethods->xUnfetch(realOf(file), offset, page);
}

const sqlite3_io_methods layerMethods = {
    3,           layerClose,     layerRead,     layerWrite,     layerTruncate,   layerSync,
    layerFileSize, layerLock,     layerUnlock,   layerCheckReservedLock, layerFileControl, layerSectorSize,
    layerDeviceCharacteristics, layerShmMap, layerShmLock, layerShmBarrier, layerShmUnmap, layerFetch,
    layerUnfetch,
};

// The folder a file of a store is named in.
std::string folderOf(std::string_view file) {
  const auto slash = file.rfind('/');
  return std::string(slash == std::string_view::npos ? std::string_view(".") : file.substr(0, slash));
}

// Why the file `name` could not be made: SQLite's own layer, refused a file it would make, tries
// to open it read-only and finds none (ENOENT), which says nothing of the refusal; its folder
// does (a read-only file system, rights refused). ENOENT while the folder takes a write.
int whyNotMade(const char* name) {
  return ::faccessat(AT_FDCWD, folderOf(name).c_str(), W_OK, AT_EACCESS) == 0 ? ENOENT : errno;
}

int layerOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* opened = layerOf(file);
  opened->base.pMethods = nullptr;
  opened->real = reinterpret_cast<sqlite3_file*>(opened + 1);
  opened->underTest = testScopes.load() > 0;
  opened->name = name;
  int status = SQLITE_OK;
  for (;;) {
    // A watched run's or a test's fault on the open of a file the store writes (base/FileCalls.h).
    const int why = name && (flags & SQLITE_OPEN_READWRITE)
                        ? base::files::dueFault(base::files::FileCall::Open, name, base::durable::Layer::Stores)
                        : 0;
    if (why == EINTR) continue;
    if (why != 0) {
      // As SQLite's own layer does with a file it may not open to write: it opens it to read,
      // and a file that is there reads.
      const int reading = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
      status = realVfs->xOpen(realVfs, name, opened->real, reading, outFlags);
      if (opened->real->pMethods) opened->base.pMethods = &layerMethods;
      lastFailure = errno = why;
      return status == SQLITE_OK ? SQLITE_OK : SQLITE_CANTOPEN;
    }
    break;
  }
  status = realVfs->xOpen(realVfs, name, opened->real, flags, outFlags);
  if (status != SQLITE_OK) lastFailure = errno == ENOENT && name && (flags & SQLITE_OPEN_CREATE) ? whyNotMade(name) : errno;
  if (opened->real->pMethods) opened->base.pMethods = &layerMethods;
  return status;
}
int layerDelete(sqlite3_vfs*, const char* name, int syncDir) {
  // Only a file that is there is a removal to fail (and a step of a watched run): its existence
  // is asked only while a run is watched or a test's fault is due.
  const auto there = [name] {
    int found = 0;
    return realVfs->xAccess(realVfs, name, SQLITE_ACCESS_EXISTS, &found) == SQLITE_OK && found != 0;
  };
  const bool watched = base::durable::watched();
  if (!watched || there()) {
    const int failure = base::files::dueFault(base::files::FileCall::Remove, name, base::durable::Layer::Stores);
    if (failure != 0 && failure != EINTR && (watched || there())) {
      // What SQLite asks for after the failure, as a removal's own error would be kept.
      lastFailure = errno = failure;
      return SQLITE_IOERR_DELETE;
    }
  }
  const int status = realVfs->xDelete(realVfs, name, syncDir);
  // The system's error behind a removal that failed, for the store's owner to tell.
  if (status != SQLITE_OK && status != SQLITE_IOERR_DELETE_NOENT && (status & 0xff) == SQLITE_IOERR) lastFailure = errno;
  return status;
}
int layerAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  return realVfs->xAccess(realVfs, name, flags, out);
}
int layerFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  if (!std::string_view(name).starts_with(kOpenFolders)) return realVfs->xFullPathname(realVfs, name, size, out);
  // SQLite's own resolution would follow the folder's descriptor back to its whole path.
  const std::size_t length = std::strlen(name);
  if (length >= static_cast<std::size_t>(size)) return SQLITE_CANTOPEN;
  std::memcpy(out, name, length + 1);
  struct stat status {};
  // As SQLite tells of a name that is a link, for a connection that follows none.
  return ::lstat(name, &status) == 0 && S_ISLNK(status.st_mode) ? SQLITE_OK_SYMLINK : SQLITE_OK;
}
void* layerDlOpen(sqlite3_vfs*, const char* name) { return realVfs->xDlOpen(realVfs, name); }
void layerDlError(sqlite3_vfs*, int size, char* out) { realVfs->xDlError(realVfs, size, out); }
void (*layerDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return realVfs->xDlSym(realVfs, handle, symbol);
}
void layerDlClose(sqlite3_vfs*, void* handle) { realVfs->xDlClose(realVfs, handle); }
int layerRandomness(sqlite3_vfs*, int size, char* out) { return realVfs->xRandomness(realVfs, size, out); }
int layerSleep(sqlite3_vfs*, int microseconds) { return realVfs->xSleep(realVfs, microseconds); }
int layerCurrentTime(sqlite3_vfs*, double* out) { return realVfs->xCurrentTime(realVfs, out); }
// What the failing device would say: the error number behind the last failure.
int layerGetLastError(sqlite3_vfs*, int size, char* out) {
  if (base::storage::isFull()) return ENOSPC;
  switch (testScopes.load() > 0 ? testFault.load() : Fault::None) {
    case Fault::Full:
      return ENOSPC;
    case Fault::IoError:
      return EIO;
    default:
      if (const int kept = lastFailure) return kept;
      return realVfs->xGetLastError(realVfs, size, out);
  }
}
int layerCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return realVfs->xCurrentTimeInt64(realVfs, out); }

// SQLite's own layer opens a folder only to sync it, at once: after a journal or log it made is
// first synced, and after a journal's removal that must last (the EXTRA level). Each is a durable
// step of the folder, as the home's own folder syncs are; a watched run's failure leaves the folder
// unsynced, as SQLite takes a folder it cannot open.
using OpenDirectory = int (*)(const char*, int*);
OpenDirectory realOpenDirectory = nullptr;

int layerOpenDirectory(const char* file, int* fd) {
  const std::string folder = folderOf(file);
  for (;;) {
    const int failure = base::files::dueFault(base::files::FileCall::Sync, folder, base::durable::Layer::Stores);
    if (failure == EINTR) continue;
    if (failure != 0) {
      *fd = -1;
      lastFailure = errno = failure;
      return SQLITE_CANTOPEN;
    }
    break;
  }
  return realOpenDirectory(file, fd);
}

}  // namespace

void install() {
  static std::once_flag once;
  std::call_once(once, [] {
    realVfs = sqlite3_vfs_find(nullptr);
    std::memset(&layer, 0, sizeof layer);
    layer.iVersion = 2;
    layer.szOsFile = static_cast<int>(sizeof(LayerFile)) + realVfs->szOsFile;
    layer.mxPathname = realVfs->mxPathname;
    layer.zName = "doctor-storage";
    layer.xOpen = layerOpen;
    layer.xDelete = layerDelete;
    layer.xAccess = layerAccess;
    layer.xFullPathname = layerFullPathname;
    layer.xDlOpen = layerDlOpen;
    layer.xDlError = layerDlError;
    layer.xDlSym = layerDlSym;
    layer.xDlClose = layerDlClose;
    layer.xRandomness = layerRandomness;
    layer.xSleep = layerSleep;
    layer.xCurrentTime = layerCurrentTime;
    layer.xGetLastError = layerGetLastError;
    layer.xCurrentTimeInt64 = layerCurrentTimeInt64;
    sqlite3_vfs_register(&layer, 1);
    if (realVfs->iVersion >= 3 && realVfs->xGetSystemCall && realVfs->xSetSystemCall) {
      realOpenDirectory = reinterpret_cast<OpenDirectory>(realVfs->xGetSystemCall(realVfs, "openDirectory"));
      if (realOpenDirectory)
        realVfs->xSetSystemCall(realVfs, "openDirectory", reinterpret_cast<sqlite3_syscall_ptr>(layerOpenDirectory));
    }
  });
}

std::string nameInFolder(int folder, const std::string& name) {
  return std::string(kOpenFolders) + std::to_string(folder) + "/" + name;
}

void beginTestScope() {
  install();
  ++testScopes;
}

void endTestScope() {
  if (--testScopes == 0) testFault = Fault::None;
}

void setTestFault(Fault fault) { testFault = fault; }

int lastSystemError() { return lastFailure; }

void forgetLastSystemError() { lastFailure = 0; }

}  // namespace db::storage_layer
