#pragma once
// File helpers. Every write is atomic: a temporary file in the same folder is
// written, flushed and renamed over the target, so a reader sees the old file or
// the new one, never half of either.
//
// What must last lasts a power cut too, which keeps of a file only the bytes last synced and of a
// folder only the names it held when last synced: a record is written whole (its bytes synced,
// renamed over its name, its folder synced), a folder made here is synced into the folder
// holding it, and removals that must last are synced by LastingChanges. Only what must outlast
// the process alone (a cache's entry and index) is synced not at all.
//
// The write rule. What lies in the home may have been put there by others, so whatever these
// make, write, move or remove in the home is reached one name at a time from the home, each
// folder on the way resolved and checked to lie inside the home as resolved (a link from one
// folder of the home to another is followed, and the home itself may be reached through a
// link), and the file's own name is never followed: a link there is replaced or removed, never
// written through. A regular file with other names (hard links) is never written into, since
// one of them may lie outside. Refusals are logged. Paths outside the home (a test's own files)
// are written as named.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace base::files {
namespace fs = std::filesystem;

// The doctor's records, messages and caches are nobody else's: files are made readable and
// writable by their owner only, folders usable by their owner only, whatever the umask.
inline constexpr fs::perms kPrivateFile = fs::perms::owner_read | fs::perms::owner_write;
inline constexpr fs::perms kPrivateFolder = fs::perms::owner_all;

// What a write must outlast. A record, a setting, a kept file: a power cut, its bytes synced before
// it takes its name and its folder synced once it has it. A cache's entry and its index: only the
// process, so nothing of them is synced; a cut may take the name back, or leave it holding fewer
// or other bytes, which their reader tells by what it kept of them (net::CacheFolder's index).
enum class Outlasts { PowerCut, Process };

// The one helper that writes a file whole: its bytes synced, renamed over its name, its folder
// synced (and any folder made for it). False when the file could not be written, errno saying why
// (base/Storage.h, writeFaultOf, tells what of); false too when it was written but its folder could
// not be synced, so that nobody is told kept what a cut may take. A write or a call that a signal
// interrupted is made again, never a failure.
bool writeAtomically(const fs::path& path, std::string_view bytes, fs::perms permissions = kPrivateFile,
                     Outlasts outlasts = Outlasts::PowerCut);
std::optional<std::string> read(const fs::path& path);
// At most the first `maxBytes` bytes: what a header reader needs of a large file.
std::optional<std::string> read(const fs::path& path, std::size_t maxBytes);

// A file written whole before it takes its name, as writeAtomically writes: made with
// `permissions` beside `path` in its folder, which must be there, renamed over the name by
// commit(), removed when dropped uncommitted.
class PendingFile {
 public:
  explicit PendingFile(const fs::path& path, fs::perms permissions = kPrivateFile);
  // The same in `folder`, the folder of `path` open (openFolderForWrites), which its caller keeps
  // open for many files: no call reaches the folder again from the home.
  PendingFile(int folder, const fs::path& path, fs::perms permissions = kPrivateFile);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // The file open for reading and writing; null when it could not be made (errno says why). Its
  // writes are made again when interrupted or cut short (FileCalls.h).
  std::FILE* file() const { return file_; }
  // Gives it its name, its bytes flushed and synced to the disk and then its folder synced when it
  // must outlast a power cut (only flushed to the system when it must outlast the process alone);
  // false on failure, errno saying why (the file gone unless it failed at the folder).
  bool commit(Outlasts outlasts = Outlasts::PowerCut);

 private:
  fs::path path_;
  int folder_ = -1;
  bool ownsFolder_ = true;  // closed with it, else its caller's
  std::string temp_;
  bool recorded_ = false;  // in the record of temporaries a start reads (removeLeftTemporaries)
  int fd_ = -1;
  std::FILE* file_ = nullptr;
};

// Makes what a run of changes made, moved and removed in the home last a power cut at the cost of
// one folder sync per folder: while it stands on a thread, the folder of each file or folder made,
// renamed or removed there by these helpers is noted, and sync() syncs each noted folder once. A
// session's end removes a dozen files in a few folders and then says it is done. What stays noted
// when it ends is synced then.
class LastingChanges {
 public:
  LastingChanges();
  ~LastingChanges();
  LastingChanges(const LastingChanges&) = delete;
  LastingChanges& operator=(const LastingChanges&) = delete;

  // Syncs each folder noted so far; whether all were, errno saying why of the first that was not.
  bool sync();
  // Notes the open folder `dir` (these helpers do).
  void note(int dir);

 private:
  LastingChanges* outer_;
  std::vector<int> folders_;  // open, one per folder
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ids_;  // device and number of each
};

