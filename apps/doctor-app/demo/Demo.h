#pragma once
// The embedded demo server's pieces that answer with code rather than files, installed
// in one place: accounts, picture uploads, hospitals, the question area, the clinic's
// service state, the medical news and the demo doctor's conversations. What they keep
// between runs lives in the sandbox home.

#include <filesystem>
#include <memory>
#include <string>

class DemoAccounts;
class DemoChats;

namespace net {
class DemoServer;
}
namespace services::im {
class Client;
class LoopbackHub;
}  // namespace services::im

namespace Demo {

// The folder of the sandbox home that keeps uploaded pictures.
inline constexpr const char* kUploadsFolder = "demo-uploads";

// What runs beside the server; kept as long as the demo runs.
struct Pieces {
  std::shared_ptr<DemoAccounts> accounts;
  std::shared_ptr<DemoChats> chats;
};

// Whether the demo is broken on purpose in the way `how` names, one of the words of the setting
// "DemoBrokenOnPurpose": "throws" (张三's answer throws out to the run loop), "loses messages" (a
// message 张三 writes is taken and never delivered), "lists twice" (each quick reply listed
// twice), "forgets" (the quick replies listed once, then none), "spoils documents" (a guide's
// download is another file than the demo's document). It shows that the faults pass finds
// what such a server, or an application that did the like, would do.
bool brokenOnPurpose(const std::string& how);

// Starts `server` on the port it had in the last run on `home` when that port is free, else
// on a free one: addresses the application stored (a guide's download record) keep naming
// it; the port is kept in the home for the next start. With `anotherPort`, on a free port
// other than the kept one, as a real server's address may change between two starts. Once
// it listens elsewhere, the addresses of its earlier starts still lead to it, as a service's
// name does. False when no port can be had.
bool start(net::DemoServer& server, const std::filesystem::path& home, bool anotherPort = false);

// Installs every piece on the running `server`, opening the demo's IM accounts on `hub`,
// leaving the demo doctor's messages for `client` (the application's) and keeping state
// under `home`. No accounts when the demo doctors cannot log in (logged).
Pieces install(net::DemoServer& server, const std::shared_ptr<services::im::LoopbackHub>& hub,
               const std::shared_ptr<services::im::Client>& client, const std::filesystem::path& home);

}  // namespace Demo
