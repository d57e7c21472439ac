// What the launch's download steps cost, and what they still find. On a home where nothing
// changed since the last launch they read neither the whole store of records nor the whole
// download folder: a home of hundreds of kept guides costs the system calls an empty one costs.
// Whatever changed since (a guide's file put there by hand, the store removed or damaged, a change
// within the file clock's step of the last launch) is found as before.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Account/DoctorInfo.h"
#include "Literature/GuideTitle.h"
#include "Literature/LiteratureScreens.h"
#include "Literature/LiteratureTexts.h"
#include "Literature/RecordDownloader.h"
#include "Literature/StoreNotice.h"
#include "References/ClinicGuideModel.h"
#include "References/ReferencesScreens.h"
#include "base/DurableSteps.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/UserDefaults.h"
#include "base/Value.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "net/Digest.h"
#include "net/ResumeRecord.h"
#include "support/MemoryTally.h"
#include "support/Sandbox.h"
#include "support/SystemCalls.h"

namespace {

namespace fs = std::filesystem;

// A guide PDF as a finished download leaves it.
const std::string kWholePdf = "%PDF-1.4\n" + std::string(3000, 'x') + "\n%%EOF\n";

class LaunchCostTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;

  LaunchCostTest() { sandbox.setSettings({{"APIBaseURL", "http://127.0.0.1:9/"}}); }

  // A home of its own under the sandbox, the doctor signed in.
  static void useHome(const fs::path& home) {
    base::paths::setHome(home);
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", "10086"}, {"realname", "王示例"}}));
  }

  // The launch's download steps.
  static void launch() {
    LiteratureScreens::createDownloadRecords();
    LiteratureScreens::createArticleStores();
  }

  static fs::path store() { return base::paths::documents() / "downloadfile.sqlite"; }

  // The stores and the folder as written long ago: their last change an hour back.
  static void age() {
    const timespec hourAgo{::time(nullptr) - 3600, 0};
    const timespec times[2] = {hourAgo, hourAgo};
    for (const auto& path : {store(), base::paths::documents() / "articledownloadfile.sqlite",
                             LiteratureScreens::downloadFolder()})
      ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
  }

  // A launch, then nothing changed for a while, then the next launch: what a doctor's phone is
  // at most starts.
  static void settledLaunches() {
    launch();
    age();
    launch();
  }

  static ClinicGuideModel guideTask(int id) {
    ClinicGuideModel guide;
    guide.id = std::to_string(id);
    ReferencesScreens::setUpGuideTask(guide, "10086");
    return guide;
  }

  // Guide `id` downloaded whole into the folder, its resume record beside it saying so; recorded
  // unless `recorded` is false.
  static void keepGuide(int id, bool recorded = true) {
    const ClinicGuideModel guide = guideTask(id);
    const fs::path file = LiteratureScreens::downloadFolder() / guide.taskName;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << kWholePdf;
    std::ofstream(net::ResumeRecord::pathOf(file), std::ios::binary)
        << net::ResumeRecord{"\"v1\"", kWholePdf.size(), kWholePdf.size(), net::sha256Hex(kWholePdf)}.text();
    if (recorded)
      LiteratureScreens::recordDownload(guide.downloadurl, file.string(), 1, ClinicGuideModel::Done,
                                        "指南" + std::to_string(id), "10086");
  }
  // Guides from `first` on, `count` of them, kept and recorded as downloads leave them, their
  // records written together.
  static void keepGuides(int first, int count) {
    auto records = db::Database::openAtPath(store());
    ASSERT_TRUE(records);
    db::Transaction together(*records);
    for (int id = first; id < first + count; ++id) {
      keepGuide(id, false);
      const ClinicGuideModel guide = guideTask(id);
      ASSERT_TRUE(records->execute(
          "insert into downloadFile (fileUrl,filePath,progree,state,title,userid) values (?,?,?,?,?,?)",
          guide.downloadurl, (LiteratureScreens::downloadFolder() / guide.taskName).string(), 1.0,
          static_cast<int>(ClinicGuideModel::Done), "指南" + std::to_string(id), "10086"));
    }
    ASSERT_TRUE(together.commit());
  }

