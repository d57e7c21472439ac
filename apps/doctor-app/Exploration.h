#pragma once
// `doctor-app --explore SECONDS`: the explorer walks the demo as each of its users (the
// visitor and every demo doctor), each in a process of its own on a fresh home, so that a
// crash or a hang of one walk is caught and told with the walk that led to it. It prints
// each fault with its walk, writes each walk as a script beside the others, and ends with
//
//   explored N screens (K kinds), tapped M controls, F faults
//
// exiting non-zero when F > 0.

#include <string>
#include <vector>

namespace exploration {

// The users walked: the visitor first, then the demo doctors.
std::vector<std::string> users();

struct Plan {
  std::string program;         // this executable, started once per user
  int seconds = 600;           // the time each walk may take
  std::string folder;          // where homes, walks and reports go; a fresh one when empty
  std::vector<std::string> only;  // the users to walk; all when empty
  int jobs = 0;                // walks at once; the number of cores when 0
};

// Walks every user and reports; the process's exit status.
int exploreAll(const Plan& plan);

// One user's walk, in this process: the application has been launched on the demo with a
// fresh home and script time. Writes FOLDER/USER.json (the report), FOLDER/USER.walk (the walk to
// the current command, rewritten as it goes) and FOLDER/USER.history (every command).
int exploreAs(const std::string& user, const std::string& folder, int seconds);

}  // namespace exploration
