#include "net/Download.h"
#include "net/DownloadQueue.h"
#include "support/HangGuard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "base/Files.h"
#include "base/RunLoop.h"
#include "net/Digest.h"
#include "net/HttpClient.h"
#include "net/ResumeRecord.h"
#include "support/FakeApiServer.h"
#include "support/FileSizeLimit.h"
#include "support/Sandbox.h"
#include "support/TlsServer.h"

using base::RunLoop;
using base::seconds;
using net::Download;
using net::Error;
using testing_support::FakeReply;

namespace {

struct Outcome {
  bool done = false;
  std::optional<Error> error;
  std::vector<std::pair<std::int64_t, std::int64_t>> progress;
  std::vector<int> responses;
};

struct DownloadTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  std::string document;
  std::filesystem::path source = sandbox.home() / "served" / "guide.pdf";
  std::filesystem::path target = sandbox.home() / "Library" / "Caches" / "BreakpointContinuingly" / "guide.pdf";

  DownloadTest() {
    for (int i = 0; i < 200000; ++i) document += static_cast<char>('A' + (i * 7) % 26);
    base::files::createDirectories(source.parent_path());
    base::files::writeAtomically(source, document);
  }
  ~DownloadTest() override { net::HttpClient::shared().cancelAll(); }

  std::pair<std::shared_ptr<Download>, std::shared_ptr<Outcome>> make(const std::string& path,
                                                                      double timeout = 5,
                                                                      std::uint64_t maxBytes = Download::kDocumentCap) {
    auto outcome = std::make_shared<Outcome>();
    Download::Callbacks callbacks;
    callbacks.response = [outcome](const net::Response& response) { outcome->responses.push_back(response.status); };
    callbacks.progress = [outcome](std::int64_t received, std::int64_t expected) {
      EXPECT_TRUE(RunLoop::isMainThread());
      outcome->progress.emplace_back(received, expected);
    };
    callbacks.completion = [outcome](const std::optional<Error>& error) {
      EXPECT_FALSE(outcome->done) << "a download ends once";
      outcome->done = true;
      outcome->error = error;
    };
    return {Download::create(server.url(path), target, callbacks, timeout, maxBytes), outcome};
  }

  static bool wait(const std::shared_ptr<Outcome>& outcome) {
    return RunLoop::main().runUntil([&] { return outcome->done; }, testing_support::hangGuard());
  }

  std::string fileBytes() const { return base::files::read(target).value_or("<missing>"); }
  // The document as served, with a strong tag.
  FakeReply served() const {
    auto reply = FakeReply::fromFile(source);
    reply.headers.emplace_back("ETag", kTag);
    return reply;
  }
  // Leaves `bytes` in the file as the beginning an earlier answer made and wrote, with what that
  // answer said of its file (by default: the document's tag and total).
  void keep(const std::string& bytes, const std::string& validator = kTag, std::uint64_t total = 200000) {
    base::files::writeAtomically(target, bytes);
    net::ResumeRecord{validator, total, bytes.size(), net::sha256Hex(bytes)}.write(target);
  }

  // A first download of `first`, cut after 70000 bytes: its beginning is kept.
  void cutFirst(FakeReply first) {
    first.dropAfter = 70000;
    server.on("guide.pdf", first);
    auto [download, outcome] = make("guide.pdf");
    download->start();
    ASSERT_TRUE(wait(outcome));
    ASSERT_TRUE(outcome->error);
    ASSERT_EQ(base::files::size(target), 70000u);
  }

  static constexpr const char* kTag = "\"v1\"";
};

TEST_F(DownloadTest, FreshDownloadWritesTheWholeFileAndReportsProgressToTheTotal) {
  server.on("guide.pdf", FakeReply::fromFile(source));
  auto [download, outcome] = make("guide.pdf");
  download->start();
  ASSERT_TRUE(wait(outcome));
  EXPECT_FALSE(outcome->error);
  EXPECT_EQ(download->state(), Download::State::finished);
  EXPECT_EQ(fileBytes(), document);
  EXPECT_EQ(server.requests().at(0).header("Range"), "") << "nothing on disk, so no range";
  ASSERT_FALSE(outcome->progress.empty());
  EXPECT_EQ(outcome->progress.back(), std::make_pair(std::int64_t(200000), std::int64_t(200000)));
  EXPECT_EQ(outcome->responses, std::vector<int>{200});
}

