// A home's life: the app run on one home through the demo as a doctor uses it, and the home
// measured along the way. After the demo doctor's log-in and a guide's first download, N ordinary
// walks (N = 10, 100, 1,000 and 2,000 on the same home, each measured as it is reached): a text sent to
// 张三 and deleted, a picture sent to him, a news article read and commented on, a post in the
// circle, the guide deleted in "我的下载" and downloaded again, a literature search. Then a thousand pictures sent to 张三 and deleted one by
// one, and a thousand conversations with 李明 (a picture sent from his card, the conversation
// deleted on the message tab). At each point: the bytes of each folder of the home, the analytics
// log, the most aside copies of one name, and the process's resident memory while it waits for
// the next command. The app runs on script time (`--script`, commands fed as they are needed),
// as the console walks do, so that no figure depends on the machine's speed.
//
// It fails (status 1) when a folder passes its bound, or grows with N where its bound says it
// must not (from the second largest N to the largest: more than a tenth and 64 KiB; the resident
// memory, more than a tenth, the memory caches' bounds and 4 MiB), or when the deletions leave
// more of what the doctor deleted than the home held before them (the attachments' files exactly,
// the stores within a tenth and 1 MiB), or when the one session of the walks, never logged out,
// holds allocated (RssAnon) more than it held at its start, the memory caches' bounds and 8 KiB a
// walk: the bounds are the ones the table of what is kept where (docs/session.md) names; or when
// the give-back of what the session freed costs more processor time a walk at the largest N than
// twice what it cost at a tenth of N (each over the 100 walks up to it; the C library's trims and
// looks at the arenas, timed by bench/shims/GiveBackClock.cpp loaded into the app). A walk
// that does not go through (a command the console refuses, the app ending) stops the
// benchmark with an error. HOME_LIFE_BENCH_WALKS sets the checkpoints ("10,100,1000,2000"),
// HOME_LIFE_BENCH_DELETIONS the pictures and the conversations (1000); an argument names another
// app. Then, in the same process, S walks that each end a session (S = 10, 100 and 1,000;
// HOME_LIFE_BENCH_SESSIONS): signed in by turns as the two first demo accounts, a text and a
// picture sent to 张三, the guide downloaded and deleted, a news article read, the log-out and the
// other account's log-in; the resident memory after each S, which must not grow from the second
// largest S to the largest by more than a tenth and 4 MiB (each session's end empties the memory
// caches).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kKiB = 1024;
constexpr std::uint64_t kMiB = 1024 * kKiB;

// The app on a home, fed commands on its standard input as a script, its screens read back.
class App {
 public:
  // `giveBackClock`: the file where the clock loaded into the app keeps its give-back's totals.
  App(const std::string& program, const fs::path& home, const fs::path& log, const fs::path& giveBackClock) {
    int input[2], output[2];
    if (pipe(input) != 0 || pipe(output) != 0) bench::fail("no pipes for the app");
    pid_ = fork();
    if (pid_ < 0) bench::fail("cannot start the app");
    if (pid_ == 0) {
      dup2(input[0], STDIN_FILENO);
      dup2(output[1], STDOUT_FILENO);
      if (FILE* errors = std::fopen(log.c_str(), "w")) dup2(fileno(errors), STDERR_FILENO);
      for (int fd : {input[0], input[1], output[0], output[1]}) close(fd);
      // As the console walks run: a fixed zone, start and network.
      setenv("TZ", "Asia/Shanghai", 1);
      setenv("DOCTOR_APP_NOW", "2025-03-14 09:30", 1);
      setenv("DOCTOR_APP_NETWORK", "wifi", 1);
      setenv("LD_PRELOAD", GIVE_BACK_CLOCK_PATH, 1);
      setenv("HOME_LIFE_GIVE_BACK_CLOCK", giveBackClock.c_str(), 1);
      execl(program.c_str(), program.c_str(), "--home", home.c_str(), "--script", "/dev/stdin",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(input[0]);
    close(output[1]);
    input_ = input[1];
    reader_ = std::thread([this, fd = output[0]] { readScreens(fd); });
  }

  ~App() {
    if (input_ >= 0) close(input_);
    if (reader_.joinable()) reader_.join();
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }

  // Runs the commands and waits for their screens; a command the console refuses, or the app
  // ending, stops the benchmark.
  void run(const std::vector<std::string>& commands) {
    std::string text;
    for (const auto& command : commands) text += command + "\n";
    for (std::size_t at = 0; at < text.size();) {
      const ssize_t n = write(input_, text.data() + at, text.size() - at);
      if (n <= 0) bench::fail("the app stopped reading commands: " + lastError());
      at += static_cast<std::size_t>(n);
    }
    sent_ += commands.size();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return screens_ >= sent_ || ended_; });
    if (screens_ < sent_ || !error_.empty())
      bench::fail("the walk did not go through: " + (error_.empty() ? std::string("the app ended") : error_));
  }

