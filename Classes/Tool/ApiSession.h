#pragma once
// Whom the API clients act for: the signed-in doctor's pid, for the requests a client builds
// itself (the picture uploads). Tool knows no doctor's record, so the subsystem that keeps it
// installs the reader; the pid is read anew at every call, as the records are.

#include <functional>
#include <string>

class ApiSession {
 public:
  using PidReader = std::function<std::string()>;

  // The signed-in doctor's pid; "" when nobody is signed in or no reader is installed.
  static std::string pid();
  static void setPidReader(PidReader reader);
};
