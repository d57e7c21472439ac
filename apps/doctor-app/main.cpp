// doctor-app: starts the application on the main run loop and drives it from a console.

#include <iostream>
#include <string>

#include "base/RunLoop.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << "usage: doctor-app\n";
      return 0;
    }
  }
  base::RunLoop::main().post([] { base::RunLoop::main().stop(); });
  base::RunLoop::main().run();
  return 0;
}
