/*
 * Drives the cache through store and storedResponse inside a throwaway home, then checks what each
 * of its two tiers, memory and disk, holds. The limits given to create are the memory limit first
 * and the disk limit second. A second cache created over the same folder stands for a restart: its
 * memory starts empty, so whatever it returns was read from files. Several tests also touch the
 * entry files directly, changing their times, content or folder, and so depend on how entries are
 * named and laid out on disk.
 */
#include "net/UrlCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "base/Files.h"
#include "base/Paths.h"
#include "net/Digest.h"
#include "support/Sandbox.h"

using net::Request;
using net::Response;
using net::UrlCache;

namespace {

// Lookups build a new request with the same values instead of reusing the stored one, so a hit
// shows that the key comes from the content and not from the object.
Request post(const std::string& url, const std::string& body) {
  Request request;
  request.method = "POST";
  request.url = url;
  request.body = body;
  return request;
}

// The url is fixed and differs from the addresses the tests ask for, so a lookup can match only on
// the request. Two headers are set so that a restart has more than one to bring back.
Response reply(const std::string& body, int status = 200) {
  Response response;
  response.status = status;
  response.headers = {{"Content-Type", "text/html; charset=utf-8"}, {"X-Server", "php"}};
  response.body = body;
  response.url = "http://api/app/1.1/x.php";
  return response;
}

struct UrlCacheTest : ::testing::Test {
  testing_support::Sandbox sandbox;

