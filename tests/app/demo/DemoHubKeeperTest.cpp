#include "demo/DemoHubKeeper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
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

// The texts of the messages a connection hears, and the frame of those that waited; the
// addresses of the files they name, by the message's first text or display name.
struct Listener : services::im::TransportListener {
  std::vector<std::string> heard;
  std::map<std::string, std::string> addresses;
  void transportDidReceive(const ServerEvent& event) override {
    if (event.kind == ServerEvent::Kind::Message) {
      const MessageBody& body = event.message.bodies.at(0);
      heard.push_back(body.hasAttachment() ? body.displayName : body.text);
      if (body.hasAttachment()) addresses[body.displayName] = body.remotePath;
    }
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

  void patientWrites(const std::string& text) { patientSends(MessageBody::makeText(text)); }

  void patientSends(MessageBody body) {
    MessageRecord message;
    message.from = kPatient;
    message.to = kDoctor;
    message.bodies = {std::move(body)};
    EXPECT_FALSE(hub->deliverMessage(message).has_value());
    base::RunLoop::main().runPending();
  }

  // The bytes the doctor's client fetches from `address`, or the error the service gives.
  std::string fetch(const std::string& address, const fs::path& into) {
    std::optional<services::im::Error> failed;
    bool done = false;
    connection->download(address, into.string(), nullptr, [&](std::optional<services::im::Error> error) {
      failed = error;
      done = true;
    });
    base::RunLoop::main().runPending();
    EXPECT_TRUE(done);
    if (failed) return "(" + failed->description + ")";
    return base::files::read(into).value_or("(nothing written)");
  }

  // The address the service gives a file the doctor's client puts there, or the error.
  std::string upload(const fs::path& file) {
    std::string address;
    std::optional<services::im::Error> failed;
    connection->upload(file.string(), nullptr, [&](std::string remote, std::optional<services::im::Error> error) {
      address = std::move(remote);
      failed = error;
    });
    base::RunLoop::main().runPending();
    return failed ? "(" + failed->description + ")" : address;
  }
};

struct DemoHubKeeperTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  fs::path folder = sandbox.home() / DemoHubKeeper::kFolder;

  // A picture of the phone's, by name, holding `bytes`.
  fs::path picture(const std::string& name, const std::string& bytes) {
    const fs::path file = sandbox.home() / "tmp" / name;
    EXPECT_TRUE(base::files::createDirectories(file.parent_path()));
    EXPECT_TRUE(base::files::writeAtomically(file, bytes));
    return file;
  }
  MessageBody pictureMessage(const std::string& name, const std::string& bytes) {
    return MessageBody::makeImage(picture(name, bytes).string(), {64, 48}, 0.6, name);
  }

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

// A file the hub keeps is the service's for good: a later run over the same home serves every
// address an earlier run gave with the bytes it gave, whether or not they were ever fetched,
// and a new file, in this run or any later, never takes an address another file had, though
// every run starts with the same files in the same order.
TEST_F(DemoHubKeeperTest, AFileKeepsItsAddressAndItsBytesInEveryLaterRun) {
  std::map<std::string, std::string> given;  // address -> bytes
  const auto give = [&](const std::string& address, const std::string& bytes) {
    ASSERT_FALSE(address.empty() || address.starts_with("(")) << address;
    const auto [at, added] = given.emplace(address, bytes);
    EXPECT_TRUE(added || at->second == bytes) << address << " names two files";
  };
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    HubRun hub(sandbox.home());
    hub.logIn();
    const std::string own = "run-" + std::to_string(run);
    hub.patientSends(pictureMessage("pressure.jpg", "血压 " + own));
    hub.patientSends(pictureMessage("scan.png", "化验单 " + own));
    give(hub.listener->addresses.at("pressure.jpg"), "血压 " + own);
    give(hub.listener->addresses.at("scan.png"), "化验单 " + own);
    give(hub.upload(picture("sent.jpg", "医生的图片 " + own)), "医生的图片 " + own);
    // Every address given so far, fetched now for the first time or again.
    int n = 0;
    for (const auto& [address, bytes] : given)
      EXPECT_EQ(hub.fetch(address, sandbox.home() / "tmp" / ("fetched-" + std::to_string(++n))), bytes) << address;
  }
  EXPECT_EQ(given.size(), 9u);
  // The same bytes sent again are the file kept already: the same address.
  HubRun again(sandbox.home());
  again.logIn();
  EXPECT_EQ(given.at(again.upload(picture("again.jpg", "血压 run-2"))), "血压 run-2");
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

// A file is kept before the message that names it goes out: while the service's disk takes no
// file (really full, or no room for `demo-im/files/`), a patient's picture waits, undelivered,
// with what comes after it, and a picture the doctor puts there is refused; once the disk takes
// them, the picture is delivered and its file served.
TEST_F(DemoHubKeeperTest, AMessageGoesOutOnlyOnceItsFileIsKept) {
  struct Case {
    const char* fault;
    std::function<std::function<void()>()> bring;  // brings the fault, gives what lifts it
  };
  const fs::path files = folder / DemoHubKeeper::kFilesFolder;
  const Case cases[] = {
      {"a full disk",
       [] {
         auto limit = std::make_shared<std::optional<testing_support::FileSizeLimit>>(std::in_place, 16);
         return [limit] { limit->reset(); };
       }},
      {"a file where demo-im/files/ should be",
       [&] {
         EXPECT_TRUE(base::files::createDirectories(folder));
         EXPECT_TRUE(base::files::writeAtomically(files, "in the way"));
         return [&] { EXPECT_TRUE(base::files::remove(files)); };
       }},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    fs::remove_all(folder);
    HubRun run(sandbox.home());
    run.logIn();
    const std::string bytes = "a picture of its own, " + std::to_string(++n) + std::string(64, '#');
    const MessageBody sent = pictureMessage("pressure.jpg", bytes);
    const fs::path doctors = picture("doctors.jpg", "the doctor's own picture " + std::to_string(n) + std::string(64, '#'));
    auto lift = c.bring();
    run.patientSends(sent);
    run.patientWrites("二");
    EXPECT_TRUE(run.listener->heard.empty()) << "delivered before its file was kept";
    EXPECT_TRUE(run.upload(doctors).starts_with("(")) << "an address given for a file not kept";
    lift();
    clock.advance(LoopbackHub::kRetryKeepingSeconds);
    base::RunLoop::main().runPending();
    EXPECT_EQ(run.listener->heard, (std::vector<std::string>{"pressure.jpg", "二"}));
    HubRun later(sandbox.home());
    later.logIn();
    EXPECT_EQ(later.fetch(run.listener->addresses["pressure.jpg"], sandbox.home() / "tmp" / "fetched"), bytes);
  }
}

}  // namespace
