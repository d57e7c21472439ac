// A guide's download task: the model's state and progress follow its downloader, its
// observer hears each change, and start, pause and stop keep one downloader per model.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Literature/BlobDownloadManager.h"
#include "Literature/ClinicGuideDownloadShareContent.h"
#include "Literature/RecordDownloader.h"
#include "References/ClinicGuideModel.h"
#include "References/GuideTaskSetUp.h"
#include "ReferencesFixture.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/PowerCut.h"
#include "db/Database.h"
#include "net/Digest.h"
#include "net/FormEncoding.h"
#include "net/ResumeRecord.h"
#include "support/OutsideFolder.h"

namespace references_test {
namespace {

// Keeps the state and progress the model shows at the moment of each call, so the model has to
// update itself before it tells its observer. The number of entries is the number of calls, and
// the last entry is what a screen would end up showing.
struct Observer : MultiTaskModelDelegate {
  std::vector<std::pair<int, double>> heard;
  void upDownTaskModel(ClinicGuideModel& model) override { heard.emplace_back(model.state(), model.progress()); }
};

class GuideTaskTest : public ReferencesTest {
 protected:
  // Each call builds a new object. prepare() gives it the address, the file and whatever the
  // record holds for doctor 10086, so calling this again with an id already used stands for
  // opening the page again.
  std::shared_ptr<ClinicGuideModel> guide(const std::string& id = "88") {
    auto model = std::make_shared<ClinicGuideModel>();
    model->id = id;
    GuideTaskSetUp::prepare(*model, "10086");
    return model;
  }
};

// Feeds the downloader's reports to the model by hand, without a server. The overload with two
// counts and a fraction is progress, the one with an error comes ahead of a failed end, and the
// one with a bool and a path is the end.
TEST_F(GuideTaskTest, TheModelFollowsItsDownloadersReportsAndTellsItsObserver) {
  struct Case {
    float last;
    bool success;
    int state;
    // The failed case expects 0.4f, not 0.4: the float widens to 0.4000000059604645 and the
    // comparison is exact. A success is shown as 1.0 although the last report said 0.97.
    double progress;
  } cases[] = {{0.97f, true, ClinicGuideModel::Done, 1.0}, {0.4f, false, ClinicGuideModel::Failed, 0.4f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    auto model = guide();
    auto observer = std::make_shared<Observer>();
    model->setMultiTaskDelegate(observer);
    auto loader = model->bdLoader();
    model->download(*loader, 10, 100, 0.1f);
    model->download(*loader, 97, 100, c.last);
    EXPECT_EQ(model->state(), ClinicGuideModel::Downloading);
    // The error alone must not count as an end. It is followed by the report with success false,
    // and the observer hears two progress reports plus that end, three calls in both cases.
    if (!c.success) model->download(*loader, net::Error::download(net::Error::fileFailed, "x"));
    model->download(*loader, c.success, "/x.pdf");
    EXPECT_EQ(model->state(), c.state);
    EXPECT_EQ(model->progress(), c.progress);
    ASSERT_EQ(observer->heard.size(), 3u) << "each progress and the end, not the error";
    EXPECT_EQ(observer->heard.back(), std::make_pair(c.state, c.progress));
  }
}

// The block's end drops the test's only reference to the observer, so the next report comes when
// it may already be destroyed. The model must still take the progress, and must not call through a
// dead pointer.
TEST_F(GuideTaskTest, AnObserverThatWentHearsNothingAndNoneDetachesTheDownloader) {
  auto model = guide();
  {
    auto observer = std::make_shared<Observer>();
    model->setMultiTaskDelegate(observer);
  }
  auto loader = model->bdLoader();
  model->download(*loader, 1, 2, 0.5f);
  EXPECT_EQ(model->progress(), 0.5);
  // Taking the observer away is more than silence: it also detaches the downloader, which the
  // model still held until then.
  model->setMultiTaskDelegate({});
  EXPECT_TRUE(loader->isDetached());
}

// Walks one model through start, a repeated start, pause, failure and detachment. The reply is
// held back for half a second and the test never runs the loop itself, so the reports fed by hand
// decide the states.
TEST_F(GuideTaskTest, StartPauseAndRetryHandEachDownloaderToTheManagerOnce) {
  testing_support::FakeReply slow = testing_support::FakeReply::text(std::string(5000, 'x'), "application/pdf");
  slow.delay = 0.5;
  server.on(kDownloadRoute, slow);
  auto manager = BlobDownloadManager::create();
  auto model = guide();
  auto observer = std::make_shared<Observer>();
  model->setMultiTaskDelegate(observer);

  model->start(*manager);
  auto first = model->bdLoader();
  EXPECT_EQ(model->state(), ClinicGuideModel::Downloading);
  // The state is Downloading from the first start on, before any byte is reported. That is what
  // lets the repeated start be ignored and the manager's count stay at 1.
  model->start(*manager);
  EXPECT_EQ(model->bdLoader(), first) << "a second start before the first report starts nothing";
  EXPECT_EQ(manager->downloadCount(), 1u);

  model->download(*first, 1, 4, 0.25f);
  // A pause cancels the downloader and lets go of it, but the model keeps its 0.25. The cancelled
  // one has also left the manager, or the count after the next start would be 2.
  model->pause();
  EXPECT_EQ(model->state(), ClinicGuideModel::Idle);
  EXPECT_EQ(model->progress(), 0.25) << "a pause keeps how far it came";
  EXPECT_EQ(first->state(), BlobDownloader::Cancelled);
  EXPECT_FALSE(model->hasBdLoader());
  model->start(*manager);
  auto second = model->bdLoader();
  EXPECT_NE(second, first) << "a fresh downloader after a pause";
  EXPECT_EQ(manager->downloadCount(), 1u);

  // A failure: the next start takes a fresh one again.
  model->download(*second, false, "");
  // The failure above was told to the model alone, so the real downloader is cancelled here as
  // well, with false so that its file is not removed.
  second->cancelDownloadAndRemoveFile(false);
  EXPECT_EQ(model->state(), ClinicGuideModel::Failed);
  model->start(*manager);
  EXPECT_NE(model->bdLoader(), second);
  EXPECT_EQ(model->state(), ClinicGuideModel::Downloading);

  // A detached downloader is replaced, never started.
  auto third = model->bdLoader();
  // Removing the observer detaches the third downloader, and setting one again does not attach it
  // back. The next start therefore has to cancel it and take a fresh one, even though the model's
  // state was Downloading.
  model->setMultiTaskDelegate({});
  model->setMultiTaskDelegate(observer);
  model->start(*manager);
  EXPECT_NE(model->bdLoader(), third);
  EXPECT_EQ(third->state(), BlobDownloader::Cancelled);
  EXPECT_EQ(manager->downloadCount(), 1u) << "one running downloader per model";
}

// Whatever screen stands when it starts, pauses or ends (or none), the task writes its record
// under the doctor it was set up for.
TEST_F(GuideTaskTest, TheTaskRecordsItsDownloadAsItStartsPausesAndEnds) {
  struct Case {
    const char* name;
    // The step that ends or interrupts the download. The record is compared right after it, with
    // no loop run in between, so the task has to write the record within the call itself.
    std::function<void(ClinicGuideModel&, BlobDownloader&)> then;
    int state;
    double progress;
  };
  const Case cases[] = {
      {"it ends whole", [](ClinicGuideModel& model, BlobDownloader& loader) { model.download(loader, true, ""); },
       ClinicGuideModel::Done, 1.0},
      {"it fails", [](ClinicGuideModel& model, BlobDownloader& loader) { model.download(loader, false, ""); },
       ClinicGuideModel::Failed, static_cast<double>(0.25f)},
      {"it is paused", [](ClinicGuideModel& model, BlobDownloader&) { model.pause(); }, ClinicGuideModel::Idle,
       static_cast<double>(0.25f)},
  };
  testing_support::FakeReply held = testing_support::FakeReply::text(std::string(5000, 'x'), "application/pdf");
  // Five seconds keep the server's own answer from getting in before the reports made by hand.
  held.delay = 5;
  server.on(kDownloadRoute, held);
  auto manager = BlobDownloadManager::create();
  auto state = [](const ClinicGuideModel& model) {
    // The record is looked up by address and doctor together. A missing one becomes -1 and -1.0,
    // values that none of the expected states or progresses uses, so absence cannot pass for a
    // stored zero.
    auto record = LiteratureScreens::downloadRecord(model.downloadurl, "10086");
    return record ? std::make_pair(static_cast<int>(base::intValue(base::member(*record, "state"))),
                                   base::doubleValue(base::member(*record, "progree")))
                  : std::make_pair(-1, -1.0);
  };
  int id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Ids 1, 2 and 3 give each case an address of its own, so the record of the case before cannot
    // satisfy this one, and the lookup below must find nothing.
    auto model = guide(std::to_string(++id));
    EXPECT_EQ(state(*model).first, -1);
    model->start(*manager);
    // The record exists as soon as start() returns, with progress 0, before the server has sent
    // anything.
    EXPECT_EQ(state(*model), std::make_pair(static_cast<int>(ClinicGuideModel::Downloading), 0.0));
    auto loader = model->bdLoader();
    model->download(*loader, 1, 4, 0.25f);
    c.then(*model, *loader);
    EXPECT_EQ(state(*model), std::make_pair(c.state, c.progress));
    // The ends were fed by hand, so the real request may still be waiting for its reply; stopping
    // it keeps it out of the next case.
    model->stopDownload();
  }
  // Set up for another doctor, the record is his.
  auto theirs = std::make_shared<ClinicGuideModel>();
  theirs->id = "9";
  GuideTaskSetUp::prepare(*theirs, "20000");
  theirs->start(*manager);
  EXPECT_TRUE(LiteratureScreens::downloadRecord(theirs->downloadurl, "20000"));
  theirs->stopDownload();
}

TEST_F(GuideTaskTest, AFreshObjectTakesOverTheDownloadWithItsStateAndProgressAsTheyStand) {
  struct Case {
    const char* name;
    // Unset means that no progress was reported, and an unset success that the download has not
    // ended. Progress 1.0 without an end stays Downloading: the end report makes a guide done, not
    // the byte count.
    std::optional<float> reported;
    std::optional<bool> success;
    int state;
    double progress;
  } cases[] = {
      {"none yet", {}, {}, ClinicGuideModel::Idle, 0},
      {"under way", 0.4f, {}, ClinicGuideModel::Downloading, 0.4f},
      {"all bytes, not ended", 1.0f, {}, ClinicGuideModel::Downloading, 1.0},
      {"done", 0.9f, true, ClinicGuideModel::Done, 1.0},
      {"failed", 0.3f, false, ClinicGuideModel::Failed, 0.3f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto running = guide();
    auto loader = running->bdLoader();
    if (c.reported) running->download(*loader, 1, 2, *c.reported);
    if (c.success) running->download(*loader, *c.success, "");
    auto fresh = guide();
    // The downloader itself moves over: the new object holds the same one and the old object is
    // left with none, so one download never has two models. State and progress come along,
    // whatever the new object had restored.
    fresh->takeDownload(*running);
    EXPECT_EQ(fresh->state(), c.state);
    EXPECT_EQ(fresh->progress(), c.progress);
    EXPECT_EQ(fresh->bdLoader(), loader);
    EXPECT_FALSE(running->hasBdLoader());
  }
}

// Unlike pause(), which turns the state to Idle, stopDownload() leaves it at Downloading while the
// manager's count falls to 0. The bytes received so far stay on disk under the task's name.
TEST_F(GuideTaskTest, StoppingKeepsTheStateAndThePartialFile) {
  testing_support::FakeReply slow = testing_support::FakeReply::text(std::string(20000, 'x'), "application/pdf");
  // The body drips slowly so that the stop falls in the middle: more than 100 bytes have come, and
  // the 20000 are not yet complete.
  slow.dripInterval = 0.001;
  server.on(kDownloadRoute, slow);
  auto model = guide();
  auto manager = BlobDownloadManager::create();
  model->start(*manager);
  ASSERT_TRUE(harness->runUntil([&] { return model->bdLoader()->receivedDataLength() > 100; }));
  model->stopDownload();
  EXPECT_EQ(model->state(), ClinicGuideModel::Downloading);
  EXPECT_EQ(manager->downloadCount(), 0u);
  const auto kept = base::files::read(std::filesystem::path(model->pathToFile) / model->taskName);
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->empty());
}

// Answers and homes that must not leave a guide listed as done: a guide ends done only with a
// whole PDF, and never through a link out of the home. A failure keeps a true beginning to
// resume (a cut answer) or nothing (an answer that is no PDF); what the page records at its
// disappearance then restores the guide as done only when it is. A kept file longer than the
// server's (a 416 stating a smaller total) is fetched again whole.
TEST_F(GuideTaskTest, AGuideEndsDoneOnlyWithAWholePdfWrittenInsideTheHome) {
  namespace fs = std::filesystem;
  using testing_support::FakeReply;
  // 9 bytes of header, 5000 of filling and 7 of trailer make 5016. The case of another kind sends
  // the filling alone, so it has neither the header nor the trailer.
  const std::string document = "%PDF-1.4\n" + std::string(5000, 'g') + "\n%%EOF\n";
  const fs::path served = sandbox.home() / "served.pdf";
  ASSERT_TRUE(base::files::writeAtomically(served, document));
  // A sibling of the sandbox's home, so a link to it really leads out. It is not under the home,
  // which is why the test removes it itself at the end.
  const fs::path outside = sandbox.home().parent_path() / (sandbox.home().filename().string() + "-outside");
  auto cut = FakeReply::text(document, "application/pdf");
  cut.dropAfter = 2500;
  auto chunked = FakeReply::text(document.substr(0, 2500), "application/pdf");
  // The chunks end properly, so the transfer alone looks complete after 2500 bytes. The added
  // Content-Length still says 5016, and the guide has to fail on that difference.
  chunked.chunked = true;
  chunked.headers.emplace_back("Content-Length", std::to_string(document.size()));
  const std::string kTag = "\"d1\"";
  auto tagged = FakeReply::fromFile(served);
  tagged.headers.emplace_back("ETag", kTag);
  struct Case {
    const char* name;
    FakeReply reply;
    std::string kept;        // the file before
    bool folderLinkedOut;    // the download folder is a link out of the home
    int state;
    std::optional<std::string> after;  // the file after; nothing when it is gone
  };
  const std::vector<Case> cases = {
      {"a whole PDF", FakeReply::fromFile(served), "", false, ClinicGuideModel::Done, document},
      {"Content-Length: 0", FakeReply::text("", "application/pdf"), "", false, ClinicGuideModel::Failed, std::nullopt},
      {"cut short of its Content-Length", cut, "", false, ClinicGuideModel::Failed, document.substr(0, 2500)},
      {"chunked, short of its Content-Length", chunked, "", false, ClinicGuideModel::Failed, document.substr(0, 2500)},
      {"gzip-encoded unasked", FakeReply::gzipped(document), "", false, ClinicGuideModel::Failed, std::nullopt},
      {"a body of another kind", FakeReply::text(std::string(5000, 'g'), "application/pdf"), "", false,
       ClinicGuideModel::Failed, std::nullopt},
      {"a kept file longer than the server's", tagged, document + "stale tail", false, ClinicGuideModel::Done,
       document},
      {"the download folder a link out of the home", FakeReply::fromFile(served), "", true, ClinicGuideModel::Failed,
       std::nullopt},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    // A guide of its own, with no record yet.
    const std::string id = std::to_string(100 + i);
    auto model = guide(id);
    const fs::path folder = model->pathToFile;
    const fs::path file = folder / model->taskName;
    // Both folders are rebuilt for each case, so neither a partial file nor changed outside bytes
    // are carried on to the next.
    fs::remove_all(folder);
    fs::remove_all(outside);
    base::files::createDirectories(folder);
    base::files::createDirectories(outside);
    // The outside file bears the same name as the guide's. A download that wrote through the link
    // would land on it, and its bytes or its mode would show that.
    ASSERT_TRUE(base::files::writeAtomically(outside / model->taskName, "outside bytes", fs::perms(0644)));
    if (c.folderLinkedOut) {
      fs::remove_all(folder);
      fs::create_symlink(outside, folder);
    }
    if (!c.kept.empty()) {
      ASSERT_TRUE(base::files::writeAtomically(file, c.kept));
      // The record carries the served document's tag and total, 5016, and the length and digest of
      // the kept file, 5026 bytes with its ten stale ones. The file therefore counts as a download
      // to resume, from beyond the server's end.
      ASSERT_TRUE((net::ResumeRecord{kTag, document.size(), c.kept.size(), net::sha256Hex(c.kept)}.write(file)))
          << "begun and written by an answer for the document";
    }
    server.on(kDownloadRoute, c.reply);
    // The manager is a temporary that the test drops at once, and the download still has to reach
    // its end.
    model->start(*BlobDownloadManager::create());
    ASSERT_TRUE(harness->runUntil([&] { return model->state() != ClinicGuideModel::Downloading; },
                                  testing_support::kHangGuardSeconds));
    EXPECT_EQ(model->state(), c.state);
    // The full bar belongs to Done alone: a failed guide must not show 1.0, since progress and
    // state are both written to the record below.
    EXPECT_EQ(model->progress() == 1.0, c.state == ClinicGuideModel::Done);
    // An absent file reads as nothing and so matches an unset expectation, while an empty file
    // would not match it.
    EXPECT_EQ(base::files::read(file), c.after);
    EXPECT_EQ(base::files::read(outside / model->taskName), "outside bytes");
    struct stat st {};
    ASSERT_EQ(::stat((outside / model->taskName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "what lies outside keeps its mode";
    // As the guide page records the task when it disappears, and the next opening reads it.
    LiteratureScreens::recordDownload(model->downloadurl, file.string(), model->progress(), model->state(), "t",
                                      "10086");
    // A new object for the same id sees the record just written, so this checks the way back from
    // disk and not the state in memory.
    EXPECT_EQ(guide(id)->state() == ClinicGuideModel::Done, c.state == ClinicGuideModel::Done);
  }
  fs::remove_all(outside);
}

// A power cut at any moment after a guide's download (base/PowerCut.h): the next start lists it
// done only with its whole document, which opens; after a cut right after it was told done, it
// is listed done. A cut before leaves a download that resumes or starts again.
TEST_F(GuideTaskTest, AGuideToldDoneIsWholeAfterAPowerCutAtAnyLaterMoment) {
  namespace fs = std::filesystem;
  const std::string document = "%PDF-1.4\n" + std::string(50000, 'g') + "\n%%EOF\n";
  server.on(kDownloadRoute, testing_support::FakeReply::text(document, "application/pdf"));
  base::durable::disarm();
  // Held in an optional so that it can be ended by reset() before the written homes are opened;
  // what the checks do to them is then no part of the recorded steps.
  std::optional<base::durable::PowerCut> power(std::in_place);
  // Two guides run under one manager, so a cut can fall where one is already recorded done and the
  // other is not; each is judged on its own below.
  auto first = guide("8"), second = guide("9");
  auto manager = BlobDownloadManager::create();
  first->start(*manager);
  second->start(*manager);
  ASSERT_TRUE(harness->runUntil([&] {
    return first->state() != ClinicGuideModel::Downloading && second->state() != ClinicGuideModel::Downloading;
  }));
  ASSERT_EQ(first->state(), ClinicGuideModel::Done);
  ASSERT_EQ(second->state(), ClinicGuideModel::Done);
  const testing_support::OutsideFolder outside(sandbox);
  const auto changes = power->changes();
  // All homes are written out while the recording still stands, one folder per step, and examined
  // only afterwards, when it is gone.
  for (const int number : changes) {
    const fs::path home = outside.path / std::to_string(number);
    ASSERT_TRUE(power->writeHomeAfter(number, home));
  }
  power.reset();
  base::durable::disarm();
  for (const int number : changes) {
    SCOPED_TRACE("a cut after step " + std::to_string(number));
    base::paths::setHome(outside.path / std::to_string(number));
    // As the next start does.
    LiteratureScreens::createDownloadRecords();
    for (const auto& model : {first, second}) {
      const auto record = LiteratureScreens::downloadRecord(model->downloadurl, "10086");
      const bool done = record && base::intValue(base::member(*record, "state")) == ClinicGuideModel::Done;
      // Only the last step demands done, since both guides had been told so by then. At an earlier
      // step either answer is allowed, as long as done comes with the whole document.
      if (number == changes.back()) {
        EXPECT_TRUE(done) << model->taskName << " was told done";
      }
      if (done) {
        // Asks for the folder afresh because the home has been switched; the model's own
        // pathToFile was set under the sandbox's home and would lead to the original file.
        EXPECT_EQ(base::files::read(BlobDownloader::downloadFolder() / model->taskName), document)
            << model->taskName << " is listed done";
      }
      EXPECT_EQ(guide(model->id)->state() == ClinicGuideModel::Done, done) << "the row shows what the record says";
    }
  }
  // The home is a setting of the whole process, so it is put back before the test ends.
  base::paths::setHome(sandbox.home());
}

TEST_F(GuideTaskTest, SetUpGivesTheAddressTheFileAndWhatTheRecordRemembers) {
  auto model = std::make_shared<ClinicGuideModel>();
  model->id = "88";
  GuideTaskSetUp::prepare(*model, "1204");
  EXPECT_EQ(model->downloadurl, server.baseURL() + "shouce/index.interface.php?c=download&a=download&id=88&userid=1204");
  // The file's name is the end of the address, from the id on, with .pdf added. Guide and doctor
  // are both in it, so two doctors do not share a file.
  EXPECT_EQ(model->taskName, "id=88&userid=1204.pdf");
  EXPECT_EQ(model->pathToFile, (base::paths::caches() / "BreakpointContinuingly").string());
  EXPECT_EQ(model->state(), ClinicGuideModel::Idle);
  EXPECT_EQ(model->progress(), 0);

  // The same object may be prepared again; the names are then built anew from the id and doctor
  // given.
  GuideTaskSetUp::prepare(*model, "");
  EXPECT_EQ(model->taskName, "id=88&userid=.pdf") << "a visitor";

  auto records = ClinicGuideDownloadShareContent::sharedContext()->recordDb();
  RecordDownloader::createDownFieldDb();
  const std::string url = server.baseURL() + "shouce/index.interface.php?c=download&a=download&id=";
  // State 1 depends on its progress: with 1.0 it restores Done, with 0.3 Downloading. The unknown
  // state 7 becomes Idle but keeps its 0.5. The progress passes through a float, which turns 0.3
  // into 0.30000001192092896 and leaves 0.5 exact.
  struct Case {
    std::string id;
    double progree;
    int state;
    int restored;
    double progress;
  } cases[] = {
      {"1", 1.0, 1, ClinicGuideModel::Done, 1.0},
      {"2", 0.3, 1, ClinicGuideModel::Downloading, 0.30000001192092896},
      {"3", 0.5, 3, ClinicGuideModel::Failed, 0.5},
      {"4", 0.5, 7, ClinicGuideModel::Idle, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    records->updateOrInsertUrl(url + c.id + "&userid=1204", "/p", c.progree, c.state, "t", "1204");
    model->id = c.id;
    GuideTaskSetUp::prepare(*model, "1204");
    EXPECT_EQ(model->state(), c.restored);
    EXPECT_EQ(model->progress(), c.progress);
  }
  model->id = "1";
  GuideTaskSetUp::prepare(*model, "1205");
  EXPECT_EQ(model->state(), ClinicGuideModel::Idle) << "another doctor's record is not his";
}

// A guide's id comes from the list's reply: it goes into the download address as a value of its
// query, whatever it holds, so it adds no parameter, cuts off none and names no other guide's
// file; the file's name fits the file system, and the server gets the id and the doctor as
// they are.
TEST_F(GuideTaskTest, AnIdFromTheListIsAValueOfTheAddressAndNamesAFileOfItsOwn) {
  // Each id would break an address built by plain joining: an ampersand adds a parameter, a hash
  // cuts the query off, and a space, plus or percent sign changes in decoding. The last two have
  // 300 digits and differ in the final one, so a name merely cut to length would be shared.
  const std::vector<std::string> ids = {"10088",    "1&userid=10088", "9#frag",        "a b+c", "x=y?z",
                                        "指南%2F", std::string(300, '7'), std::string(299, '7') + "8"};
  std::set<std::string> names;
  for (const auto& id : ids) {
    SCOPED_TRACE(id);
    auto model = guide(id);
    const std::string& address = model->downloadurl;
    ASSERT_EQ(address.find('#'), std::string::npos) << address;
    // Decoding everything behind the question mark must give back exactly four pairs in this
    // order, with the id unchanged. The check for a hash comes first because a client would not
    // send what follows it.
    const auto query = net::form::decode(std::string_view(address).substr(address.find('?') + 1));
    EXPECT_EQ(query, (net::form::Pairs{{"c", "download"}, {"a", "download"}, {"id", id}, {"userid", "10086"}}));
    // 255 bytes is the usual limit for one name in a file system, and the 300-digit ids exceed it
    // unless the name is shortened.
    EXPECT_LE(model->taskName.size(), 255u) << model->taskName;
    EXPECT_TRUE(model->taskName.ends_with(".pdf")) << model->taskName;
    EXPECT_TRUE(names.insert(model->taskName).second) << "a name of another guide: " << model->taskName;
  }
  auto model = guide("1&userid=10088");
  server.on(kDownloadRoute, testing_support::FakeReply::text("%PDF-1.4\n%%EOF\n", "application/pdf"));
  model->start(*BlobDownloadManager::create());
  ASSERT_TRUE(harness->runUntil([&] { return model->state() != ClinicGuideModel::Downloading; },
                                testing_support::kHangGuardSeconds));
  // Checks the same id at the receiving end: one request, in which the text after the ampersand is
  // still part of the id and the doctor is still 10086.
  const auto sent = server.requestsTo(kDownloadRoute);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].query, (net::form::Pairs{{"c", "download"}, {"a", "download"}, {"id", "1&userid=10088"}, {"userid", "10086"}}));
  EXPECT_EQ(model->state(), ClinicGuideModel::Done);
}

TEST_F(GuideTaskTest, ACorruptRecordFileOrATextProgressRestoresNothing) {
  RecordDownloader::createDownFieldDb();
  const std::string url = server.baseURL() + "shouce/index.interface.php?c=download&a=download&id=5&userid=10086";
  {
    auto database = db::Database::openAtPath(base::paths::documents() / "downloadfile.sqlite");
    ASSERT_TRUE(database);
    // Written by SQL directly, to put text where a number belongs. State 1 would otherwise restore
    // a download under way; with the progress unreadable, the whole record is passed over and the
    // guide is Idle at 0.
    database->execute("insert into downloadFile (fileUrl,filePath,progree,state,title,userid) values (?,?,?,?,?,?)",
                      url, "/p", std::string("abc"), 1, "t", std::string("10086"));
  }
  auto model = guide("5");
  EXPECT_EQ(model->state(), ClinicGuideModel::Idle);
  EXPECT_EQ(model->progress(), 0);

  // Now the file itself is no database. Preparing another guide must get through the failed lookup
  // and come out as if there were no record.
  base::files::writeAtomically(base::paths::documents() / "downloadfile.sqlite", "not a database at all");
  sandbox.setSettings({{"APIBaseURL", server.baseURL()}});
  auto other = guide("6");
  EXPECT_EQ(other->state(), ClinicGuideModel::Idle);
}

TEST_F(GuideTaskTest, TheContextLimitsTheManagerOnceAndKeepsItsStores) {
  auto context = ClinicGuideDownloadShareContent::sharedContext();
  auto manager = context->sharaManager();
  EXPECT_EQ(manager->maxConcurrentDownloads(), 3u);
  // The context gives the manager its limit of 3 when first asked. Changing it to 5 and asking
  // again shows whether that step is repeated: a second setting would bring back 3.
  manager->setMaxConcurrentDownloads(5);
  EXPECT_EQ(context->sharaManager(), manager);
  EXPECT_EQ(context->sharaManager()->maxConcurrentDownloads(), 5u) << "asking again does not reset the limit";
  EXPECT_EQ(context->sharaManager(), BlobDownloadManager::sharedInstance());
  EXPECT_EQ(context->recordDb(), context->recordDb());
  EXPECT_EQ(context->artDataBase(), context->artDataBase());
  EXPECT_EQ(ClinicGuideDownloadShareContent::sharedContext(), context);
}

}  // namespace
}  // namespace references_test