  // Resident memory of the process now, in bytes: all of it, or ("RssAnon:") what it allocated.
  std::uint64_t residentBytes(const std::string& field = "VmRSS:") const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.starts_with(field)) return std::strtoull(line.c_str() + field.size(), nullptr, 10) * kKiB;
    return 0;
  }

  // Ends the app as a user would; whether it ended well.
  bool quit() {
    run({"screen"});
    const char quit[] = "quit\n";
    (void)!write(input_, quit, sizeof quit - 1);
    close(input_);
    input_ = -1;
    reader_.join();
    int status = 0;
    const bool ended = waitpid(pid_, &status, 0) == pid_;
    pid_ = -1;
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  void readScreens(int fd) {
    FILE* screens = fdopen(fd, "r");
    char* line = nullptr;
    std::size_t capacity = 0;
    while (screens && getline(&line, &capacity, screens) >= 0) {
      const std::string_view text(line);
      if (text == "---\n" || text.starts_with("error: ")) {
        std::lock_guard lock(mutex_);
        if (text.starts_with("error: ")) error_ = std::string(text.substr(0, text.size() - 1));
        ++screens_;
        changed_.notify_all();
      }
    }
    std::free(line);
    if (screens) std::fclose(screens);
    std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
  }

  std::string lastError() {
    std::lock_guard lock(mutex_);
    return error_;
  }

  pid_t pid_ = -1;
  int input_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t sent_ = 0;
  std::size_t screens_ = 0;
  bool ended_ = false;
  std::string error_;
};

std::vector<std::string> logIn() {
  return {"page 3", "tap 进入Calyra >>", "field 0 13800000000", "field 1 demo1234", "tap 登录", "wait 1"};
}

// The log-in of the demo account of `phone` on the log-in screen a session's end left.
std::vector<std::string> logIn(const std::string& phone) {
  return {"field 0 " + phone, "field 1 demo1234", "tap 登录", "wait 1"};
}

// The guide's first download, from the services tab back to it.
std::vector<std::string> downloadGuide() {
  return {"tap 临床指南", "wait 1", "tap 中国高血压防治指南", "wait 1", "tap 下载", "wait 2", "back", "back"};
}

// One ordinary walk, from the services tab back to it.
std::vector<std::string> walk(int n) {
  const std::string text = "第" + std::to_string(n) + "次随访";
  const std::string comment = "第" + std::to_string(n) + "次读后，共识很实用。";
  const std::string post = "第" + std::to_string(n) + "次病例讨论，收获很多。";
  std::vector<std::string> commands = {
      // A text sent to 张三 and deleted, a picture sent to him.
      "tab 1", "tap 张三", "field 0 " + text, "return", "wait 2", "hold " + text, "tap 删除", "tap ~chatBar_more",
      "tap 图片", "tap photo2.jpg", "wait 1", "back",
      // A news article read and commented on (the comment list opens on the sent comment).
      "tab 0", "tap 医学资讯", "wait 1", "tap 2型糖尿病血糖管理专家共识发布", "wait 1", "tap 请输入您的评论",
      "type " + comment, "tap 实名发表", "wait 1", "back", "back", "back",
      // A post in the circle.
      "tap 医圈", "wait 1", "tap #1000001", "tap 发表实名动态", "field 0 " + post, "tap 发表", "wait 1", "back",
      // The guide deleted in "我的下载".
      "tab 3", "tap 我的下载", "tap 临床指南", "wait 1", "swipe 中国高血压防治指南", "tap 删除", "back", "back", "tab 0"};
  // And downloaded again.
  for (auto& command : downloadGuide()) commands.push_back(std::move(command));
  // A literature search.
  for (const char* command : {"tap 医学文献", "tap @SearchBar", "field 0 糖尿病", "return", "wait 1", "back", "back"})
    commands.emplace_back(command);
  return commands;
}