  // The file of the one reply a cache kept on disk.
  static std::filesystem::path storedEntry() {
    {
      // The inner scope ends this cache before the folder is listed; the caller then opens its own
      // over the file left behind.
      auto cache = UrlCache::create(1 << 20, 1 << 20);
      cache->store(post("http://api/x.php", "a=1"), reply("{}"));
    }
    std::vector<std::filesystem::path> entries;
    for (const auto& item : std::filesystem::directory_iterator(base::paths::caches() / "URLCache"))
      entries.push_back(item.path());
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns one. The empty path is what callers check for.
    EXPECT_EQ(entries.size(), 1u);
    return entries.empty() ? std::filesystem::path() : entries[0];
  }
};

// A request that carries a secret is never kept, nor its reply, in memory or on disk, whether
// the secret stands in its address or in its body; a lookup of one finds nothing.
TEST_F(UrlCacheTest, ARequestCarryingASecretIsNeverKept) {
  struct Case {
    const char* name;
    Request request;
  };
  Request inAddress;
  inAddress.url = "http://api/pointApp.php?command=addpoint&password=Q2lwaGVy";
  const Case cases[] = {{"in its address", inAddress},
                        {"in its body", post("http://api/doctorApp.php", "command=login&password=Q2lwaGVy")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto cache = UrlCache::create(1 << 20, 1 << 20);
    // The unmarked copy is the control: it is kept, so the later absence can only be due to the
    // mark, not to the address, the body or the reply.
    Request plain = c.request;
    cache->store(plain, reply("{\"code\":0}"));
    ASSERT_TRUE(cache->storedResponse(plain)) << "the same request without the mark is kept";
    // Clears the control from both tiers; otherwise the zero usage expected below would fail
    // because of it.
    cache->removeAll();
    Request secret = c.request;
    secret.secrecy = net::Secrecy::secret;
    cache->store(secret, reply("{\"code\":0,\"data\":{\"huanxin_password\":\"chat\"}}"));
    EXPECT_FALSE(cache->storedResponse(secret));
    EXPECT_EQ(cache->currentMemoryUsage(), 0u);
    EXPECT_EQ(cache->currentDiskUsage(), 0u);
    // is_empty throws for a path that does not exist, so the folder itself has to outlive
    // removeAll.
    EXPECT_TRUE(std::filesystem::is_empty(cache->folder()));
    // Stored before the mark existed, it is not handed out either.
    cache->store(plain, reply("{\"code\":0}"));
    // The two requests differ in nothing but the mark, and the reply is in the cache at this
    // moment, so the refusal has to come from the lookup.
    EXPECT_FALSE(cache->storedResponse(secret));
    cache->removeAll();
  }
}

TEST_F(UrlCacheTest, KeysByMethodAddressAndBody) {
  // 1 << 20 is 1,048,576 for each tier, far above these small replies, so no eviction can explain
  // a miss.
  auto cache = UrlCache::create(1 << 20, 1 << 20);
  cache->store(post("http://api/x.php", "a=1"), reply("{\"n\":1}"));

  auto stored = cache->storedResponse(post("http://api/x.php", "a=1"));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->status, 200);
  EXPECT_EQ(stored->body, "{\"n\":1}");
  // The stored header is "text/html; charset=utf-8"; contentType gives the part before the
  // parameter.
  EXPECT_EQ(stored->contentType(), "text/html");
  EXPECT_EQ(stored->header("X-Server"), "php");

  // Each of the three lookups changes one part of the key, the method, the body or the address,
  // and leaves the other two as stored.
  Request asGet = post("http://api/x.php", "a=1");
  asGet.method = "GET";
  EXPECT_FALSE(cache->storedResponse(asGet));
  EXPECT_FALSE(cache->storedResponse(post("http://api/x.php", "a=2")));
  EXPECT_FALSE(cache->storedResponse(post("http://api/y.php", "a=1")));

  cache->store(post("http://api/x.php", "a=1"), reply("{\"n\":2}"));
  EXPECT_EQ(cache->storedResponse(post("http://api/x.php", "a=1"))->body, "{\"n\":2}") << "a new reply replaces";
}

TEST_F(UrlCacheTest, KeepsOnlySuccessfulReplies) {
  auto cache = UrlCache::create(1 << 20, 1 << 20);
  // The bodies differ, so the two failures have separate keys and neither can hide the other.
  cache->store(post("http://api/x.php", "a=1"), reply("oops", 500));
  cache->store(post("http://api/x.php", "a=2"), reply("gone", 404));
  EXPECT_FALSE(cache->storedResponse(post("http://api/x.php", "a=1")));
  EXPECT_FALSE(cache->storedResponse(post("http://api/x.php", "a=2")));
  // Zero on disk shows that nothing was written at all, not merely that the lookup refused to
  // return it.
  EXPECT_EQ(cache->currentDiskUsage(), 0u);
}

TEST_F(UrlCacheTest, SurvivesARestartFromDisk) {
  {
    auto cache = UrlCache::create(1 << 20, 1 << 20);
    cache->store(post("http://api/x.php", "a=1"), reply("{\"kept\":true}"));
    EXPECT_EQ(cache->folder(), base::paths::caches() / "URLCache");
  }
  auto restarted = UrlCache::create(1 << 20, 1 << 20);
  // With nothing in memory, the hit below has to come from the file.
  EXPECT_EQ(restarted->currentMemoryUsage(), 0u);
  EXPECT_GT(restarted->currentDiskUsage(), 0u);
  auto stored = restarted->storedResponse(post("http://api/x.php", "a=1"));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->body, "{\"kept\":true}");
  // The whole header list is compared, so a header lost, added or changed on the way through the
  // file fails here.
  EXPECT_EQ(stored->headers, reply("").headers);
}