  // The titles of the doctor's finished guides, in their order.
  static std::vector<std::string> listed() {
    std::vector<std::string> titles;
    for (const auto& guide : RecordDownloader::create()->downloadedPdf()) titles.push_back(guide->title);
    return titles;
  }
  static std::set<std::string> listedSet() {
    const auto titles = listed();
    return {titles.begin(), titles.end()};
  }
};

TEST_F(LaunchCostTest, ALaunchOnAHomeOfManyKeptGuidesCostsWhatAnEmptyOneCosts) {
  const auto launchCalls = [&](int guides) {
    useHome(sandbox.home() / std::to_string(guides));
    launch();
    keepGuides(1000, guides);
    settledLaunches();
    EXPECT_EQ(listed().size(), static_cast<std::size_t>(guides));
    return testing_support::systemCallsOf(launch);
  };
  const auto none = launchCalls(0);
  const auto many = launchCalls(300);
  ASSERT_TRUE(none && many) << "the launches could not be traced";
  // The same few reads of the stores' first pages, whatever they hold: no call a guide.
  EXPECT_LE(*many, *none + 8) << "a launch on 300 kept guides made " << *many << " system calls, on none " << *none;
}

// What a launch finds when something changed since the last one, whatever it is, as every launch
// found it before: a guide put into the folder by hand is listed, and so is every guide when the
// store went (removed by hand, or damaged and set aside).
TEST_F(LaunchCostTest, WhatChangedSinceTheLastLaunchIsFound) {
  struct Case {
    const char* name;
    std::function<void()> change;
    std::set<std::string> listed;
  };
  const Case cases[] = {
      {"a whole guide put into the folder by hand", [] { keepGuide(3, false); },
       {"指南1", "指南2", "临床指南(编号3)"}},
      {"the store removed by hand", [] { fs::remove(store()); }, {"指南1", "指南2"}},
      {"the store's pages damaged by hand",
       [] {
         std::fstream bytes(store(), std::ios::in | std::ios::out | std::ios::binary);
         bytes.seekp(4096 + 100);
         bytes << std::string(2000, '\x5a');
       },
       {"指南1", "指南2"}},
  };
  int home = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    useHome(sandbox.home() / ("home" + std::to_string(++home)));
    launch();
    keepGuide(1);
    keepGuide(2);
    settledLaunches();
    ASSERT_EQ(listed(), (std::vector<std::string>{"指南1", "指南2"}));
    StoreNotice::take();
    c.change();
    launch();
    EXPECT_EQ(listedSet(), c.listed);
  }
}

// The doctor's own downloads and deletions keep the stamps current: the launch after a run that
// downloaded a guide and deleted another costs what a launch on the home unchanged costs, and a
// launch that itself recorded what it found leaves nothing for the next to read again.
TEST_F(LaunchCostTest, ALaunchAfterTheDoctorsOwnDownloadsAndDeletionsCostsWhatAnUnchangedOneCosts) {
  useHome(sandbox.home());
  launch();
  keepGuides(1000, 300);
  settledLaunches();
  const auto unchanged = testing_support::systemCallsOf(launch);
  // Downloaded (its file and resume record written, then its record) and deleted.
  keepGuide(7);
  ASSERT_TRUE(RecordDownloader::create()->deleteRecord(
      (LiteratureScreens::downloadFolder() / guideTask(1000).taskName).string(), false, "10086"));
  const auto afterOwn = testing_support::systemCallsOf(launch);
  // A guide found without its record is recorded by the launch; the one after reads nothing again.
  keepGuide(8, false);
  launch();
  const auto afterRecording = testing_support::systemCallsOf(launch);
  ASSERT_TRUE(unchanged && afterOwn && afterRecording) << "the launches could not be traced";
  EXPECT_LE(*afterOwn, *unchanged + 8) << "after a download and a deletion " << *afterOwn << " system calls, unchanged "
                                       << *unchanged;
  EXPECT_LE(*afterRecording, *unchanged + 8)
      << "after a launch that recorded a guide " << *afterRecording << " system calls, unchanged " << *unchanged;
  EXPECT_EQ(listed().size(), 301u);
}

