// A cache's folder on disk: what it keeps it knows at a start from its index and one listing of
// its names, at the same few system calls however many entries it holds; the order of use and the
// sizes carry from one start to the next; and the folder stays the truth of what is there.

#include "net/CacheFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/DurableSteps.h"
#include "base/FileNames.h"
#include "base/Files.h"
#include "base/HomeClaim.h"
#include "base/Paths.h"
#include "base/PowerCut.h"
#include "net/Digest.h"
#include "support/Sandbox.h"
#include "support/SystemCalls.h"

namespace {

namespace fs = std::filesystem;
using net::CacheFolder;

std::string key(int i) { return net::sha256Hex("entry " + std::to_string(i)); }

struct CacheFolderTest : ::testing::Test {
  testing_support::Sandbox sandbox;

  static fs::path folder() { return base::paths::cacheFolder("Pictures"); }
  static fs::path index() { return base::paths::caches() / "Pictures.index"; }

  // An entry written by another hand (an earlier version, which kept no index), used at `minute`.
  static void putByHand(int i, std::size_t size, int minute) {
    const fs::path file = folder() / key(i);
    std::ofstream(file, std::ios::binary) << std::string(size, 'p');
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(2) + std::chrono::minutes(minute));
  }
};

// A start that writes (and so needs what the folder keeps) reads the index and lists the folder:
// no call a file. One that only reads an entry reads that entry.
TEST_F(CacheFolderTest, AStartCostsTheSameFewCallsHoweverManyEntriesTheFolderKeeps) {
  struct Calls {
    std::optional<long> counting, reading;
  };
  const auto startCalls = [&](int entries) {
    base::paths::setHome(sandbox.home() / std::to_string(entries));
    fs::create_directories(folder());
    for (int i = 0; i < entries; ++i) putByHand(i, 100, i);
    // The starts after the one that found them.
    EXPECT_EQ(CacheFolder(folder(), 1 << 30, 1 << 29).usage(), 100u * static_cast<unsigned>(entries));
    return Calls{testing_support::systemCallsOf([] {
                   if (CacheFolder(folder(), 1 << 30, 1 << 29).usage() == 0) throw std::runtime_error("nothing kept");
                 }),
                 testing_support::systemCallsOf([] {
                   if (!CacheFolder(folder(), 1 << 30, 1 << 29).read(key(7))) throw std::runtime_error("not kept");
                 })};
  };
  const Calls few = startCalls(20);
  const Calls many = startCalls(2000);
  ASSERT_TRUE(few.counting && many.counting && few.reading && many.reading) << "the starts could not be traced";
  // A listing's call reads hundreds of names, the index's some thousand lines: none a file.
  EXPECT_LT(*many.counting - *few.counting, 2000 / 50)
      << "a start on 2000 entries made " << *many.counting << " system calls, on 20 " << *few.counting;
  // The same calls, but for a few of the allocator's.
  EXPECT_LE(*many.reading, *few.reading + 4)
      << "a read of one entry among 2000 made " << *many.reading << " system calls, among 20 " << *few.reading;
}

// The order of use and the sizes carry across starts: a start trims the least recently used
// first, whether it was used in this start or an earlier one.
TEST_F(CacheFolderTest, TheOrderOfUseCarriesAcrossStarts) {
  {
    CacheFolder cache(folder(), 3500, 3500);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(cache.write(key(i), std::string(1000, 'a' + i)));
  }
  ASSERT_TRUE(CacheFolder(folder(), 3500, 3500).read(key(0))) << "used in a later start";
  CacheFolder cache(folder(), 3500, 3500);
  EXPECT_EQ(cache.usage(), 3000u);
  ASSERT_TRUE(cache.write(key(3), std::string(1000, 'd')));
  EXPECT_TRUE(cache.contains(key(0)));
  EXPECT_FALSE(cache.contains(key(1))) << "the least recently used went";
  EXPECT_FALSE(fs::exists(folder() / key(1)));
  EXPECT_TRUE(cache.contains(key(2)));
  EXPECT_EQ(cache.usage(), base::files::folderSize(folder()));
  EXPECT_TRUE(fs::exists(index())) << "the index stands beside the folder";
}