TEST_F(UrlCacheTest, EachTierEvictsOldestFirstWithinItsLimit) {
  // Memory holds two of these replies, disk three.
  std::string body(1000, 'x');
  // A body is 1000 bytes and its entry somewhat more. Two take over 2000 and fit in 2300, a third
  // does not; three take over 3000 and fit in 3500, a fourth does not. Changing the body size or
  // the limits changes which entries are expected to survive.
  auto cache = UrlCache::create(2300, 3500);
  for (int i = 0; i < 4; ++i) cache->store(post("http://api/x.php", "n=" + std::to_string(i)), reply(body));
  EXPECT_LE(cache->currentMemoryUsage(), 2300u);
  EXPECT_LE(cache->currentDiskUsage(), 3500u);
  // The cache's own count has to match the bytes really in the folder, or evictions would be
  // decided on a wrong total.
  EXPECT_EQ(base::files::folderSize(cache->folder()), cache->currentDiskUsage());

  // Asking the first cache could be answered from memory; a new one shows what is on disk, which
  // is n=1 to n=3.
  auto restarted = UrlCache::create(2300, 3500);
  EXPECT_FALSE(restarted->storedResponse(post("http://api/x.php", "n=0"))) << "the oldest left the disk";
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(restarted->storedResponse(post("http://api/x.php", "n=" + std::to_string(i))));

  // A folder of its own, so the entries left by the caches above play no part. The 1000-byte body
  // exceeds both limits of 500.
  auto tooBig = UrlCache::create(500, 500, "Small");
  tooBig->store(post("http://api/x.php", "big"), reply(body));
  EXPECT_FALSE(tooBig->storedResponse(post("http://api/x.php", "big"))) << "a reply above a tier's limit stays out";
}

// A reply handed back is used: it leaves the disk after those used longer ago, in this run and in
// a later one (the file's time marks its last use).
TEST_F(UrlCacheTest, TheDiskGivesUpTheLeastRecentlyUsedFirst) {
  namespace fs = std::filesystem;
  const std::string body(1000, 'x');
  const auto request = [](int i) { return post("http://api/x.php", "n=" + std::to_string(i)); };
  {
    auto cache = UrlCache::create(2300, 3500);
    for (int i = 0; i < 3; ++i) cache->store(request(i), reply(body));
  }
  // Stored a minute apart, n=0 first.
  const auto start = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (int i = 0; i < 3; ++i) {
    // An entry's file is named by the SHA-256, in hex, of method, address and body joined by line
    // feeds, here "POST", the address and "n=0". A change to the key or its separators has to be
    // made here too.
    const auto file = base::paths::caches() / "URLCache" / net::sha256Hex("POST\nhttp://api/x.php\nn=" + std::to_string(i));
    ASSERT_TRUE(fs::exists(file));
    fs::last_write_time(file, start + std::chrono::minutes(i));
  }
  // A temporary cache with empty memory reads n=0 from disk, and that use renews the file's time.
  // The order from oldest use is now n=1, n=2, n=0.
  EXPECT_TRUE(UrlCache::create(2300, 3500)->storedResponse(request(0))) << "used in a later run";
  auto cache = UrlCache::create(2300, 3500);
  // Three entries are on disk and a fourth would pass 3500, so one has to go: n=1, though n=0 was
  // stored before it.
  cache->store(request(3), reply(body));
  EXPECT_TRUE(cache->storedResponse(request(0)));
  EXPECT_FALSE(cache->storedResponse(request(1))) << "the least recently used went";
  EXPECT_TRUE(cache->storedResponse(request(2)));
  EXPECT_TRUE(cache->storedResponse(request(3)));
}

TEST_F(UrlCacheTest, CorruptEntryReadsAsAbsentAndIsDropped) {
  const auto entry = storedEntry();
  ASSERT_FALSE(entry.empty());
  auto folder = entry.parent_path();
  // Written under the entry's own name, so the lookup finds the file and has to judge it by its
  // content.
  base::files::writeAtomically(entry, "not an entry");
  base::files::writeAtomically(folder / "stray-file", "ignored");

  auto cache = UrlCache::create(1 << 20, 1 << 20);
  EXPECT_FALSE(cache->storedResponse(post("http://api/x.php", "a=1")));
  EXPECT_FALSE(base::files::exists(entry));
  EXPECT_TRUE(base::files::exists(folder / "stray-file")) << "files the cache did not write are not its own";
}

