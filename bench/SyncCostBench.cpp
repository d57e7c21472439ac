// What it costs to make what the doctor is told kept last a power cut: a text sent, a picture
// sent, a guide downloaded and a log-out, each made as the application makes it (a file's bytes
// synced before its name, each folder synced where a name in it must last, the stores' commits
// synced), and made again with the folders' syncs skipped, in turns, in one run. For each it
// prints the syncs it makes (of files, of folders), the median time of either way and the ratio
// of the medians. The syncs are counted, and skipped, at the system's own calls: this program
// defines fsync and fdatasync, which SQLite's library reaches too. A text, a picture or a log-out
// that is not told done, or a guide that does not end whole, stops the program with an error.

#include <dlfcn.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Account/AccountSession.h"
#include "Account/DoctorInfo.h"
#include "Account/PersonalInfo.h"
#include "BenchSupport.h"
#include "Literature/BlobDownloadManager.h"
#include "Literature/BlobDownloader.h"
#include "Literature/LiteratureScreens.h"
#include "References/ClinicGuideModel.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "base/SecureStore.h"
#include "base/UserDefaults.h"
#include "services/im/Client.h"
#include "services/im/LoopbackHub.h"
#include "services/im/Message.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 15;

// Whether a folder's sync is made, and how many syncs of each were asked for.
std::atomic<bool> foldersSynced{true};
std::atomic<int> fileSyncs{0};
std::atomic<int> folderSyncs{0};

using SyncCall = int (*)(int);

// The system's own call, counted, or skipped for a folder while folders' syncs are.
int counted(SyncCall real, int fd) {
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ++folderSyncs;
    if (!foldersSynced) return 0;
  } else {
    ++fileSyncs;
  }
  return real ? real(fd) : 0;
}

}  // namespace

extern "C" int fsync(int fd) {
  static const auto real = reinterpret_cast<SyncCall>(::dlsym(RTLD_NEXT, "fsync"));
  return counted(real, fd);
}
extern "C" int fdatasync(int fd) {
  static const auto real = reinterpret_cast<SyncCall>(::dlsym(RTLD_NEXT, "fdatasync"));
  return counted(real, fd);
}

namespace {

using services::im::Message;
using services::im::MessageBody;

struct Row {
  const char* what;
  int files = 0;
  int folders = 0;
  std::vector<double> synced = {}, unsynced = {};
};

void runUntil(const std::function<bool()>& done, const std::string& what) {
  base::RunLoop::main().runUntil(done, base::seconds(60.0));
  bench::require(done(), what);
}

// `run` made kRuns times each way, in turns, after one run of each not timed; its syncs counted
// on the first timed run made as the application makes it.
void measure(Row& row, const std::function<void()>& prepare, const std::function<void()>& run) {
  for (int turn = -1; turn < kRuns; ++turn) {
    for (const bool folders : {true, false}) {
      prepare();
      foldersSynced = folders;
      fileSyncs = folderSyncs = 0;
      const auto start = Clock::now();
      run();
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      foldersSynced = true;
      if (turn < 0) continue;
      (folders ? row.synced : row.unsynced).push_back(seconds);
      if (turn == 0 && folders) {
        row.files = fileSyncs;
        row.folders = folderSyncs;
      }
    }
  }
}

}  // namespace

