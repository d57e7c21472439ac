// A literature record's download task: its state and progress follow its downloader, its
// observer hears each change through upDownLoadTaskModel (never the guides' report), and
// every start takes a fresh downloader and sets the task downloading.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "Literature/LiteratureScreens.h"
#include "Literature/articleDetailMode.h"
#include "support/Sandbox.h"

namespace {

// Keeps the state and progress the task holds at the moment of each report, so a test can compare
// the whole sequence, order and repeats included.
struct Observer : MultiTaskModelDelegate {
  std::vector<std::pair<int, double>> heard;
  void upDownLoadTaskModel(articleDetailMode& model) override { heard.emplace_back(model.state(), model.progress()); }
};

// Answers only the guides' report.
struct GuideObserver : MultiTaskModelDelegate {
  int heard = 0;
  // The only callback overridden here: reports through upDownLoadTaskModel fall to the base's
  // default, and the count rises only if the task reports as a guide.
  void upDownTaskModel(ClinicGuideModel&) override { ++heard; }
};

struct LiteratureTaskTest : ::testing::Test {
  testing_support::Sandbox sandbox;

  LiteratureTaskTest() { sandbox.setSettings({{"LiteratureHostURL", "http://127.0.0.1:9/wf/"}}); }

  // Shared ownership is needed because a downloader's delegate is locked back to this same task.
  static std::shared_ptr<articleDetailMode> task() {
    auto model = std::make_shared<articleDetailMode>();
    model->downloadurl = "http://127.0.0.1:9/wf/fulltext?file=qk-1&db=WF_QK&pay=points&uid=10086";
    model->pathToFile = LiteratureScreens::downloadFolder().string();
    return model;
  }
};

TEST_F(LiteratureTaskTest, TheTaskFollowsItsDownloadersReportsAndTellsItsObserver) {
  struct Case {
    float last;
    bool success;
    // State and progress per report: 1 while bytes arrive, 2 after success, 3 after failure.
    // Progress is a float widened to double, so 0.1f must keep its suffix; a plain 0.1 would not
    // compare equal.
    std::vector<std::pair<int, double>> heard;
  } cases[] = {
      // A complete download reports 1.0 with its last bytes, then again at its end.
      {1.0f, true, {{1, 0.1f}, {1, 1.0}, {2, 1.0}}},
      {0.4f, false, {{1, 0.1f}, {1, 0.4f}, {3, 0.4f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.success);
    auto model = task();
    auto observer = std::make_shared<Observer>();
    model->setMultiTaskDelegate(observer);
    auto loader = model->bdLoader();
    model->download(*loader, net::Response{});
    model->download(*loader, 10, 100, 0.1f);
    // The failing case passes 100 of 100 bytes with 0.4f and expects 0.4, so progress comes from
    // the fraction, not from the byte counts.
    model->download(*loader, 100, 100, c.last);
    // The error adds no entry. The end report after it moves the state to 3 and leaves progress at
    // 0.4.
    if (!c.success) model->download(*loader, net::Error::download(net::Error::fileFailed, "x"));
    model->download(*loader, c.success, "/x.pdf");
    EXPECT_EQ(observer->heard, c.heard) << "each progress and the end; not the response, not the error";
  }
}

TEST_F(LiteratureTaskTest, EveryCallMakesAFreshLiteratureDownloaderReportingToTheTask) {
  auto model = task();
  auto first = model->bdLoader();
  // The first downloader is still held here, so the second cannot reuse its address and make the
  // comparison below meaningless.
  auto second = model->bdLoader();
  EXPECT_NE(first, second);
  EXPECT_EQ(model->currentLoader(), second);
  // The replaced downloader is checked too: it keeps the task as its delegate.
  for (const auto& loader : {first, second}) {
    EXPECT_TRUE(loader->isDoctor_article());
    EXPECT_EQ(loader->downloadURL(), model->downloadurl);
    EXPECT_EQ(loader->delegate().lock(), model);
  }
  // The expected name takes qk-1 from the url's file value and 10086 from its uid value.
  EXPECT_EQ(second->pathToFile(), model->pathToFile + "/id=qk-1&db=10086.pdf");
}

TEST_F(LiteratureTaskTest, AStartHandsAFreshDownloaderToTheManagerAndTheTaskIsDownloading) {
  auto model = task();
  auto manager = LiteratureScreens::downloadManager();
  model->start(*manager);
  // This copy keeps the first downloader alive across the second start, so the later inequality
  // compares two live objects.
  const auto first = model->currentLoader();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->isHandedOver());
  EXPECT_EQ(model->state(), articleDetailMode::Downloading);
  model->stopDownload();
  model->start(*manager);
  EXPECT_NE(model->currentLoader(), first) << "a new attempt, a new downloader";
  EXPECT_TRUE(model->currentLoader()->isHandedOver());
  EXPECT_EQ(model->state(), articleDetailMode::Downloading);
  // Ends the second attempt before the test leaves, as the earlier stop ended the first.
  model->stopDownload();
}

// Unfinished progress keeps a known state, full progress turns Downloading into Done, and the
// unknown states 7 and -1 become Idle with their 0.3 kept.
TEST(DownloadTaskTest, ARecordReadBackGivesTheTaskItsProgressAndAStateItCanHold) {
  struct Case {
    float progress;
    int state;
    double progressAfter;
    int stateAfter;
  } cases[] = {
      {0.5f, DownloadTask::Downloading, 0.5, DownloadTask::Downloading},
      {0.25f, DownloadTask::Failed, 0.25, DownloadTask::Failed},
      {1.0f, DownloadTask::Downloading, 1.0, DownloadTask::Done},
      {0.3f, 7, 0.3f, DownloadTask::Idle},
      {0.3f, -1, 0.3f, DownloadTask::Idle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    articleDetailMode task;
    task.restore(c.progress, c.state);
    EXPECT_EQ(task.progress(), c.progressAfter);
    EXPECT_EQ(task.state(), c.stateAfter);
    // Whatever was restored, a reset clears both progress and state.
    task.reset();
    EXPECT_EQ(task.progress(), 0);
    EXPECT_EQ(task.state(), DownloadTask::Idle);
  }
}

TEST_F(LiteratureTaskTest, AnObserverOfGuidesOnlyHearsNothingYetTheTaskMoves) {
  auto model = task();
  auto observer = std::make_shared<GuideObserver>();
  model->setMultiTaskDelegate(observer);
  auto loader = model->bdLoader();
  model->download(*loader, 1, 2, 0.5f);
  model->download(*loader, true, "/x.pdf");
  EXPECT_EQ(observer->heard, 0);
  EXPECT_EQ(model->state(), articleDetailMode::Done);
  // The last fraction reported was 0.5, so the successful end itself raises progress to 1.0.
  EXPECT_EQ(model->progress(), 1.0);
}

TEST_F(LiteratureTaskTest, NoneDetachesTheDownloaderAndTheTaskStandsStill) {
  auto model = task();
  auto observer = std::make_shared<Observer>();
  model->setMultiTaskDelegate(observer);
  auto loader = model->bdLoader();
  // Comes after bdLoader, so there is a downloader to detach; clearing the observer sends it no
  // last report.
  model->setMultiTaskDelegate({});
  EXPECT_TRUE(loader->isDetached());
  EXPECT_TRUE(observer->heard.empty());
}

// The collection WF_NSTL rules out the full text even with "1". Elsewhere "1" and "2" offer it,
// while "0", empty text and "yes" do not.
TEST_F(LiteratureTaskTest, TheFullTextIsOfferedUnlessTheCollectionOrTheRecordHasNone) {
  struct Case {
    const char* dbid;
    const char* hasOriginalDoc;
    bool offered;
  } cases[] = {{"WF_QK", "1", true},    {"WF_NSTL", "1", false}, {"WF_QK", "0", false},
               {"WF_QK", "", false},    {"WF_QK", "yes", false}, {"WF_HY", "2", true}};
  for (const auto& c : cases) {
    articleDetailMode model;
    model.DBID = c.dbid;
    model.HasOriginalDoc = c.hasOriginalDoc;
    EXPECT_EQ(model.offersFullText(), c.offered) << c.dbid << " " << c.hasOriginalDoc;
  }
}

}  // namespace
