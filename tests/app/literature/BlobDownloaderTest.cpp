/*
 * Runs BlobDownloader against a fake HTTP server inside a sandboxed home, and checks the file left
 * on disk, the reports the delegate hears and the counts the download manager gives. The fixture
 * serves a generated PDF of 300000 bytes; make() pairs a downloader with a Recorder, a manager
 * starts it, and ended() turns the main run loop until the Recorder has the closing report. keep()
 * lays down an earlier partial file together with its resume record, so that a test can tell
 * resuming from starting afresh. The tests share one download folder and mostly one file name, so
 * those that loop over cases must reset that file between rounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Literature/BlobDownloadManager.h"
#include "support/HangGuard.h"
#include "Literature/BlobDownloader.h"
#include "Literature/ClinicGuideDownloadShareContent.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "base/Settings.h"
#include "net/Digest.h"
#include "net/HttpClient.h"
#include "net/ResumeRecord.h"
#include "support/FakeApiServer.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"

using base::RunLoop;
using base::seconds;
using testing_support::FakeReply;

namespace {

// Serves both as the route the fake server answers and as the start of the address. It has no
// leading slash, so the server's base URL has to end in one.
constexpr const char* kRoute = "shouce/index.interface.php?c=download&a=download";

// Every report a downloader sends, in order.
struct Recorder : BlobDownloaderDelegate {
  // The four download() overloads add one word each, told apart by their parameter types. A failed
  // download gives "error" and then "complete".
  std::vector<std::string> events;
  std::vector<float> progress;
  std::vector<std::uint64_t> received;
  std::optional<net::Error> error;
  // Stays empty until the closing report, so it doubles as the sign that the download is over.
  // Tests must not dereference it before that.
  std::optional<bool> success;
  std::string path;

  void download(BlobDownloader&, const net::Response&) override { events.push_back("response"); }
  void download(BlobDownloader&, std::uint64_t bytes, std::uint64_t, float share) override {
    // A run of progress reports becomes one entry, because how many arrive depends on how the body
    // is split up. Tests can then compare the whole list exactly, while the figures go to progress
    // and received.
    if (events.empty() || events.back() != "progress") events.push_back("progress");
    progress.push_back(share);
    received.push_back(bytes);
  }
  void download(BlobDownloader&, const net::Error& failure) override {
    events.push_back("error");
    error = failure;
  }
  void download(BlobDownloader&, bool ok, const std::string& file) override {
    events.push_back("complete");
    success = ok;
    path = file;
  }
};

struct BlobDownloaderTest : ::testing::Test {
  // Order matters here: source is initialised from sandbox, so sandbox has to be declared first.
  // Members are destroyed in reverse, so the server and the sandbox are still there while the
  // destructor's body cancels requests.
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  std::string document;
  std::filesystem::path source = sandbox.home() / "served" / "guide.pdf";

  BlobDownloaderTest() {
    // A whole PDF: its head, and its end marker at the end.
    document = "%PDF-1.4\n";
    // The head is 9 bytes and the end marker 7, so 299984 letters bring the document to exactly
    // 300000, a size some replies below spell out. As 7 and 26 share no factor, the letters repeat
    // only every 26 bytes; bytes joined at a wrong offset therefore show up unless the shift is a
    // multiple of 26.
    for (int i = 0; i < 299984; ++i) document += static_cast<char>('A' + (i * 7) % 26);
    document += "\n%%EOF\n";
    base::files::createDirectories(source.parent_path());
    base::files::writeAtomically(source, document);
    // The literature addresses in the tests are built from this same wf/ address, so the two have
    // to stay in step.
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}, {"LiteratureHostURL", server.url("wf/")}});
  }
  ~BlobDownloaderTest() override {
    // The measure is set through a static function, so a replacement put in by one test would
    // otherwise carry over into the next.
    BlobDownloader::setFreeDiskSpaceMeasure(nullptr);
    net::HttpClient::shared().cancelAll();
  }

  // The defaults give the file name "id=123&userid=45.pdf", which the helpers and tests spell out.
  // Changing them means changing that name everywhere.
  std::string address(const std::string& id = "123", const std::string& doctor = "45") const {
    return server.baseURL() + kRoute + "&id=" + id + "&userid=" + doctor;
  }
  static std::filesystem::path fileOf(const std::string& name) { return BlobDownloader::downloadFolder() / name; }
  // Whether the download folder's file holds exactly `bytes` (without printing them).
  static bool holds(const std::string& name, const std::string& bytes) {
    // A missing file counts as not holding the bytes, even when `bytes` is empty.
    auto read = base::files::read(fileOf(name));
    return read && *read == bytes;
  }

  // Leaves `bytes` in the download's file as the beginning an answer for the document made and
  // wrote.
  void keep(const std::string& bytes) const {
    base::files::createDirectories(BlobDownloader::downloadFolder());
    base::files::writeAtomically(fileOf("id=123&userid=45.pdf"), bytes);
    // The record's length and digest are taken from `bytes` themselves, so it fits the file even
    // when the bytes are no beginning of the document, such as "stale bytes". What then decides
    // the outcome is the server's answer, not a mismatch between file and record.
    net::ResumeRecord{kTag, document.size(), bytes.size(), net::sha256Hex(bytes)}.write(fileOf("id=123&userid=45.pdf"));
  }
  // The document as served, with the tag keep() gives.
  FakeReply served() const {
    auto reply = FakeReply::fromFile(source);
    reply.headers.emplace_back("ETag", kTag);
    return reply;
  }

  // The inner quotes are part of the value, as HTTP writes an entity tag with them.
  static constexpr const char* kTag = "\"b1\"";

  // Only builds the pair and starts nothing, so a test can still set dependencies or choose the
  // manager.
  std::pair<std::shared_ptr<BlobDownloader>, std::shared_ptr<Recorder>> make(const std::string& url) {
    auto recorder = std::make_shared<Recorder>();
    return {BlobDownloader::initWithURL(url, BlobDownloader::downloadFolder(), recorder), recorder};
  }
  static bool ended(const std::shared_ptr<Recorder>& recorder) {
    // Waits for the closing report rather than for an error, since the error comes first and more
    // is still to follow. The hang guard bounds the wait, so callers have to check the result
    // before reading the outcome.
    return RunLoop::main().runUntil([&] { return recorder->success.has_value(); }, testing_support::hangGuard());
  }
  // A download of address() run to its end against `reply`, its file holding `before` first as
  // keep() leaves it (no file when empty).
  std::pair<std::shared_ptr<BlobDownloader>, std::shared_ptr<Recorder>> runAgainst(const FakeReply& reply,
                                                                                 const std::string& before) {
    base::files::createDirectories(BlobDownloader::downloadFolder());
    // Clears what the round before left, so that an empty `before` really means no file.
    base::files::remove(fileOf("id=123&userid=45.pdf"));
    if (!before.empty()) keep(before);
    server.on(kRoute, reply);
    auto made = make(address());
    // The caller keeps no handle on this manager, so the download has to reach its end without
    // one.
    BlobDownloadManager::create()->startDownload(made.first);
    // An ASSERT returns without a value and so cannot stand in a function that returns a pair.
    // Callers therefore check that success is set before they read it.
    EXPECT_TRUE(ended(made.second));
    return made;
  }
};

TEST_F(BlobDownloaderTest, AnAddressNamesItsFileByTheRule) {
  const std::string host = server.url("wf/");
  std::string literature = host, tooFew = host;
  literature += "doc?a=12345=ABC&x=y=Z";
  tooFew += "doc?a=1=2=3";
  // The literature address splits at "=" into five pieces, and its name is made of the second and
  // the last, 12345 and Z; with four pieces there is no name. Slashes, backslashes and null bytes
  // in a value refuse the name, but dots alone do not: ".." plus ".pdf" gives "...pdf". The
  // address with a null byte is built with an explicit length, as a plain C string would end at
  // the "a" and pass as an ordinary name.
  struct Case {
    std::string url;
    std::optional<std::string> name;
  } cases[] = {
      {"http://h/shouce/index.interface.php?c=download&a=download&id=123&userid=45", "id=123&userid=45.pdf"},
      {"http://h/shouce/index.interface.php?c=download&a=download&id=88&userid=", "id=88&userid=.pdf"},
      {literature, "id=12345=Z.pdf"},
      {"http://h/document.pdf", std::nullopt},
      {tooFew, std::nullopt},
      {"http://h/x?id=../../etc&u=1", std::nullopt},
      {"http://h/x?id=a/b&u=1", std::nullopt},
      {"http://h/x?id=a\\b&u=1", std::nullopt},
      {"http://h/x?id=1&u=..", "id=1&u=...pdf"},
      {"http://h/x?id=4&u=4.", "id=4&u=4..pdf"},
      {"http://h/x?id=1&u=a/b", std::nullopt},
      {std::string("http://h/x?id=1&u=a\0b", 22), std::nullopt},
      {"http://h/x?id==1", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(BlobDownloader::fileNameOf(c.url), c.name);
  }
}

TEST_F(BlobDownloaderTest, AFreshDownloadReportsInOrderAndEndsAtExactlyOne) {
  server.on(kRoute, FakeReply::fromFile(source));
  auto [loader, recorder] = make(address());
  auto manager = BlobDownloadManager::create();
  manager->startDownload(loader);
  ASSERT_TRUE(ended(recorder));
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"response", "progress", "complete"}));
  EXPECT_EQ(*recorder->success, true);
  EXPECT_EQ(recorder->path, fileOf("id=123&userid=45.pdf").string());
  // Exact equality is meant: the last share has to be 1 itself, not a rounded value just under it.
  EXPECT_EQ(recorder->progress.back(), 1.0f);
  for (float share : recorder->progress) {
    EXPECT_GE(share, 0.0f);
    EXPECT_LE(share, 1.0f);
  }
  EXPECT_TRUE(holds("id=123&userid=45.pdf", document));
  EXPECT_EQ(loader->state(), BlobDownloader::Done);
  // The manager has to have let go of the download by the time the wait for its closing report
  // returns.
  EXPECT_EQ(manager->downloadCount(), 0u);
}

TEST_F(BlobDownloaderTest, APartialFileIsResumedWithARangeAndProgressCountsItsBytes) {
  const std::size_t n = 100000;
  keep(document.substr(0, n));
  server.on(kRoute, served());
  auto [loader, recorder] = make(address());
  BlobDownloadManager::create()->startDownload(loader);
  ASSERT_TRUE(ended(recorder));
  EXPECT_EQ(server.requests().back().header("Range"), "bytes=" + std::to_string(n) + "-");
  ASSERT_FALSE(recorder->progress.empty());
  // With 100000 of 300000 bytes already there, the first share must be at least a third. A count
  // of the new bytes alone would start close to 0.
  EXPECT_GE(recorder->progress.front(), static_cast<float>(n) / static_cast<float>(document.size()));
  // The received count also includes the kept bytes, so even the first report lies above 100000.
  EXPECT_GT(recorder->received.front(), n);
  EXPECT_TRUE(holds("id=123&userid=45.pdf", document));
}

TEST_F(BlobDownloaderTest, HowTheServerAnswersDecidesTheEnd) {
  struct Case {
    std::string name;
    std::string partial;  // what the file holds before
    FakeReply reply;
    bool success;
    std::optional<int> code;  // of the downloader's own errors
    std::string after;       // what the file holds after
  };
  FakeReply whole = FakeReply::fromFile(source);
  // The server answers 200 with the full body despite the Range header. The kept bytes then have
  // to be replaced, as appending would leave "stale bytes" in front of the document.
  whole.ignoreRange = true;
  Case cases[] = {
      {"200 to a range starts afresh", "stale bytes", whole, true, std::nullopt, document},
      {"the whole file and 416", document, served(), true, std::nullopt, document},
      {"404", "part", FakeReply::text("<html>no</html>", "text/html", 404), false, BlobDownloader::HTTPStatus, "part"},
  };
  // In the 416 row the file already has all 300000 bytes, so a range from there starts past the
  // last byte, 299999, and the refusal counts as success. In the 404 row the error page must not
  // reach the file, which keeps "part" for a later try.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    keep(c.partial);
    server.on(kRoute, c.reply);
    auto [loader, recorder] = make(address());
    BlobDownloadManager::create()->startDownload(loader);
    ASSERT_TRUE(ended(recorder));
    EXPECT_EQ(*recorder->success, c.success);
    // The status and text below are fixed to 404 because only that row expects an error code.
    // Another failing row would need its own expected values.
    if (c.code) {
      ASSERT_TRUE(recorder->error);
      EXPECT_EQ(recorder->error->domain, BlobDownloader::kErrorDomain);
      EXPECT_EQ(recorder->error->code, *c.code);
      EXPECT_EQ(recorder->error->status, 404);
      EXPECT_EQ(recorder->error->text, "Erroneous HTTP status code 404 (Not Found)");
      EXPECT_EQ(loader->state(), BlobDownloader::Failed);
    } else {
      EXPECT_EQ(recorder->progress.back(), 1.0f);
    }
    EXPECT_TRUE(holds("id=123&userid=45.pdf", c.after));
  }
}

TEST_F(BlobDownloaderTest, ABadDownloadServerGetsOneFailureAndSpoilsNoFile) {
  const std::string partial = document.substr(0, 1000);
  FakeReply page = FakeReply::text("<html>请先登录</html>", "text/html");
  FakeReply cut = FakeReply::fromFile(source);
  // The connection closes after half of the 300000 bytes, so the announced length is never
  // reached.
  cut.dropAfter = 150000;
  // The file holds 1000 bytes but this 206 begins at 500. Appending it would put byte 500 where
  // byte 1000 belongs, and the letters there differ because a shift of 500 is no multiple of 26.
  FakeReply wrongRange = FakeReply::text(document.substr(500), "application/pdf", 206);
  wrongRange.headers.emplace_back("Content-Range", "bytes 500-299999/300000");
  FakeReply shortChunked = FakeReply::text(document.substr(0, 150000), "application/pdf");
  // The chunked body ends in due form after 150000 bytes, so only the Content-Length beside it
  // tells that half is missing.
  shortChunked.chunked = true;
  shortChunked.headers.emplace_back("Content-Length", "300000");
  struct Case {
    std::string name;
    FakeReply reply;
    std::string before;  // the file before the download
  } cases[] = {{"a page with 200", page, partial},
               {"closed mid-file", cut, ""},
               {"a range from elsewhere", wrongRange, partial},
               {"a chunked body short of its Content-Length", shortChunked, ""}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto [loader, recorder] = runAgainst(c.reply, c.before);
    ASSERT_TRUE(recorder->success);
    // Gives a second error or a late report time to arrive before the events are counted.
    RunLoop::main().runFor(seconds(0.05));
    EXPECT_FALSE(*recorder->success);
    EXPECT_EQ(std::count(recorder->events.begin(), recorder->events.end(), "error"), 1);
    EXPECT_EQ(recorder->events.back(), "complete");
    for (float share : recorder->progress) {
      EXPECT_GE(share, 0.0f);
      EXPECT_LE(share, 1.0f);
    }
    const auto kept = base::files::read(fileOf("id=123&userid=45.pdf"));
    ASSERT_TRUE(kept);
    // The bytes from before must survive, and more may be added. Together with the next check this
    // allows a longer file only if it still matches the document from its first byte.
    EXPECT_GE(kept->size(), c.before.size());
    EXPECT_TRUE(*kept == document.substr(0, kept->size())) << "the file is still a true beginning of the document";
  }
}

// An answer that ends well but leaves no whole PDF is no finished document: the download fails
// with code three, its file goes (nothing in it is worth resuming), and the last progress it
// reports is 0, never 1, so nothing reads it as done.
TEST_F(BlobDownloaderTest, AnEndThatLeavesNoWholePdfFailsWithCodeThreeAndTheFileGoes) {
  const std::filesystem::path unfinished = sandbox.home() / "served" / "unfinished.pdf";
  // Served as a file of its own, this half arrives at its full announced length. Unlike a
  // connection cut at the same point, it is a complete answer with no end marker, so the file is
  // removed instead of kept.
  base::files::writeAtomically(unfinished, document.substr(0, 150000));
  struct Case {
    std::string name;
    FakeReply reply;
    std::string before;  // the file before the download
  } cases[] = {
      {"Content-Length: 0", FakeReply::text("", "application/pdf"), ""},
      {"Content-Length: 0 to a range", FakeReply::text("", "application/pdf"), document.substr(0, 1000)},
      {"the document gzip-encoded unasked", FakeReply::gzipped(document), ""},
      {"bytes of another kind", FakeReply::text(document.substr(9, 5000), "application/pdf"), ""},
      {"a PDF without its end", FakeReply::fromFile(unfinished), ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto [loader, recorder] = runAgainst(c.reply, c.before);
    ASSERT_TRUE(recorder->success);
    EXPECT_FALSE(*recorder->success);
    ASSERT_TRUE(recorder->error);
    EXPECT_EQ(recorder->error->domain, BlobDownloader::kErrorDomain);
    EXPECT_EQ(recorder->error->code, BlobDownloader::NotWholeDocument);
    EXPECT_EQ(loader->state(), BlobDownloader::Failed);
    EXPECT_EQ(loader->progress(), 0.0f);
    // An empty body may bring no progress report, and back() on an empty vector is undefined.
    if (!recorder->progress.empty()) {
      EXPECT_EQ(recorder->progress.back(), 0.0f);
    }
    EXPECT_FALSE(std::filesystem::exists(fileOf("id=123&userid=45.pdf")));
  }
}

TEST_F(BlobDownloaderTest, TooLittleFreeSpaceFailsWithCodeTwoUnlessNoLengthIsAnnounced) {
  // 1000 bytes free against an announced 300000 forces the failure without filling a disk.
  BlobDownloader::setFreeDiskSpaceMeasure([] { return std::uint64_t{1000}; });
  server.on(kRoute, FakeReply::fromFile(source));
  auto [loader, recorder] = make(address());
  BlobDownloadManager::create()->startDownload(loader);
  ASSERT_TRUE(ended(recorder));
  ASSERT_TRUE(recorder->error);
  EXPECT_EQ(recorder->error->code, BlobDownloader::NotEnoughFreeDiskSpace);
  EXPECT_EQ(recorder->error->text, "Not enough free disk space");
  // No "response" comes before the error, so the space test has to run before the delegate is told
  // of the response.
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"error", "complete"}));
  EXPECT_FALSE(std::filesystem::exists(fileOf("id=123&userid=45.pdf"))) << "no empty or partial file is left";

  // Has both a PDF head and an end marker, as a body without them would fail as no whole document.
  const std::string small = "%PDF-1.4\n1 0 obj << >> endobj\n%%EOF\n";
  FakeReply unannounced = FakeReply::text(small, "application/pdf");
  unannounced.dripInterval = 0.001;  // sent chunked: no length
  server.on(kRoute, unannounced);
  // Another id gives another file name, so this download shares nothing on disk with the failed
  // one.
  auto [other, heard] = make(address("124"));
  BlobDownloadManager::create()->startDownload(other);
  ASSERT_TRUE(ended(heard));
  EXPECT_TRUE(*heard->success) << "no announced length, no space test";
  EXPECT_TRUE(holds("id=124&userid=45.pdf", small));
}

TEST_F(BlobDownloaderTest, AnAddressWithoutAFileNameFailsWithCodeZeroWritingNothing) {
  // The three have no "=" at all, too few pieces, and a value with slashes. The last two point at
  // the fake server, so a request sent by mistake would show in its count.
  for (const std::string& url : {std::string("http://127.0.0.1:9/document.pdf"), server.url("wf/doc?a=1=2"),
                                server.url("x?id=../../x&u=1")}) {
    SCOPED_TRACE(url);
    auto [loader, recorder] = make(url);
    BlobDownloadManager::create()->startDownload(loader);
    ASSERT_TRUE(ended(recorder));
    ASSERT_TRUE(recorder->error);
    EXPECT_EQ(recorder->error->code, BlobDownloader::InvalidURL);
    EXPECT_EQ(recorder->error->text, "Invalid URL provided: " + url);
    // The closing report still comes, but with an empty path, since no file name could be made.
    EXPECT_TRUE(recorder->path.empty());
  }
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_FALSE(std::filesystem::exists(BlobDownloader::downloadFolder()));
}

TEST_F(BlobDownloaderTest, ACancelReportsNothingAndKeepsTheFileUnlessItIsRemoved) {
  for (bool remove : {false, true}) {
    SCOPED_TRACE(remove ? "remove" : "keep");
    FakeReply slow = served();
    slow.dripInterval = 0.001;
    server.on(kRoute, slow);
    auto [loader, recorder] = make(address());
    auto manager = BlobDownloadManager::create();
    manager->startDownload(loader);
    // Waiting for more than three progress reports makes sure that some bytes have come in, while
    // the slow drip keeps the download from being over. The init-capture is there because C++17
    // does not let a lambda capture a structured binding by name.
    ASSERT_TRUE(RunLoop::main().runUntil([&received = recorder->received] { return received.size() > 3; },
                                         testing_support::hangGuard()));
    loader->cancelDownloadAndRemoveFile(remove);
    // Lets the loop run on after the cancel, so that a report sent late would be caught.
    RunLoop::main().runFor(seconds(0.1));
    EXPECT_EQ(loader->state(), BlobDownloader::Cancelled);
    EXPECT_FALSE(recorder->success) << "a cancel sends no report";
    EXPECT_EQ(manager->downloadCount(), 0u);
    const auto kept = base::files::read(fileOf("id=123&userid=45.pdf"));
    const bool resumable = net::ResumeRecord::read(fileOf("id=123&userid=45.pdf")).has_value();
    EXPECT_EQ(resumable, !remove) << "what resumes the file stays with it, and goes with it";
    if (remove) {
      EXPECT_FALSE(kept);
    } else {
      ASSERT_TRUE(kept);
      EXPECT_FALSE(kept->empty()) << "the bytes received are kept";
      EXPECT_TRUE(*kept == document.substr(0, kept->size())) << "a true beginning of the document";
    }
    // Otherwise the file kept in the first round would still be there when the second one starts,
    // and that round would resume it.
    base::files::remove(fileOf("id=123&userid=45.pdf"));
  }
}

TEST_F(BlobDownloaderTest, FourStartsRunThreeAndADependentWaitsForItsDownload) {
  FakeReply slow = FakeReply::fromFile(source);
  // Holds the answers back so that the first three downloads are still running when the counts are
  // checked.
  slow.delay = 0.3;
  server.on(kRoute, slow);
  // This manager comes from the shared context, so the count of 4 below holds only if nothing else
  // is queued on it.
  auto manager = ClinicGuideDownloadShareContent::sharedContext()->sharaManager();
  std::vector<std::shared_ptr<BlobDownloader>> loaders;
  std::vector<std::shared_ptr<Recorder>> recorders;
  for (int i = 0; i < 4; ++i) {
    auto [loader, recorder] = make(address(std::to_string(200 + i)));
    loaders.push_back(loader);
    recorders.push_back(recorder);
  }
  // Here loaders[0] is the one that waits, and loaders[3] is the one it waits for.
  loaders[0]->addDependentDownload(loaders[3]);
  for (int i = 1; i < 4; ++i) manager->startDownload(loaders[static_cast<std::size_t>(i)]);
  manager->startDownload(loaders[0]);
  manager->startDownload(loaders[0]);
  EXPECT_EQ(manager->downloadCount(), 4u) << "a downloader is taken once";
  // Three of the four are running; loaders[0] is counted as taken but stays Ready. Starting it
  // twice adds neither a count nor, further down, a fifth request.
  EXPECT_EQ(manager->currentDownloadsCount(), 3u);
  EXPECT_EQ(loaders[0]->state(), BlobDownloader::Ready);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return recorders[3]->success.has_value(); }, testing_support::hangGuard()));
  EXPECT_FALSE(recorders[0]->events.size() > 0 && recorders[0]->events.front() == "complete");
  ASSERT_TRUE(ended(recorders[0]));
  EXPECT_TRUE(*recorders[0]->success);
  EXPECT_EQ(server.requestCount(), 4u);
  EXPECT_EQ(server.requests().back().param("id"), "200") << "the dependent went last";
}

TEST_F(BlobDownloaderTest, SpeedIsTheMeanOfTheLastSixSecondsAndGivesTheTimeLeft) {
  // With a clock moved by hand, the one-second samples fall exactly where the loop below puts
  // them.
  testing_support::ManualClockScope clock;
  FakeReply slow = FakeReply::fromFile(source);
  slow.dripInterval = 0.0005;
  server.on(kRoute, slow);
  auto [loader, recorder] = make(address());
  BlobDownloadManager::create()->startDownload(loader);
  ASSERT_TRUE(RunLoop::main().runUntil([&received = recorder->received] { return !received.empty(); },
                                       testing_support::hangGuard()));
  // Before the first sample there is no speed, and so no time left, which is given as -1.
  EXPECT_EQ(loader->speedRate(), 0);
  EXPECT_EQ(loader->remainingTime(), -1);
  std::vector<std::uint64_t> totals;
  // Eight ticks are two more than the six samples averaged, so the oldest have to drop out. Each
  // total is read before the clock moves, to match what the tick then samples.
  for (int tick = 0; tick < 8; ++tick) {
    RunLoop::main().runFor(seconds(0.02));
    totals.push_back(loader->receivedDataLength());
    clock.advance(1.0);
    RunLoop::main().runPending();
  }
  ASSERT_GT(loader->speedRate(), 0);
  // The last six samples are the differences of the totals seen at the last seven ticks.
  const std::uint64_t sixSeconds = totals[7] - totals[1];
  // For example, totals rising by 1200 a second give 7200 over six seconds and a rate of 1200. The
  // division is on whole numbers and drops the remainder.
  EXPECT_EQ(loader->speedRate(), static_cast<std::int64_t>(sixSeconds / 6));
  // The dripped body is sent chunked, without a length, so the expected size is -1 even while
  // bytes come in.
  EXPECT_EQ(loader->expectedDataLength(), -1);
  EXPECT_EQ(loader->remainingTime(), -1) << "no time left is known without a total";
  loader->cancelDownloadAndRemoveFile(true);
}

}  // namespace
