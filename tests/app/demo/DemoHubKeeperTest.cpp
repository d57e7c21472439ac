#include "demo/DemoHubKeeper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/RunLoop.h"
#include "base/Value.h"
#include "services/im/LoopbackHub.h"
#include "services/im/Transport.h"
#include "services/im/TransportListener.h"
#include "support/FileSizeLimit.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"

namespace {

namespace fs = std::filesystem;
using services::im::LoopbackHub;
using services::im::MessageBody;
using services::im::MessageRecord;
using services::im::ServerEvent;

constexpr const char* kDoctor = "did_1";
constexpr const char* kPatient = "uid_2";

// The texts of the messages a connection hears, and the frame of those that waited.
struct Listener : services::im::TransportListener {
  std::vector<std::string> heard;
  void transportDidReceive(const ServerEvent& event) override {
    if (event.kind == ServerEvent::Kind::Message) heard.push_back(event.message.bodies.at(0).text);
    if (event.kind == ServerEvent::Kind::OfflineMessagesBegin) heard.emplace_back("(begin)");
    if (event.kind == ServerEvent::Kind::OfflineMessagesEnd) heard.emplace_back("(end)");
  }
};

// One run of the demo's hub on the sandbox home: the hub, its keeper and the doctor's line to it.
struct HubRun {
  std::shared_ptr<LoopbackHub> hub = LoopbackHub::create();
  std::shared_ptr<DemoHubKeeper> keeper;
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
  std::shared_ptr<services::im::Transport> connection = hub->connect();

  explicit HubRun(const fs::path& home) {
    for (const char* account : {kDoctor, kPatient}) EXPECT_FALSE(hub->createAccount(account, "pw").has_value());
    keeper = DemoHubKeeper::install(
        *hub, home, [](const std::string&) {}, [](const std::string& username) { return username == kDoctor; }, {});
    connection->setListener(listener);
  }

  void logIn() {
    bool done = false;
    connection->login("clinic#doctors", kDoctor, "pw", "", [&](std::optional<services::im::Error> error) {
      EXPECT_FALSE(error.has_value());
      done = true;
    });
    base::RunLoop::main().runPending();
    EXPECT_TRUE(done);
  }

  void patientWrites(const std::string& text) {
    MessageRecord message;
    message.from = kPatient;
    message.to = kDoctor;
    message.bodies = {MessageBody::makeText(text)};
    EXPECT_FALSE(hub->deliverMessage(message).has_value());
    base::RunLoop::main().runPending();
  }
};

struct DemoHubKeeperTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  fs::path folder = sandbox.home() / DemoHubKeeper::kFolder;

  // A message kept for the doctor by an earlier run, under the file of `number`.
  void keptEarlier(std::uint64_t number, const std::string& text) {
    char name[32];
    std::snprintf(name, sizeof name, "%020llu.json", static_cast<unsigned long long>(number));
    const base::Value message = {{"username", kDoctor},
                                 {"messageId", "earlier-" + text},
                                 {"from", kPatient},
                                 {"to", kDoctor},
                                 {"timestamp", 1500000000000},
                                 {"isGroup", false},
                                 {"bodies", base::Value::array({MessageBody::makeText(text).toValue()})},
                                 {"ext", base::Value::object()}};
    ASSERT_TRUE(base::files::writeAtomically(folder / name, message.dump()));
  }
};

// The kept files' numbers never pass what a later run reads back: after a file numbered 2^63 - 1
// or 2^64 - 1, what the next run keeps, and what the runs after it keep, comes back, in order.
TEST_F(DemoHubKeeperTest, KeptFilesAreNumberedWithinWhatALaterRunReadsBack) {
  for (const std::uint64_t last : {(std::uint64_t{1} << 63) - 1, ~std::uint64_t{0}}) {
    SCOPED_TRACE("a file numbered " + std::to_string(last));
    fs::remove_all(folder);
    keptEarlier(5, "早");
    keptEarlier(last, "一");
    {
      HubRun run(sandbox.home());
      run.patientWrites("二");
    }
    {
      HubRun run(sandbox.home());
      run.patientWrites("三");
    }
    HubRun third(sandbox.home());
    third.logIn();
    EXPECT_EQ(third.listener->heard, (std::vector<std::string>{"(begin)", "早", "一", "二", "三", "(end)"}));
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) files += entry.path().extension() == ".json";
    EXPECT_EQ(files, 4u) << "each message kept once";
  }
}

// A hub stores, then forwards: a message its disk cannot take (a disk that is really full, not a
// full phone, or a `demo-im` that takes no file) is not delivered, so nothing is shown that a
// later run could lose; it is kept and delivered once the disk takes it, at a retry.
TEST_F(DemoHubKeeperTest, AMessageTheDiskCannotTakeIsHeldBackUntilItIsKept) {
  struct Case {
    const char* fault;
    std::function<std::function<void()>()> bring;  // brings the fault, gives what lifts it
  };
  const Case cases[] = {
      {"a full disk",
       [] {
         auto limit = std::make_shared<std::optional<testing_support::FileSizeLimit>>(std::in_place, 16);
         return [limit] { limit->reset(); };
       }},
      {"a file where demo-im/ should be",
       [this] {
         fs::remove_all(folder);
         EXPECT_TRUE(base::files::writeAtomically(folder, "in the way"));
         return [this] { EXPECT_TRUE(base::files::remove(folder)); };
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    fs::remove_all(folder);
    HubRun run(sandbox.home());
    run.logIn();
    auto lift = c.bring();
    run.patientWrites("一");
    run.patientWrites("二");
    EXPECT_TRUE(run.listener->heard.empty()) << "shown before it was kept: " << run.listener->heard.front();
    lift();
    clock.advance(LoopbackHub::kRetryKeepingSeconds);
    base::RunLoop::main().runPending();
    EXPECT_EQ(run.listener->heard, (std::vector<std::string>{"一", "二"}));
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) files += entry.path().extension() == ".json";
    EXPECT_EQ(files, 2u);
  }
}

}  // namespace
