#pragma once
// The embedded demo server's pieces that answer with code rather than files, installed
// in one place: accounts, picture uploads, hospitals and the question area. What they keep
// between runs lives in the sandbox home.

#include <filesystem>
#include <memory>

namespace net {
class DemoServer;
}
namespace services::im {
class LoopbackHub;
}

namespace Demo {

// The folder of the sandbox home that keeps uploaded pictures.
inline constexpr const char* kUploadsFolder = "demo-uploads";

// Installs every piece on the running `server`, opening the demo's IM accounts on `hub`
// and keeping state under `home`; false when a piece cannot start (logged).
bool install(net::DemoServer& server, const std::shared_ptr<services::im::LoopbackHub>& hub,
             const std::filesystem::path& home);

}  // namespace Demo
