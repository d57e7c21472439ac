#pragma once
// What the fuzz targets share: a sandbox home of their own for the targets that write
// files, made once per process and removed at its end, and a quiet log, since a parser
// that logs every refused input would spend its time writing to stderr.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/Log.h"
#include "base/Paths.h"
#include "base/Value.h"
#include "net/JsonReplyParser.h"
#include "net/Response.h"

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

// The longest input worth making for a target: libFuzzer's default of 4 kB never reaches a
// reply nested thousands deep or a page with a tag of 100,000 characters.
inline constexpr std::size_t kTextMaxLen = 1 << 20;   // replies, pages, settings, stores, messages
inline constexpr std::size_t kMediaMaxLen = 1 << 18;  // pictures, sound, documents: their headers matter

// How long one input may take. A few bytes that expand to millions of values, or a loop
// that a hostile count drives, take longer and fail the run where no honest input comes near.
inline constexpr int kSecondsPerInput = 25;

// For a target's LLVMFuzzerInitialize, which libFuzzer (and the seeds' replay) calls before it
// reads its flags: puts "-max_len=<bytes>" and "-timeout=<kSecondsPerInput>" first, so a flag
// given on the command line still wins.
inline int withLimits(int* argc, char*** argv, std::size_t maxLen) {
  static std::string lengthFlag;
  static std::string timeFlag;
  static std::vector<char*> arguments;
  lengthFlag = "-max_len=" + std::to_string(maxLen);
  timeFlag = "-timeout=" + std::to_string(kSecondsPerInput);
  arguments.assign(*argv, *argv + *argc);
  const auto first = arguments.begin() + (arguments.empty() ? 0 : 1);
  arguments.insert(first, {lengthFlag.data(), timeFlag.data()});
  arguments.push_back(nullptr);
  *argc = static_cast<int>(arguments.size()) - 1;
  *argv = arguments.data();
  return 0;
}

// How many rows of a reply's list a reading that keeps the object rows must keep.
inline std::size_t objectsIn(const base::Value& list) {
  std::size_t objects = 0;
  if (list.is_array())
    for (const auto& element : list) objects += element.is_object() ? 1 : 0;
  return objects;
}

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The bytes as the body of a JSON answer, read by the reply parser the application's API
// clients read every answer with; discarded where that parser fails the request.
inline base::Value reply(std::string_view body) {
  net::Response response;
  response.status = 200;
  response.headers = {{"Content-Type", "application/json; charset=utf-8"}};
  response.body = std::string(body);
  auto result = net::JsonReplyParser().parse(response);
  return result.error ? base::Value(base::Value::value_t::discarded) : std::move(result.object);
}

}  // namespace fuzz
