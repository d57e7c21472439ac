#pragma once
// The demo doctor ("did_10086", 王示例) signed in on a fresh home of its own, with an IM store
// filled before the IM client opens it, and the client shared: what the benchmarks of the
// messaging screens run on. The home goes at the end.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "Account/DoctorInfo.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "services/im/Client.h"
#include "services/im/LoopbackHub.h"
#include "services/im/Store.h"

namespace bench {

struct ImSession {
  std::filesystem::path home;
  std::shared_ptr<services::im::LoopbackHub> hub;
  std::shared_ptr<services::im::Client> client;

  // `isjob` is the doctor record's: "2" (an expert) needs no summary from the API server.
  ImSession(const std::string& name, const std::function<void(services::im::Store&)>& fill, const char* isjob,
            const std::vector<std::string>& peers = {}) {
    home = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    base::paths::setHome(home);
    {
      auto store = services::im::Store::open("did_10086");
      fill(*store);
    }
    DoctorInfo().saveDoctorInfoWithDict(
        {{"pid", "10086"}, {"isjob", isjob}, {"huanxin_username", "did_10086"}, {"realname", "王示例"}});
    hub = services::im::LoopbackHub::create();
    hub->createAccount("did_10086", "bench-password");
    for (const auto& peer : peers) hub->createAccount(peer, "bench-" + peer);
    client = services::im::Client::create(hub->connect());
    services::im::Client::setShared(client);
    client->registerSDK("clinic#doctors", "apns_doctors");
    client->asyncLogin("did_10086", "bench-password", nullptr);
    base::RunLoop::main().runPending();
  }
  ~ImSession() {
    services::im::Client::setShared(nullptr);
    client.reset();
    base::RunLoop::main().runPending();
    std::filesystem::remove_all(home);
    base::paths::setHome({});
  }
  ImSession(const ImSession&) = delete;
  ImSession& operator=(const ImSession&) = delete;
};

}  // namespace bench
