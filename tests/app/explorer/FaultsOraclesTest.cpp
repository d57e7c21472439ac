// The faults pass's oracles for the application's own writes: what a write that failed or was the
// last left the doctor is a fault only where he loses what he typed or was shown, or is not told
// in words that fit (storage, of the kind its error is, never the network); an interrupted write is
// written again. And the words that name storage and their kinds, the stores' own check, and what
// the lists lost between two looks.

#include "faults/FaultsOracles.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Tool/KeptSends.h"
#include "base/FileNames.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/SecureStore.h"
#include "base/Storage.h"
#include "faults/WriteFaults.h"
#include "net/Digest.h"
#include "net/ResumeRecord.h"

namespace fs = std::filesystem;

namespace {

using exploration::WriteOutcome;

// A row fills a fresh WriteOutcome the way one run of the pass would, and writeFaults must answer
// with the listed faults and no more. error holds an errno value; the rows about the process
// ending set it to 0, so words about a failed write are not judged there. Words are judged against
// the error: with EROFS a text saying the storage takes no write fits, while one saying the fault
// may pass is itself a fault.
TEST(FaultsOracles, AWriteThatFailedOrEndedIsAFaultOnlyWhereTheDoctorLosesOrIsNotToldInWordsThatFit) {
  // The two texts are of different kinds, and the rows depend on it. This one speaks of a full
  // storage, so it fits ENOSPC but gives a fault under EIO. The settings text below speaks of
  // something that may pass, so it fits EIO. Exchanging them would change the expected faults of
  // several rows.
  const std::string storage = "提示 手机存储空间已满,聊天记录暂时无法保存";
  const std::string settingsNotKept = "设置暂时无法保存,退出应用后可能丢失";
  struct Case {
    // The name goes into the trace, so a failing row can be found in the output. With serversDisk
    // set, the server's own words are accepted for an EIO though they name no storage, yet a
    // setting lost with no word stays a fault.
    const char* name;
    // The kinds of loss are excused differently. typedLost is a fault even when the failure was
    // told. keptLost is excused once words told of it. typedLeftShown, a text still standing
    // before him, is excused by words that name storage: with "发送失败" it still counts as lost.
    // Under EINTR the loss is a fault whether told or not, because the write should have been done
    // again.
    std::function<void(WriteOutcome&)> outcome;
    std::vector<std::string> faults;  // each the start of a fault's words, in order
  } cases[] = {
      {"no room, told in words that name storage, nothing lost", [&](WriteOutcome& o) { o.error = ENOSPC; o.told = {storage}; }, {}},
      {"an I/O error absorbed: nothing told, nothing lost", [&](WriteOutcome& o) { o.error = EIO; }, {}},
      {"an I/O error told as a network failure",
       [&](WriteOutcome& o) { o.error = EIO; o.told = {"对不起！网络原因，获取失败！"}; },
       {"a write failed on the phone (EIO) was told as a network failure"}},
      {"a read-only file system told in words that name no storage",
       [&](WriteOutcome& o) { o.error = EROFS; o.told = {"发送失败"}; },
       {"a write failed on the phone (EROFS) was told in words that name no storage"}},
      {"no room told as a storage that takes no write",
       [&](WriteOutcome& o) { o.error = ENOSPC; o.told = {"提示 手机存储无法写入，评论未能发送"}; },
       {"a write failed on the phone (ENOSPC) was told in the words of a storage that takes no write"}},
      {"a read-only file system told as a fault that may pass",
       [&](WriteOutcome& o) { o.error = EROFS; o.told = {"提示 手机存储暂时无法写入,草稿未能保存"}; },
       {"a write failed on the phone (EROFS) was told in the words of a fault that may pass"}},
      {"an I/O error told as a full storage",
       [&](WriteOutcome& o) { o.error = EIO; o.told = {storage}; },
       {"a write failed on the phone (EIO) was told in the words of a full storage"}},
      {"a read-only file system told as lasting, a damaged store beside it",
       [&](WriteOutcome& o) { o.error = EROFS; o.told = {"手机存储无法写入,聊天记录无法保存", "聊天记录已损坏,暂时无法保存"}; },
       {}},
      {"an interrupted write written again: nothing told, nothing lost", [&](WriteOutcome& o) { o.error = EINTR; }, {}},
      {"an interrupted write told as a failure",
       [&](WriteOutcome& o) { o.error = EINTR; o.told = {settingsNotKept}; },
       {"an interrupted write, which is written again, was told as a failure"}},
      {"an interrupted write losing the setting, told or not",
       [&](WriteOutcome& o) { o.error = EINTR; o.told = {settingsNotKept}; o.keptLost = {"the setting 消息声音 turned on"}; },
       {"an interrupted write", "a change the doctor made is lost"}},
      {"a setting lost where its loss was told", [&](WriteOutcome& o) { o.error = EIO; o.told = {settingsNotKept}; o.keptLost = {"消息声音"}; }, {}},
      {"a setting lost with no word", [&](WriteOutcome& o) { o.error = EIO; o.keptLost = {"消息声音"}; }, {"a change the doctor made is lost"}},
      {"a typed text lost, though the failure was told",
       [&](WriteOutcome& o) { o.error = ENOSPC; o.told = {storage}; o.typedLost = {"下周一上午来复诊"}; },
       {"what the doctor typed is lost"}},
      {"the server's disk failing, told in the server's words",
       [&](WriteOutcome& o) { o.error = EIO; o.serversDisk = true; o.told = {"提示 服务器繁忙，请稍后再试"}; }, {}},
      {"the server's disk failing, losing a setting with no word",
       [&](WriteOutcome& o) { o.error = EIO; o.serversDisk = true; o.keptLost = {"消息声音"}; },
       {"a change the doctor made is lost"}},
      {"a typed text left before him when the failure was told in words that name storage",
       [&](WriteOutcome& o) { o.error = ENOSPC; o.told = {storage}; o.typedLeftShown = {"下周一上午来复诊"}; },
       {}},
      {"a typed text left before him with no word",
       [&](WriteOutcome& o) { o.error = ENOSPC; o.typedLeftShown = {"今晚值班，祝大家平安。"}; },
       {"what the doctor typed is lost"}},
      {"a typed text left before him, the failure told as no storage's",
       [&](WriteOutcome& o) { o.error = EIO; o.told = {"发送失败"}; o.typedLeftShown = {"下周一上午来复诊"}; },
       {"a write failed on the phone (EIO) was told in words that name no storage", "what the doctor typed is lost"}},
      {"an end losing a received message", [&](WriteOutcome& o) { o.error = 0; o.shownLost = {"医生，药快吃完了"}; }, {"what the doctor was shown is lost"}},
      {"an end after which the next start asks for the log-in with no word",
       [&](WriteOutcome& o) { o.error = 0; o.loggedInBefore = true; o.loggedOutAfter = true; },
       {"the next start asks the doctor to log in again with no word"}},
      {"an end after which the next start asks for the log-in in words",
       [&](WriteOutcome& o) { o.error = 0; o.toldAtStart = {"登录信息无法读取,请重新输入密码登录"}; o.loggedInBefore = true; o.loggedOutAfter = true; },
       {}},
      {"an end before the log-in was done: the next start asks for it", [&](WriteOutcome& o) { o.error = 0; o.loggedOutAfter = true; }, {}},
      {"a cut during his password's change, after which the next start refuses him",
       [&](WriteOutcome& o) {
         // Words at the next start excuse a log-out in the row about unreadable log-in data, but
         // not here. signedOutByHisChange marks that his own change caused it, so being told the
         // password is wrong does not help him, and the fault quotes those words.
         o.error = 0;
         o.toldAtStart = {"提示 手机号或密码错误"};
         o.loggedInBefore = true;
         o.loggedOutAfter = true;
         o.signedOutByHisChange = true;
       },
       {"a change of his own account signs the doctor out at the next start, which says \"提示 手机号或密码错误\""}},
      {"his password's change whose save failed and was told in words that name storage",
       [&](WriteOutcome& o) {
         // The flags are the same as in the cut row; the difference is that the failure was told
         // when it happened. The text names storage, its kind fits EIO, and it warns that he will
         // have to log in again, so nothing is left to report.
         o.error = EIO;
         o.told = {"提示 手机存储暂时无法写入,登录信息未能保存,退出应用后需重新登录"};
         o.loggedInBefore = true;
         o.loggedOutAfter = true;
         o.signedOutByHisChange = true;
       },
       {}},
      {"an I/O error that ends the log-in with no word",
       [&](WriteOutcome& o) { o.error = EIO; o.logInWentThrough = false; },
       {"the doctor's log-in did not go through, with no word"}},
      {"a store not whole", [&](WriteOutcome& o) { o.error = 0; o.storesNotWhole = {"Documents/a.sqlite: malformed"}; }, {"a store is not whole"}},
      {"a run that died otherwise than asked", [&](WriteOutcome& o) { o.error = EIO; o.ranBadly = "died of Aborted"; }, {"the run died"}},
      {"a next start that hung", [&](WriteOutcome& o) { o.error = 0; o.startedBadly = "did not end within its time"; }, {"the next start did not end"}},
      {"an end after which what the doctor sent is neither held nor offered",
       [&](WriteOutcome& o) { o.error = 0; o.sentLost = {"\"今晚值班，祝大家平安。\""}; },
       {"what the doctor sent is lost: \"今晚值班，祝大家平安。\", neither held by the service"}},
      {"another account's log-in over a change of his that waited, then the phone signed in as him",
       [&](WriteOutcome& o) { o.error = 0; o.signedInAsTheAccountBefore = true; },
       {"the phone signed in as the doctor after another account signed in"}},
      {"what he typed offered to the account signed in after him",
       [&](WriteOutcome& o) { o.error = 0; o.typedOfferedToAnother = {"夜班交接"}; },
       {"what the doctor typed is offered to another account: \"夜班交接\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new outcome for each row keeps one row's fields from reaching the next. The rows set just
    // the fields they are about, so they also rely on a default WriteOutcome having no fault in
    // it.
    WriteOutcome outcome;
    c.outcome(outcome);
    const auto faults = exploration::writeFaults(outcome);
    // The count is an ASSERT because the loop below indexes c.faults by the position in faults;
    // with more faults than expected it would read past the end. The message shows the first fault
    // found, or nothing when there was none.
    ASSERT_EQ(faults.size(), c.faults.size()) << (faults.empty() ? std::string() : faults.front());
    // rfind with position 0 can match at the very start alone, so this is a test for a prefix. For
    // example "an interrupted write" accepts the longer fault that begins so, and the rest of the
    // wording stays free to change.
    for (std::size_t i = 0; i < faults.size(); ++i) EXPECT_EQ(faults[i].rfind(c.faults[i], 0), 0u) << faults[i];
  }
}

// The word for saving is not enough to name storage: asking whether to save a post and saying that
// saving succeeded both answer false. Nor is the phone's storage required: download records that
// cannot be read or saved for now answer true. An empty text names nothing.
TEST(FaultsOracles, WordsThatNameStorageAreTheApplicationsOwnTextsForItsStorageFailing) {
  struct Case {
    const char* told;
    bool names;
  } cases[] = {
      {"手机存储空间已满,聊天记录暂时无法保存", true},
      {"提示 手机存储无法写入,登录信息无法保存,退出应用后需重新登录", true},
      {"下载记录暂时无法读取或保存,稍后将重试", true},
      {"手机存储空间不足，请清理后重新下载", true},
      {"对不起！网络原因发送失败！", false},
      {"发送失败", false},
      {"是否要保存发表的内容？", false},
      {"保存成功", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(exploration::namesStorage(c.told), c.names) << c.told;
}

// Each of the storage's words says its kind as docs/storage-words.md gives it, whatever else the
// text says ("暂时无法登录" of a storage that takes no write); a damaged store's and unreadable
// settings' words say none.
TEST(FaultsOracles, TheStoragesWordsSayTheirKind) {
  using Kind = base::storage::WriteFault;
  // Full (已满) and short of room (不足) both give NoRoom. "无法写入" gives Lasting, and with "暂时" before
  // it, NotNow. The rows that end in "暂时无法登录" check that a "for now" said of the log-in does not
  // turn a full or unwritable storage into a NotNow.
  const struct {
    const char* told;
    // No kind is an expected answer here, not a gap in the table. In the first test a damaged
    // store's text stands beside the lasting words under EROFS and adds no fault, which fits its
    // having no kind to contradict the error.
    std::optional<Kind> kind;
  } cases[] = {
      {"手机存储空间已满,聊天记录暂时无法保存", Kind::NoRoom},
      {"手机存储空间不足，评论未能发送", Kind::NoRoom},
      {"手机存储空间已满,上次退出登录未能完成,暂时无法登录", Kind::NoRoom},
      {"提示 手机存储无法写入,上次退出登录未能完成,暂时无法登录", Kind::Lasting},
      {"手机存储无法写入，文件无法下载", Kind::Lasting},
      {"手机存储暂时无法写入,草稿未能保存", Kind::NotNow},
      {"设置暂时无法保存,退出应用后可能丢失", Kind::NotNow},
      {"搜索记录暂时无法读取或保存,稍后将重试", Kind::NotNow},
      {"聊天记录已损坏,暂时无法保存", std::nullopt},
      {"设置无法读取,本次更改将无法保存", std::nullopt},
      {"对不起！网络原因发送失败！", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(exploration::storageKindOf(c.told), c.kind) << c.told;
}

// Gives each test a small home on disk to run the oracles against. The fixture is built anew for
// every test, so stores, marks and records made by one do not reach the next. Just Library/IM
// exists at the start; tests that write elsewhere must create the folder first, since an ofstream
// does not create one.
struct FaultsOraclesStores : ::testing::Test {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // home.
  fs::path home = fs::temp_directory_path() / ("doctor-oracles-" + std::to_string(::getpid()));
  FaultsOraclesStores() { fs::create_directories(home / "Library" / "IM"); }
  // The destructor also runs when an ASSERT has ended the test early, so the home is removed on
  // failure too.
  ~FaultsOraclesStores() override { fs::remove_all(home); }

  // It returns void because the ASSERT macros need that. A failed ASSERT leaves this helper alone,
  // and the calling test goes on.
  void makeStore(const fs::path& path) {
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &connection), SQLITE_OK);
    // The recursive query counts i from 1 to 2000 and stores 'message 00001' to 'message 02000',
    // once in the table and once more in the index. That makes the store many pages long, which
    // the damage test needs: it writes at an offset beyond 24 KB and must hit a page in use.
    ASSERT_EQ(sqlite3_exec(connection,
                           "CREATE TABLE message (body TEXT); CREATE INDEX byBody ON message (body);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                           "INSERT INTO message SELECT printf('message %05d', i) FROM n;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closing here leaves no connection of the test on the store when the oracle opens it or when
    // its bytes are overwritten.
    sqlite3_close(connection);
  }
};

// The mark of an anonymous post on its way gives the text that was sent, in the form this version
// writes it and an earlier one did; none, or a file that is no mark, gives nothing.
TEST_F(FaultsOraclesStores, TheMarkOfAPostOnItsWayGivesWhatWasSent) {
  // The fixture makes no Documents folder, and without it the writes below would fail silently and
  // leave no mark to read.
  fs::create_directories(home / "Documents");
  const fs::path mark = home / "Documents" / "bb.sent.plist";
  EXPECT_FALSE(exploration::sentMarkIn(home));
  // The first two rows are the two forms a mark can have, with and without the newest and images
  // entries. The third is a valid property list without a text, the fourth no property list at
  // all; neither gives a text, and neither may be taken for an empty one.
  const struct {
    std::string bytes;
    std::optional<std::string> sent;
  } cases[] = {
      {base::binaryPropertyList(base::Value{{"text", "今晚值班"}, {"pictures", 0}, {"newest", "30"},
                                            {"images", base::Value::array()}})
           .value_or(""),
       "今晚值班"},
      {base::binaryPropertyList(base::Value{{"text", "病例讨论"}, {"pictures", 1}}).value_or(""), "病例讨论"},
      {base::binaryPropertyList(base::Value{{"pictures", 1}}).value_or(""), std::nullopt},
      {"no property list", std::nullopt},
  };
  for (const auto& c : cases) {
    // Truncating leaves nothing of the longer mark of the row before. The stream is a temporary,
    // so it is flushed and closed at the end of this statement, before sentMarkIn reads the mark.
    std::ofstream(mark, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(exploration::sentMarkIn(home), c.sent) << c.sent.value_or("none");
  }
}

// Every send kept under Documents/Sends gives what was typed, kept at the tap or gone out, read as
// the application reads it (a file that is no send of the key it names is none, a temporary
// neither); one the next start did not find again is what the doctor sent, lost.
TEST_F(FaultsOraclesStores, ASendKeptOnItsWayGivesWhatWasSentAndOneNotFoundAgainIsLost) {
  // With no Documents/Sends folder yet, the answer must be an empty list and not an error.
  EXPECT_TRUE(exploration::sendsKeptIn(home).empty());
  // Writes a send under the name its own key gives, so that name and content agree, and returns
  // the path relative to the home, the form in which sendsKeptIn names it.
  const auto keep = [&](const std::string& key, const KeptSends::Send& send) {
    const fs::path file = home / "Documents" / KeptSends::fileNameOf(key);
    // fileNameOf gives a path with folders in it, so the parent has to be made before the stream
    // can open the file.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << KeptSends::bytesOf(key, send).value_or("");
    return file.lexically_relative(home).string();
  };
  const std::string answer = KeptSends::keyOf("questions.answer\nask\n17", "10001");
  const std::string stop = KeptSends::keyOf("clinic.stop", "10001");
  // The two sends differ in stage, Out here and Kept below, and in whether the third value is
  // given, so both stages are read back.
  const std::string answerFile = keep(answer, {"建议复查24小时动态心电图。", KeptSends::Stage::Out, "40", base::Value::object()});
  const std::string stopFile = keep(stop, {"外出参加学术会议", KeptSends::Stage::Kept, std::nullopt, base::Value::object()});
  // The bytes of one send under another's name, a file that is no property list, a temporary,
  // beside them in their doctor's folder.
  const fs::path sends = (home / answerFile).parent_path();
  // The content is a valid send and the name has the usual form; it is ruled out just because the
  // key inside does not give this name. Were it accepted, the answer's send would be counted
  // twice, the second time with another text.
  std::ofstream(sends / "0123456789abcdef0123456789abcdef.plist", std::ios::binary)
      << KeptSends::bytesOf(answer, {"换了名字", KeptSends::Stage::Out, std::nullopt, base::Value::object()}).value_or("");
  std::ofstream(sends / "fedcba9876543210fedcba9876543210.plist") << "no property list";
  // The content is valid here as well, and the temporary's name alone rules it out. It stands for
  // a write that had not been completed, and its text must not be given beside the finished one.
  std::ofstream(sends / base::files::temporaryName(fs::path(stopFile).filename().string(), 1, 0), std::ios::binary)
      << KeptSends::bytesOf(stop, {"另一个停诊说明", KeptSends::Stage::Kept, std::nullopt, base::Value::object()}).value_or("");

  // The last value tells whether the send had gone out: true for Stage::Out, false for
  // Stage::Kept.
  std::vector<exploration::KeptSend> expected = {{answerFile, "建议复查24小时动态心电图。", true},
                                                 {stopFile, "外出参加学术会议", false}};
  // The names are derived from the keys, so which comes first cannot be seen here. Sorting by file
  // gives the order that sendsKeptIn is expected to answer in.
  std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
  const auto kept = exploration::sendsKeptIn(home);
  EXPECT_EQ(kept, expected);

  // The second argument holds the texts the next start found again. With both there nothing is
  // lost; leaving out the answer below makes that one lost, quoted with its file behind it so that
  // it can be looked up.
  EXPECT_TRUE(exploration::sendsLost(kept, {"外出参加学术会议", "建议复查24小时动态心电图。"}).empty());
  const auto lost = exploration::sendsLost(kept, {"外出参加学术会议"});
  ASSERT_EQ(lost, std::vector<std::string>{"\"建议复查24小时动态心电图。\" (" + answerFile + ")"});
  // The lost send is carried on into writeFaults to check that the two fit together: the quoted
  // text must follow directly on the fault's opening words.
  WriteOutcome outcome;
  outcome.sentLost = lost;
  const auto faults = exploration::writeFaults(outcome);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults.front().rfind("what the doctor sent is lost: \"建议复查24小时动态心电图。\"", 0), 0u) << faults.front();
}

TEST_F(FaultsOraclesStores, EveryStoreOfTheHomeIsCheckedAndOnlyOneThatIsNotWholeIsNamed) {
  // One store lies at the top of the home and one two folders down, so the check has to search the
  // whole tree. The text file must be passed over and not reported as a malformed store.
  makeStore(home / "Documents.sqlite");
  makeStore(home / "Library" / "IM" / "im.sqlite");
  std::ofstream(home / "notes.txt") << "no store";
  // Checked before the damage, so that the finding below can come from the overwritten bytes
  // alone.
  EXPECT_TRUE(exploration::storesNotWhole(home).empty());
  // A page in the middle of the index written over, as a torn write would leave it.
  {
    // Opening with both in and out keeps the content; out alone would empty the store, and an
    // empty file is a different case from a damaged page.
    std::fstream file(home / "Library" / "IM" / "im.sqlite", std::ios::in | std::ios::out | std::ios::binary);
    // With pages of 4096 bytes the write begins at 24676, which is 100 bytes into the seventh
    // page. The 900 bytes end at 25576, well before the next page at 28672, so a single page is
    // damaged and the database header on the first stays intact.
    file.seekp(4096 * 6 + 100);
    const std::string garbage(900, '\x5a');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }
  const auto found = exploration::storesNotWhole(home);
  ASSERT_EQ(found.size(), 1u);
  // Just the path and the colon are fixed; what follows is the description of the damage and may
  // vary.
  EXPECT_EQ(found.front().rfind("Library/IM/im.sqlite: ", 0), 0u) << found.front();
}

// What a start leaves saying it is under way: a chat message still being sent, a download still
// running, a session's end still begun. No process does any of it after the start.
TEST_F(FaultsOraclesStores, ARecordStillUnderWayAfterAStartIsNamedWhereverItStands) {
  const fs::path chats = home / "Library" / "IM" / "did_10086";
  fs::create_directories(chats);
  fs::create_directories(home / "Documents");
  // Each call opens and closes its own connection, so every change is committed and released
  // before the oracle reads the store.
  const auto run = [](const fs::path& path, const char* sql) {
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &connection), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(connection, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(connection);
    sqlite3_close(connection);
  };
  // In the delivery column 2 is delivered, 3 failed and 0 received. The value 1, being sent, is
  // left out until the second half of the test.
  run(chats / "im.sqlite",
      "CREATE TABLE messages (id TEXT PRIMARY KEY, delivery INTEGER NOT NULL);"
      "INSERT INTO messages VALUES ('m1', 2), ('m2', 3), ('m3', 0)");
  // In the state column 0 is paused, 2 done and 1 running. A paused download may rightly wait
  // across a start, so it is not under way.
  run(home / "Documents" / "downloadfile.sqlite",
      "CREATE TABLE downloadFile (id INTEGER PRIMARY KEY, title TEXT, state INTEGER);"
      "INSERT INTO downloadFile (title, state) VALUES ('中国高血压防治指南', 0), ('糖尿病指南', 2)");
  // Delivered, failed, received; a download paused and one done: nothing under way.
  EXPECT_EQ(exploration::underWayLeft(home), std::vector<std::string>{});

  run(chats / "im.sqlite", "INSERT INTO messages VALUES ('m4', 1)");
  run(home / "Documents" / "downloadfile.sqlite", "UPDATE downloadFile SET state = 1 WHERE title = '中国高血压防治指南'");
  // Articles have a store and a table of their own, apart from the guides' downloads. Both have to
  // be looked through, or a running article would go unseen.
  run(home / "Documents" / "articledownloadfile.sqlite",
      "CREATE TABLE articledownloadfile (id INTEGER PRIMARY KEY, title TEXT, state INTEGER);"
      "INSERT INTO articledownloadfile (title, state) VALUES ('全文', 1)");
  // The mark is empty because its being there is what counts; nothing is read from it.
  std::ofstream(home / "Library" / "SessionEnding") << "";
  // The whole list is compared, so the order is checked too: the chat stores, the two download
  // stores, then the session's end.
  EXPECT_EQ(exploration::underWayLeft(home),
            (std::vector<std::string>{"Library/IM/did_10086/im.sqlite: the message m4 still being sent",
                                      "Documents/downloadfile.sqlite: the download of \"中国高血压防治指南\" still running",
                                      "Documents/articledownloadfile.sqlite: the download of \"全文\" still running",
                                      "Library/SessionEnding: a session's end still begun"}));
}

// A file of the session written after its end is named: its records, its chat stores, the replies
// kept for it; what the log-in screen keeps, the server's files and other caches are no part of it.
TEST_F(FaultsOraclesStores, ASessionsFileWrittenAfterItsEndIsNamed) {
  fs::create_directories(home / "Documents");
  fs::create_directories(home / "Library" / "IM" / "did_10086");
  const auto write = [&](const fs::path& file) { std::ofstream(home / file) << "written"; };
  write("Documents/personalInfo.arch");
  write("Library/IM/did_10086/im.sqlite");
  // Taken after the two writes above, so their times are not later than the end and the first look
  // finds nothing.
  const auto ended = fs::file_time_type::clock::now();
  // The later time is set on the files and not waited for. Two seconds put it clearly past the end
  // even where the file system keeps coarse times, and the test stays quick.
  const auto later = ended + std::chrono::seconds(2);
  EXPECT_EQ(exploration::writtenAfterTheEnd(home, ended), std::vector<std::string>{});
  fs::create_directories(home / "Library/Caches/URLCache");
  // All five files get the same later time, so what separates them is where they stand. The
  // settings and the picture cache do not belong to the session and must not be named. im.sqlite
  // itself keeps its old time; its -wal beside it is named because a write to the store can land
  // there first.
  for (const char* file : {"Documents/personalInfo.arch", "Library/IM/did_10086/im.sqlite-wal", "Library/settings.json",
                           "Library/Caches/URLCache/3f2a", "Library/Caches/pictures.png"}) {
    write(file);
    fs::last_write_time(home / file, later);
  }
  auto written = exploration::writtenAfterTheEnd(home, ended);
  // A folder is walked in no promised order, so the names are sorted before they are compared.
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"Documents/personalInfo.arch", "Library/Caches/URLCache/3f2a",
                                               "Library/IM/did_10086/im.sqlite-wal"}));
}

// A record may name a file that is not there yet (a picture to fetch, a download to resume),
// never one it says is there: a chat message's file or thumbnail said there, a download said done,
// each as its store keeps it.
TEST_F(FaultsOraclesStores, ARecordNamingAFileThatIsNotThereWholeIsNamed) {
  const fs::path chats = home / "Library" / "IM" / "did_10086";
  const fs::path attachments = chats / "attachments" / "m1";
  const fs::path downloads = home / "Library" / "Caches" / "BreakpointContinuingly";
  fs::create_directories(attachments);
  fs::create_directories(downloads);
  fs::create_directories(home / "Documents");
  const auto run = [](const fs::path& path, const std::string& sql) {
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &connection), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(connection);
    sqlite3_close(connection);
  };
  // The picture is 15 bytes long and the document 22; the records below carry these lengths. The
  // space after \xd8 matters: a hex escape takes every hex digit that follows, so the letter a
  // directly behind it would become part of the escape.
  const std::string picture = "\xff\xd8 a picture \xff\xd9", document = "%PDF-1.4 a guide %%EOF";
  std::ofstream(attachments / "photo.jpg") << picture;
  std::ofstream(attachments / "thumb.jpg") << "small";
  // Builds the JSON for a message with one attachment. The statuses are put in without quotation
  // marks and so become numbers, and nothing is escaped, so the paths passed in must hold no
  // quotation mark.
  const auto body = [](const std::string& status, const std::string& path, std::size_t length,
                       const std::string& thumbnailStatus, const std::string& thumbnail) {
    return "[{\"type\":2,\"localPath\":\"" + path + "\",\"attachmentStatus\":" + status +
           ",\"fileLength\":" + std::to_string(length) + ",\"thumbnailLocalPath\":\"" + thumbnail +
           "\",\"thumbnailStatus\":" + thumbnailStatus + "}]";
  };
  const std::string photo = "Library/IM/did_10086/attachments/m1/photo.jpg";
  const std::string thumb = "Library/IM/did_10086/attachments/m1/thumb.jpg";
  // m0 is text and names no file. m1 says with status 1 that picture and thumbnail are there, and
  // they are. m2 names a picture that does not exist, but its status 3 says it is still to fetch,
  // so that is no fault.
  run(chats / "im.sqlite", "CREATE TABLE messages (id TEXT PRIMARY KEY, bodies TEXT NOT NULL);"
                           "INSERT INTO messages VALUES ('m0', '[{\"type\":1,\"text\":\"下周一上午来复诊\"}]'), "
                           "('m1', '" + body("1", photo, picture.size(), "1", thumb) + "'), "
                           "('m2', '" + body("3", "Library/IM/did_10086/attachments/m2/later.jpg", 900, "0", "") + "')");
  // Writes a finished download and, beside it, the record that vouches for it: both lengths equal
  // the size of the bytes, and the digest is theirs.
  const auto whole = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(downloads / name) << bytes;
    std::ofstream(net::ResumeRecord::pathOf(downloads / name))
        << net::ResumeRecord{"\"v1\"", bytes.size(), bytes.size(), net::sha256Hex(bytes)}.text();
  };
  whole("id=8&userid=10086.pdf", document);
  // The stored paths begin with a home that is not this one. The part from Library on must be
  // looked up under the present home, or the finished guide would count as missing. The second
  // row, in state 1, names a file that is not there and is allowed to.
  run(home / "Documents" / "downloadfile.sqlite",
      "CREATE TABLE downloadFile (id INTEGER PRIMARY KEY, filePath TEXT, title TEXT, state INTEGER);"
      "INSERT INTO downloadFile (filePath, title, state) VALUES "
      "('/elsewhere/Library/Caches/BreakpointContinuingly/id=8&userid=10086.pdf', '中国高血压防治指南', 2), "
      "('/elsewhere/Library/Caches/BreakpointContinuingly/id=9&userid=10086.pdf', '糖尿病指南', 1)");
  // A text; a picture and its thumbnail there whole; one still to fetch; a guide done, vouched
  // whole by its record; one to resume, not there yet.
  EXPECT_EQ(exploration::recordsNamingMissingFiles(home), std::vector<std::string>{});

  fs::remove(attachments / "thumb.jpg");
  // Opening for writing empties the picture, while its message still claims 15 bytes. The finding
  // therefore reads "holds 0 of its 15 bytes", apart from the thumbnail, which is gone altogether.
  std::ofstream(attachments / "photo.jpg") << "";
  // Leaves 14 of the 22 bytes and the record as it was, so neither the length nor the digest
  // matches any longer.
  std::ofstream(downloads / "id=8&userid=10086.pdf") << "%PDF-1.4 a gui";
  whole("id=7&userid=10086.pdf", document);
  // The bytes of this download are complete, but without its record nothing shows that they are.
  // It is named in the same words as the shortened one, not as missing.
  fs::remove(net::ResumeRecord::pathOf(downloads / "id=7&userid=10086.pdf"));
  run(home / "Documents" / "articledownloadfile.sqlite",
      "CREATE TABLE articledownloadfile (id INTEGER PRIMARY KEY, filePath TEXT, title TEXT, state INTEGER);"
      "INSERT INTO articledownloadfile (filePath, title, state) VALUES "
      "('Library/Caches/BreakpointContinuingly/wf-1.pdf', '全文', 2), "
      "('Library/Caches/BreakpointContinuingly/id=7&userid=10086.pdf', '血脂指南', 2)");
  EXPECT_EQ(
      exploration::recordsNamingMissingFiles(home),
      (std::vector<std::string>{
          "Library/IM/did_10086/im.sqlite: the message m1 names " + photo + ", which holds 0 of its " +
              std::to_string(picture.size()) + " bytes",
          "Library/IM/did_10086/im.sqlite: the message m1 names " + thumb + ", which is not there",
          "Documents/downloadfile.sqlite: the download of \"中国高血压防治指南\", done, names "
          "Library/Caches/BreakpointContinuingly/id=8&userid=10086.pdf, which its record does not vouch whole",
          "Documents/articledownloadfile.sqlite: the download of \"全文\", done, names "
          "Library/Caches/BreakpointContinuingly/wf-1.pdf, which is not there",
          "Documents/articledownloadfile.sqlite: the download of \"血脂指南\", done, names "
          "Library/Caches/BreakpointContinuingly/id=7&userid=10086.pdf, which its record does not vouch whole"}));
}

TEST(FaultsOracles, WhatStaysUnderWayAcrossAStartAndWhatAnEndedSessionWroteAreFaults) {
  WriteOutcome outcome;
  // An outcome with error 0 and nothing else set must give no fault, so those found below come
  // from the three fields filled in next.
  outcome.error = 0;
  EXPECT_EQ(exploration::writeFaults(outcome), std::vector<std::string>{});
  outcome.underWayLeft = {"Library/IM/did_10086/im.sqlite: the message m4 still being sent"};
  // This is a count of messages, and the fault gives it in brackets. It is reported on its own,
  // beside the record named in underWayLeft.
  outcome.stillSending = 1;
  outcome.writtenAfterEnd = {"Documents/personalInfo.arch"};
  EXPECT_EQ(exploration::writeFaults(outcome),
            (std::vector<std::string>{
                "a record says under way after the next start: Library/IM/did_10086/im.sqlite: the message m4 still being sent",
                "a message the walk sent still shows it is being sent after the next start (1), neither delivered nor "
                "failed with its resend control",
                "a file of the ended session was written after its end: Documents/personalInfo.arch"}));
}

TEST(FaultsOracles, ARecordNamingAMissingFileIsAFault) {
  WriteOutcome outcome;
  // The finding already says which record and which file, so writeFaults puts its own opening
  // words before it and leaves the rest unchanged.
  outcome.namingMissing = {"Documents/downloadfile.sqlite: the download of \"中国高血压防治指南\", done, names "
                           "Library/Caches/BreakpointContinuingly/id=8&userid=10086.pdf, which is not there"};
  EXPECT_EQ(exploration::writeFaults(outcome),
            (std::vector<std::string>{
                "a record names a file that is not there whole after the next start: Documents/downloadfile.sqlite: the "
                "download of \"中国高血压防治指南\", done, names "
                "Library/Caches/BreakpointContinuingly/id=8&userid=10086.pdf, which is not there"}));
}

// An end shown done, or begun (its mark stood), is finished by the next start whatever came
// between: the doctor signed in there is a session back. Signed in with no end shown or begun (a
// cut before the log-out, or before its mark lasted) is the state before it.
TEST(FaultsOracles, ASessionBackAtTheNextStartAfterItsEndWasShownDoneOrBegunIsAFault) {
  // Where the end was both begun and shown done, one fault is expected and not two: what the
  // doctor was shown takes precedence over the mark. Signed out afterwards, no row has a fault.
  const struct {
    bool shownDone, begun, signedInAfter;
    std::vector<std::string> faults;
  } cases[] = {
      {true, false, true, {"the next start signed the doctor in again after his log-out was shown done"}},
      {true, true, true, {"the next start signed the doctor in again after his log-out was shown done"}},
      {false, true, true, {"the next start signed the doctor in again after his session's end was begun (its mark stood)"}},
      {true, false, false, {}},
      {false, true, false, {}},
      {false, false, true, {}},
  };
  for (const auto& c : cases) {
    WriteOutcome outcome;
    outcome.logOutShownDone = c.shownDone;
    outcome.sessionEndBegun = c.begun;
    // The outcome records the opposite of the table's column, so a row with signedInAfter true
    // leaves loggedOutAfter false.
    outcome.loggedOutAfter = !c.signedInAfter;
    EXPECT_EQ(exploration::writeFaults(outcome), c.faults)
        << "shown done " << c.shownDone << ", begun " << c.begun << ", signed in after " << c.signedInAfter;
  }
}

// A start after the process ended during a log-out finds the session as its end began, or ends
// it: signed out with all of it gone, or signed in with all of it there. Signed in without some of
// it (his chat password gone, a record gone or rewritten) is a state neither before the end nor
// after it, which the start takes for the doctor's.
TEST(FaultsOracles, ASessionBackInPartAfterItsEndBeganIsAFault) {
  // The keys name a file, or a secret inside the store; the values stand for what it held. They
  // are just compared for equality, so short made-up ones will do.
  const std::map<std::string, std::string> before = {
      {"Documents/userInfo.arch", "a1"},
      {"Documents/personalInfo.arch", "b2"},
      {"Library/SecureStore/store.json: the secret pwd", "sealed"},
      {"Library/SecureStore/store.json: the secret services.im.autoLogin.password", "sealed"}};
  const std::string fault = "a session comes back in part after its end began: the next start signed the doctor in without ";
  // gone lists the names taken away by the end and rewritten those that hold something else
  // afterwards. Several missing parts are joined by semicolons into a single fault, in the order
  // of the map's keys.
  const struct {
    const char* name;
    bool signedInAfter;
    std::vector<std::string> gone;
    std::map<std::string, std::string> rewritten;
    std::vector<std::string> faults;
  } cases[] = {
      {"signed in with all of it", true, {}, {}, {}},
      {"signed out with all of it gone", false, {"Documents/userInfo.arch", "Documents/personalInfo.arch",
        "Library/SecureStore/store.json: the secret pwd",
        "Library/SecureStore/store.json: the secret services.im.autoLogin.password"}, {}, {}},
      {"signed out with part of it gone, the end to finish", false, {"Library/SecureStore/store.json: the secret pwd"}, {}, {}},
      {"signed in without his chat password", true,
       {"Library/SecureStore/store.json: the secret services.im.autoLogin.password"}, {},
       {fault + "Library/SecureStore/store.json: the secret services.im.autoLogin.password, which is not there"}},
      {"signed in without his records and his password", true,
       {"Documents/personalInfo.arch", "Library/SecureStore/store.json: the secret pwd"}, {},
       {fault + "Documents/personalInfo.arch, which is not there; Library/SecureStore/store.json: the secret pwd, "
                "which is not there"}},
      {"signed in with a record rewritten", true, {}, {{"Documents/userInfo.arch", "c3"}},
       {fault + "Documents/userInfo.arch, which holds other bytes"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto after = before;
    for (const auto& name : c.gone) after.erase(name);
    for (const auto& [name, held] : c.rewritten) after[name] = held;
    WriteOutcome outcome;
    // The difference is worked out for every row, also where the doctor is signed out. writeFaults
    // has to ignore it there, since an end that is only partly done while he is signed out can
    // still be finished.
    outcome.sessionInPart = exploration::sessionInPart(before, after);
    outcome.loggedOutAfter = !c.signedInAfter;
    EXPECT_EQ(exploration::writeFaults(outcome), c.faults);
  }
}

// What a session holds, as the pass reads a home: its records by their bytes, its secrets by their
// entries opened with the store's key; the remembered log-in's password, which outlives it, and
// what was set aside of a record are no part of it.
TEST_F(FaultsOraclesStores, WhatASessionHoldsIsItsRecordsAndItsSecretsOpenedWithTheStoresKey) {
  // The secure store below is opened without a path and follows the process-wide home, so that is
  // pointed at the fixture's folder. previous is read before the constructor's body changes it,
  // and the destructor puts it back even when an ASSERT leaves the test early.
  struct HomeFor {
    fs::path previous = base::paths::home();
    explicit HomeFor(const fs::path& home) { base::paths::setHome(home); }
    ~HomeFor() { base::paths::setHome(previous); }
  } inHome(home);
  fs::create_directories(home / "Documents");
  std::ofstream(home / "Documents" / "userInfo.arch") << "{\"pid\":\"10086\"}";
  // A half-written temporary of a record is no record, and logout.arch belongs to the remembered
  // log-in. Neither may appear among what the session holds.
  std::ofstream(home / "Documents" / "personalInfo.arch#tmp.99.1") << "half";
  std::ofstream(home / "Documents" / "logout.arch") << "{\"phone\":\"13800000000\"}";
  {
    // The block ends the store's life before sessionHeld reads the same folder from disk.
    base::SecureStore store;
    ASSERT_TRUE(store.set("pwd", "pass1234"));
    ASSERT_TRUE(store.set("services.im.autoLogin.password", "im-secret"));
    ASSERT_TRUE(store.set("logout.password", "pass1234"));
  }
  const auto held = exploration::sessionHeld(home);
  std::vector<std::string> names;
  for (const auto& [name, whole] : held) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Documents/userInfo.arch", "Library/SecureStore/store.json: the secret pwd",
                                             "Library/SecureStore/store.json: the secret services.im.autoLogin.password"}));
  // What is kept for each name is there to be compared and may be printed when a test fails, so
  // the password must not stand in it in the open.
  for (const auto& [name, whole] : held) EXPECT_EQ(whole.find("pass1234"), std::string::npos) << name;

  // The chat's password removed, the record rewritten: what stood before is named, as it goes.
  {
    base::SecureStore store;
    ASSERT_TRUE(store.remove("services.im.autoLogin.password"));
  }
  // A single digit changes and the length stays the same, so a comparison by size would miss it;
  // the bytes have to be compared.
  std::ofstream(home / "Documents" / "userInfo.arch") << "{\"pid\":\"10087\"}";
  EXPECT_EQ(exploration::sessionInPart(held, exploration::sessionHeld(home)),
            (std::vector<std::string>{"Documents/userInfo.arch, which holds other bytes",
                                      "Library/SecureStore/store.json: the secret services.im.autoLogin.password, which is "
                                      "not there"}));
  // A store whose key is gone holds no secret whole.
  fs::remove(home / "Library" / "SecureStore" / "key");
  // The sealed entries are still in store.json but can no longer be opened, so they do not count.
  // The one thing left is the record userInfo.arch.
  EXPECT_EQ(exploration::sessionHeld(home).size(), 1u);
}

TEST(FaultsOracles, WhatAListShowedBeforeAndNotAfterIsLostButALastMessageMayGiveWayToANewerOne) {
  // A Look maps the name of a list to its rows. A row of the last messages joins the
  // conversation's name and its text with a bar, so a changed text makes a different row even
  // though the conversation stays.
  const exploration::Look before = {{exploration::kConversations, {"张三", "李医生"}},
                                    {exploration::kLastMessages, {"张三 | 好的，谢谢医生！", "李医生 | 分享了一个链接给您"}}};
  // When a conversation goes, its last message is reported with it, under its own list. A replaced
  // last message is excused just when the new text is one that was written in between: "[图片]" is
  // not, so the old row counts as lost.
  struct Case {
    const char* name;
    exploration::Look after;
    std::vector<std::string> lost;
  } cases[] = {
      {"all kept", before, {}},
      {"a conversation gone",
       {{exploration::kConversations, {"张三"}}, {exploration::kLastMessages, {"张三 | 好的，谢谢医生！"}}},
       {"the conversations: 李医生", "the conversations' last messages: 李医生 | 分享了一个链接给您"}},
      {"a last message given way to one written since",
       {{exploration::kConversations, {"张三", "李医生"}},
        {exploration::kLastMessages, {"张三 | 下周一上午来复诊", "李医生 | 分享了一个链接给您"}}},
       {}},
      {"a last message given way to one nobody wrote",
       {{exploration::kConversations, {"张三", "李医生"}},
        {exploration::kLastMessages, {"张三 | [图片]", "李医生 | 分享了一个链接给您"}}},
       {"the conversations' last messages: 张三 | 好的，谢谢医生！"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The third argument holds the texts written between the two looks, here the one that replaces
    // a last message in the third row.
    EXPECT_EQ(exploration::lostBetween(before, c.after, {"下周一上午来复诊"}), c.lost);
  }
}

TEST(FaultsOracles, AConversationRowIsToldByItsNameWithoutItsTimeAndCount) {
  // The texts come in the order time, last message, name, count. The time and the count change by
  // themselves, so comparing them between two looks would show losses that are none.
  const auto row = exploration::conversationOf({"昨天 05:10", "分享了一个链接给您", "李医生", "99+"});
  ASSERT_TRUE(row);
  EXPECT_EQ(row->name, "李医生");
  EXPECT_EQ(row->lastMessage, "分享了一个链接给您");
  // Without the time and the count nothing is left to name a conversation by, so no row is given.
  EXPECT_FALSE(exploration::conversationOf({"07:10", "2"}));
  // Two rows with the same name are one finding, not two. The doubled last messages add none, as
  // they merely repeat the doubled conversation.
  EXPECT_EQ(exploration::listedTwice({{exploration::kConversations, {"张三", "张三"}},
                                      {exploration::kLastMessages, {"张三 | 好", "张三 | 好"}}}),
            std::vector<std::string>{"the conversations: 张三"});
}

TEST(FaultsOracles, AStepIsNamedByItsOrdinal) {
  // 11, 12 and 13 take "th" in spite of their last digit, and so does 112, so the last two digits
  // decide before the last one does. 21 and 123 go by the last digit again.
  const std::pair<int, const char*> cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},    {11, "11th"},
                                               {12, "12th"}, {13, "13th"}, {21, "21st"}, {112, "112th"}, {123, "123rd"}};
  for (const auto& [number, named] : cases) EXPECT_EQ(exploration::ordinal(number), named);
}

}  // namespace
