/*
 * Checks how pictures are fetched, shared, cached, shown and refused by running the image loader
 * against scripted servers. A test sets up replies, starts loads and then turns the main run loop
 * until a completion has written its result into a shared record. Where the point is that nothing
 * happens, a slower witness picture or a drained loop marks the moment by which it would have
 * happened. The decoder and the HTTP client are shared by the whole process, so the fixture resets
 * them after a test. The request counts on the server tell a cached answer from a new fetch.
 */
#include "net/ImageLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "base/Paths.h"
#include "base/RunLoop.h"
#include "support/HangGuard.h"
#include "net/Digest.h"
#include "net/HttpClient.h"
#include "support/FakeApiServer.h"
#include "support/Sandbox.h"
#include "support/TlsServer.h"

using base::RunLoop;
using base::seconds;
using net::Error;
using net::ImageLoader;
using net::Picture;
using testing_support::FakeReply;

namespace {

// Keeps the bytes in the order they were shown, so a test can tell a placeholder followed by a
// picture from a picture alone, and can see one shown twice.
struct ShownPictures : net::ImageTarget {
  std::vector<std::string> shown;
  void showPicture(const Picture& picture) override { shown.push_back(picture.bytes); }
};

// The call count is kept apart from the result because some tests must prove that a completion
// never ran, which an empty picture without an error could not show.
struct Loaded {
  int calls = 0;
  Picture picture;
  std::optional<Error> error;
};

struct ImageLoaderTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  std::shared_ptr<ImageLoader> loader = ImageLoader::shared();

  // This body runs before the members are destroyed, so running fetches are cancelled while the
  // server still exists. The decoder is static and would otherwise stay installed for the next
  // test, whose plain text bytes it might refuse.
  ~ImageLoaderTest() override {
    loader->cancelAll();
    ImageLoader::setDecoder(nullptr);
    net::HttpClient::shared().cancelAll();
  }

  static FakeReply picture(const std::string& bytes, double delay = 0) {
    FakeReply reply = FakeReply::text(bytes, "image/jpeg");
    reply.delay = delay;
    return reply;
  }

  // The completion holds its own reference to the record, so it can still write there if it runs
  // after the test has left its scope. A second call overwrites the picture and the error but
  // still shows in the count.
  ImageLoader::Completion record(const std::shared_ptr<Loaded>& loaded) {
    return [loaded](const Picture& picture, const std::optional<Error>& error) {
      ++loaded->calls;
      loaded->picture = picture;
      loaded->error = error;
    };
  }

  // Completions of fetches arrive while the main loop turns, so a test must wait here and not
  // sleep. The hang guard bounds the wait, and callers assert the result so that a timeout ends
  // the test before it reads an unfilled record.
  static bool wait(const std::function<bool()>& done) { return RunLoop::main().runUntil(done, testing_support::hangGuard()); }
};

TEST_F(ImageLoaderTest, OneFetchServesEveryWaiterThenTheCachesAnswer) {
  // The delay keeps the first fetch running while the second load is made, so the two share one
  // request and the count stays at 1.
  server.on("avatar/1.jpg", picture("JPEG-1", 0.05));
  auto first = std::make_shared<Loaded>();
  auto second = std::make_shared<Loaded>();
  EXPECT_NE(loader->load(server.url("avatar/1.jpg"), record(first)), 0u);
  loader->load(server.url("avatar/1.jpg"), record(second));
  ASSERT_TRUE(wait([&] { return first->calls && second->calls; }));
  EXPECT_EQ(first->picture.bytes, "JPEG-1");
  EXPECT_EQ(second->picture.bytes, "JPEG-1");
  EXPECT_EQ(server.requestCount(), 1u);
  EXPECT_GT(loader->diskSize(), 0u);

  auto fromMemory = std::make_shared<Loaded>();
  // A result of 0 goes with an answer from a cache, and the loop is not turned before the next
  // check, so the completion must have run inside load itself.
  EXPECT_EQ(loader->load(server.url("avatar/1.jpg"), record(fromMemory)), 0u);
  EXPECT_EQ(fromMemory->calls, 1) << "a cached picture is handed over at once";

  // With memory emptied, only the disk can answer without the server. The request count staying at
  // 1 proves that it did.
  loader->clearMemory();
  auto fromDisk = std::make_shared<Loaded>();
  EXPECT_EQ(loader->load(server.url("avatar/1.jpg"), record(fromDisk)), 0u);
  EXPECT_EQ(fromDisk->picture.bytes, "JPEG-1");
  EXPECT_EQ(server.requestCount(), 1u);

  loader->clearMemory();
  loader->clearDisk();
  EXPECT_EQ(loader->diskSize(), 0u);
  auto again = std::make_shared<Loaded>();
  loader->load(server.url("avatar/1.jpg"), record(again));
  ASSERT_TRUE(wait([&] { return again->calls == 1; }));
  EXPECT_EQ(server.requestCount(), 2u);
}

