#include "base/DurableSteps.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

#include "base/FileNames.h"
#include "base/Paths.h"

namespace base::durable {

namespace detail {
std::atomic<bool> watched{false};
}  // namespace detail

namespace {

constexpr std::array kKinds = {std::pair{Kind::Open, "open"},         std::pair{Kind::Write, "write"},
                               std::pair{Kind::Sync, "sync"},         std::pair{Kind::Rename, "rename"},
                               std::pair{Kind::Truncate, "truncate"}, std::pair{Kind::Remove, "remove"},
                               std::pair{Kind::MakeFolder, "mkdir"}};
constexpr std::array kErrors = {std::pair{ENOSPC, "ENOSPC"}, std::pair{EIO, "EIO"}, std::pair{EINTR, "EINTR"},
                                std::pair{EROFS, "EROFS"}, std::pair{0, "SIGKILL"}};

// Where the stores' file layer names the files it opens under an open folder.
constexpr std::string_view kOpenFolders = "/proc/self/fd/";

std::mutex mutex;
int number = 0;
std::map<std::pair<Kind, std::string>, int> counts;
std::function<void(const Step&)> observer;
std::optional<Trigger> trigger;
std::optional<Step> firedStep;
// By folder, the names made of a digest, in the order they came.
std::map<std::string, std::map<std::string, int>> digests;

// A name made of a digest (of an address, say, whose port changes from run to run): 32 or more
// hexadecimal digits, an extension aside.
bool isDigest(const std::string& name) {
  const std::string stem = name.substr(0, name.find('.'));
  return stem.size() >= 32 && std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// The file a pending file's temporary becomes ("NAME.tmp.PID.N" is NAME's, FileNames.h), since
// its process number differs from run to run; any other name is its own.
std::string becomes(const std::string& name) { return files::temporaryStem(name).value_or(name); }

// The file as a step tells it: a name made of a digest by the order it came in its folder
// ("Library/Caches/URLCache/#3"), so that the same walk tells the same file the same way
// whatever its digest is this time.
std::string toldAs(const std::string& file) {
  const auto slash = file.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
  const std::string name = becomes(file.substr(folder.size()));
  if (!isDigest(name)) return folder + name;
  auto& names = digests[folder];
  const auto [at, added] = names.emplace(name, static_cast<int>(names.size()) + 1);
  return folder + "#" + std::to_string(at->second);
}

void watchIfAsked() { detail::watched = static_cast<bool>(observer) || trigger.has_value(); }

// The file of the home at `path`, relative to the home; nothing for a path outside it.
std::optional<std::string> inHome(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code failed;
  fs::path file = path;
  const std::string named = path.string();
  if (named.starts_with(kOpenFolders)) {
    // An open file or folder, or a name in an open folder.
    const std::string rest = named.substr(kOpenFolders.size());
    const auto slash = rest.find('/');
    const fs::path opened = fs::read_symlink(std::string(kOpenFolders) + rest.substr(0, slash), failed);
    if (failed) return std::nullopt;
    file = slash == std::string::npos ? opened : opened / rest.substr(slash + 1);
  }
  file = fs::absolute(file, failed).lexically_normal();
  if (failed) return std::nullopt;
  const fs::path home = paths::homeLocation();
  for (const fs::path& root : {fs::absolute(home, failed).lexically_normal(), fs::canonical(home, failed)}) {
    if (root.empty()) continue;
    const fs::path relative = file.lexically_relative(root);
    // The home itself is "." (its names synced when a folder is made in it).
    if (!relative.empty() && *relative.begin() != "..") return relative.string();
  }
  return std::nullopt;
}

}  // namespace

const char* nameOf(Kind kind) {
  for (const auto& [known, name] : kKinds)
    if (known == kind) return name;
  return "";
}

std::optional<Kind> kindNamed(std::string_view name) {
  for (const auto& [kind, known] : kKinds)
    if (name == known) return kind;
  return std::nullopt;
}

std::optional<int> errorNamed(std::string_view name) {
  for (const auto& [error, known] : kErrors)
    if (name == known) return error;
  return std::nullopt;
}

std::string nameOfError(int error) {
  for (const auto& [known, name] : kErrors)
    if (known == error) return name;
  return "error " + std::to_string(error);
}

std::string describe(const Trigger& trigger) {
  return std::string(nameOf(trigger.kind)) + " " + trigger.file + " " + std::to_string(trigger.occurrence) + ":" +
         nameOfError(trigger.error);
}

std::optional<Trigger> triggerNamed(std::string_view text) {
  // The file's name may hold blanks and colons: the kind is the first word, the occurrence and
  // the action the last.
  const auto firstBlank = text.find(' ');
  const auto colon = text.rfind(':');
  if (firstBlank == std::string_view::npos || colon == std::string_view::npos || colon < firstBlank) return std::nullopt;
  const auto lastBlank = text.rfind(' ', colon);
  if (lastBlank == firstBlank) return std::nullopt;
  Trigger out;
  const auto kind = kindNamed(text.substr(0, firstBlank));
  const auto error = errorNamed(text.substr(colon + 1));
  const std::string_view occurrence = text.substr(lastBlank + 1, colon - lastBlank - 1);
  const auto [end, parsed] = std::from_chars(occurrence.data(), occurrence.data() + occurrence.size(), out.occurrence);
  if (!kind || !error || parsed != std::errc() || end != occurrence.data() + occurrence.size() || out.occurrence < 1)
    return std::nullopt;
  out.kind = *kind;
  out.error = *error;
  out.file = std::string(text.substr(firstBlank + 1, lastBlank - firstBlank - 1));
  if (out.file.empty()) return std::nullopt;
  return out;
}

void record(std::function<void(const Step&)> recorder) {
  std::lock_guard lock(mutex);
  observer = std::move(recorder);
  watchIfAsked();
}

void arm(const Trigger& armed) {
  std::lock_guard lock(mutex);
  trigger = armed;
  firedStep.reset();
  watchIfAsked();
}

void disarm() {
  std::lock_guard lock(mutex);
  observer = nullptr;
  trigger.reset();
  firedStep.reset();
  number = 0;
  counts.clear();
  digests.clear();
  watchIfAsked();
}

std::optional<Step> fired() {
  std::lock_guard lock(mutex);
  return firedStep;
}

int detail::takeWatched(Kind kind, const std::filesystem::path& path, Layer layer) {
  const int failure = errno;
  const auto file = inHome(path);
  errno = failure;
  if (!file) return 0;
  Step step;
  std::function<void(const Step&)> told;
  std::optional<Trigger> met;
  {
    std::lock_guard lock(mutex);
    step.number = ++number;
    step.kind = kind;
    step.layer = layer;
    step.file = toldAs(*file);
    step.occurrence = ++counts[{kind, step.file}];
    step.place = path;
    told = observer;
    if (trigger && !firedStep && trigger->kind == kind && trigger->file == step.file &&
        trigger->occurrence == step.occurrence) {
      met = trigger;
      step.error = trigger->error;
      firedStep = step;
    }
  }
  if (told) told(step);
  if (!met) {
    errno = failure;
    return 0;
  }
  if (met->error == 0) {
    ::kill(::getpid(), SIGKILL);
    for (;;) ::pause();
  }
  errno = met->error;
  return met->error;
}

}  // namespace base::durable
