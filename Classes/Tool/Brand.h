#pragma once
// The names the product goes by, in one place: every text that carries one of them is
// put together from here, so a new name is one change.

#include <string>
#include <string_view>

namespace Brand {

// The application: "进入Calyra >>".
inline constexpr std::string_view kApp = "Calyra";
// The application under its maker's name: the services tab's title.
inline constexpr std::string_view kFullName = "VeskaraCalyra";
// The maker: "Veskara网", "Veskara平台".
inline constexpr std::string_view kMaker = "Veskara";
// The doctor's own clinic: "Vesko诊所".
inline constexpr std::string_view kClinic = "Vesko";

// `before`, then the name, then `after`.
inline std::string text(std::string_view before, std::string_view name, std::string_view after = {}) {
  std::string result;
  result.reserve(before.size() + name.size() + after.size());
  result.append(before).append(name).append(after);
  return result;
}

}  // namespace Brand