TEST_F(DownloadTest, TheFileAndItsFoldersAreTheOwnersOnlyUnderAnOpenUmask) {
  server.on("guide.pdf", FakeReply::fromFile(source));
  const mode_t old = ::umask(0);
  auto [download, outcome] = make("guide.pdf");
  download->start();
  const bool done = wait(outcome);
  ::umask(old);
  ASSERT_TRUE(done);
  EXPECT_FALSE(outcome->error);
  struct stat file {}, folder {};
  ASSERT_EQ(::stat(target.c_str(), &file), 0);
  ASSERT_EQ(::stat(target.parent_path().c_str(), &folder), 0);
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

TEST_F(DownloadTest, InterruptedDownloadResumesWithRangeAndAppendsThe206Answer) {
  FakeReply cut = served();
  cut.dropAfter = 70000;
  server.on("guide.pdf", cut);
  auto [first, broken] = make("guide.pdf");
  first->start();
  ASSERT_TRUE(wait(broken));
  ASSERT_TRUE(broken->error);
  EXPECT_TRUE(broken->error->is(Error::kTransportDomain, Error::connectionLost)) << broken->error->text;
  EXPECT_EQ(first->state(), Download::State::failed);
  EXPECT_EQ(fileBytes(), document.substr(0, 70000)) << "the partial file stays for the next attempt";

  server.on("guide.pdf", served());
  auto [second, resumed] = make("guide.pdf");
  second->start();
  ASSERT_TRUE(wait(resumed));
  EXPECT_FALSE(resumed->error);
  EXPECT_EQ(server.requests().back().header("Range"), "bytes=70000-");
  EXPECT_EQ(resumed->responses, std::vector<int>{206});
  EXPECT_EQ(fileBytes(), document);
  ASSERT_FALSE(resumed->progress.empty());
  EXPECT_GT(resumed->progress.front().first, 70000) << "progress counts the bytes already on disk";
  EXPECT_EQ(resumed->progress.front().second, 200000);
  EXPECT_EQ(resumed->progress.back(), std::make_pair(std::int64_t(200000), std::int64_t(200000)));
}

// Kept bytes are resumed only while the answer that began them vouches for them: its validator,
// sent as If-Range, still names the server's file. Without one, or when it names another, the
// whole file comes from its first byte. Each resume is a new download, as at a later start, and
// ends with exactly the server's file, its record gone.
TEST_F(DownloadTest, AResumeAppendsOnlyToTheFileItsFirstAnswerBegan) {
  const auto served = [&](const std::string& name, const std::string& bytes) {
    base::files::writeAtomically(source.parent_path() / name, bytes);
    return source.parent_path() / name;
  };
  std::string changed = document;
  for (char& c : changed) c = static_cast<char>(c - 'A' + 'a');
  const auto changedFile = served("changed.pdf", changed);
  const auto shorterFile = served("shorter.pdf", changed.substr(0, 150000));
  const std::string date = "Tue, 15 Nov 1994 12:45:26 GMT";
  const std::string foreign(1000, 'z');
  struct Case {
    const char* name;
    std::function<void()> begin;      // leaves the kept beginning
    FakeReply now;                    // the server's answer to the resume
    std::vector<std::string> ranges;  // the resume asks, in order
    std::string ifRange;              // of its first request
    std::vector<int> responses;       // answers it accepted
  };
  const std::vector<Case> cases = {
      {"a kept beginning nothing vouches for", [&] { base::files::writeAtomically(target, foreign); },
       FakeReply::fromFile(source), {""}, "", {200}},
      {"a kept beginning whose validator no longer matches", [&] { keep(foreign, "\"old\""); },
       FakeReply::fromFile(source).with("ETag", "\"v2\""), {"bytes=1000-"}, "\"old\"", {200}},
      {"a file changed on the server", [&] { cutFirst(FakeReply::fromFile(changedFile).with("ETag", "\"v1\"")); },
       FakeReply::fromFile(source).with("ETag", "\"v2\""), {"bytes=70000-"}, "\"v1\"", {200}},
      {"no validator and the same total", [&] { cutFirst(FakeReply::fromFile(source)); }, FakeReply::fromFile(source),
       {""}, "", {200}},
      {"no validator and another total", [&] { cutFirst(FakeReply::fromFile(shorterFile)); },
       FakeReply::fromFile(source), {""}, "", {200}},
      {"a matching ETag", [&] { cutFirst(FakeReply::fromFile(source).with("ETag", "\"v1\"")); },
       FakeReply::fromFile(source).with("ETag", "\"v1\""), {"bytes=70000-"}, "\"v1\"", {206}},
      {"a matching Last-Modified", [&] { cutFirst(FakeReply::fromFile(source).with("Last-Modified", date)); },
       FakeReply::fromFile(source).with("Last-Modified", date), {"bytes=70000-"}, date, {206}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(target);
    net::ResumeRecord::remove(target);
    c.begin();
    server.on("guide.pdf", c.now);
    const std::size_t before = server.requestCount();
    auto [download, outcome] = make("guide.pdf");
    download->start();
    ASSERT_TRUE(wait(outcome));
    EXPECT_FALSE(outcome->error) << outcome->error->text;
    EXPECT_TRUE(fileBytes() == document) << "the file holds " << fileBytes().size() << " bytes";
    std::vector<std::string> ranges;
    for (std::size_t i = before; i < server.requestCount(); ++i) ranges.push_back(server.requests()[i].header("Range"));
    EXPECT_EQ(ranges, c.ranges);
    EXPECT_EQ(server.requests().at(before).header("If-Range"), c.ifRange);
    EXPECT_EQ(outcome->responses, c.responses);
    EXPECT_TRUE(net::ResumeRecord::vouchesWhole(target)) << "its record says the file is whole";
  }
}

// A resume appends only what it can vouch for: a strong validator (an ETag that is not weak,
// else a Last-Modified) names the server's file, the kept bytes are still those the first
// answer wrote, and a 206 ends the file at its range's last byte, the total it states. Without
// all of that the file comes whole from its first byte; a 206 that leaves the file short of its
// range or of its total is no file at all: it fails, and nothing of it stays.
TEST_F(DownloadTest, AResumeAppendsOnlyWhatAStrongValidatorAndTheKeptBytesVouchFor) {
  std::string changed = document;
  for (char& c : changed) c = static_cast<char>(c - 'A' + 'a');
  const auto changedFile = source.parent_path() / "changed.pdf";
  base::files::writeAtomically(changedFile, changed);
  // A 206 of the rest from byte 70000 whose body is `body`, stating `contentRange` and, unless
  // told otherwise, its body's own length. It is sent chunked, so the test server sends it as
  // given (the length then names what the body carries, as a plain answer's would).
  const auto partial = [&](const std::string& body, const std::string& contentRange, bool length = true) {
    auto reply = FakeReply::text(body, "application/pdf", 206).with("Content-Range", contentRange);
    reply.headers.emplace_back("ETag", "\"v1\"");
    if (length) reply.headers.emplace_back("Content-Length", std::to_string(body.size()));
    reply.chunked = true;
    return reply;
  };
  const std::string date = "Tue, 15 Nov 1994 12:45:26 GMT", later = "Wed, 16 Nov 1994 08:00:00 GMT";
  const auto tagged = served();
  struct Case {
    const char* name;
    FakeReply first;                  // cut after 70000 bytes
    std::function<void()> meanwhile;  // what happens to the kept bytes before the resume
    FakeReply now;                    // the server's answer to the resume
    std::string range;                // the resume asks
    std::string ifRange;
    std::optional<std::string> after;  // the file at the end; none when it is gone
  };
  const std::vector<Case> cases = {
      {"a 206 shorter than its Content-Range", tagged, {},
       partial(document.substr(70100), "bytes 70000-199999/200000"), "bytes=70000-", "\"v1\"", std::nullopt},
      {"a 206 without a length that ends short of its range", tagged, {},
       partial(document.substr(70000, 30000), "bytes 70000-199999/200000", false), "bytes=70000-", "\"v1\"",
       std::nullopt},
      {"a 206 that ends before the total it states", tagged, {},
       partial(document.substr(70000, 100000), "bytes 70000-169999/200000"), "bytes=70000-", "\"v1\"", std::nullopt},
      {"a weak ETag, to a lenient server whose file changed", FakeReply::fromFile(source).with("ETag", "W/\"x\""),
       {}, FakeReply::fromFile(changedFile).with("ETag", "W/\"x\"").lenient(), "", "", changed},
      {"no validator, the file changed to one of the same length", FakeReply::fromFile(source), {},
       FakeReply::fromFile(changedFile), "", "", changed},
      {"Last-Modified only, the file unchanged", FakeReply::fromFile(source).with("Last-Modified", date), {},
       FakeReply::fromFile(source).with("Last-Modified", date), "bytes=70000-", date, document},
      {"Last-Modified only, the file changed", FakeReply::fromFile(source).with("Last-Modified", date), {},
       FakeReply::fromFile(changedFile).with("Last-Modified", later), "bytes=70000-", date, changed},
      {"a strong ETag, the kept bytes changed on disk", tagged,
       [&] {
         std::string kept = fileBytes();
         kept.replace(0, 10, "0123456789");
         std::FILE* file = std::fopen(target.c_str(), "r+b");
         ASSERT_TRUE(file);
         std::fwrite(kept.data(), 1, kept.size(), file);
         std::fclose(file);
       },
       tagged, "", "", document},
      {"a strong ETag, nothing changed", tagged, {}, tagged, "bytes=70000-", "\"v1\"", document},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(target);
    net::ResumeRecord::remove(target);
    cutFirst(c.first);
    if (HasFatalFailure()) return;
    if (c.meanwhile) c.meanwhile();

    server.on("guide.pdf", c.now);
    const std::size_t before = server.requestCount();
    auto [download, outcome] = make("guide.pdf");
    download->start();
    ASSERT_TRUE(wait(outcome));
    ASSERT_GT(server.requestCount(), before);
    EXPECT_EQ(server.requests().at(before).header("Range"), c.range);
    EXPECT_EQ(server.requests().at(before).header("If-Range"), c.ifRange);
    if (c.after) {
      EXPECT_FALSE(outcome->error) << outcome->error->text;
      EXPECT_TRUE(fileBytes() == *c.after) << "the file holds " << fileBytes().size() << " bytes";
    } else {
      EXPECT_TRUE(outcome->error) << "the file holds " << fileBytes().size() << " bytes";
      EXPECT_EQ(download->state(), Download::State::failed);
      EXPECT_FALSE(std::filesystem::exists(target)) << "the file holds " << fileBytes().size() << " bytes";
    }
    if (c.after)
      EXPECT_TRUE(net::ResumeRecord::vouchesWhole(target)) << "its record says the file is whole";
    else
      EXPECT_FALSE(base::files::exists(net::ResumeRecord::pathOf(target)));
  }
}

// The record knows the bytes the download wrote, by their digest, as far as its last step: a
// download stopped with no end (the application quit on its way) leaves bytes past that step,
// which are cut off and asked again; a file that no longer begins with the bytes the record
// knows, or holds fewer, comes whole from its first byte.
TEST_F(DownloadTest, AKeptFileIsResumedFromTheBytesItsRecordKnows) {
  struct Case {
    const char* name;
    std::string file;   // what the file holds
    std::size_t known;  // of its first bytes, what the record knows
    std::string range;  // the resume asks
  };
  std::string altered = document.substr(0, 150000);
  altered[50000] = '#';
  const std::vector<Case> cases = {
      {"bytes past the last step", document.substr(0, 150000), 100000, "bytes=100000-"},
      {"exactly the bytes known", document.substr(0, 100000), 100000, "bytes=100000-"},
      {"a byte changed among those known", altered, 100000, ""},
      {"fewer bytes than known", document.substr(0, 90000), 100000, ""},
  };
  server.on("guide.pdf", served());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    base::files::writeAtomically(target, c.file);
    net::ResumeRecord{kTag, 200000, c.known, net::sha256Hex(document.substr(0, c.known))}.write(target);
    const std::size_t before = server.requestCount();
    auto [download, outcome] = make("guide.pdf");
    download->start();
    ASSERT_TRUE(wait(outcome));
    EXPECT_FALSE(outcome->error) << outcome->error->text;
    EXPECT_EQ(server.requests().at(before).header("Range"), c.range);
    EXPECT_TRUE(fileBytes() == document) << "the file holds " << fileBytes().size() << " bytes";
  }
}

// The record follows the file as it grows, not only at its end, so a download stopped on its
// way still has most of its bytes vouched for.
TEST_F(DownloadTest, TheRecordFollowsTheFileAsItGrows) {
  std::string large;
  for (int i = 0; i < 3 << 20; ++i) large += static_cast<char>('a' + (i * 11) % 26);
  base::files::writeAtomically(source, large);
  server.on("guide.pdf", served());
  std::uint64_t known = 0;
  auto outcome = std::make_shared<Outcome>();
  Download::Callbacks callbacks;
  callbacks.progress = [&](std::int64_t, std::int64_t) {
    const auto record = net::ResumeRecord::read(target);
    if (!record || record->kept <= known) return;
    known = record->kept;
    EXPECT_EQ(record->digest, net::sha256Hex(large.substr(0, known)));
    EXPECT_EQ(record->validator, kTag);
  };
  callbacks.completion = [&](const std::optional<Error>& error) {
    outcome->done = true;
    outcome->error = error;
  };
  auto download = Download::create(server.url("guide.pdf"), target, callbacks, 5);
  download->start();
  ASSERT_TRUE(wait(outcome));
  EXPECT_FALSE(outcome->error);
  EXPECT_GE(known, std::uint64_t{1} << 20) << "a record was written on the way";
  EXPECT_TRUE(net::ResumeRecord::vouchesWhole(target)) << "and says at the end that the file is whole";
}

// A partial file is known as partial from its first byte, however soon the download stops: its
// record is there before the file holds anything, strong validator or none, and says the file
// is whole only once every byte came.
TEST_F(DownloadTest, TheRecordIsThereBeforeTheFirstByteAndSaysWholeOnlyAtTheEnd) {
  struct Case {
    const char* name;
    FakeReply reply;
    std::string validator;
  };
  const Case cases[] = {
      {"a strong tag", served(), kTag},
      {"no validator", FakeReply::fromFile(source), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    base::files::removeFileInHome(target);
    net::ResumeRecord::remove(target);
    server.on("guide.pdf", c.reply);
    auto outcome = std::make_shared<Outcome>();
    std::vector<std::optional<net::ResumeRecord>> records;
    Download::Callbacks callbacks;
    callbacks.progress = [&](std::int64_t, std::int64_t) {
      records.push_back(net::ResumeRecord::read(target));
      EXPECT_FALSE(net::ResumeRecord::vouchesWhole(target)) << "a download on its way is no whole file";
    };
    callbacks.completion = [&](const std::optional<Error>& error) {
      outcome->done = true;
      outcome->error = error;
    };
    auto download = Download::create(server.url("guide.pdf"), target, callbacks, 5);
    download->start();
    ASSERT_TRUE(wait(outcome));
    ASSERT_FALSE(outcome->error) << outcome->error->text;
    ASSERT_FALSE(records.empty());
    for (const auto& record : records) {
      ASSERT_TRUE(record) << "every byte came with the record beside it";
      EXPECT_EQ(record->validator, c.validator);
      EXPECT_EQ(record->total, std::optional<std::uint64_t>(document.size()));
    }
    EXPECT_TRUE(net::ResumeRecord::vouchesWhole(target));
  }
}

// An answer whose record cannot be written writes nothing: no byte stays that no record vouches
// for, not even the ones an earlier answer left.
TEST_F(DownloadTest, AnAnswerWhoseRecordCannotBeWrittenFailsAndKeepsNothing) {
  base::files::writeAtomically(target, document.substr(0, 5000));
  // A folder where the record goes: the record cannot take its place.
  base::files::createDirectories(net::ResumeRecord::pathOf(target) / "held");
  server.on("guide.pdf", served());
  auto [download, outcome] = make("guide.pdf");
  download->start();
  ASSERT_TRUE(wait(outcome));
  ASSERT_TRUE(outcome->error);
  EXPECT_TRUE(outcome->error->is(Error::kTransportDomain, Error::fileFailed)) << outcome->error->text;
  EXPECT_EQ(download->state(), Download::State::failed);
  EXPECT_FALSE(std::filesystem::exists(target)) << "the file holds " << fileBytes().size() << " bytes";
}

TEST_F(DownloadTest, ServerIgnoringTheRangeStartsTheFileAgain) {
  keep("stale partial bytes");
  FakeReply whole = FakeReply::fromFile(source);
  whole.ignoreRange = true;
  server.on("guide.pdf", whole);
  auto [download, outcome] = make("guide.pdf");
  download->start();
  ASSERT_TRUE(wait(outcome));
  EXPECT_FALSE(outcome->error);
  EXPECT_EQ(server.requests().at(0).header("Range"), "bytes=19-");
  EXPECT_EQ(outcome->responses, std::vector<int>{200});
  EXPECT_EQ(fileBytes(), document) << "a 200 answer replaces the partial file, never appends to it";
}

TEST_F(DownloadTest, ARangeThatDoesNotContinueTheFileFailsAndLeavesTheFileAlone) {
  keep(document.substr(0, 1000));
  for (const std::string contentRange : {"bytes 0-199999/200000", "bytes 999-199999/200000", "junk",
                                         "bytes 1000-999/200000", "bytes 1000-200000/200000", "bytes 1000-199999/x"}) {
    SCOPED_TRACE(contentRange);
    FakeReply wrong = FakeReply::text(document.substr(1000), "application/pdf", 206);
    wrong.headers.emplace_back("Content-Range", contentRange);
    server.on("guide.pdf", wrong);
    auto [download, outcome] = make("guide.pdf");
    download->start();
    ASSERT_TRUE(wait(outcome));
    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(download->state(), Download::State::failed);
    EXPECT_EQ(fileBytes(), document.substr(0, 1000)) << "nothing is appended at the wrong place";
  }
}

TEST_F(DownloadTest, APageInPlaceOfTheDocumentFailsAndLeavesTheFileAlone) {
  keep("partial");
  server.on("guide.pdf", FakeReply::text("<html>请先登录</html>", "text/html; charset=utf-8"));
  auto [download, outcome] = make("guide.pdf");
  download->start();
  ASSERT_TRUE(wait(outcome));
  ASSERT_TRUE(outcome->error);
  EXPECT_TRUE(outcome->error->is(Error::kReplyDomain, Error::unacceptableContentType)) << outcome->error->text;
  EXPECT_EQ(fileBytes(), "partial");
}

// Answers that would fill the disk: the download stops at the cap or at the announced length,
// whichever comes first, and its file goes, the bytes kept from before included.
TEST_F(DownloadTest, AnAnswerPastItsAnnouncedLengthOrTheCapFailsAndRemovesTheFile) {
  struct Case {
    const char* name;
    FakeReply reply;
    std::string kept;  // the file before the request
  };
  auto endless = FakeReply::text(document, "application/pdf");
  endless.endless = true;
  auto overlong = FakeReply::text(document, "application/pdf");
  overlong.chunked = true;
  overlong.headers.emplace_back("Content-Length", "1000");
  auto rangeOverrun = FakeReply::text(document, "application/pdf", 206);
  rangeOverrun.chunked = true;
  rangeOverrun.headers.emplace_back("Content-Range", "bytes 1000-1999/200000");
  auto hugeAnnounced = FakeReply::text(document, "application/pdf");
  hugeAnnounced.chunked = true;
  hugeAnnounced.headers.emplace_back("Content-Length", "2147483648");
  const std::vector<Case> cases = {
      {"endless chunked body", endless, ""},
      {"more than its Content-Length", overlong, ""},
      {"206 past its Content-Range", rangeOverrun, document.substr(0, 1000)},
      {"2 GB announced", hugeAnnounced, "partial"},
  };
  constexpr std::uint64_t kCap = 500000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(target);
    if (!c.kept.empty()) keep(c.kept);
    server.on("guide.pdf", c.reply);
    auto [download, outcome] = make("guide.pdf", 5, kCap);
    download->start();
    ASSERT_TRUE(wait(outcome));
    ASSERT_TRUE(outcome->error);
    EXPECT_TRUE(outcome->error->is(Error::kTransportDomain, Error::replyTooLarge)) << outcome->error->text;
    EXPECT_EQ(download->state(), Download::State::failed);
    EXPECT_LE(download->received(), static_cast<std::int64_t>(kCap));
    EXPECT_FALSE(std::filesystem::exists(target)) << "no spoilt file stays behind";
  }
}

// A phone whose storage is full takes no more bytes: the download fails as storage full, not as
// a network failure, and keeps nothing half-written, neither the file nor what would resume it,
// whether it began afresh or resumed a kept beginning.
TEST_F(DownloadTest, AWriteThatFindsNoRoomFailsAsStorageFullAndKeepsNothing) {
  for (const bool resumed : {false, true}) {
    SCOPED_TRACE(resumed ? "resumed" : "fresh");
    std::filesystem::remove(target);
    net::ResumeRecord::remove(target);
    if (resumed) {
      cutFirst(served());
      if (HasFatalFailure()) return;
    }
    server.on("guide.pdf", served());
    auto [download, outcome] = make("guide.pdf");
    {
      testing_support::FileSizeLimit full(100000);
      download->start();
      ASSERT_TRUE(wait(outcome));
    }
    ASSERT_TRUE(outcome->error);
    EXPECT_TRUE(outcome->error->is(Error::kTransportDomain, Error::storageFull)) << outcome->error->text;
    EXPECT_EQ(download->state(), Download::State::failed);
    EXPECT_EQ(server.requests().back().header("Range"), resumed ? "bytes=70000-" : "");
    EXPECT_FALSE(std::filesystem::exists(target)) << "the file holds " << fileBytes().size() << " bytes";
    EXPECT_FALSE(base::files::exists(net::ResumeRecord::pathOf(target)));
  }
}

TEST_F(DownloadTest, AFailureThatLeavesTheFileEmptyRemovesIt) {
  FakeReply cut = FakeReply::fromFile(source);
  cut.dropAfter = 0;
  server.on("guide.pdf", cut);
  auto [download, outcome] = make("guide.pdf");
  download->start();
  ASSERT_TRUE(wait(outcome));
  ASSERT_TRUE(outcome->error);
  EXPECT_FALSE(std::filesystem::exists(target)) << "an empty file is no partial download";
}

// A 416 states the server's total: a file of exactly that total, the one first stated, is done;
// one longer than it (the server's file was replaced by a shorter one), or one of another total
// than was first stated (replaced by another of the kept size), can never be resumed, so the
// whole file comes again from its first byte, once; any other 416 fails and leaves the file as
// it was.
TEST_F(DownloadTest, RangeNotSatisfiableEndsByTheTotalItStates) {
  auto above = FakeReply::text("", "text/plain", 416);
  above.headers.emplace_back("Content-Range", "bytes */999999");
  auto always = FakeReply::text("", "text/plain", 416);
  always.headers.emplace_back("Content-Range", "bytes */10");
  auto bare = FakeReply::text("", "text/plain", 416);
  struct Case {
    const char* name;
    FakeReply reply;
    std::string kept;
    std::uint64_t firstStated;  // the total the answer that began the file stated
    bool finished;
    std::vector<std::string> ranges;  // asked, in order
    std::string after;
  };
  const std::string longer = document + "trailing junk";
  const std::vector<Case> cases = {
      {"the whole total kept", served(), document, 200000, true, {"bytes=200000-"}, document},
      {"more kept than the total", served(), longer, 200000, true, {"bytes=200013-", ""}, document},
      {"the kept size, not the total first stated", served(), longer.substr(1, 200000), 250000,
       true, {"bytes=200000-", ""}, document},
      {"a total above what is kept", above, longer, 999999, false, {"bytes=200013-"}, longer},
      {"416 to every request", always, longer, 200000, false, {"bytes=200013-", ""}, longer},
      {"416 stating no total", bare, longer, 200000, false, {"bytes=200013-"}, longer},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    keep(c.kept, kTag, c.firstStated);
    server.on("guide.pdf", c.reply);
    const std::size_t before = server.requestCount();
    auto [download, outcome] = make("guide.pdf");
    download->start();
    ASSERT_TRUE(wait(outcome));
    std::vector<std::string> ranges;
    for (std::size_t i = before; i < server.requestCount(); ++i) ranges.push_back(server.requests()[i].header("Range"));
    EXPECT_EQ(ranges, c.ranges);
    EXPECT_EQ(fileBytes() == c.after, true) << "the file holds " << fileBytes().size() << " bytes";
    if (c.finished) {
      EXPECT_FALSE(outcome->error) << outcome->error->text;
      EXPECT_EQ(download->state(), Download::State::finished);
      EXPECT_EQ(download->received(), 200000);
    } else {
      ASSERT_TRUE(outcome->error);
      EXPECT_EQ(download->state(), Download::State::failed);
      EXPECT_EQ(outcome->error->domain, Error::kDownloadDomain);
      EXPECT_EQ(outcome->error->text, "HTTP status 416 (Range Not Satisfiable)");
    }
  }
}

TEST_F(DownloadTest, ErrorStatusFailsAndLeavesThePartialFileAlone) {
  keep("partial");
  server.on("missing.pdf", FakeReply::text("<html>Not here</html>", "text/html", 404));
  auto [download, outcome] = make("missing.pdf");
  download->start();
  ASSERT_TRUE(wait(outcome));
  ASSERT_TRUE(outcome->error);
  EXPECT_TRUE(outcome->error->is(Error::kDownloadDomain, Error::badStatus));
  EXPECT_EQ(outcome->error->status, 404);
  EXPECT_TRUE(outcome->responses.empty()) << "a refused answer is not reported as accepted";
  EXPECT_EQ(fileBytes(), "partial");
}

// A resume is finished only by the 206 that ends the file at its total (or a 200 of the whole
// file): an answer that brings none of its bytes (a 304, which a resume never asks for, a redirect
// with nowhere to go, a 2xx without the file) fails, and the part kept stays with its record for
// the next attempt, which ends it.
TEST_F(DownloadTest, AnAnswerThatBringsNoBytesOfTheFileFailsAndKeepsThePartForALaterResume) {
  // (Without a body: the test server would answer a range of one with 416.)
  const int statuses[] = {304, 300, 301, 302, 303, 305, 307, 308, 201, 202, 203, 204, 205};
  const std::string kept = document.substr(0, 70000);
  for (const int status : statuses) {
    SCOPED_TRACE(status);
    keep(kept);
    const auto record = net::ResumeRecord::read(target);
    ASSERT_TRUE(record);
    auto answer = FakeReply::text("", "text/plain", status).with("ETag", "\"other\"");
    server.on("guide.pdf", answer);
    auto [download, outcome] = make("guide.pdf");
    download->start();
    ASSERT_TRUE(wait(outcome));
    EXPECT_EQ(server.requests().back().header("Range"), "bytes=70000-");
    EXPECT_EQ(download->state(), Download::State::failed);
    ASSERT_TRUE(outcome->error);
    EXPECT_TRUE(outcome->error->is(Error::kDownloadDomain, Error::badStatus)) << outcome->error->text;
    EXPECT_EQ(outcome->error->status, status);
    EXPECT_TRUE(outcome->responses.empty()) << "no answer of the file was accepted";
    EXPECT_EQ(fileBytes() == kept, true) << "the file holds " << fileBytes().size() << " bytes";
    EXPECT_EQ(net::ResumeRecord::read(target), record) << "its record is kept as it was";

    server.on("guide.pdf", served());
    auto [again, resumed] = make("guide.pdf");
    again->start();
    ASSERT_TRUE(wait(resumed));
    EXPECT_FALSE(resumed->error);
    EXPECT_EQ(server.requests().back().header("Range"), "bytes=70000-");
    EXPECT_EQ(fileBytes() == document, true) << "the next resume ends the file";
  }
}

TEST_F(DownloadTest, StalledServerTimesOut) {
  FakeReply stalled = FakeReply::fromFile(source);
  stalled.delay = 30;
  server.on("guide.pdf", stalled);
  auto [download, outcome] = make("guide.pdf", 0.3);
  download->start();
  ASSERT_TRUE(wait(outcome));
  ASSERT_TRUE(outcome->error);
  EXPECT_TRUE(outcome->error->is(Error::kTransportDomain, Error::timedOut));
}

TEST_F(DownloadTest, CancelledDownloadReportsNothing) {
  FakeReply slow = FakeReply::fromFile(source);
  slow.delay = 0.2;
  server.on("guide.pdf", slow);
  FakeReply slower = FakeReply::text("x", "text/plain");
  slower.delay = 0.4;
  server.on("witness.txt", slower);

  auto [download, outcome] = make("guide.pdf");
  download->start();
  auto [witness, witnessed] = make("witness.txt");
  witness->start();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestCount() == 2; }, testing_support::hangGuard()));
  download->cancel();
  ASSERT_TRUE(wait(witnessed));
  EXPECT_FALSE(outcome->done);
  EXPECT_TRUE(outcome->progress.empty());
  EXPECT_TRUE(outcome->responses.empty());
  EXPECT_EQ(download->state(), Download::State::cancelled);
  download->start();
  EXPECT_EQ(download->state(), Download::State::cancelled) << "a download runs once";
}

