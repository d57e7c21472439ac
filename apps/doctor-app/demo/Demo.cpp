#include "demo/Demo.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "demo/DemoAccounts.h"
#include "demo/DemoChats.h"
#include "demo/DemoCircle.h"
#include "demo/DemoClinic.h"
#include "demo/DemoContacts.h"
#include "demo/DemoHospitals.h"
#include "demo/DemoJobs.h"
#include "demo/DemoLiterature.h"
#include "demo/DemoMine.h"
#include "demo/DemoNews.h"
#include "demo/DemoPatients.h"
#include "demo/DemoQuestions.h"
#include "demo/DemoReferences.h"
#include "demo/DemoSession.h"
#include "demo/DemoStore.h"
#include "demo/DemoUploads.h"
#include "media/AddressBook.h"
#include "base/Settings.h"
#include "base/Value.h"
#include "net/DemoServer.h"
#include "net/HttpClient.h"

namespace Demo {

namespace {
// The store's section of the server itself: the port it listened on, and those of the
// earlier starts it listened elsewhere.
constexpr const char* kServerSection = "server";
constexpr const char* kPortKey = "port";
constexpr const char* kEarlierPortsKey = "earlier";
constexpr const char* kServerHost = "127.0.0.1";
constexpr int kHighestPort = 65535;
}  // namespace

bool brokenOnPurpose(const std::string& how) {
  const base::Value broken = base::Settings::shared().value("DemoBrokenOnPurpose");
  return broken.is_array() && std::find(broken.begin(), broken.end(), base::Value(how)) != broken.end();
}

bool start(net::DemoServer& server, const std::filesystem::path& home, bool anotherPort) {
  const base::Value section = DemoStore(home / DemoStore::kFileName, server.rootURL()).section(kServerSection);
  const int port = base::intValue(base::member(section, kPortKey));
  const bool kept = port > 0 && port <= kHighestPort;
  // Held by a server of its own meanwhile, the kept port is not the free one given.
  std::shared_ptr<net::DemoServer> holder;
  if (kept && anotherPort) {
    holder = net::DemoServer::create(server.folder());
    holder->start(port);
  }
  if (!server.start(kept && !anotherPort ? port : 0)) return false;
  // What the application stored from an earlier start names the server by the address it had
  // then: those addresses lead here, as a service's name leads to it wherever it moved.
  std::vector<int> earlier;
  for (const auto& one : base::member(section, kEarlierPortsKey))
    if (const int old = base::intValue(one); old > 0 && old <= kHighestPort) earlier.push_back(old);
  if (kept && port != server.port() && std::find(earlier.begin(), earlier.end(), port) == earlier.end())
    earlier.push_back(port);
  std::erase(earlier, server.port());
  for (const int old : earlier) net::HttpClient::shared().connectTo(kServerHost, old, server.port());
  if (server.port() != port)
    DemoStore(home / DemoStore::kFileName, server.rootURL())
        .save(kServerSection, {{kPortKey, server.port()}, {kEarlierPortsKey, earlier}});
  return true;
}

Pieces install(net::DemoServer& server, const std::shared_ptr<services::im::LoopbackHub>& hub,
               const std::shared_ptr<services::im::Client>& client, const std::filesystem::path& home) {
  auto store = std::make_shared<DemoStore>(home / DemoStore::kFileName, server.rootURL());
  Pieces pieces;
  // First, as the comment threads name their writers by their accounts.
  pieces.accounts = DemoAccounts::install(server, hub, store);
  // Who is signed in, for every piece that answers a doctor's own data.
  const DemoSession session(pieces.accounts);
  DemoUploads::install(server, store, home / kUploadsFolder);
  DemoHospitals::install(server);
  DemoQuestions::install(server, session, store);
  DemoClinic::install(server, session, store);
  DemoNews::install(server, store, pieces.accounts);
  DemoPatients::install(server, session, store);
  DemoLiterature::install(server);
  DemoJobs::install(server, store, session);
  auto mine = DemoMine::install(server, store, session);
  DemoMine::installQrCode(server, home / kUploadsFolder, DemoUploads::kServedPath, session);
  DemoReferences::install(server, store, pieces.accounts);
  if (pieces.accounts) pieces.chats = DemoChats::install(hub, client, store, *pieces.accounts, server.folder(),
                                                       server.rootURL());
  std::shared_ptr<DemoContacts> contacts;
  if (pieces.accounts) contacts = DemoContacts::install(server, hub, store, *pieces.accounts, session);
  if (contacts) contacts->answerAccounts(pieces.accounts);
  if (pieces.accounts) DemoCircle::install(server, store, pieces.accounts, contacts, home / kUploadsFolder);
  if (pieces.accounts)
    DemoMine::installPoints(server, mine, [accounts = pieces.accounts](const net::form::Pairs& parameters,
                                                                       const std::string& pid) {
      return accounts->sentPasswordMatches(parameters, "password", pid);
    }, session);
  DemoContacts::seedAddressBook(server.folder() / DemoContacts::kAddressBookFile, media::AddressBook::shared()->file());
  // The literature record's page and its paid full text.
  DemoLiterature::installFullText(server, store, mine, session);
  // The doctor's collected literature.
  DemoLiterature::installCollections(server, store, session);
  return pieces;
}

}  // namespace Demo