// The folder says what is there: a file the index does not know (put there by another hand, or
// whose line an ended process never wrote) counts, as used before the entries the index knows,
// and an entry whose file went is forgotten; an index cut short or not of this making is read
// from the folder instead (the files' times giving their order), and written anew.
TEST_F(CacheFolderTest, TheFolderSaysWhatIsThere) {
  struct Case {
    const char* name;
    std::function<void()> change;
    std::uint64_t usage;
    std::set<int> keptAfterOneMore;
  };
  const Case cases[] = {
      {"a file put there by another hand", [] { putByHand(9, 500, 0); }, 3500, {1, 2, 3}},
      {"a file taken out by another hand", [] { fs::remove(folder() / key(1)); }, 2000, {0, 2, 3}},
      {"the index's last line cut short", [] { std::ofstream(index(), std::ios::app) << key(7).substr(0, 20); },
       3000, {1, 2, 3}},
      {"an index of another making", [] { std::ofstream(index(), std::ios::trunc) << "{\"entries\": []}"; }, 3000,
       {1, 2, 3}},
      {"no index", [] { fs::remove(index()); }, 3000, {1, 2, 3}},
  };
  int home = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    base::paths::setHome(sandbox.home() / std::to_string(++home));
    {
      CacheFolder cache(folder(), 3500, 3500);
      for (int i = 0; i < 3; ++i) ASSERT_TRUE(cache.write(key(i), std::string(1000, 'a')));
    }
    // Used in their order, a minute apart.
    for (int i = 0; i < 3; ++i)
      fs::last_write_time(folder() / key(i), fs::file_time_type::clock::now() - std::chrono::minutes(10 - i));
    c.change();
    CacheFolder cache(folder(), 3500, 3500);
    EXPECT_EQ(cache.usage(), c.usage);
    // Room for one more: what the index does not know goes first, then the oldest it knows.
    ASSERT_TRUE(cache.write(key(3), std::string(1000, 'b')));
    std::set<int> kept;
    for (int i = 0; i < 10; ++i)
      if (cache.contains(key(i))) kept.insert(i);
    EXPECT_EQ(kept, c.keptAfterOneMore);
    EXPECT_EQ(cache.usage(), base::files::folderSize(folder()));
    EXPECT_EQ(CacheFolder(folder(), 3500, 3500).usage(), cache.usage()) << "the next start finds the same";
    const auto written = base::files::read(index());
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->starts_with("cache index 1\n")) << "written anew where it did not read";
  }
}

// A cache's entry and its index outlast the process, not a power cut: nothing of them is synced,
// however many entries are written, trimmed and rewritten into the index.
TEST_F(CacheFolderTest, AnEntryAndItsIndexAreWrittenWithNoSync) {
  CacheFolder cache(folder(), 3500, 1000);
  ASSERT_TRUE(cache.write(key(0), "first"));
  base::durable::PowerCut power;
  for (int i = 1; i < 600; ++i) ASSERT_TRUE(cache.write(key(i % 7), std::string(1000, 'a')));
  ASSERT_TRUE(cache.read(key(3)));
  int renames = 0;
  for (const auto& step : power.steps()) {
    EXPECT_NE(step.kind, base::durable::Kind::Sync) << "a sync of " << step.file;
    if (step.kind == base::durable::Kind::Rename && step.file == "Library/Caches/Pictures.index") ++renames;
  }
  EXPECT_GT(renames, 0) << "the index was written anew on the way";
}