TEST_F(DownloadTest, FourDownloadsAtOnceRunThreeAtATimeInOrder) {
  for (int i = 0; i < 4; ++i) {
    FakeReply reply = FakeReply::fromFile(source);
    // Far enough apart that a loaded machine's connection set-up cannot swap the first two.
    reply.delay = 0.1 + 0.4 * i;
    server.on("doc" + std::to_string(i) + ".pdf", reply);
  }
  auto queue = net::DownloadQueue::create(3);
  std::vector<std::shared_ptr<Download>> downloads;
  std::vector<std::size_t> requestsSeenAtEnd;
  std::vector<std::string> order;
  for (int i = 0; i < 4; ++i) {
    Download::Callbacks callbacks;
    std::string name = "doc" + std::to_string(i) + ".pdf";
    callbacks.completion = [&, name](const std::optional<Error>& error) {
      EXPECT_FALSE(error);
      requestsSeenAtEnd.push_back(server.requestCount());
      order.push_back(name);
    };
    downloads.push_back(Download::create(server.url(name), sandbox.home() / "dl" / name, callbacks, 5));
    queue->add(downloads.back());
  }
  EXPECT_EQ(queue->runningCount(), 3u);
  EXPECT_EQ(queue->count(), 4u);
  EXPECT_EQ(downloads[3]->state(), Download::State::ready);

  ASSERT_TRUE(RunLoop::main().runUntil([&] { return order.size() == 4; }, testing_support::hangGuard()));
  EXPECT_EQ(requestsSeenAtEnd.front(), 3u) << "the fourth starts only when one of the three ends";
  EXPECT_EQ(order.front(), "doc0.pdf");
  std::vector<std::string> paths;
  for (const auto& request : server.requests()) paths.push_back(request.path);
  EXPECT_EQ(paths.back(), "/doc3.pdf");
  EXPECT_EQ(queue->count(), 0u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(base::files::read(downloads[i]->file()), document);
}

TEST_F(DownloadTest, CancelAllStopsWaitingAndRunningDownloadsSilently) {
  FakeReply slow = FakeReply::fromFile(source);
  slow.delay = 0.3;
  server.on("doc.pdf", slow);
  auto queue = net::DownloadQueue::create(1);
  int reports = 0;
  Download::Callbacks callbacks;
  callbacks.completion = [&](const std::optional<Error>&) { ++reports; };
  callbacks.progress = [&](std::int64_t, std::int64_t) { ++reports; };
  auto running = Download::create(server.url("doc.pdf"), sandbox.home() / "a.pdf", callbacks);
  auto waiting = Download::create(server.url("doc.pdf"), sandbox.home() / "b.pdf", callbacks);
  queue->add(running);
  queue->add(waiting);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestCount() == 1; }, testing_support::hangGuard()));
  queue->cancelAll();
  EXPECT_EQ(queue->count(), 0u);
  EXPECT_EQ(running->state(), Download::State::cancelled);
  EXPECT_EQ(waiting->state(), Download::State::cancelled);

  auto [witness, witnessed] = make("guide.pdf");
  server.on("guide.pdf", slow);
  witness->start();
  ASSERT_TRUE(wait(witnessed));
  EXPECT_EQ(reports, 0);
  EXPECT_EQ(server.requestCount(), 2u) << "the waiting download never went out";
}