// A walk of a doctor's day that ends his session, from the services tab back to it, signed in
// as the other demo account: a text and a picture sent to 张三 (on the first account's, whose
// patient he is), the guide downloaded and deleted in "我的下载", a news article read, the log-out
// and the log-in of the account of `next` (a demo account's phone).
std::vector<std::string> sessionWalk(int n, bool withZhangSan, const std::string& next) {
  std::vector<std::string> commands;
  if (withZhangSan)
    commands = {"tab 1", "tap 张三", "field 0 第" + std::to_string(n) + "次会话", "return", "wait 2",
                "tap ~chatBar_more", "tap 图片", "tap photo2.jpg", "wait 1", "back", "tab 0"};
  for (auto& command : downloadGuide()) commands.push_back(std::move(command));
  for (const char* command :
       {"tab 3", "tap 我的下载", "tap 临床指南", "wait 1", "swipe 中国高血压防治指南", "tap 删除", "back", "back", "tab 0",
        "tap 医学资讯", "wait 1", "tap 2型糖尿病血糖管理专家共识发布", "wait 1", "back", "back", "tab 3", "scroll 200",
        "tap 设置", "tap 退出登录", "wait 1"})
    commands.emplace_back(command);
  for (auto& command : logIn(next)) commands.push_back(std::move(command));
  commands.emplace_back("tab 0");
  return commands;
}

// A picture sent to 张三 and deleted, in his open chat.
std::vector<std::string> pictureDeleted() {
  return {"tap ~chatBar_more", "tap 图片", "tap photo2.jpg", "wait 1", "hold @EMChatImageBubbleView", "tap 删除"};
}

// A conversation with 李明 (a picture sent from his card) deleted on the message tab, from the
// message tab back to it.
std::vector<std::string> conversationDeleted() {
  return {"tab 2",        "tap 李明", "tap 发消息", "tap ~chatBar_more", "tap 图片", "tap photo2.jpg", "wait 1",
          "back",         "back",     "tab 1",      "swipe 李明",        "tap 删除"};
}

// What a measure names: the folders of the home the table of docs/session.md names, and the rest.
const std::vector<std::string> kRows = {
    "Documents",
    "Library/Preferences",
    "Library/SecureStore",
    "Library/IM (attachments)",
    "Library/IM (stores)",
    "Library/appdata",
    "Library/Caches/ImageCache",
    "Library/Caches/URLCache",
    "Library/Caches/WebViewCache",
    "Library/Caches/BreakpointContinuingly",
    "Library/Caches/analytics.jsonl",
    "tmp",
    "other files of the application",
    "the demo server's and hub's files",
    "aside copies of one name, at most",
    "resident memory",
    "resident memory allocated (RssAnon)",
};

// Where a file of the home is counted.
std::string rowOf(const fs::path& relative) {
  const std::string path = relative.generic_string();
  if (path.starts_with("demo-im/") || path.starts_with("demo-server.")) return "the demo server's and hub's files";
  if (path.starts_with("Library/IM/")) {
    return path.find("/attachments/") != std::string::npos ? "Library/IM (attachments)" : "Library/IM (stores)";
  }
  // A cache's index beside its folder is the cache's.
  for (const auto& row : kRows)
    if (path == row || path.starts_with(row + "/") || path == row + ".index") return row;
  return "other files of the application";
}

