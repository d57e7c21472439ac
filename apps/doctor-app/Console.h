#pragma once
// The console: reads commands (from a script or standard input), acts on the running
// application as a user would, and prints the screen after each command followed by a
// line "---". A command that fails prints one line "error: ..." instead; when reading a
// script, the first failure ends the run with a non-zero status.

#include <istream>
#include <ostream>
#include <string>
#include <vector>

class Console {
 public:
  // Quiet, the console checks each screen as it does when printing it (the warnings go to the
  // log) but prints only the failures: a tool driving many commands reads no screens.
  explicit Console(std::ostream& out, bool quiet = false) : out_(out), quiet_(quiet) {}

  // Runs a script to its end or to "quit"; 0, or 1 at the first failing command.
  int runScript(std::istream& script);
  // Prints the first screen, then reads standard input while the run loop goes on;
  // failures are reported and skipped.
  int runInteractive(std::istream& input);

  enum class Result { Done, Failed, Quit };
  // One command line; blank lines and lines starting with "#" do nothing.
  Result execute(const std::string& line);
  // Why the last command failed, as its error line says it; "" after one that did not.
  const std::string& lastError() const { return lastError_; }
  // How many brief messages (a hint, a result) the screens have shown since the console began,
  // printed or not.
  int briefMessagesShown() const { return briefMessagesShown_; }
  // The texts of the brief messages the last command's screen showed, printed or not.
  const std::vector<std::string>& lastBriefMessages() const { return lastBriefMessages_; }

 private:
  void printScreen();
  void fail(const std::string& why);

  std::ostream& out_;
  bool quiet_ = false;
  std::string lastError_;
  int briefMessagesShown_ = 0;
  std::vector<std::string> lastBriefMessages_;
};