// A session's end stops the downloads made under it, the one running (its answer held back
// until after the end) and the one waiting in the queue: each reports only that it was dropped
// (the running one at the end, the waiting one as its turn comes), so that its owner lets it go;
// the waiting one never goes out, and no byte of either reaches its file; the queue is free for
// the next session's.
TEST_F(DownloadTest, ASessionsEndStopsItsRunningAndWaitingDownloadsSilently) {
  auto gate = std::make_shared<testing_support::ReplyGate>();
  server.on("doc.pdf", FakeReply::fromFile(source).heldBy(gate));
  auto queue = net::DownloadQueue::create(1);
  int reports = 0;
  int dropped = 0;
  Download::Callbacks callbacks;
  callbacks.response = [&](const net::Response&) { ++reports; };
  callbacks.completion = [&](const std::optional<Error>&) { ++reports; };
  callbacks.progress = [&](std::int64_t, std::int64_t) { ++reports; };
  callbacks.dropped = [&] { ++dropped; };
  auto running = Download::create(server.url("doc.pdf"), sandbox.home() / "a.pdf", callbacks);
  auto waiting = Download::create(server.url("doc.pdf"), sandbox.home() / "b.pdf", callbacks);
  queue->add(running);
  queue->add(waiting);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestCount() == 1; }, testing_support::hangGuard()));

  net::HttpClient::shared().endSession();
  EXPECT_EQ(dropped, 1) << "the running one, before the end returns";
  gate->open();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return queue->count() == 0; }, testing_support::hangGuard()));
  RunLoop::main().runPending();
  EXPECT_EQ(dropped, 2);
  auto [witness, witnessed] = make("guide.pdf");
  server.on("guide.pdf", FakeReply::fromFile(source));
  queue->add(witness);
  ASSERT_TRUE(wait(witnessed));

  EXPECT_EQ(reports, 0);
  EXPECT_EQ(running->state(), Download::State::cancelled);
  EXPECT_EQ(waiting->state(), Download::State::cancelled);
  EXPECT_EQ(server.requestCount(), 2u) << "the waiting download never went out";
  EXPECT_EQ(base::files::read(sandbox.home() / "a.pdf").value_or(""), "");
  EXPECT_FALSE(base::files::exists(sandbox.home() / "b.pdf"));
  EXPECT_EQ(fileBytes(), document);
}

