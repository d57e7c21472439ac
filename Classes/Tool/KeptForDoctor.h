#pragma once
// What a doctor typed and kept on the phone (a post's draft, his search history) when his session
// ends without his asking (the service refused his silent log-in, or ended the session): each file
// of the documents folder takes, in its folder, a name that carries his pid ("NAME#kept.<pid>"),
// which no screen reads, so no visitor and no other account sees it, and takes its own name again
// when he signs in. A rename needs no room, so this goes on a full phone too; the changes last a
// power cut once the caller's base::files::LastingChanges syncs the folder.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KeptForDoctor {

// The name `file` takes while it is kept for the doctor `pid`: the pid escaped as an outside name
// is (base::files::outsideName), so that no pid makes it another of the application's own forms,
// and the whole fitted; nothing for an empty pid.
std::optional<std::string> keptName(std::string_view file, std::string_view pid);
// The name of the doctor `pid`'s own folder where a folder of the documents folder keeps one an
// account (a kept send's): his pid as keptName escapes it, fitted; what follows the mark in his
// copies' names, so that the bound counts his folder and his copies as one account's.
std::string accountName(std::string_view pid);

// Moves each of `files` (names in the documents folder) that stands to its name for `pid`, over
// a copy kept before (what he typed since is newer); one that holds nothing (an empty file) is
// nothing he typed, and goes instead. Whether none stays at its own name; errno says why of the
// first that did.
bool keep(const std::vector<std::string>& files, const std::string& pid);
// Gives each copy kept for `pid` its own name back. `overLive`: over a file that stands there,
// which is nobody's (the session before was another's, or none); else a file that stands there
// is his and newer, and the copy goes. Whether no copy is left.
bool giveBack(const std::vector<std::string>& files, const std::string& pid, bool overLive);
// Removes each copy kept for `pid`; whether none is left.
bool drop(const std::vector<std::string>& files, const std::string& pid);
// Whether a copy of any of `files` is kept for `pid`.
bool holds(const std::vector<std::string>& files, const std::string& pid);
// Whether any copy of a file is kept for `pid` in the documents folder, whichever store keeps it.
bool holdsAny(const std::string& pid);

// Whose the files at their own names are, kept on the disk (an owner mark in the library folder,
// written whole and synced): the doctor whose session writes one of them, or gives his copies
// back to them, is named there first, so that a start or a log-in after a run whose record was
// not kept still knows whose they are. kNobody names no doctor: a visitor's, or nothing typed.
inline constexpr std::string_view kNobody = "0";
// The pid the mark names; nothing when none stands (a home of an earlier version, or none written
// yet) or it does not read.
std::optional<std::string> owner();
// Makes the mark name `pid` (kNobody for an empty one), unless it does already: before the first
// write of a session to the files at their own names. Whether it names him; errno says why not.
bool own(const std::string& pid);

// How many accounts' copies the phone keeps: a phone shared by many doctors keeps what those who
// typed last typed, never everyone's for good.
inline constexpr std::size_t kAccountsKept = 5;
// Keeps the copies of `pid` and of the kAccountsKept - 1 other accounts written last (each by the
// newest of its copies), and removes every other account's copies from the documents folder, with
// the account's own folder in each of `accountFolders` (folders of the documents folder that hold a
// folder an account, named accountName). A copy that holds nothing (an empty file, an empty folder)
// counts for no account, and goes, as does one `holdsNothing` finds holds nothing he typed (a store
// that keeps it, by its own file's name and the copy's path: a search history with no search, as an
// earlier version kept one at every end). The doctor of each account whose copies went is told at
// his next sign-in (takeRemoved). Whether all that was to go went; errno says why of the first that
// stayed.
using HoldsNothing = std::function<bool(std::string_view file, const std::filesystem::path& copy)>;
bool bound(const std::string& pid, const std::vector<std::string>& accountFolders = {},
           const HoldsNothing& holdsNothing = {});
// How many accounts' removals the phone remembers to tell (the newest): one for each doctor who
// signs in again, not one for every doctor who ever signed in.
inline constexpr std::size_t kRemovalsTold = 50;
// Whether the bound removed what was kept for `pid` since he last heard of it; once.
bool takeRemoved(const std::string& pid);

// What happens to a doctor's files, for the stores that keep them to do in their own way.
enum class Step {
  Keep,              // keep
  GiveBack,          // giveBack, his own files standing
  GiveBackOverLive,  // giveBack over files that are nobody's
  Drop,              // drop
};
// The step on `files` for `pid`; whether it went whole.
bool take(Step step, const std::vector<std::string>& files, const std::string& pid);

}  // namespace KeptForDoctor