// The file at `path`, written in place through a descriptor of its own (a download's), made to
// last a power cut: its bytes synced, then its folder. False (errno saying why) when either fails.
bool makeLasting(const fs::path& path);

bool exists(const fs::path& path);
bool isDirectory(const fs::path& path);
// Whether anything but a folder (a file, a link, whatever it leads to) stands at `path`, its own
// name not followed.
bool standsAsFile(const fs::path& path);
// Size of a file in bytes; 0 when missing.
std::uint64_t size(const fs::path& path);
// Total size of the regular files under a folder.
std::uint64_t folderSize(const fs::path& path);
// Removes a file, a link (never what it leads to) or a whole folder (never what a link in it
// leads to); true when nothing is left there.
bool remove(const fs::path& path);
// Removes `file` only when it is a regular file (never a link, never a folder) that lies, with
// every link on its way resolved, inside `folder`, resolved likewise; true when it was removed.
// So a link put in the way cannot lead the removal to a file elsewhere.
bool removeRegularFileInside(const fs::path& folder, const fs::path& file);
// Copies a file (atomically) or a folder; false when the source is missing or the copy fails.
// A copied file is private, and no more open than its source.
bool copy(const fs::path& from, const fs::path& to);
// Makes a folder and its missing parents private; folders already there stay as they are.
bool createDirectories(const fs::path& path);
// The same for a folder the home itself keeps (its Documents, Library, caches): a link that
// stands where one of its folders should be and leads out of the home, or nowhere, is moved
// aside as moveAsideInHome does (what it leads to is left as it is) and a real folder made.
bool createHomeFolder(const fs::path& path);
// The same for a folder of secrets: made private even when it stood already.
bool createPrivateHomeFolder(const fs::path& path);
// Makes an empty private file where none is, for a library that creates its files with
// wider rights (SQLite gives its journals the rights of their database); false when the
// path cannot hold a file (its folder missing, a link or anything but a regular file with one
// name at it), errno saying why: a link at the file or on the way (ELOOP), a file with other
// names (EMLINK), a folder (EISDIR), anything else (ENXIO), or the system's own error.
bool createPrivateFile(const fs::path& path);
// Where `path` stands once its folder is resolved as the write rule reaches it, its own name
// kept: for a library that opens by name and refuses every link on the way (SQLite's
// NOFOLLOW), so the home and the links between its folders still lead it. Nothing when refused.
std::optional<fs::path> resolvedPath(const fs::path& path);
// The folder holding the file at `path`, open (close-on-exec) as the write rule reaches it; -1
// when refused. For a library that opens by a name of bounded length: under the open folder
// ("/proc/self/fd/<descriptor>/<name>") the file's name is short wherever the home lies.
int openHolderFolder(const fs::path& path);
// The folder at `path`, open (close-on-exec) as the write rule reaches it, its missing folders
// made private: for a writer that keeps it open and makes, renames and removes many files in it
// (PendingFile, removeFileAt) at the cost of the calls on each file alone. -1 when refused.
int openFolderForWrites(const fs::path& path);
// Bytes free on the file system holding `path`.
std::uint64_t freeSpace(const fs::path& path);

// The functions below take only paths in the home; a path outside it is refused.

// A file of the home read by readOwnFileInHome.
struct OwnFile {
  enum class State { Read, Missing, Refused, Unreadable };
  State state = State::Missing;
  std::string bytes;            // Read: what it holds
  bool closedToOthers = false;  // Read: its group's and others' rights were taken away
};
// The regular file at `path`, read only when it is the home's own: reached as the write rule
// reaches it (its folder inside the home, its own name never followed), with no other name, and
// no larger than `maxBytes` (else Unreadable). Its group's and others' rights are taken away
// through the open file, so never from another one. Refused, and left as it is: a link at the
// file or on the way out of the home or to nowhere, a file with other names, anything but a
// regular file.
OwnFile readOwnFileInHome(const fs::path& path, std::size_t maxBytes);

