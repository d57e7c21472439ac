#pragma once
// The local files a chat store names, named relative to the home: a phone moves an
// application's home at an update or a restore (here a `mv` of its folder), and the files move
// with it, so a name that holds the home's path would lead nowhere after the move.

#include <string>

namespace services::im::storedPaths {

// `path` relative to the home when it lies in it, else as it is.
std::string relative(const std::string& path);
// The file a stored name stands for now. A relative name lies under the home as it is now; an
// absolute one (an earlier version's, or a file outside the home) stands as it is when it lies
// in the home or no part of it does; else it is read by its part under the home it lay in,
// from one of the home's own folders (Library/, Documents/, tmp/), where the home holds that
// file now.
std::string absolute(const std::string& stored);

}  // namespace services::im::storedPaths
