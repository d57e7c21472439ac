#pragma once
// `doctor-app --explore SECONDS`: the explorer walks the demo as each of its users (the
// visitor, every demo doctor and the demo students), each in a process of its own on a fresh
// home, so that a crash or a hang of one walk is caught and told with the walk that led to it. After the
// walk, the same user touches each push notice the application opens a screen for, and walks
// that screen; then the application starts again on the same home, as if the user had
// withdrawn the photo album's access in the phone's settings meanwhile, and with the demo
// server on another port (the settings file FOLDER/second-start-settings.json), and a second
// process walks each tab's first screen
// from the copies the first start kept, offline, then online.
// It prints each fault with its walk, writes each walk as a script beside the others, lists
// the screen classes of the application no walk entered with the reason it can tell, and
// ends with
//
//   explored N screens (K kinds), tapped M controls, F faults
//
// exiting non-zero when F > 0. A walk cut short (its time spent) is a fault.

#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "explorer/ScreenClasses.h"

namespace exploration {

// The users walked: the visitor first, then the demo doctors and students.
std::vector<std::string> users();

// The push notices a touch on which opens a screen, as the console's `notice` takes them.
std::vector<std::string> notices();

// The screens no walk of the demo can enter however it goes, by class, with the reason: a
// state the demo never holds, a way in that the walks leave alone. A run that enters one of
// them counts a fault, so each stays true.
const std::map<std::string, std::string>& outOfReach();

struct Plan {
  std::string program;         // this executable, started twice per user
  int seconds = 600;           // the time each start's walk may take
  std::string folder;          // where homes, walks and reports go; a fresh one when empty
  std::vector<std::string> only;  // the users to walk; all when empty
  int jobs = 0;                // walks at once; the cores it may run on when 0
  std::map<std::string, std::string> heldOutOfReach = outOfReach();  // by class, the reason
};

// Walks every user and reports; the process's exit status.
int exploreAll(const Plan& plan);

// One user's walk, in this process: the application has been launched on the demo with a
// fresh home and script time. Writes FOLDER/USER.json (the report), FOLDER/USER.walk (the walk to
// the current command, rewritten as it goes) and FOLDER/USER.history (every command), making
// FOLDER when it is missing; 1 when the report cannot be written. With `until`, the walk ends at
// the first fault whose words hold it.
int exploreAs(const std::string& user, const std::string& folder, int seconds, const std::string& until = {});

// The same user's second start, in this process, on the home its walk left (started by
// exploreAll with the photo album refused): writes
// FOLDER/USER-again.json, .walk and .history. Its walks begin with the first start's way in
// and its visits to the tabs, then a line "# relaunch" where the application starts again.
int exploreAgain(const std::string& user, const std::string& folder, int seconds);

// A new folder of the system's temporary folder, its name beginning with `prefix`; empty (and
// told) when none can be made.
std::filesystem::path freshFolder(const std::string& prefix);

// The cores this process may run on (taskset and the like narrow them), at least one.
int coresAllowed();

// Sets what every walk sees, whatever the machine and the day (the time zone, the clock's start,
// the network), where the caller has not set it.
void takeTheWalksWorld();

// Starts `args` (the program first), reading nothing and writing both its outputs to `output`,
// with the settings file `settings` when one is given; its process id, or -1.
int startProgram(std::vector<std::string> args, const std::filesystem::path& output,
                 const std::filesystem::path& settings = {});

// The line of a script where one start of the application ends and the next begins on the
// same home, as the console's walks in apps/doctor-app/tests/ mark it.
inline constexpr const char* kRelaunch = "# relaunch";

// A screen class that no walk entered, and why.
struct Unreached {
  std::string name, folder, why;
};

// Of `classes`, those not `entered`, in their order, each with its reason in `outOfReach` or,
// without one there, the one its makers tell: none, none entered, or some entered whose ways
// to it the walks did not take.
std::vector<Unreached> unreached(std::span<const ScreenClass> classes, const std::set<std::string>& entered,
                                 const std::map<std::string, std::string>& outOfReach);

}  // namespace exploration