// A picture whose fetch the session's end overtook is kept by neither cache and shown to
// nobody; a later load fetches it anew and shows it.
TEST_F(ImageLoaderTest, APictureFetchedAcrossASessionsEndIsNeitherKeptNorShown) {
  // The gate holds the reply back until the test opens it, which places the end of the session
  // between the request and its answer without relying on timing.
  auto gate = std::make_shared<testing_support::ReplyGate>();
  server.on("avatar/9.jpg", picture("JPEG-9").heldBy(gate));
  auto target = std::make_shared<ShownPictures>();
  auto waiting = std::make_shared<Loaded>();
  loader->setImage(target, server.url("avatar/9.jpg"), {}, record(waiting));
  // The request must have reached the server before the session ends. Otherwise the test could end
  // the session with no fetch under way and prove nothing.
  ASSERT_TRUE(wait([&] { return server.requestsTo("avatar/9.jpg").size() == 1; }));

  net::HttpClient::shared().endSession();
  gate->open();
  // Once no transfer is running, one more pass over the loop lets callbacks already queued run.
  // Only then does a call count of 0 mean that the completion was dropped and not merely late.
  ASSERT_TRUE(wait([] { return net::HttpClient::shared().runningCount() == 0; }));
  RunLoop::main().runPending();
  EXPECT_EQ(waiting->calls, 0);
  EXPECT_TRUE(target->shown.empty());
  EXPECT_FALSE(loader->cachedPicture(server.url("avatar/9.jpg")));
  EXPECT_EQ(loader->diskSize(), 0u);

  auto again = std::make_shared<Loaded>();
  // The gate is already open, so this second request is answered without being held. Two requests
  // in all show that nothing was left over from the first.
  loader->setImage(target, server.url("avatar/9.jpg"), {}, record(again));
  ASSERT_TRUE(wait([&] { return again->calls == 1; }));
  EXPECT_EQ(again->picture.bytes, "JPEG-9");
  EXPECT_EQ(target->shown, std::vector<std::string>{"JPEG-9"});
  EXPECT_EQ(server.requestsTo("avatar/9.jpg").size(), 2u);
}

TEST_F(ImageLoaderTest, ViewShowsThePlaceholderAtOnceAndThePictureWhenItArrives) {
  server.on("a.jpg", picture("A-bytes", 0.05));
  auto view = std::make_shared<ShownPictures>();
  loader->setImage(view, server.url("a.jpg"), Picture{"placeholder", nullptr});
  // Checked before the loop turns, so the placeholder must have been shown within setImage itself.
  EXPECT_EQ(view->shown, std::vector<std::string>{"placeholder"});
  ASSERT_TRUE(wait([&] { return view->shown.size() == 2; }));
  EXPECT_EQ(view->shown.back(), "A-bytes");
}

TEST_F(ImageLoaderTest, ALaterRequestForTheSameViewReplacesTheEarlierOne) {
  // The old picture is slower than the new one, so if its fetch still counted it would arrive last
  // and overwrite NEW. The witness takes 0.4 against 0.2, so once it is in, the old reply would
  // have been in too.
  server.on("old.jpg", picture("OLD", 0.2));
  server.on("new.jpg", picture("NEW", 0.05));
  FakeReply witness = picture("W", 0.4);
  server.on("witness.jpg", witness);
  auto cell = std::make_shared<ShownPictures>();
  loader->setImage(cell, server.url("old.jpg"));
  loader->setImage(cell, server.url("new.jpg"));
  auto waited = std::make_shared<Loaded>();
  loader->load(server.url("witness.jpg"), record(waited));
  ASSERT_TRUE(wait([&] { return waited->calls == 1; }));
  EXPECT_EQ(cell->shown, std::vector<std::string>{"NEW"});
  EXPECT_FALSE(loader->cachedPicture(server.url("old.jpg"))) << "nobody wanted the old picture any more";
}