// The most entries moved aside from one name ("<name>#unreadable-…", "#corrupt-…", "#link").
std::uint64_t mostAsideCopies(const fs::path& home) {
  std::map<std::string, std::uint64_t> copies;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(home, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    for (const char* family : {"#unreadable-", "#corrupt-", "#link"}) {
      const auto at = name.find(family);
      // A journal moved with its store is not a copy of its own.
      if (at != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-journal"))
        ++copies[(it->path().parent_path() / name.substr(0, at)).string() + family];
    }
  }
  std::uint64_t most = 0;
  for (const auto& [name, count] : copies) most = std::max(most, count);
  return most;
}

using Measure = std::map<std::string, std::uint64_t>;

Measure measure(const fs::path& home, const App& app) {
  Measure bytes;
  for (const auto& row : kRows) bytes[row] = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(home, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    const auto size = it->file_size(fileEc);
    if (!fileEc) bytes[rowOf(it->path().lexically_relative(home))] += size;
  }
  bytes["aside copies of one name, at most"] = mostAsideCopies(home);
  bytes["resident memory"] = app.residentBytes();
  bytes["resident memory allocated (RssAnon)"] = app.residentBytes("RssAnon:");
  return bytes;
}

// A row's bound: a ceiling at every point; how much more the largest N may hold than the second
// largest (nothing: it may grow with what the walks keep); whether the deletions must give back
// what they took (what the doctor deletes is gone; a cache is held by its ceiling instead).
struct Bound {
  std::uint64_t ceiling = UINT64_MAX;
  std::optional<std::uint64_t> growth;
  bool givesBack = false;
  const char* why = "";
};

constexpr std::uint64_t kFlat = 64 * kKiB;
// The memory caches may fill as the walks bring pictures and pages they have not seen: the
// pictures fetched (32 MB), the decoded ones (48 MB), the replies (10 MB), the pages (4 MB).
constexpr std::uint64_t kMemoryCaches = 94 * kMiB;

const std::map<std::string, Bound> kBounds = {
    {"Documents", {UINT64_MAX, kFlat, true, "records, the first pages kept, the stores of one guide and one search"}},
    {"Library/Preferences", {UINT64_MAX, kFlat, false, "the settings"}},
    {"Library/SecureStore", {UINT64_MAX, kFlat, false, "the session's secrets"}},
    {"Library/IM (attachments)", {UINT64_MAX, std::nullopt, true, "grows with the pictures kept, one a walk"}},
    {"Library/IM (stores)", {UINT64_MAX, std::nullopt, true, "grows with the messages kept, two a walk"}},
    {"Library/appdata", {UINT64_MAX, kFlat, true, "voice recordings of the session"}},
    {"Library/Caches/ImageCache", {50 * kMiB, kFlat, false, "pictures shown: 50 MB"}},
    {"Library/Caches/URLCache", {50 * kMiB, kFlat, false, "stored replies: 50 MB"}},
    {"Library/Caches/WebViewCache", {20 * kMiB, kFlat, false, "stored pages: 20 MB"}},
    {"Library/Caches/BreakpointContinuingly", {UINT64_MAX, kFlat, true, "the one guide downloaded"}},
    {"Library/Caches/analytics.jsonl", {1 * kMiB, std::nullopt, false, "usage events: 1 MB"}},
    {"tmp", {UINT64_MAX, kFlat, true, "pictures on their way into a chat"}},
    {"other files of the application", {UINT64_MAX, kFlat, false, "the lock, the address book, the push identifier"}},
    {"the demo server's and hub's files", {UINT64_MAX, std::nullopt, false, "the server's own disk"}},
    {"aside copies of one name, at most", {3, std::nullopt, false, "three of one name"}},
    {"resident memory", {UINT64_MAX, kMemoryCaches + 4 * kMiB, false, "what is shown or unwritten, and the memory caches"}},
    {"resident memory allocated (RssAnon)", {UINT64_MAX, std::nullopt, false, "checked against the session's start"}},
};
// What one session that never ends may hold beyond what it held at its start: the memory caches'
// bounds and this much a walk (what each walk keeps: its messages' rows, a line of a list).
constexpr std::uint64_t kPerWalk = 8 * kKiB;

bool inBytes(const std::string& row) { return row != "aside copies of one name, at most"; }

std::string shown(const std::string& row, std::uint64_t value) {
  char text[32];
  if (!inBytes(row))
    std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(value));
  else if (value >= 10 * kMiB)
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(value) / kMiB);
  else
    std::snprintf(text, sizeof text, "%.1f KiB", static_cast<double>(value) / kKiB);
  return text;
}

