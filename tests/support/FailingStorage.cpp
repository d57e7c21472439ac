#include "support/FailingStorage.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace testing_support {

namespace {

std::atomic<FailingStorage::Fault> fault{FailingStorage::Fault::None};
sqlite3_vfs* realVfs = nullptr;

struct ShimFile {
  sqlite3_file base;
  sqlite3_file* real;  // the real layer's file, right after this one
};

sqlite3_file* realOf(sqlite3_file* file) { return reinterpret_cast<ShimFile*>(file)->real; }

int failure(int full, int ioError) {
  switch (fault.load()) {
    case FailingStorage::Fault::Full:
      return full;
    case FailingStorage::Fault::IoError:
      return ioError;
    default:
      return SQLITE_OK;
  }
}

int shimClose(sqlite3_file* file) { return realOf(file)->pMethods->xClose(realOf(file)); }
int shimRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  if (fault.load() == FailingStorage::Fault::IoError) return failure(SQLITE_OK, SQLITE_IOERR_READ);
  return realOf(file)->pMethods->xRead(realOf(file), buffer, amount, offset);
}
int shimWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  if (const int failed = failure(SQLITE_FULL, SQLITE_IOERR_WRITE)) return failed;
  return realOf(file)->pMethods->xWrite(realOf(file), buffer, amount, offset);
}
int shimTruncate(sqlite3_file* file, sqlite3_int64 size) {
  if (const int failed = failure(SQLITE_FULL, SQLITE_IOERR_TRUNCATE)) return failed;
  return realOf(file)->pMethods->xTruncate(realOf(file), size);
}
int shimSync(sqlite3_file* file, int flags) {
  if (const int failed = failure(SQLITE_FULL, SQLITE_IOERR_FSYNC)) return failed;
  return realOf(file)->pMethods->xSync(realOf(file), flags);
}
int shimFileSize(sqlite3_file* file, sqlite3_int64* size) {
  return realOf(file)->pMethods->xFileSize(realOf(file), size);
}
int shimLock(sqlite3_file* file, int level) { return realOf(file)->pMethods->xLock(realOf(file), level); }
int shimUnlock(sqlite3_file* file, int level) { return realOf(file)->pMethods->xUnlock(realOf(file), level); }
int shimCheckReservedLock(sqlite3_file* file, int* out) {
  return realOf(file)->pMethods->xCheckReservedLock(realOf(file), out);
}
int shimFileControl(sqlite3_file* file, int op, void* arg) {
  return realOf(file)->pMethods->xFileControl(realOf(file), op, arg);
}
int shimSectorSize(sqlite3_file* file) { return realOf(file)->pMethods->xSectorSize(realOf(file)); }
int shimDeviceCharacteristics(sqlite3_file* file) {
  return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}
// A WAL's shared index is a file grown on first use: on a full device that growth fails.
int shimShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** out) {
  if (const int failed = failure(SQLITE_IOERR_SHMSIZE, SQLITE_IOERR_SHMMAP)) return failed;
  return realOf(file)->pMethods->xShmMap(realOf(file), page, pageSize, extend, out);
}
int shimShmLock(sqlite3_file* file, int offset, int n, int flags) {
  return realOf(file)->pMethods->xShmLock(realOf(file), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* file) { realOf(file)->pMethods->xShmBarrier(realOf(file)); }
int shimShmUnmap(sqlite3_file* file, int deleteFlag) {
  return realOf(file)->pMethods->xShmUnmap(realOf(file), deleteFlag);
}
// Pages read by mapping bypass xRead: with a failure set, SQLite is told to read instead.
int shimFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
  if (fault.load() != FailingStorage::Fault::None) {
    *out = nullptr;
    return SQLITE_OK;
  }
  return realOf(file)->pMethods->xFetch(realOf(file), offset, amount, out);
}
int shimUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
  return realOf(file)->pMethods->xUnfetch(realOf(file), offset, page);
}

const sqlite3_io_methods shimMethods = {
    3,           shimClose,     shimRead,     shimWrite,     shimTruncate,   shimSync,
    shimFileSize, shimLock,     shimUnlock,   shimCheckReservedLock, shimFileControl, shimSectorSize,
    shimDeviceCharacteristics, shimShmMap, shimShmLock, shimShmBarrier, shimShmUnmap, shimFetch,
    shimUnfetch,
};

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* shim = reinterpret_cast<ShimFile*>(file);
  shim->base.pMethods = nullptr;
  shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
  const int status = realVfs->xOpen(realVfs, name, shim->real, flags, outFlags);
  if (shim->real->pMethods) shim->base.pMethods = &shimMethods;
  return status;
}
int shimDelete(sqlite3_vfs*, const char* name, int syncDir) { return realVfs->xDelete(realVfs, name, syncDir); }
int shimAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  return realVfs->xAccess(realVfs, name, flags, out);
}
int shimFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return realVfs->xFullPathname(realVfs, name, size, out);
}
void* shimDlOpen(sqlite3_vfs*, const char* name) { return realVfs->xDlOpen(realVfs, name); }
void shimDlError(sqlite3_vfs*, int size, char* out) { realVfs->xDlError(realVfs, size, out); }
void (*shimDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return realVfs->xDlSym(realVfs, handle, symbol);
}
void shimDlClose(sqlite3_vfs*, void* handle) { realVfs->xDlClose(realVfs, handle); }
int shimRandomness(sqlite3_vfs*, int size, char* out) { return realVfs->xRandomness(realVfs, size, out); }
int shimSleep(sqlite3_vfs*, int microseconds) { return realVfs->xSleep(realVfs, microseconds); }
int shimCurrentTime(sqlite3_vfs*, double* out) { return realVfs->xCurrentTime(realVfs, out); }
int shimGetLastError(sqlite3_vfs*, int size, char* out) {
  switch (fault.load()) {
    case FailingStorage::Fault::Full:
      return ENOSPC;
    case FailingStorage::Fault::IoError:
      return EIO;
    default:
      return realVfs->xGetLastError(realVfs, size, out);
  }
}
int shimCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return realVfs->xCurrentTimeInt64(realVfs, out); }

}  // namespace

FailingStorage::FailingStorage() : real_(sqlite3_vfs_find(nullptr)), shim_(std::make_unique<sqlite3_vfs>()) {
  realVfs = real_;
  std::memset(shim_.get(), 0, sizeof(sqlite3_vfs));
  shim_->iVersion = 2;
  shim_->szOsFile = static_cast<int>(sizeof(ShimFile)) + real_->szOsFile;
  shim_->mxPathname = real_->mxPathname;
  shim_->zName = "failing-storage";
  shim_->xOpen = shimOpen;
  shim_->xDelete = shimDelete;
  shim_->xAccess = shimAccess;
  shim_->xFullPathname = shimFullPathname;
  shim_->xDlOpen = shimDlOpen;
  shim_->xDlError = shimDlError;
  shim_->xDlSym = shimDlSym;
  shim_->xDlClose = shimDlClose;
  shim_->xRandomness = shimRandomness;
  shim_->xSleep = shimSleep;
  shim_->xCurrentTime = shimCurrentTime;
  shim_->xGetLastError = shimGetLastError;
  shim_->xCurrentTimeInt64 = shimCurrentTimeInt64;
  sqlite3_vfs_register(shim_.get(), 1);
}

FailingStorage::~FailingStorage() {
  fault = Fault::None;
  sqlite3_vfs_unregister(shim_.get());
  sqlite3_vfs_register(real_, 1);
}

void FailingStorage::set(Fault next) { fault = next; }

}  // namespace testing_support