TEST_F(ImageLoaderTest, AViewGoneBeforeItsPictureArrivesIsLeftAlone) {
  server.on("a.jpg", picture("A", 0.05));
  auto view = std::make_shared<ShownPictures>();
  auto done = std::make_shared<Loaded>();
  loader->setImage(view, server.url("a.jpg"), {}, record(done));
  // Drops the test's own reference while the fetch is under way. The completion belongs to the
  // request and not to the view, so it must still deliver the picture.
  view.reset();
  ASSERT_TRUE(wait([&] { return done->calls == 1; }));
  EXPECT_EQ(done->picture.bytes, "A");
}

TEST_F(ImageLoaderTest, FailedFetchKeepsThePlaceholderAndCachesNothing) {
  // The error reply has a body on purpose: its bytes must be neither shown nor cached as a
  // picture.
  server.on("gone.jpg", FakeReply::text("<html>404</html>", "text/html", 404));
  auto view = std::make_shared<ShownPictures>();
  auto done = std::make_shared<Loaded>();
  loader->setImage(view, server.url("gone.jpg"), Picture{"placeholder", nullptr}, record(done));
  ASSERT_TRUE(wait([&] { return done->calls == 1; }));
  ASSERT_TRUE(done->error);
  EXPECT_EQ(done->error->status, 404);
  EXPECT_EQ(view->shown, std::vector<std::string>{"placeholder"});
  EXPECT_FALSE(loader->cachedPicture(server.url("gone.jpg")));
}

// A picture may be served from another host, but one asked for over TLS never comes in clear.
TEST_F(ImageLoaderTest, APictureAskedForOverTlsIsNeverFetchedInClear) {
  testing_support::TlsServer secure;
  server.on("avatar/1.jpg", picture("JPEG-1"));
  secure.on("avatar/moved.jpg", picture("JPEG-TLS"));
  struct Case {
    const char* name;
    std::string location;
    const char* bytes;  // nullptr: refused
  };
  const std::vector<Case> cases = {
      {"to http on another host", server.url("avatar/1.jpg"), nullptr},
      {"to http on the same host and port", secure.plainUrl("avatar/moved.jpg"), nullptr},
      {"over TLS", secure.url("avatar/moved.jpg"), "JPEG-TLS"},
  };
  int turn = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new path for each case, redirect1.jpg to redirect3.jpg, keeps a cached result of one case
    // from answering the next.
    const std::string path = "avatar/redirect" + std::to_string(++turn) + ".jpg";
    auto moved = FakeReply::text("", "text/plain", 302);
    moved.headers.emplace_back("Location", c.location);
    secure.on(path, moved);
    auto done = std::make_shared<Loaded>();
    loader->load(secure.url(path), record(done));
    ASSERT_TRUE(wait([&] { return done->calls == 1; }));
    if (c.bytes) {
      ASSERT_FALSE(done->error) << done->error->text;
      EXPECT_EQ(done->picture.bytes, c.bytes);
    } else {
      ASSERT_TRUE(done->error);
      EXPECT_TRUE(done->error->is(Error::kTransportDomain, Error::redirectRefused)) << done->error->text;
      EXPECT_FALSE(loader->cachedPicture(secure.url(path)));
    }
  }
  // No request in clear reached either server, so the redirect is refused before anything is sent
  // to its target, not after the picture has come back.
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_TRUE(secure.plainRequests().empty());
}

TEST_F(ImageLoaderTest, InstalledDecoderMakesImagesAndRefusesBytesThatAreNone) {
  struct Decoded {
    std::string from;
  };
  // An empty result means the bytes are no picture, and the loader reports it as notAPicture.
  // Otherwise the decoder returns the image with the number of bytes it is to be charged for.
  ImageLoader::setDecoder([](const std::string& bytes) -> ImageLoader::Decoded {
    if (!bytes.starts_with("\x89PNG")) return {};
    return {std::make_shared<Decoded>(Decoded{bytes}), bytes.size()};
  });
  server.on("ok.png", FakeReply::text("\x89PNG-data", "image/png"));
  server.on("fake.png", FakeReply::text("<html>login first</html>", "text/html"));
  auto ok = std::make_shared<Loaded>();
  auto fake = std::make_shared<Loaded>();
  loader->load(server.url("ok.png"), record(ok));
  loader->load(server.url("fake.png"), record(fake));
  ASSERT_TRUE(wait([&] { return ok->calls && fake->calls; }));

  ASSERT_FALSE(ok->error);
  ASSERT_TRUE(ok->picture.decoded);
  // The cast must name the very type the decoder created, since the picture carries the decoded
  // image without that type.
  EXPECT_EQ(std::static_pointer_cast<const Decoded>(ok->picture.decoded)->from, "\x89PNG-data");
  ASSERT_TRUE(fake->error);
  EXPECT_TRUE(fake->error->is(Error::kReplyDomain, Error::notAPicture));
  EXPECT_FALSE(loader->cachedPicture(server.url("fake.png")));
}