// 4294967496 once wrapped into an int as 200, so a damaged entry read as a good reply.
TEST_F(UrlCacheTest, AStoredStatusBeyondAnIntReadsAsAbsent) {
  // Both large numbers keep 200 in their low 32 bits: 4294967496 is 2^32 + 200 and -4294967096 is
  // -2^32 + 200. 200.5 would become 200 if its fraction were cut off, and the last is a string and
  // not a number.
  for (const char* status : {"4294967496", "-4294967096", "200.5", "\"200\""}) {
    SCOPED_TRACE(status);
    // Each round stores the same request, so it uses the same file name and the count of one in
    // storedEntry still holds.
    const auto entry = storedEntry();
    ASSERT_FALSE(entry.empty());
    // An entry is one line of JSON, a line feed and then the body. Only the status changes between
    // rounds.
    base::files::writeAtomically(
        entry, std::string("{\"status\":") + status + ",\"url\":\"http://api/app/1.1/x.php\",\"headers\":[]}\n{}");

    auto cache = UrlCache::create(1 << 20, 1 << 20);
    EXPECT_FALSE(cache->storedResponse(post("http://api/x.php", "a=1")));
    EXPECT_FALSE(base::files::exists(entry));
  }
}

TEST_F(UrlCacheTest, RemoveAllEmptiesBothTiers) {
  auto cache = UrlCache::create(1 << 20, 1 << 20);
  cache->store(post("http://api/x.php", "a=1"), reply("{}"));
  cache->removeAll();
  EXPECT_EQ(cache->currentMemoryUsage(), 0u);
  EXPECT_EQ(cache->currentDiskUsage(), 0u);
  EXPECT_FALSE(cache->storedResponse(post("http://api/x.php", "a=1")));
  // A new cache over the same folder finds nothing either, so the files are gone and not just the
  // running cache's record of them.
  EXPECT_FALSE(UrlCache::create(1 << 20, 1 << 20)->storedResponse(post("http://api/x.php", "a=1")));
}

// The cache's folder linked out of the home, before the cache starts or while it runs: no entry
// of the cache is written or evicted there, so a file outside with an entry's name stays.
TEST_F(UrlCacheTest, AFolderLinkedOutOfTheHomeLosesNothingToEviction) {
  namespace fs = std::filesystem;
  // A sibling of the sandbox's home, not a folder inside it, which is why the test removes it
  // itself at the end of each round.
  const fs::path outside = sandbox.home().parent_path() / (sandbox.home().filename().string() + "-outside");
  // 3000 bytes under a limit of 3500: were this file counted as an entry, one more reply of 1000
  // would already call for an eviction.
  const std::string theirs(3000, 'o');
  const std::string name(64, 'a');  // a name the cache would take for one of its entries
  for (const bool whileRunning : {false, true}) {
    SCOPED_TRACE(whileRunning ? "linked while it runs" : "linked before it starts");
    const fs::path home = sandbox.home() / (whileRunning ? "second" : "first");
    const fs::path folder = home / "Library" / "Caches" / "WebViewCache";
    // Each round has its own home, so the link left by the first is not in the way of the second.
    // The home must be set before create, which takes its folder from it.
    base::paths::setHome(home);
    fs::create_directories(outside);
    ASSERT_TRUE(base::files::writeAtomically(outside / name, theirs));
    if (!whileRunning) {
      fs::create_directories(folder.parent_path());
      fs::create_directory_symlink(outside, folder);
    }
    auto cache = UrlCache::create(2300, 3500, "WebViewCache");
    if (whileRunning) {
      // Stored first so that the cache has a folder in use and an entry in it; both are then moved
      // away and the link takes their place.
      cache->store(post("http://api/x.php", "n=0"), reply(std::string(1000, 'x')));
      fs::rename(folder, home / "moved");
      fs::create_directory_symlink(outside, folder);
    }
    // Four replies of over 1000 bytes pass the disk limit of 3500, so a cache still working
    // through the link would have to evict. removeAll then tries the other way of deleting.
    for (int i = 1; i < 5; ++i) cache->store(post("http://api/x.php", "n=" + std::to_string(i)), reply(std::string(1000, 'x')));
    cache->removeAll();
    EXPECT_EQ(base::files::read(outside / name), theirs);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(outside)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{name}) << "nothing written outside";
    fs::remove_all(outside);
  }
}

}  // namespace
