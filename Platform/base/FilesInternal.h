#pragma once
// What the parts of Files.h's helpers share among themselves, never shown outside base/Files*.cpp:
// each is said where it is defined.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "base/DurableSteps.h"
#include "base/Files.h"

namespace base::files {

// The prefix of a process's record of temporaries in the home's tmp/ (FilesDurable.cpp).
constexpr const char* kTemporariesRecord = "temporaries#";

// FilesPaths.cpp
bool inside(const fs::path& path, const fs::path& folder);
fs::path realHomeOf(const fs::path& home, std::error_code& ec, const fs::path& stale = {});
std::optional<std::string> readUpTo(int fd, std::uint64_t limit, std::uint64_t expected = 0);
bool isPlainName(const std::string& name);
bool isFileName(const fs::path& path);
fs::path placeOf(int fd);
fs::path homeAsAsked();
bool liesInHome(const fs::path& path);

// FilesDurable.cpp
int stepAt(durable::Kind kind, int dir, const std::string& name);
void changedIn(int dir);
std::string ownTemporariesRecord();

// FilesFolders.cpp
std::vector<std::pair<std::string, bool>> entriesOf(int dir);
int openFolderInHome(const fs::path& folder, bool make, bool moveLinksAside, bool& missing);
int openHolder(const fs::path& path, bool make, bool& missing);
int openHolderInHome(const fs::path& path, bool make, bool& missing);

// FilesRemovals.cpp
std::optional<std::string> moveAsideAt(int dir, const std::string& name, const std::string& suffix,
                                       const std::vector<std::string>& companions = {});
void keepNewestAsidesAt(int dir, const std::string& name, const std::string& family, const std::string& taken,
                        const std::vector<std::string>& companions, std::size_t keep);

}  // namespace base::files