// Whether `later` holds no more than `earlier`, a tenth and `slack` aside.
bool noMoreThan(std::uint64_t later, std::uint64_t earlier, std::uint64_t slack) {
  return later <= earlier + earlier / 10 + slack;
}

// What the app spent so far on giving memory back, as the clock loaded into it keeps it: its
// give-backs (malloc_trim) and its looks at what the arenas hold (mallinfo2).
struct GiveBack {
  std::uint64_t trims = 0, trimNanoseconds = 0, looks = 0, lookNanoseconds = 0;
};

GiveBack givenBackSoFar(const fs::path& clock) {
  GiveBack totals;
  std::ifstream in(clock);
  in >> totals.trims >> totals.trimNanoseconds >> totals.looks >> totals.lookNanoseconds;
  return totals;
}

// The give-back's cost a walk is taken over this many walks up to the walk it is told at.
constexpr int kGiveBackWalks = 100;

// The give-back's processor time a walk (ms), its give-backs' and its looks', and how many of
// each, over the walks up to `walk`.
struct GiveBackAWalk {
  double trimMilliseconds = 0, lookMilliseconds = 0;
  std::uint64_t trims = 0, looks = 0;
  double milliseconds() const { return trimMilliseconds + lookMilliseconds; }
};

GiveBackAWalk giveBackAWalk(const std::vector<GiveBack>& afterWalk, int walk) {
  const int from = std::max(0, walk - kGiveBackWalks);
  const GiveBack& before = afterWalk[static_cast<std::size_t>(from)];
  const GiveBack& after = afterWalk[static_cast<std::size_t>(walk)];
  const double walks = walk - from;
  return {static_cast<double>(after.trimNanoseconds - before.trimNanoseconds) / 1e6 / walks,
          static_cast<double>(after.lookNanoseconds - before.lookNanoseconds) / 1e6 / walks, after.trims - before.trims,
          after.looks - before.looks};
}