TEST_F(ImageLoaderTest, CancelAllReportsNothing) {
  server.on("slow.jpg", picture("S", 0.2));
  server.on("witness.jpg", picture("W", 0.4));
  auto slow = std::make_shared<Loaded>();
  auto view = std::make_shared<ShownPictures>();
  loader->load(server.url("slow.jpg"), record(slow));
  loader->setImage(view, server.url("slow.jpg"));
  // One request serves both the load and the view. Waiting for it makes sure that cancelAll meets
  // a fetch in progress.
  ASSERT_TRUE(wait([&] { return server.requestCount() == 1; }));
  loader->cancelAll();

  auto witness = std::make_shared<Loaded>();
  // Asked for after the cancel and slower than the cancelled picture, so its arrival shows that
  // the slow reply had its chance. It also shows that the loader still works after cancelAll.
  loader->load(server.url("witness.jpg"), record(witness));
  ASSERT_TRUE(wait([&] { return witness->calls == 1; }));
  EXPECT_EQ(slow->calls, 0);
  EXPECT_TRUE(view->shown.empty());
}

TEST_F(ImageLoaderTest, MemoryCacheStaysWithinItsLimitDroppingTheLeastRecentlyUsed) {
  for (int i = 0; i < 4; ++i) server.on("p" + std::to_string(i) + ".jpg", picture(std::string(400, char('a' + i))));
  // Room for two pictures of 400 bytes but not three: the third would make 1200, so p0 is dropped
  // and 800 remain.
  loader->setMemoryLimit(1000);
  auto loaded = std::make_shared<Loaded>();
  const auto fetch = [&](int i) {
    // The record is reused, so the count must go back to 0 or the wait would end at once on the
    // previous picture's call.
    loaded->calls = 0;
    loader->load(server.url("p" + std::to_string(i) + ".jpg"), record(loaded));
    return wait([&] { return loaded->calls == 1; });
  };
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(fetch(i));
  EXPECT_EQ(loader->memoryUsage(), 800u);
  // Without this, a picture dropped from memory would still be found on disk and the checks below
  // could not see that it was dropped.
  loader->clearDisk();
  EXPECT_FALSE(loader->cachedPicture(server.url("p0.jpg")));
  // This check also changes the order of use: p1 becomes newer than p2, so p2 is the one to go
  // when p3 arrives. Removing it would reverse the outcome.
  EXPECT_TRUE(loader->cachedPicture(server.url("p1.jpg"))) << "a use makes it the newest";
  ASSERT_TRUE(fetch(3));
  EXPECT_FALSE(loader->cachedPicture(server.url("p2.jpg"))) << "the least recently used went";
  EXPECT_TRUE(loader->cachedPicture(server.url("p1.jpg")));
  EXPECT_TRUE(loader->cachedPicture(server.url("p3.jpg")));
}