// The open descriptor of the regular file at `path` for writing, made private (and its missing
// folders made private) when absent: appended to, or emptied unless `append`. -1 when refused
// (a link at the file, a file with other names, a folder out of the home, anything but a
// regular file) or on failure; errno says why, as createPrivateFile's does (no room for it,
// ENOSPC, perhaps; a folder out of the home, EPERM).
int openInHome(const fs::path& path, bool append);
// The size of the regular file at `path` as openInHome would take it: 0 when it or its folder
// is missing; nothing when it would be refused, errno saying why as openInHome's does.
std::optional<std::uint64_t> sizeInHome(const fs::path& path);
// Removes the one entry at `path`, a file or a link (never what a link leads to, never a
// folder), when its folder lies inside the home as resolved; true when nothing is left there.
bool removeFileInHome(const fs::path& path);
// The same for the entry `name` of the folder open at `dir` (openFolderForWrites).
bool removeFileAt(int dir, const std::string& name);
// Gives the file or link at `path` (never what a link leads to, never a folder) the name `name` in
// the same folder, reached as the write rule reaches it: over a file or link that stands there when
// `replace` (a folder there is never replaced), else only where nothing stands. A rename needs no
// room for the file's bytes, so it goes on a full phone where a copy would not. True when it was
// renamed; false (errno saying why) otherwise: ENOENT when nothing stands at `path`, EEXIST when
// something stands at `name` and `replace` is false.
bool renameInHome(const fs::path& path, const std::string& name, bool replace);
// Removes the regular file at `path` when it has other names (hard links), so what is written
// there next starts a file of its own; what the other names hold stays. Whether it was removed.
bool removeHardLinkedInHome(const fs::path& path);
// Writes `bytes` over the regular file at `path` where it stands, when they are no more than it
// holds, and cuts off the rest: no new room is needed, so a removal from a file still goes on a
// full phone, where a temporary finds none. Not atomic: a process ended midway leaves the old
// bytes and the new mixed, which the file's reader takes for damaged. False (errno saying why)
// when the file is missing, refused as openInHome refuses it, smaller than `bytes`, or not written.
bool rewriteInPlace(const fs::path& path, std::string_view bytes);
// What a dead process left half-written: the temporaries of its pending files ("NAME#tmp.PID.N",
// FileNames.h), which no later process renames. Each pending file in the home records its
// temporary's place before making it ("tmp/temporaries#PID.N"); a start that holds the home alone
// (HomeClaim.h) reads what dead processes recorded and removes each temporary they name (a file
// or a link there, never what a link leads to), each folder reached as the write rule reaches it,
// before it reads what they stood beside; then it empties the home's tmp/ folder, whose files
// were on their way elsewhere, and removes an earlier version's unmarked temporaries
// ("NAME.tmp.PID.N") from the folders whose every name is the application's (the settings', the
// secure store's). It lists no other folder: its cost is what was left, not what the home holds.
// How many entries went.
std::size_t removeLeftTemporaries();
// Removes what stands beside the file at `path` holding what it held: the temporaries that were
// to become it and the copies of it set aside as unreadable (setAsideUnreadable), an earlier
// version's unmarked ones ("NAME.tmp.PID.N", "NAME.unreadable-<ms>") too, since beside a file
// whose name the application chose they can be nothing else; a link at any of their names goes as
// a link, a folder there is no copy and stays. What goes with a file (a session's records at its
// end) takes these with it. True when none stays; else errno says what stopped the first.
bool removeCopiesOf(const fs::path& path);
// Moves the file or link at `path` (never what a link leads to, never a folder) aside in its
// folder to the first free one of "<name><suffix>", "<name><suffix>-2", "<name><suffix>-3", …:
// never over anything that stands there already. The name taken; nothing when nothing was moved.
// Each of `companions` that stands beside it ("<name><companion>", a file or a link: a journal)
// moves with it to the name taken plus that companion: a number is taken only where all of its
// names are free, and nothing moves unless all of them do.
std::optional<std::string> moveAsideInHome(const fs::path& path, const std::string& suffix,
                                           const std::vector<std::string>& companions = {});
// Moves a file (or link) of the home that stands at `path` but does not read (garbage, cut
// short, beyond what its reader takes, no longer readable) aside as moveAsideInHome does, to
// "<name>#unreadable-<milliseconds>", so that what is written at its name next never replaces
// what it held; logged, and only the newest aside copies of that name kept (keepNewestAsides).
// The name taken; nothing when it could not be moved, and it stays.
std::optional<std::string> setAsideUnreadable(const fs::path& path);

// How many aside copies of one name are kept: a file that stays unreadable start after start, or
// a store damaged again and again, must not fill the phone with copies of itself.
inline constexpr std::size_t kAsideCopiesKept = 3;
// Of the entries moved aside from the file at `path` under `family` (the names moveAsideInHome
// takes for a suffix that begins with it: "<name><family>", a stamp of digits or none, perhaps
// "-<number>"), keeps the kAsideCopiesKept set aside last, `taken` (the name just taken) among
// them, and removes the others, each with what stands beside it as "<aside><companion>".
void keepNewestAsides(const fs::path& path, const std::string& family, const std::string& taken,
                      const std::vector<std::string>& companions = {});

}  // namespace base::files