// A launch after another hand changed the folder reads it again at the cost of its names and
// records, not a call a record: the literature host is read once a pass.
TEST_F(LaunchCostTest, ALaunchThatListsTheFolderAgainReadsTheSettingsOnce) {
  const auto relistCalls = [&](int guides) {
    useHome(sandbox.home() / ("relist" + std::to_string(guides)));
    launch();
    keepGuides(1000, guides);
    settledLaunches();
    // The launch in the child finds the guide put there by hand, as a launch after a restart.
    keepGuide(5, false);
    return testing_support::systemCallsOf(launch);
  };
  const auto few = relistCalls(10);
  const auto many = relistCalls(400);
  ASSERT_TRUE(few && many) << "the launches could not be traced";
  EXPECT_LE(*many - *few, 400 / 8) << "listing again 400 guides made " << *many << " system calls, 10 " << *few;
}

// What another hand changes in the moment after the application's own write is found by the next
// launch, as what it changes at any other moment.
TEST_F(LaunchCostTest, WhatAnotherHandChangesRightAfterTheApplicationsOwnWriteIsFound) {
  struct Case {
    const char* name;
    std::function<void()> change;
    std::set<std::string> listed;
  };
  const Case cases[] = {
      {"a whole guide put into the folder", [] { keepGuide(3, false); }, {"指南1", "指南2", "指南4", "临床指南(编号3)"}},
      {"a guide's document removed", [] { fs::remove(LiteratureScreens::downloadFolder() / guideTask(1).taskName); },
       {"指南2", "指南4"}},
      {"the store's pages damaged",
       [] {
         std::fstream bytes(store(), std::ios::in | std::ios::out | std::ios::binary);
         bytes.seekp(4096 + 100);
         bytes << std::string(2000, '\x5a');
       },
       {"指南1", "指南2", "指南4"}},
  };
  int home = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    useHome(sandbox.home() / ("hand" + std::to_string(++home)));
    launch();
    keepGuide(1);
    keepGuide(2);
    settledLaunches();
    keepGuide(4);
    c.change();
    launch();
    EXPECT_EQ(listedSet(), c.listed);
  }
}

// A guide whose document was removed by another hand is no longer recorded done: its page offers
// it for download again, from nothing, and the downloads list no longer shows it.
TEST_F(LaunchCostTest, AGuideWhoseDocumentWasRemovedByHandIsNoLongerDone) {
  useHome(sandbox.home());
  launch();
  keepGuide(1);
  keepGuide(2);
  settledLaunches();
  fs::remove(LiteratureScreens::downloadFolder() / guideTask(1).taskName);
  launch();
  EXPECT_EQ(listed(), (std::vector<std::string>{"指南2"}));
  const auto record = LiteratureScreens::downloadRecord(guideTask(1).downloadurl, "10086");
  ASSERT_TRUE(record) << "the record stays, idle";
  EXPECT_EQ(base::intValue(base::member(*record, "state")), static_cast<int>(ClinicGuideModel::Idle));
  EXPECT_EQ(base::member(*record, "progree"), base::Value(0.0));
}

// A launch that leaves the folder within the file clock's step of now keeps nothing that a
// change in that step could hide: a guide put there at once is listed by the next launch.
TEST_F(LaunchCostTest, AGuideAddedJustAfterALaunchIsFoundByTheNext) {
  useHome(sandbox.home());
  launch();
  keepGuide(1);
  launch();
  keepGuide(2, false);
  launch();
  EXPECT_EQ(listed(), (std::vector<std::string>{"指南1", "临床指南(编号2)"}));
}

}  // namespace

