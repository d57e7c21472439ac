#pragma once
// What the fuzz targets share: a sandbox home of their own for the targets that write
// files, made once per process and removed at its end, and a quiet log, since a parser
// that logs every refused input would spend its time writing to stderr.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/Log.h"
#include "base/Paths.h"

namespace fuzz {

class ScratchHome {
 public:
  static const std::filesystem::path& path() {
    static ScratchHome home;
    return home.path_;
  }

 private:
  ScratchHome() {
    base::setLogLevel(base::LogLevel::Off);
    // In memory where the system has such a folder: every input is written and synced.
    std::error_code ec;
    const bool shm = std::filesystem::is_directory("/dev/shm", ec);
    std::string pattern = std::string(shm ? "/dev/shm" : "/tmp") + "/doctor-fuzz-XXXXXX";
    path_ = ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::temp_directory_path();
    base::paths::setHome(path_);
    ::setenv("DOCTOR_APP_HOME", path_.c_str(), 1);
  }
  ~ScratchHome() {
    std::error_code ec;
    if (path_.filename().string().starts_with("doctor-fuzz-")) std::filesystem::remove_all(path_, ec);
  }

  std::filesystem::path path_;
};

inline void quiet() { base::setLogLevel(base::LogLevel::Off); }

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
