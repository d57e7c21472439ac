#pragma once
// What the demo tests share: the address of a demo server that is not running.

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

namespace demo_test {

inline constexpr const char* kRoot = "http://127.0.0.1:4711/";
// The moment the demo's walks start from: 2025-03-14 09:30 in Shanghai.
inline constexpr double kNow = 1741915800;

// An address of that server.
inline std::string at(std::string_view path) {
  std::string address = kRoot;
  address.append(path);
  return address;
}

// Whether two digits in a row of `id` stand in `name`: an anonymous name that gives its
// writer away.
inline bool showsDigitsOf(std::string_view name, std::string_view id) {
  for (std::size_t i = 0; i + 1 < id.size(); ++i)
    if (name.find(id.substr(i, 2)) != std::string_view::npos) return true;
  return false;
}

// The bytes this process has handed to write calls so far (the kernel's count, /proc/self/io).
inline std::uint64_t bytesWritten() {
  std::ifstream io("/proc/self/io");
  for (std::string name, value; io >> name >> value;)
    if (name == "wchar:") return std::stoull(value);
  return 0;
}

}  // namespace demo_test