// An answer that ends before the length it announced is no whole file, however it ended: a
// dropped connection, of a whole answer or of a range, or a chunked body that names a longer
// length. It fails and keeps what came, a true beginning for the next start to resume.
TEST_F(DownloadTest, AnAnswerEndingShortOfItsAnnouncedLengthFailsAndKeepsWhatCame) {
  auto dropped = FakeReply::fromFile(source);
  dropped.dropAfter = 100000;
  auto droppedRange = served();
  droppedRange.dropAfter = 100000;
  auto chunked = FakeReply::text(document.substr(0, 100000), "application/pdf");
  chunked.chunked = true;
  chunked.headers.emplace_back("Content-Length", "200000");
  struct Case {
    const char* name;
    FakeReply reply;
    std::string kept;
  };
  for (const auto& c : std::vector<Case>{{"a dropped connection", dropped, ""},
                                         {"a range whose connection drops", droppedRange, document.substr(0, 1000)},
                                         {"a chunked body shorter than its Content-Length", chunked, ""}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(target);
    if (!c.kept.empty()) keep(c.kept);
    server.on("guide.pdf", c.reply);
    auto [download, outcome] = make("guide.pdf");
    download->start();
    ASSERT_TRUE(wait(outcome));
    ASSERT_TRUE(outcome->error) << "a short answer is no finished file";
    EXPECT_TRUE(outcome->error->is(Error::kTransportDomain, Error::connectionLost)) << outcome->error->text;
    EXPECT_EQ(download->state(), Download::State::failed);
    EXPECT_TRUE(fileBytes() == document.substr(0, 100000)) << "the file holds " << fileBytes().size() << " bytes";
  }
}

// What lies in the home may have been put there by others: a link at the download's file or
// on its way must not lead the bytes out of the home. Such a download fails before anything
// is asked, and what lies outside keeps its size, bytes and mode. A link from one folder of
// the home to another is followed; a link at the file itself never is.
TEST_F(DownloadTest, ADownloadNeverWritesThroughALinkOutOfTheHome) {
  namespace fs = std::filesystem;
  const fs::path outside = sandbox.home().parent_path() / (sandbox.home().filename().string() + "-outside");
  const fs::path folder = target.parent_path();
  const fs::path elsewhere = sandbox.home() / "Documents" / "elsewhere";
  const auto linkFolder = [&](const fs::path& to) {
    fs::remove_all(folder);
    fs::create_symlink(to, folder);
  };
  struct Case {
    const char* name;
    std::function<void()> place;
    bool finished;
    fs::path written;  // where the document lands when it is
  };
  const std::string victimBytes = "outside bytes";
  const std::vector<Case> cases = {
      {"the file a link out of the home", [&] { fs::create_symlink(outside / "victim.pdf", target); }, false, {}},
      {"the folder a link out of the home", [&] { linkFolder(outside); }, false, {}},
      {"the folder's folder a link out of the home",
       [&] {
         fs::rename(folder.parent_path(), sandbox.home() / "caches-moved");
         fs::create_symlink(outside, folder.parent_path());
       },
       false, {}},
      {"the file a dangling link out of the home", [&] { fs::create_symlink(outside / "new.pdf", target); }, false, {}},
      {"the folder a dangling link out of the home", [&] { linkFolder(outside / "gone"); }, false, {}},
      {"the file a link within the home", [&] { fs::create_symlink(elsewhere / "other.pdf", target); }, false, {}},
      {"the folder a link within the home", [&] { linkFolder(elsewhere); }, true,
       elsewhere / "guide.pdf"},
  };
  server.on("guide.pdf", FakeReply::fromFile(source));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(outside);
    fs::remove_all(elsewhere);
    fs::remove_all(sandbox.home() / "caches-moved");
    if (fs::is_symlink(folder.parent_path())) fs::remove(folder.parent_path());
    fs::remove_all(folder);
    base::files::createDirectories(folder);
    base::files::createDirectories(outside);
    base::files::createDirectories(elsewhere);
    ASSERT_TRUE(base::files::writeAtomically(outside / "victim.pdf", victimBytes, fs::perms(0644)));
    ASSERT_TRUE(base::files::writeAtomically(outside / "guide.pdf", victimBytes, fs::perms(0644)));
    ASSERT_TRUE(base::files::writeAtomically(elsewhere / "other.pdf", victimBytes, fs::perms(0644)));
    c.place();
    const std::size_t before = server.requestCount();
    auto [download, outcome] = make("guide.pdf");
    download->start();
    ASSERT_TRUE(wait(outcome));
    if (c.finished) {
      EXPECT_FALSE(outcome->error) << outcome->error->text;
      EXPECT_TRUE(base::files::read(c.written) == document);
    } else {
      ASSERT_TRUE(outcome->error);
      EXPECT_EQ(download->state(), Download::State::failed);
      EXPECT_EQ(server.requestCount(), before) << "nothing is asked for a file that cannot be written";
    }
    EXPECT_EQ(base::files::read(elsewhere / "other.pdf"), victimBytes);
    for (const char* name : {"victim.pdf", "guide.pdf"}) {
      SCOPED_TRACE(name);
      struct stat st {};
      ASSERT_EQ(::stat((outside / name).c_str(), &st), 0);
      EXPECT_EQ(st.st_size, static_cast<off_t>(victimBytes.size()));
      EXPECT_EQ(st.st_mode & 0777, 0644u);
      EXPECT_EQ(base::files::read(outside / name, std::size_t{64}), victimBytes);
    }
    std::vector<std::string> outsideNames;
    for (const auto& entry : fs::directory_iterator(outside)) outsideNames.push_back(entry.path().filename().string());
    std::sort(outsideNames.begin(), outsideNames.end());
    EXPECT_EQ(outsideNames, (std::vector<std::string>{"guide.pdf", "victim.pdf"})) << "nothing is made outside";
  }
  fs::remove_all(outside);
}

