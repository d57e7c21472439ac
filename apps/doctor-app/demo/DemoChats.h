#pragma once
// The demo doctor's conversations: three peers on the in-process IM hub (a patient, a
// colleague and a question-area conversation) who have written to the first demo doctor
// ("did_10086") before the application starts, so the message tab has something to show
// at the first log-in. Their messages carry fixed ids and times relative to the start;
// the older ones count as read, as the doctor had seen them. They are left once; once the
// doctor's IM client has acknowledged them all (its store holds them), the demo's store says
// they were delivered. What the hub keeps for the doctors and they have not acknowledged is kept
// in the home as a hosted service keeps it (DemoHubKeeper), and the next run's hub delivers it again.
// The other colleagues of the relation list have IM accounts too, to share links with, and so
// has every doctor's assistant ("doctor_assistant", 我的助理), who answers each text a doctor
// writes him, a second later.

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/im/ClientDelegate.h"
#include "net/FormEncoding.h"
#include "services/im/MessageRecord.h"

class DemoAccounts;
class DemoHubKeeper;
class DemoStore;

namespace net {
class DemoServer;
}

namespace services::im {
class Client;
class LoopbackHub;
}  // namespace services::im

class DemoChats : public services::im::ClientDelegate, public std::enable_shared_from_this<DemoChats> {
 public:
  static constexpr const char* kStoreSection = "chats";
  static constexpr const char* kDoctorPid = "10086";

  // One message a peer has left, and whether the doctor had read it.
  struct Seed {
    services::im::MessageRecord message;
    bool read = false;
  };

  // What the peers have written, timed back from `now` (seconds since 1970); pictures and
  // the voice are files of the demo's `folder`, the shared page is served under `rootURL`.
  static std::vector<Seed> seeds(double now, const std::filesystem::path& folder, const std::string& rootURL);

  // Opens the peers on `hub`, gives it back what an earlier run's hub kept for the doctors'
  // accounts and keeps from now on what it keeps, and, unless `store` says they were left, opens
  // the doctor's own account with the messages waiting in it; listens to `client` (the
  // application's) to mark the older ones read once they arrive. Null when none of them waits.
  // On every run the patient and the assistant answer each text the doctor sends them, a second later.
  static std::shared_ptr<DemoChats> install(const std::shared_ptr<services::im::LoopbackHub>& hub,
                                            const std::shared_ptr<services::im::Client>& client,
                                            const std::shared_ptr<DemoStore>& store, DemoAccounts& accounts,
                                            const std::filesystem::path& folder, const std::string& rootURL);

  // 张三, the patient, writes `text` to the demo doctor now, as he may at any moment; the hub's
  // error, if it would not take it.
  static std::optional<std::string> patientWrites(services::im::LoopbackHub& hub, const std::string& text);

  void didReceiveMessage(const MessagePtr& message) override;
  void didFinishedReceiveOfflineMessages(const std::vector<MessagePtr>& messages) override;

 private:
  DemoChats(std::shared_ptr<services::im::Client> client, const std::vector<Seed>& seeds,
            std::set<std::string> waiting);
  void arrived(const MessagePtr& message);
  static void answerTexts(const std::shared_ptr<services::im::LoopbackHub>& hub);
  // Gives `hub` what an earlier run's hub kept in the home of `store` and has it keep there what
  // it keeps from now on; marks in `store` that the seeds were delivered once the doctor
  // acknowledged them all.
  static std::shared_ptr<DemoHubKeeper> keepUnacknowledged(services::im::LoopbackHub& hub,
                                                           const std::shared_ptr<DemoStore>& store,
                                                           DemoAccounts& accounts, const std::vector<Seed>& seeds);

  std::shared_ptr<services::im::Client> client_;
  std::set<std::string> waiting_;
  std::set<std::string> read_;
};
