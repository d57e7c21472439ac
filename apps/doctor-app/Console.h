#pragma once
// The console: reads commands (from a script or standard input), acts on the running
// application as a user would, and prints the screen after each command followed by a
// line "---". A command that fails prints one line "error: ..." instead; when reading a
// script, the first failure ends the run with a non-zero status.

#include <istream>
#include <ostream>
#include <string>

class Console {
 public:
  explicit Console(std::ostream& out) : out_(out) {}

  // Runs a script to its end or to "quit"; 0, or 1 at the first failing command.
  int runScript(std::istream& script);
  // Prints the first screen, then reads standard input while the run loop goes on;
  // failures are reported and skipped.
  int runInteractive(std::istream& input);

  enum class Result { Done, Failed, Quit };
  // One command line; blank lines and lines starting with "#" do nothing.
  Result execute(const std::string& line);


 private:
  void printScreen();
  void fail(const std::string& why);

  std::ostream& out_;
};