// A file at the download's name that has another name (a hard link, from outside the home) is
// neither resumed nor written afresh in place: the name goes, the download starts anew into a
// file of its own, and the file outside keeps its bytes and its rights, shorter or longer.
TEST_F(DownloadTest, AHardLinkedFileIsLeftToItsOtherNameAndTheDownloadStartsAnew) {
  namespace fs = std::filesystem;
  const fs::path outside = sandbox.home().parent_path() / (sandbox.home().filename().string() + "-outside");
  server.on("guide.pdf", FakeReply::fromFile(source));
  for (const std::string& theirs : {std::string(24, 'x'), std::string(300000, 'y')}) {
    SCOPED_TRACE(theirs.size());
    base::files::remove(target);
    ASSERT_TRUE(base::files::writeAtomically(outside / "theirs.pdf", theirs, fs::perms(0644)));
    base::files::createDirectories(target.parent_path());
    fs::create_hard_link(outside / "theirs.pdf", target);
    auto [download, outcome] = make("guide.pdf");
    download->start();
    ASSERT_TRUE(wait(outcome));
    EXPECT_FALSE(outcome->error);
    EXPECT_EQ(server.requests().back().header("Range"), "") << "nothing of theirs is resumed";
    EXPECT_EQ(fileBytes(), document);
    EXPECT_EQ(fs::hard_link_count(target), 1u);
    EXPECT_EQ(base::files::read(outside / "theirs.pdf"), theirs);
    struct stat st {};
    ASSERT_EQ(::stat((outside / "theirs.pdf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
  }
  fs::remove_all(outside);
}

// Downloads may follow a redirect to another host (a document may be served from a file host):
// a second live server on another port answers, fresh or resumed, and the bytes land in the
// file. A redirect to a host that does not answer fails and leaves the file as it was.
TEST_F(DownloadTest, ARedirectToAnotherHostIsFollowedThereFreshOrResumed) {
  testing_support::FakeApiServer fileHost;
  fileHost.on("guide.pdf", served());
  struct Case {
    const char* name;
    std::string location;
    std::string kept;
    bool finished;
    std::string rangeThere;  // the Range header the other host got
  };
  const std::vector<Case> cases = {
      {"fresh", fileHost.url("guide.pdf"), "", true, ""},
      {"resumed", fileHost.url("guide.pdf"), document.substr(0, 5000), true, "bytes=5000-"},
      {"to a host that does not answer", "http://127.0.0.2:9/files/guide.pdf", document.substr(0, 5000), false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(target);
    if (!c.kept.empty()) keep(c.kept);
    auto moved = FakeReply::text("", "text/plain", 302);
    moved.headers.emplace_back("Location", c.location);
    server.on("guide.pdf", moved);
    const std::size_t before = fileHost.requestCount();
    auto [download, outcome] = make("guide.pdf");
    download->start();
    ASSERT_TRUE(wait(outcome));
    if (c.finished) {
      EXPECT_FALSE(outcome->error) << outcome->error->text;
      EXPECT_EQ(download->state(), Download::State::finished);
      EXPECT_TRUE(fileBytes() == document);
      ASSERT_EQ(fileHost.requestCount(), before + 1);
      EXPECT_EQ(fileHost.requests().back().header("Range"), c.rangeThere);
    } else {
      ASSERT_TRUE(outcome->error);
      EXPECT_TRUE(outcome->error->is(Error::kTransportDomain, Error::cannotConnect)) << outcome->error->text;
      EXPECT_TRUE(fileBytes() == c.kept);
    }
  }
}

// A document fetched over TLS follows a redirect to another host over TLS only: sent on to
// plain HTTP, fresh or resumed, it fails, nothing goes out in clear and the file stays as it was.
TEST_F(DownloadTest, ADocumentFetchedOverTlsIsNeverSentOnInClear) {
  testing_support::TlsServer secure;
  server.on("guide.pdf", served());
  auto moved = FakeReply::text("", "text/plain", 301);
  moved.headers.emplace_back("Location", server.url("guide.pdf"));
  secure.on("guide.pdf", moved);
  for (const std::string& kept : {std::string(), document.substr(0, 5000)}) {
    SCOPED_TRACE(kept.empty() ? "fresh" : "resumed");
    std::filesystem::remove(target);
    if (!kept.empty()) keep(kept);
    auto outcome = std::make_shared<Outcome>();
    Download::Callbacks callbacks;
    callbacks.completion = [outcome](const std::optional<Error>& error) {
      outcome->done = true;
      outcome->error = error;
    };
    auto download = Download::create(secure.url("guide.pdf"), target, callbacks, 5);
    download->start();
    ASSERT_TRUE(wait(outcome));
    ASSERT_TRUE(outcome->error);
    EXPECT_TRUE(outcome->error->is(Error::kTransportDomain, Error::redirectRefused)) << outcome->error->text;
    EXPECT_TRUE(kept.empty() ? !base::files::exists(target) : fileBytes() == kept);
  }
  EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