std::vector<int> walkCounts(const char* variable = "HOME_LIFE_BENCH_WALKS") {
  const char* setting = std::getenv(variable);
  std::vector<int> counts;
  std::stringstream list(setting && *setting ? setting : "10,100,1000,2000");
  for (std::string item; std::getline(list, item, ',');)
    if (const int n = std::atoi(item.c_str()); n > 0 && (counts.empty() || n > counts.back())) counts.push_back(n);
  return counts;
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  const std::string program = argc > 1 ? argv[1] : DOCTOR_APP_PATH;
  const std::vector<int> counts = walkCounts();
  const std::vector<int> sessionCounts = walkCounts("HOME_LIFE_BENCH_SESSIONS");
  std::vector<std::pair<int, std::uint64_t>> sessions;  // sessions ended, resident memory
  const char* deletionsSetting = std::getenv("HOME_LIFE_BENCH_DELETIONS");
  const int deletions = deletionsSetting ? std::max(1, std::atoi(deletionsSetting)) : 1000;
  if (counts.empty()) bench::fail("HOME_LIFE_BENCH_WALKS names no walk count");
  const fs::path scratch = fs::temp_directory_path() / ("home-life-bench-" + std::to_string(getpid()));
  const fs::path home = scratch / "home";
  fs::create_directories(scratch);
  std::printf("a home's life on the demo: ordinary walks, then %d pictures and %d conversations deleted\n", deletions,
              deletions);

  std::vector<std::pair<std::string, Measure>> columns;
  std::uint64_t sessionStart = 0;
  const fs::path giveBackClock = scratch / "give-back-clock";
  // What the give-back cost so far, after each walk (the first, before the walks).
  std::vector<GiveBack> givenBack;
  {
    App app(program, home, scratch / "app.log", giveBackClock);
    app.run(logIn());
    app.run(downloadGuide());
    // The session's start: what it holds once signed in and the guide kept, before the walks.
    sessionStart = app.residentBytes("RssAnon:");
    givenBack.push_back(givenBackSoFar(giveBackClock));
    int walked = 0;
    for (const int count : counts) {
      while (walked < count) {
        app.run(walk(++walked));
        givenBack.push_back(givenBackSoFar(giveBackClock));
      }
      columns.emplace_back("N=" + std::to_string(count), measure(home, app));
      std::printf("  %d walks done\n", walked);
      std::fflush(stdout);
    }
    app.run({"tab 1", "tap 张三", "wait 1"});
    for (int i = 0; i < deletions; ++i) app.run(pictureDeleted());
    app.run({"back"});
    columns.emplace_back("+pictures", measure(home, app));
    for (int i = 0; i < deletions; ++i) app.run(conversationDeleted());
    columns.emplace_back("+chats", measure(home, app));
    // Sessions that end, across the two accounts: each end empties the memory caches, so what
    // the process holds after one is what it shows and keeps, whatever came before.
    // Neither account keeps the guide as a session begins: each downloads and deletes it.
    app.run({"tab 3", "tap 我的下载", "tap 临床指南", "wait 1", "swipe 中国高血压防治指南", "tap 删除", "back", "back",
             "tab 0"});
    int ended = 0;
    for (const int count : sessionCounts) {
      while (ended < count) {
        ++ended;
        app.run(sessionWalk(ended, ended % 2 == 1, ended % 2 == 1 ? "13800000001" : "13800000000"));
      }
      sessions.emplace_back(count, app.residentBytes());
      std::printf("  %d sessions ended\n", ended);
      std::fflush(stdout);
    }
    bench::require(app.quit(), "the app did not end well");
  }

  std::printf("\n%-40s", "bytes (count for aside copies)");
  for (const auto& [name, values] : columns) std::printf(" %12s", name.c_str());
  std::printf("\n");
  for (const auto& row : kRows) {
    std::printf("%-40s", row.c_str());
    for (const auto& [name, values] : columns) std::printf(" %12s", shown(row, values.at(row)).c_str());
    std::printf("\n");
  }

  // The walks' columns, then the deletions'.
  const std::size_t walks = counts.size();
  std::vector<std::string> faults;
  for (const auto& row : kRows) {
    const Bound& bound = kBounds.at(row);
    for (const auto& [name, values] : columns)
      if (values.at(row) > bound.ceiling)
        faults.push_back(row + " passes its bound (" + bound.why + ") at " + name + ": " + shown(row, values.at(row)));
    if (walks >= 2 && bound.growth) {
      const auto before = columns[walks - 2].second.at(row), after = columns[walks - 1].second.at(row);
      if (!noMoreThan(after, before, *bound.growth))
        faults.push_back(row + " grows with the walks (" + bound.why + "): " + shown(row, before) + " at " +
                         columns[walks - 2].first + ", " + shown(row, after) + " at " + columns[walks - 1].first);
    }
    // What the deletions took they give back: the attachments' files whole, the rest within a
    // tenth and a mebibyte (a store's freed pages are kept for its next rows).
    for (std::size_t column = walks; bound.givesBack && column < columns.size(); ++column) {
      const auto before = columns[walks - 1].second.at(row), after = columns[column].second.at(row);
      const bool given = row == "Library/IM (attachments)" ? after <= before : noMoreThan(after, before, kMiB);
      if (!given)
        faults.push_back(row + " keeps what was deleted: " + shown(row, before) + " at " + columns[walks - 1].first +
                         ", " + shown(row, after) + " at " + columns[column].first);
    }
  }
  if (walks >= 2) {
    const auto& [from, earlier] = columns[walks - 2];
    const auto& [to, later] = columns[walks - 1];
    const double walked = counts[walks - 1] - counts[walks - 2];
    std::printf("\na walk from %s to %s:\n", from.c_str(), to.c_str());
    for (const char* row :
         {"resident memory", "resident memory allocated (RssAnon)", "Library/IM (stores)", "Library/IM (attachments)", "Library/Caches/analytics.jsonl"})
      std::printf("  %-38s %+8.1f KiB\n", row,
                  (static_cast<double>(later.at(row)) - static_cast<double>(earlier.at(row))) / walked / kKiB);
  }
  // The rule of a session that never ends: what it allocated and holds after N walks with no
  // log-out is what it held at its start, the memory caches' bounds and 8 KiB a walk, at most.
  {
    const int walked = counts.back();
    const std::uint64_t held = columns[walks - 1].second.at("resident memory allocated (RssAnon)");
    const std::uint64_t bound = sessionStart + kMemoryCaches + kPerWalk * static_cast<std::uint64_t>(walked);
    std::printf("\none session of %d walks with no log-out: RssAnon %s at its start, %s after the walks (bound %s: "
                "the memory caches' %s and %s a walk)\n",
                walked, shown("resident memory", sessionStart).c_str(), shown("resident memory", held).c_str(),
                shown("resident memory", bound).c_str(), shown("resident memory", kMemoryCaches).c_str(),
                shown("resident memory", kPerWalk).c_str());
    if (held > bound)
      faults.push_back("one session of " + std::to_string(walked) + " walks holds " + shown("resident memory", held) +
                       " allocated, past " + shown("resident memory", bound));
  }
  // The give-back's rule: what it costs a walk follows what the walk frees, not how long the
  // session has run: at the last N within twice what it cost at a tenth of N.
  if (givenBack.back().looks == 0) bench::fail("the give-back's clock was not loaded into the app");
  if (const int last = counts.back(), early = last / 10; early >= 1) {
    const GiveBackAWalk before = giveBackAWalk(givenBack, early), after = giveBackAWalk(givenBack, last);
    std::printf("\nthe give-back's processor time a walk, over the %d walks up to each:\n", kGiveBackWalks);
    for (const auto& [at, cost] : {std::pair{early, before}, std::pair{last, after}})
      std::printf("  at walk %d: %.3f ms (give-backs, malloc_trim: %.3f ms, %llu of them; looks, mallinfo2: %.3f ms, "
                  "%llu of them)\n",
                  at, cost.milliseconds(), cost.trimMilliseconds, static_cast<unsigned long long>(cost.trims),
                  cost.lookMilliseconds, static_cast<unsigned long long>(cost.looks));
    if (after.milliseconds() > 2 * before.milliseconds()) {
      char text[160];
      std::snprintf(text, sizeof text,
                    "the give-back's processor time a walk grows with the session: %.3f ms at walk %d, "
                    "%.3f ms at walk %d",
                    before.milliseconds(), early, after.milliseconds(), last);
      faults.emplace_back(text);
    }
  }
  // The sessions' rule: what one process holds after S sessions it holds after ten times as many,
  // a tenth and 4 MiB aside (each end empties the memory caches).
  std::printf("\nresident memory after the sessions ended across two accounts:");
  for (const auto& [count, bytes] : sessions) std::printf(" %s at S=%d", shown("resident memory", bytes).c_str(), count);
  std::printf("\n");
  if (sessions.size() >= 2) {
    const auto& [fromCount, before] = sessions[sessions.size() - 2];
    const auto& [toCount, after] = sessions.back();
    std::printf("  a session from S=%d to S=%d: %+8.1f KiB\n", fromCount, toCount,
                (static_cast<double>(after) - static_cast<double>(before)) / (toCount - fromCount) / kKiB);
    if (!noMoreThan(after, before, 4 * kMiB))
      faults.push_back("resident memory grows with the sessions: " + shown("resident memory", before) + " at S=" +
                       std::to_string(fromCount) + ", " + shown("resident memory", after) + " at S=" +
                       std::to_string(toCount));
  }
  std::error_code ec;
  fs::remove_all(scratch, ec);
  if (faults.empty()) {
    std::printf("\nevery folder within its bound\n");
    return 0;
  }
  std::printf("\n");
  for (const auto& fault : faults) std::printf("FAULT: %s\n", fault.c_str());
  return 1;
}
