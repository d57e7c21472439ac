#include "base/FileStamp.h"

#include <sys/stat.h>
#include <time.h>

namespace base::files {

namespace {

// Wider than any step of the file system's clock.
constexpr std::int64_t kRacyWindowNs = 2'000'000'000;

std::int64_t nanoseconds(const timespec& moment) {
  return static_cast<std::int64_t>(moment.tv_sec) * 1'000'000'000 + moment.tv_nsec;
}

}  // namespace

bool Stamp::settledAt(std::int64_t nowNs) const {
  // A write moves both moments to the clock's step: one that found the content's moment further
  // back shows. A change of the record alone (rights) changes no content.
  return modifiedNs + kRacyWindowNs < nowNs;
}

std::string Stamp::text() const {
  return std::to_string(device) + ":" + std::to_string(inode) + ":" + std::to_string(size) + ":" +
         std::to_string(modifiedNs) + ":" + std::to_string(changedNs);
}

std::optional<Stamp> stampOf(const std::filesystem::path& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
  return Stamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
               static_cast<std::uint64_t>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim),
               S_ISREG(info.st_mode)};
}

std::int64_t realNowNs() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return nanoseconds(now);
}

}  // namespace base::files