namespace {

// A download ended after it kept its guide's title and resume record and before its document's
// first byte and its record leaves them beside nothing: the start after the end removes them, and
// what a record or a document still stands for stays.
TEST_F(LaunchCostTest, WhatADownloadEndedBeforeItsRecordKeptBesideNothingGoes) {
  useHome(sandbox.home());
  launch();
  keepGuide(1);
  settledLaunches();
  const auto besideOf = [](int id) {
    const fs::path document = LiteratureScreens::downloadFolder() / guideTask(id).taskName;
    return std::vector<fs::path>{GuideTitle::pathOf(document), net::ResumeRecord::pathOf(document)};
  };
  // Guide 2's download ended before its first byte; guide 3's after some, its part kept for resume.
  for (const int id : {2, 3}) {
    const fs::path document = LiteratureScreens::downloadFolder() / guideTask(id).taskName;
    ASSERT_TRUE(GuideTitle::keep(document, "指南" + std::to_string(id)));
    std::ofstream(net::ResumeRecord::pathOf(document), std::ios::binary)
        << net::ResumeRecord{"\"v1\"", kWholePdf.size(), 0, ""}.text();
    if (id == 3) std::ofstream(document, std::ios::binary) << kWholePdf.substr(0, 100);
    const timespec hourAgo{::time(nullptr) - 3600, 0};
    const timespec times[2] = {hourAgo, hourAgo};
    for (const auto& path : besideOf(id)) ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
  }
  launch();
  for (const auto& path : besideOf(2)) EXPECT_FALSE(fs::exists(path)) << path;
  for (const auto& path : besideOf(3)) EXPECT_TRUE(fs::exists(path)) << path;
  for (const auto& path : besideOf(1)) EXPECT_TRUE(fs::exists(path)) << path;
  EXPECT_EQ(listed(), (std::vector<std::string>{"指南1"}));
}

}  // namespace