int main() {
  base::setLogLevel(base::LogLevel::Off);
  const auto home = std::filesystem::temp_directory_path() / ("sync-cost-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(home);
  base::paths::setHome(home);

  // A guide's document on a loopback server.
  auto document = std::make_shared<std::string>("%PDF-1.4\n" + std::string(256 * 1024, 'g') + "\n%%EOF\n");
  httplib::Server server;
  server.Get(R"(/.*)", [document](const httplib::Request&, httplib::Response& res) {
    res.set_content(*document, "application/pdf");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  const std::string root = "http://127.0.0.1:" + std::to_string(port) + "/";

  // The doctor signed in, and his patient, on the chat service.
  const base::Value record = {{"pid", "10086"},
                              {"isjob", "2"},
                              {"realname", "王示例"},
                              {"huanxin_username", "did_10086"},
                              {"huanxin_password", "bench-password"}};
  auto hub = services::im::LoopbackHub::create();
  hub->createAccount("did_10086", "bench-password");
  hub->createAccount("uid_2", "bench-uid_2");
  auto client = services::im::Client::create(hub->connect());
  services::im::Client::setShared(client);
  client->registerSDK("clinic#doctors", "apns_doctors");
  auto& loop = base::RunLoop::main();
  const auto signIn = [&] {
    DoctorInfo().saveDoctorInfoWithDict(record);
    PersonalInfo personal;
    personal.realname = "王示例";
    personal.savePersonalInfo(personal);
    base::SecureStore::shared().set("pwd", "demo1234");
    auto& defaults = base::UserDefaults::standard();
    defaults.setBool(true, "loginState");
    defaults.setObject(base::Value("13800000000"), "phone");
    defaults.synchronize();
    bool in = false;
    client->asyncLogin("did_10086", "bench-password", [&](base::Value, auto error) { in = !error; });
    runUntil([&] { return in; }, "the doctor's chat did not log in");
  };
  signIn();
  LiteratureScreens::createDownloadRecords();

  const auto send = [&](const std::shared_ptr<Message>& message, const char* what) {
    bool sent = false;
    client->asyncSendMessage(message, nullptr, [&](const std::shared_ptr<Message>&, auto error) { sent = !error; });
    runUntil([&] { return sent; }, what);
  };

  std::vector<Row> rows = {{"a text sent"}, {"a picture sent"}, {"a guide downloaded"}, {"a log-out"}};
  measure(rows[0], [] {}, [&] {
    send(Message::create("uid_2", {MessageBody::makeText("下周一上午来复诊")}), "a text was not sent");
  });
  int pictures = 0;
  const std::string picture(48 * 1024, 'p');
  measure(rows[1], [] {}, [&] {
    // As the chat's send writes the picture it took before it sends it.
    const auto file = base::paths::tmp() / ("photo-" + std::to_string(++pictures) + ".jpg");
    bench::require(base::files::writeAtomically(file, picture), "a picture was not written");
    send(Message::create("uid_2", {MessageBody::makeImage(file.string(), {640, 480}, 0.6, file.filename().string(),
                                                          file.string())}),
         "a picture was not sent");
  });
  int guides = 0;
  auto manager = BlobDownloadManager::create();
  measure(rows[2], [] {}, [&] {
    auto guide = std::make_shared<ClinicGuideModel>();
    guide->downloadurl = root + "shouce/index.interface.php?c=download&a=download&id=" + std::to_string(++guides) +
                         "&userid=10086";
    guide->userid = "10086";
    guide->pathToFile = BlobDownloader::downloadFolder().string();
    guide->start(*manager);
    loop.runUntil([&] { return guide->state() == ClinicGuideModel::Done || guide->state() == ClinicGuideModel::Failed; },
                  base::seconds(60.0));
    const auto file = BlobDownloader::downloadFolder() / *BlobDownloader::fileNameOf(guide->downloadurl);
    bench::require(guide->state() == ClinicGuideModel::Done && base::files::size(file) == document->size(),
                   "a guide did not download whole");
  });
  measure(rows[3], signIn, [&] {
    bool ended = false;
    bench::require(AccountSession::logOut([&] { ended = true; }), "a log-out did not begin");
    runUntil([&] { return ended; }, "a log-out did not end");
    bench::require(DoctorInfo::doctorInfo().pid.empty(), "a log-out left the doctor's record");
  });

  services::im::Client::setShared(nullptr);
  client.reset();
  server.stop();
  serving.join();
  std::filesystem::remove_all(home);

  std::printf("%d runs of each, made as the application makes them and with the folders' syncs skipped, in turns\n",
              kRuns);
  std::printf("%-20s %7s %9s %14s %16s %7s\n", "", "files", "folders", "synced (ms)", "unsynced (ms)", "ratio");
  for (const auto& row : rows) {
    const double synced = bench::median(row.synced) * 1000, unsynced = bench::median(row.unsynced) * 1000;
    std::printf("%-20s %7d %9d %14.2f %16.2f %7.2f\n", row.what, row.files, row.folders, synced, unsynced,
                synced / unsynced);
  }
  return 0;
}