// The memory cache is charged what it holds: a 301-byte thumbnail decoded to 120 x 120 pixels
// holds 57,600 bytes of them beside its own, whether it was decoded as it came or when it was
// next handed out (kept before the decoder was installed).
TEST_F(ImageLoaderTest, MemoryCacheIsChargedTheDecodedPictureItHolds) {
  static constexpr std::size_t kPixels = 120 * 120 * 4;
  const std::string thumbnail = "\x89PNG" + std::string(297, 't');
  server.on("early.png", FakeReply::text(thumbnail, "image/png"));
  server.on("thumb.png", FakeReply::text(thumbnail, "image/png"));
  auto loaded = std::make_shared<Loaded>();
  loader->load(server.url("early.png"), record(loaded));
  ASSERT_TRUE(wait([&] { return loaded->calls == 1; }));
  EXPECT_EQ(loader->memoryUsage(), thumbnail.size());

  // The thumbnail's 301 bytes are under 1000, so it reports 57,600 decoded bytes.
  ImageLoader::setDecoder([](const std::string& bytes) -> ImageLoader::Decoded {
    return {std::make_shared<std::vector<std::uint8_t>>(kPixels), bytes.size() < 1000 ? kPixels : 0};
  });
  // Handing the picture out decodes it now, and its charge rises from 301 to 57,901 bytes without
  // a new fetch.
  ASSERT_TRUE(loader->cachedPicture(server.url("early.png")));
  EXPECT_EQ(loader->memoryUsage(), thumbnail.size() + kPixels) << "decoded when handed out";
  loaded->calls = 0;
  loader->load(server.url("thumb.png"), record(loaded));
  ASSERT_TRUE(wait([&] { return loaded->calls == 1; }));
  EXPECT_EQ(loaded->picture.decodedBytes, kPixels);
  EXPECT_EQ(loader->memoryUsage(), 2 * (thumbnail.size() + kPixels));

  // What it holds counts against its limit: room for one decoded thumbnail, not for hundreds.
  loader->setMemoryLimit(100000);
  // Two decoded thumbnails come to 115,802 bytes, over the new limit of 100,000. Lowering the
  // limit drops one at once, with no load needed to trigger it.
  EXPECT_EQ(loader->memoryUsage(), thumbnail.size() + kPixels);
}

// The disk cache's folder holds at most its limit, 50 MB: a picture that would pass it makes room
// down to four fifths of it, the least recently used pictures going first. What stood in the folder
// at the start counts, in the order of its last use (the file's time); a use since makes one the
// newest, and no picture stored reads the folder again.
TEST_F(ImageLoaderTest, DiskCacheStaysWithinItsLimitDroppingTheLeastRecentlyUsed) {
  namespace fs = std::filesystem;
  constexpr std::uint64_t kMebibyte = 1024 * 1024;
  // Sixty pictures of a mebibyte each (files without blocks: their size is what counts), each
  // used a minute after the one before.
  base::paths::setHome(sandbox.home() / "filled");
  const fs::path folder = base::paths::cacheFolder("ImageCache");
  fs::create_directories(folder);
  const auto old = [&](int i) { return server.url("old/" + std::to_string(i) + ".jpg"); };
  // The newest of the sixty files is dated 61 minutes ago, so a use during the test is later than
  // all of them.
  const auto start = fs::file_time_type::clock::now() - std::chrono::hours(2);
  for (int i = 0; i < 60; ++i) {
    // The cache finds a picture by the SHA-256 of its URL as the file name, so these files pass
    // for pictures it stored earlier.
    const fs::path file = folder / net::sha256Hex(old(i));
    { std::ofstream made(file); }
    fs::resize_file(file, kMebibyte);
    // Set after the resize, which would itself move the file's time to now and lose the order.
    fs::last_write_time(file, start + std::chrono::minutes(i));
  }
  fs::create_directories(folder / "not-the-cache's");
  // Asked for only after the home has changed and the folder is filled, so that this loader starts
  // with the sixty files in place.
  auto filled = ImageLoader::shared();
  EXPECT_TRUE(filled->cachedPicture(old(0))) << "the oldest, used now";
  server.on("new.jpg", picture("NEW"));
  auto loaded = std::make_shared<Loaded>();
  filled->load(server.url("new.jpg"), record(loaded));
  ASSERT_TRUE(wait([&] { return loaded->calls == 1; }));
  ASSERT_FALSE(loaded->error);

  // Sixty mebibytes and the 3 new bytes must shrink to 40 at most. Dropping 20 files leaves 40
  // mebibytes and 3 bytes, still too much, so 21 go and 39 mebibytes and 3 bytes remain. As old(0)
  // was just used, those are 1 to 21.
  EXPECT_LE(filled->diskSize(), 40 * kMebibyte);
  EXPECT_GT(filled->diskSize(), 38 * kMebibyte) << "no more goes than the trim needs";
  // Memory is emptied so that the next two lookups must be answered from the disk.
  filled->clearMemory();
  EXPECT_TRUE(filled->cachedPicture(server.url("new.jpg")));
  EXPECT_TRUE(filled->cachedPicture(old(0))) << "a picture used is kept";
  for (int i = 1; i <= 21; ++i) EXPECT_FALSE(fs::exists(folder / net::sha256Hex(old(i)))) << i;
  for (int i = 22; i < 60; ++i) EXPECT_TRUE(fs::exists(folder / net::sha256Hex(old(i)))) << i;
  // The fixture cancels only the loader it holds itself, so this one is cancelled here.
  filled->cancelAll();
}

}  // namespace