namespace {

// The durable steps `work` takes, as a process of its own (a child, which leaves what it wrote).
std::vector<base::durable::Trigger> stepsOf(const std::function<void()>& work) {
  int ends[2];
  if (::pipe(ends) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    std::string steps;
    base::durable::disarm();
    base::durable::record([&](const base::durable::Step& step) {
      steps += base::durable::describe({step.kind, step.file, step.occurrence, 0}) + "\n";
    });
    work();
    base::durable::record(nullptr);
    (void)!::write(ends[1], steps.data(), steps.size());
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  std::vector<base::durable::Trigger> steps;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    if (auto trigger = base::durable::triggerNamed(std::string_view(text).substr(at, end - at)))
      steps.push_back(*trigger);
  return steps;
}

// A download or a deletion ended at any of its steps (the battery gone, the process killed) costs
// the start after it what the change touched, not the whole store and folder: that start looks at
// the names the change noted before its first write, so its reads do not grow with the guides the
// home keeps (before, it checked every page of the store and listed the folder against every
// record). And it leaves nothing of the change (a title or resume record beside nothing, a spent
// journal, the note) for the starts after it, and lists what the records say.
TEST_F(LaunchCostTest, AStartAfterADownloadOrDeletionEndedAtAnyStepLooksAtWhatItTouchedAlone) {
  struct Reads {
    long unchanged = 0;
    long worst = 0;
    std::string worstStep;
  };
  const auto endAtEachStep = [&](int guides) {
    Reads reads;
    useHome(sandbox.home() / ("ended" + std::to_string(guides)));
    const fs::path home = base::paths::home();
    launch();
    keepGuides(1000, guides);
    settledLaunches();
    EXPECT_TRUE(base::UserDefaults::standard().synchronize());
    const auto start = [&home] {
      testing_support::readSettingsAnew(home);
      launch();
    };
    const auto unchanged = testing_support::readCallsOf(start);
    EXPECT_TRUE(unchanged) << "the start could not be traced";
    reads.unchanged = unchanged.value_or(0);

    const ClinicGuideModel downloaded = guideTask(7);
    const fs::path document = LiteratureScreens::downloadFolder() / downloaded.taskName;
    const ClinicGuideModel kept = guideTask(1000);
    const fs::path deleted = LiteratureScreens::downloadFolder() / kept.taskName;
    const struct {
      const char* name;
      std::function<void()> change;
    } changes[] = {
        {"a download",
         [&] {
           LiteratureScreens::recordDownload(downloaded.downloadurl, document.string(), 0,
                                             ClinicGuideModel::Downloading, "指南7", "10086");
           net::ResumeRecord{"\"v1\"", kWholePdf.size(), 0, ""}.write(document, base::files::Outlasts::Process);
           base::files::writeAtomically(document, kWholePdf);
           net::ResumeRecord{"\"v1\"", kWholePdf.size(), kWholePdf.size(), net::sha256Hex(kWholePdf)}.write(document);
           LiteratureScreens::recordDownload(downloaded.downloadurl, document.string(), 1, ClinicGuideModel::Done,
                                             "指南7", "10086");
         }},
        {"a deletion", [&] { RecordDownloader::create()->deleteRecord(deleted.string(), false, "10086"); }},
    };
    // The home as it was before the change, the settings on the disk: guide 7 never fetched,
    // guide 1000 kept.
    const auto restore = [&] {
      testing_support::readSettingsAnew(home);
      launch();
      RecordDownloader::create()->deleteRecord(document.string(), false, "10086");
      for (const auto& left : {document, GuideTitle::pathOf(document), net::ResumeRecord::pathOf(document)})
        fs::remove(left);
      if (!fs::exists(deleted) || !LiteratureScreens::downloadRecord(kept.downloadurl, "10086")) keepGuide(1000);
      settledLaunches();
      EXPECT_TRUE(base::UserDefaults::standard().synchronize());
    };
    for (const auto& change : changes) {
      const auto steps = stepsOf(change.change);
      restore();
      EXPECT_GT(steps.size(), 5u) << change.name;
      std::size_t ended = 0;
      for (const auto& step : steps) {
        const std::string where = std::string(change.name) + " ended before " + base::durable::describe(step);
        SCOPED_TRACE(where + " on a home of " + std::to_string(guides) + " guides");
        const pid_t child = ::fork();
        if (child == 0) {
          base::durable::disarm();
          base::durable::arm(step);
          change.change();
          ::_exit(0);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        // The home restored holds its records in other pages: a step of the count may not come.
        ended += WIFSIGNALED(status);
        const auto calls = testing_support::readCallsOf(start);
        EXPECT_TRUE(calls) << "the start could not be traced";
        if (calls.value_or(0) > reads.worst) {
          reads.worst = *calls;
          reads.worstStep = where;
        }
        // What the change left is settled by that start.
        const bool recorded = LiteratureScreens::downloadRecord(downloaded.downloadurl, "10086").has_value();
        for (const auto& beside : {GuideTitle::pathOf(document), net::ResumeRecord::pathOf(document)})
          EXPECT_FALSE(fs::exists(beside) && !fs::exists(document) && !recorded) << beside << " stands beside nothing";
        EXPECT_FALSE(fs::exists(store().string() + "-journal")) << "a spent journal";
        EXPECT_FALSE(fs::exists(store().string() + ".changes")) << "the note";
        testing_support::readSettingsAnew(home);
        const auto titles = listedSet();
        EXPECT_EQ(titles.contains("指南1000"), fs::exists(deleted));
        EXPECT_EQ(titles.size(), static_cast<std::size_t>(guides - 1) + titles.contains("指南1000") +
                                     (titles.contains("指南7") || titles.contains("临床指南(编号7)")));
        restore();
      }
      EXPECT_GT(ended, steps.size() * 3 / 4) << change.name << " ended at " << ended << " of its " << steps.size() << " steps";
    }
    return reads;
  };
  constexpr int kFew = 10;
  constexpr int kMany = 400;
  const Reads few = endAtEachStep(kFew);
  const Reads many = endAtEachStep(kMany);
  EXPECT_EQ(many.unchanged, few.unchanged) << "an unchanged start reads as much whatever the home keeps";
  // The worst end costs the start after it what it costs on a home of a few guides, give or take
  // the store's index pages a level deeper.
  EXPECT_LE(static_cast<double>(many.worst), 1.5 * static_cast<double>(few.worst))
      << "worst on " << kMany << " guides: " << many.worstStep << ", " << many.worst << " reads; on " << kFew << ": " << few.worstStep << ", "
      << few.worst << " reads";
}

}  // namespace

namespace {

// A home restored from a backup or moved to a new phone (its store and folder new files that no
// kept stamp knows, its records naming the old home's paths) is checked whole at its next launch,
// which meets the folder a name at a time: it holds at most a KiB a guide more than the launch
// after it (holding every name of the folder, every record and each pair of their paths at once
// took 3.5 KiB a guide here), and finds what changed as before.
TEST_F(LaunchCostTest, AWholeCheckHoldsAtMostAKibibyteAGuideMoreThanTheLaunchAfterIt) {
  constexpr int kGuides = 1000;
  const fs::path kept = sandbox.home() / "kept";
  useHome(kept);
  launch();
  keepGuides(1000, kGuides);
  settledLaunches();
  ASSERT_TRUE(base::UserDefaults::standard().synchronize());
  const fs::path restored = sandbox.home() / "restored";
  fs::copy(kept, restored, fs::copy_options::recursive);
  fs::remove_all(kept);
  useHome(restored);
  testing_support::readSettingsAnew(restored);
  // One guide whole in the folder whose record the store lost: only a whole check lists it.
  keepGuide(5, false);
  const auto peakOf = [] {
    testing_support::MemoryTally tally;
    launch();
    return tally.peakBytes;
  };
  const auto whole = peakOf();
  EXPECT_EQ(listed().size(), kGuides + 1u) << "the whole check lists the guide without its record";
  age();
  const auto after = peakOf();
  EXPECT_EQ(listed().size(), kGuides + 1u);
  EXPECT_LE(whole - after, kGuides * 1024) << "bytes beyond the launch after it: the whole check held " << whole
                                           << " at once, the launch after it " << after;
}

// A whole check finds a document's records wherever they name it: by its path in this home's
// folder or in an earlier home's (a home restored or moved keeps the old paths), in folders beyond
// the few it searches by path, by a bare name, or by the address it is fetched from, each its
// doctor's alone; and it mends what it mends as before: a whole document that no record of its
// doctor names is recorded, a record done whose document is not there made idle, a title and a
// resume record beside no document and no record removed.
TEST_F(LaunchCostTest, AWholeCheckFindsADocumentsRecordsWhereverTheyNameIt) {
  const auto doc = [](int id) { return guideTask(id).taskName; };
  const auto url = [](int id) { return guideTask(id).downloadurl; };
  // A record written by another hand (an earlier home, an earlier version).
  const auto record = [](const std::string& address, const std::string& path, int state, const std::string& doctor) {
    auto records = db::Database::openAtPath(store());
    ASSERT_TRUE(records);
    ASSERT_TRUE(records->execute(
        "insert into downloadFile (fileUrl,filePath,progree,state,title,userid) values (?,?,?,?,?,?)", address, path,
        state == ClinicGuideModel::Done ? 1.0 : 0.0, state, "指南", doctor));
  };
  constexpr int kDone = ClinicGuideModel::Done;
  constexpr int kIdle = ClinicGuideModel::Idle;
  struct Case {
    const char* name;
    // In the home before it moved; `folder` is its download folder.
    std::function<void(const fs::path& folder)> arrange;
    std::vector<std::string> records;  // after the check: "doctor|file name|state", sorted
    std::vector<std::string> files;    // the folder's names after the check, sorted
  };
  const Case cases[] = {
      {"a record of the earlier home's path, its document there",
       [&](const fs::path& folder) {
         keepGuide(7, false);
         record(url(7), (folder / doc(7)).string(), kDone, "10086");
       },
       {"10086|" + doc(7) + "|2"},
       {"." + doc(7) + ".resume", doc(7)}},
      {"a record of the earlier home's path, its document gone",
       [&](const fs::path& folder) { record(url(7), (folder / doc(7)).string(), kDone, "10086"); },
       {"10086|" + doc(7) + "|0"},
       {}},
      {"a record whose address names the document and whose path names another file",
       [&](const fs::path& folder) {
         keepGuide(7, false);
         record(url(7), (folder / "renamed.pdf").string(), kDone, "10086");
       },
       {"10086|renamed.pdf|2"},
       {"." + doc(7) + ".resume", doc(7)}},
      {"a record naming the document by a bare name",
       [&](const fs::path&) {
         keepGuide(7, false);
         record("", doc(7), kDone, "10086");
       },
       {"10086|" + doc(7) + "|2"},
       {"." + doc(7) + ".resume", doc(7)}},
      {"another doctor's record of the document",
       [&](const fs::path& folder) {
         keepGuide(7, false);
         record("", (folder / doc(7)).string(), kDone, "20000");
       },
       {"10086|" + doc(7) + "|2", "20000|" + doc(7) + "|2"},
       {"." + doc(7) + ".resume", doc(7)}},
      {"records in more folders than the check searches by path",
       [&](const fs::path&) {
         for (int id = 11; id <= 16; ++id) {
           keepGuide(id, false);
           record("", (sandbox.home() / ("elsewhere" + std::to_string(id)) / doc(id)).string(), kDone, "10086");
         }
       },
       {"10086|" + doc(11) + "|2", "10086|" + doc(12) + "|2", "10086|" + doc(13) + "|2", "10086|" + doc(14) + "|2",
        "10086|" + doc(15) + "|2", "10086|" + doc(16) + "|2"},
       {"." + doc(11) + ".resume", "." + doc(12) + ".resume", "." + doc(13) + ".resume", "." + doc(14) + ".resume",
        "." + doc(15) + ".resume", "." + doc(16) + ".resume", doc(11), doc(12), doc(13), doc(14), doc(15), doc(16)}},
      {"a title and a resume record beside no document and no record",
       [&](const fs::path& folder) {
         ASSERT_TRUE(GuideTitle::keep(folder / doc(8), "指南8"));
         std::ofstream(net::ResumeRecord::pathOf(folder / doc(8)), std::ios::binary)
             << net::ResumeRecord{"\"v1\"", kWholePdf.size(), 0, ""}.text();
       },
       {},
       {}},
      {"a title beside no document that a record names",
       [&](const fs::path& folder) {
         ASSERT_TRUE(GuideTitle::keep(folder / doc(8), "指南8"));
         record(url(8), (folder / doc(8)).string(), kIdle, "10086");
       },
       {"10086|" + doc(8) + "|0"},
       {"." + doc(8) + ".title"}},
  };
  int home = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path earlier = sandbox.home() / ("earlier" + std::to_string(++home));
    useHome(earlier);
    launch();
    c.arrange(LiteratureScreens::downloadFolder());
    ASSERT_TRUE(base::UserDefaults::standard().synchronize());
    const fs::path moved = sandbox.home() / ("moved" + std::to_string(home));
    fs::copy(earlier, moved, fs::copy_options::recursive);
    fs::remove_all(earlier);
    useHome(moved);
    testing_support::readSettingsAnew(moved);
    // Written long before the start that checks them.
    const timespec hourAgo{::time(nullptr) - 3600, 0};
    const timespec times[2] = {hourAgo, hourAgo};
    for (const auto& entry : fs::directory_iterator(LiteratureScreens::downloadFolder()))
      ASSERT_EQ(::utimensat(AT_FDCWD, entry.path().c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << entry.path();
    launch();
    std::vector<std::string> records;
    auto rows = db::Database::openAtPath(store())->query("select userid, filePath, state from downloadFile");
    while (rows.next())
      records.push_back(rows.text("userid") + "|" + fs::path(rows.text("filePath")).filename().string() + "|" +
                        std::to_string(rows.integer("state")));
    std::sort(records.begin(), records.end());
    EXPECT_EQ(records, c.records);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(LiteratureScreens::downloadFolder()))
      files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, c.files);
  }
}

}  // namespace