// Nothing of an entry being synced, a power cut may leave it shorter, longer or empty: a read
// tells it by the size its index keeps (or, where the cut took its line too, by its being empty),
// drops it with its file, and a later start counts it no more. The other entries read as written.
TEST_F(CacheFolderTest, AnEntryACutLeftOtherThanItWasIsDroppedWhenRead) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& entry)> cut;
    bool afterACount;  // read once the folder was listed, else before
  };
  const Case cases[] = {
      {"cut short", [](const fs::path& entry) { fs::resize_file(entry, 300); }, false},
      {"cut short, read after a count", [](const fs::path& entry) { fs::resize_file(entry, 300); }, true},
      {"emptied", [](const fs::path& entry) { fs::resize_file(entry, 0); }, false},
      {"longer", [](const fs::path& entry) { std::ofstream(entry, std::ios::app) << "other bytes"; }, true},
      {"empty, its line lost with it",
       [](const fs::path& entry) {
         fs::resize_file(entry, 0);
         std::ofstream(index(), std::ios::trunc);
       },
       false},
  };
  int home = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    base::paths::setHome(sandbox.home() / std::to_string(++home));
    {
      CacheFolder cache(folder(), 1 << 20, 1 << 19);
      for (int i = 0; i < 3; ++i) ASSERT_TRUE(cache.write(key(i), std::string(1000, 'a' + i)));
    }
    c.cut(folder() / key(1));
    CacheFolder cache(folder(), 1 << 20, 1 << 19);
    if (c.afterACount) cache.usage();
    EXPECT_FALSE(cache.read(key(1)));
    EXPECT_FALSE(fs::exists(folder() / key(1))) << "its file goes with it";
    EXPECT_EQ(cache.read(key(0)), std::string(1000, 'a'));
    EXPECT_EQ(cache.read(key(2)), std::string(1000, 'c'));
    EXPECT_EQ(CacheFolder(folder(), 1 << 20, 1 << 19).usage(), 2000u) << "the next start counts it no more";
  }
}

// A process ended at each step of a cache's writes (its entries, its index) leaves nothing that
// the starts after it keep: the start that follows removes every temporary it left and its record
// of them, and costs at most half again the calls of a start after the same writes ended well.
TEST_F(CacheFolderTest, AStartAfterAnEndAtEachStepOfACachesWriteLeavesNoTemporary) {
  namespace durable = base::durable;
  const auto write = [] {
    CacheFolder cache(folder(), 3500, 1000);
    for (int i = 0; i < 6; ++i) cache.write(key(i % 4), std::string(1000, static_cast<char>('a' + i)));
  };
  // The steps the writes take, as a process counts them.
  std::vector<durable::Step> steps;
  base::paths::setHome(sandbox.home() / "counted");
  fs::create_directories(folder());
  durable::disarm();
  durable::record([&](const durable::Step& step) { steps.push_back(step); });
  write();
  durable::record(nullptr);
  durable::disarm();
  ASSERT_GT(steps.size(), 4u);
  // What the ended process `pid` left of its own: its temporaries, its record of them.
  const auto leftBy = [](const fs::path& home, pid_t pid) {
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(home)) {
      const std::string name = entry.path().filename().string();
      if (base::files::temporaryStem(name) || name.starts_with("temporaries#" + std::to_string(pid) + "."))
        left.push_back(name);
    }
    return left;
  };
  const auto start = [] {
    if (base::home::claim() != base::home::Claim::Held) throw std::runtime_error("the home is not held");
    CacheFolder(folder(), 3500, 1000).usage();
  };
  std::optional<long> whole;
  // The last round ends well: the start it costs is the measure.
  for (std::size_t n = steps.size() + 1; n-- > 0;) {
    const durable::Step* at = n < steps.size() ? &steps[n] : nullptr;
    SCOPED_TRACE(at ? "ended before " + std::string(durable::nameOf(at->kind)) + " " + at->file + " " +
                          std::to_string(at->occurrence)
                    : std::string("ended well"));
    base::paths::setHome(sandbox.home() / ("ended-" + std::to_string(n)));
    fs::create_directories(folder());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      durable::disarm();
      if (at) durable::arm(durable::Trigger{at->kind, at->file, at->occurrence, 0});
      write();
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(WIFSIGNALED(status), at != nullptr);
    const auto calls = testing_support::systemCallsOf(start);
    ASSERT_TRUE(calls) << "the start could not be traced";
    if (!at) whole = calls;
    ASSERT_TRUE(whole);
    EXPECT_LE(static_cast<double>(*calls), 1.5 * static_cast<double>(*whole));
    EXPECT_EQ(leftBy(base::paths::home(), child), std::vector<std::string>{}) << "after the start that followed";
  }
}

// Removing the folder takes the index with it: a start after finds nothing kept.
TEST_F(CacheFolderTest, RemovingTheFolderRemovesTheIndex) {
  CacheFolder cache(folder(), 3500, 3500);
  ASSERT_TRUE(cache.write(key(0), "bytes"));
  ASSERT_TRUE(fs::exists(index()));
  EXPECT_TRUE(cache.removeFolder());
  EXPECT_FALSE(fs::exists(index()));
  EXPECT_EQ(CacheFolder(folder(), 3500, 3500).usage(), 0u);
}

}  // namespace
