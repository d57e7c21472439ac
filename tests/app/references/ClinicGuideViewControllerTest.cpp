// The clinical guide list: its request, paging by a counter, departments, the newest reply,
// the row button by task state, refusals, the search entry, and leaving.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "Literature/BlobDownloadManager.h"
#include "Literature/ClinicGuideDownloadShareContent.h"
#include "Literature/RecordDownloader.h"
#include "News/SearchController.h"
#include "References/ClinicGuideInfoViewController.h"
#include "References/ClinicGuideSelectDepartViewController.h"
#include "References/ClinicGuideTableViewCell.h"
#include "References/ClinicGuideViewController.h"
#include "References/ReferencesApi.h"
#include "ReferencesFixture.h"
#include "Tool/ApiSign.h"
#include "base/Files.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "ui/Button.h"
#include "ui/RefreshFooter.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

namespace references_test {
namespace {

using testing_support::FakeReply;

// Runs the guide list against a fake server: a test registers replies, opens the screen, taps or
// pulls, and then compares the rows, the button titles, the requests received and the download
// states. A reply must be registered before the action that asks for it. Downloads go through one
// shared manager and leave files and records behind, so tests that loop over cases stop or delete
// what a case leaves.
class GuideListTest : public ReferencesTest {
 protected:
  std::shared_ptr<ClinicGuideViewController> screen;

  // Replaces the answer for requests still to come. A request the server has already received
  // keeps the reply and delay it met, which the tests of late replies build on.
  void answer(const base::Value& reply, double delay = 0) {
    FakeReply fake = FakeReply::json(reply);
    fake.delay = delay;
    server.on(kListRoute, fake);
  }
  // Each call makes a new screen and pushes it; the one before is not popped here.
  void open(const base::Value& reply) {
    answer(reply);
    screen = AllocDeallocViewController::create<ClinicGuideViewController>();
    push(screen);
  }
  std::vector<std::string> ids() const {
    std::vector<std::string> shown;
    for (const auto& row : screen->rows()) shown.push_back(row->id);
    return shown;
  }
  // Counts the requests of the whole test, so pages asked by earlier screens are in it too.
  std::vector<std::string> pagesAsked() const {
    std::vector<std::string> pages;
    for (const auto& request : server.requestsTo(kListRoute)) pages.push_back(request.param("page"));
    return pages;
  }
  std::shared_ptr<ui::RefreshFooter> footer() const { return table()->refreshFooter(); }
  std::shared_ptr<ui::TableView> table() const { return harness->find<ui::TableView>(); }
  // The row button of the guide at `row`.
  std::shared_ptr<ClinicGuideTableViewCell> cell(int row) const {
    // The guides are all in section 0. The result is null when the cell is of another type, and
    // the helpers below use it unchecked.
    return std::dynamic_pointer_cast<ClinicGuideTableViewCell>(table()->cellForRowAtIndexPath({0, row}));
  }
  // Returns the first button among the cell's subviews, or null when there is none.
  std::shared_ptr<ui::Button> buttonOf(int row) const {
    for (const auto& view : cell(row)->contentView()->subviews())
      if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) return button;
    return nullptr;
  }
  // An empty title means that the cell has no button.
  std::string buttonTitle(int row) const {
    for (const auto& view : cell(row)->contentView()->subviews())
      if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) return button->currentTitle();
    return {};
  }
  // Settles after the tap. A test that must not wait taps the result of buttonOf() itself.
  void tapButton(int row) {
    for (const auto& view : cell(row)->contentView()->subviews())
      if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
        ASSERT_TRUE(harness->tap(button)) << harness->lastError();
      }
    settle();
  }
  // The one guide's download under way in a fresh list, its document sent slowly: the row,
  // its address and file, and its downloader once some bytes have come.
  struct RunningGuide {
    std::shared_ptr<ClinicGuideModel> row;
    std::string address;
    std::filesystem::path file;
    std::shared_ptr<BlobDownloader> loader;
  };
  // Returns a value, so it cannot use ASSERT macros, which return void. Its checks are EXPECTs,
  // and callers follow with ASSERT_FALSE(HasFailure()) before they rely on the result.
  RunningGuide startASlowDownload(const std::string& document) {
    FakeReply slow = FakeReply::text(document, "application/pdf");
    // Sent in small pieces, the document leaves time to stop in the middle. The ETag is what a
    // resumed request later sends back as If-Range.
    slow.dripInterval = 0.001;
    slow.headers.emplace_back("ETag", "\"g1\"");
    server.on(kDownloadRoute, slow);
    open(page(guides(1, 1), 1));
    tapButton(0);
    RunningGuide running{screen->rows()[0], {}, {}, {}};
    running.address = running.row->downloadurl;
    // The file lies in the row's folder under its task name, for guide 1 and doctor 10086
    // "id=1&userid=10086.pdf".
    running.file = std::filesystem::path(running.row->pathToFile) / running.row->taskName;
    running.loader = running.row->bdLoader();
    const auto loader = running.loader;
    // More than 1000 bytes must have come, so that a stop leaves something to resume from. The
    // callers' document has 9 + 30000 + 7 = 30016 bytes.
    EXPECT_TRUE(harness->runUntil([&] { return loader->receivedDataLength() > 1000; }));
    EXPECT_EQ(buttonTitle(0), "点击暂定");
    return running;
  }
  // A download of the one guide at `address` stopped short, `kept` bytes of `source` in `file`:
  // its record reads paused, and so does its row in the next list, whose tap runs it again to
  // the end (from the bytes kept when `resumed`, from the start otherwise).
  void tapThePausedRowAgain(const std::string& address, const std::filesystem::path& source,
                            const std::filesystem::path& file, std::uint64_t kept, bool resumed) {
    // Records are looked up by address and doctor together, so the id has to be that of the doctor
    // signed in.
    const auto record = LiteratureScreens::downloadRecord(address, "10086");
    ASSERT_TRUE(record);
    EXPECT_EQ(base::intValue(base::member(*record, "state")), ClinicGuideModel::Idle);
    // The whole document under the same ETag as the interrupted one, so the bytes kept still
    // belong to it.
    FakeReply whole = FakeReply::fromFile(source);
    whole.headers.emplace_back("ETag", "\"g1\"");
    server.on(kDownloadRoute, whole);
    open(page(guides(1, 1), 1));
    EXPECT_EQ(screen->rows()[0]->state(), ClinicGuideModel::Idle);
    // A paused guide carries the same title as one never downloaded; only the request tells a
    // resume from a fresh start.
    EXPECT_EQ(buttonTitle(0), "点击下载");
    // Taken after the list has opened, so the one extra request expected below is the tap's and
    // none came from showing the row.
    const std::size_t before = server.requestsTo(kDownloadRoute).size();
    tapButton(0);
    ASSERT_TRUE(harness->runUntil([&] { return screen->rows()[0]->state() == ClinicGuideModel::Done; },
                                  testing_support::kHangGuardSeconds));
    settle();
    const auto asked = server.requestsTo(kDownloadRoute);
    ASSERT_EQ(asked.size(), before + 1);
    // With 5000 bytes kept the header is "bytes=5000-". A start from the beginning has no Range
    // header, which compares as an empty string.
    EXPECT_EQ(asked.back().header("Range"), resumed ? "bytes=" + std::to_string(kept) + "-" : std::string());
    if (resumed) {
      // If-Range makes the range conditional: a server whose document has changed sends all of it
      // instead of a rest that would not fit the bytes kept.
      EXPECT_EQ(asked.back().header("If-Range"), "\"g1\"");
    }
    // Comparing the whole file catches a resume that repeats or skips bytes where the two parts
    // meet.
    EXPECT_TRUE(base::files::read(file) == base::files::read(source));
    EXPECT_EQ(buttonTitle(0), "下载完成");
  }
};

TEST_F(GuideListTest, OpensOnEveryGuideWithASignedRequestOfFifteen) {
  open(page(guides(1, 3), 3));
  EXPECT_EQ(screen->title(), "临床指南");
  EXPECT_TRUE(harness->shows("科室分类"));
  const auto asked = server.requestsTo(kListRoute);
  ASSERT_EQ(asked.size(), 1u);
  const auto& request = asked[0];
  EXPECT_EQ(request.param("c"), "guide");
  EXPECT_EQ(request.param("a"), "list");
  // Id "0" asks for the guides of every department, and the signature is made over that same "0".
  EXPECT_EQ(request.param("id"), "0");
  EXPECT_EQ(request.param("page"), "1");
  EXPECT_EQ(request.param("pagesize"), "15");
  EXPECT_EQ(request.param("sign"), ApiSign::constant("0"));
  EXPECT_EQ(request.param("userid"), "10086");
  EXPECT_EQ(ids(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_TRUE(harness->shows("指南1"));
  EXPECT_TRUE(harness->shows("学会1"));
  EXPECT_TRUE(harness->shows("点击下载"));
  EXPECT_TRUE(screen->rows()[0]->ispraise);
  // The task name joins the guide's id and the doctor's, so two doctors' downloads of one guide
  // get different names.
  EXPECT_EQ(screen->rows()[0]->taskName, "id=1&userid=10086.pdf");
}

TEST_F(GuideListTest, AVisitorAsksWithAnEmptyDoctor) {
  // The sign-in comes before open(), because the request and the task names take the doctor
  // current at that time.
  signIn("");
  open(page(guides(1, 1), 1));
  EXPECT_EQ(server.requestsTo(kListRoute).back().param("userid"), "");
  EXPECT_EQ(screen->rows()[0]->taskName, "id=1&userid=.pdf");
}

TEST_F(GuideListTest, TheFooterShowsOnlyWhileTheTotalExceedsTheRows) {
  // 15 rows of 15 leave nothing to load, 15 of 40 do. A page without a total is treated as the
  // last one, and an empty list has no footer either.
  struct Case {
    int rows;
    std::optional<int> total;
    bool hidden;
  } cases[] = {{15, 15, true}, {15, 40, false}, {3, std::nullopt, true}, {0, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    open(page(guides(1, c.rows), c.total));
    EXPECT_EQ(footer()->isHidden(), c.hidden);
  }
}

TEST_F(GuideListTest, MorePagesFollowACounterSoAShortPageIsNotAskedTwice) {
  // The first page is one row short of the page size of 15. A page number worked out from the
  // rows, 14 / 15 + 1, would ask for page 1 again; the counter asks for page 2. With 14 + 6 = 20
  // rows the total is reached and the footer hides.
  open(page(guides(1, 14), 20));
  answer(page(guides(15, 6), 20));
  screen->loadMore();
  settle();
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(ids().size(), 20u);
  EXPECT_TRUE(footer()->isHidden());
  // The refresh asks for page 1, so the following loadMore must ask for page 2 and not go on to 3.
  answer(page(guides(1, 15), 30));
  screen->refresh();
  settle();
  answer(page(guides(16, 15), 30));
  screen->loadMore();
  settle();
  EXPECT_EQ(pagesAsked().back(), "2") << "a pull starts the counter at 1 again";
}

TEST_F(GuideListTest, ADepartmentReplacesTheRows) {
  open(page(guides(1, 15), 20));
  server.on(kOfficesRoute, FakeReply::json({{"code", 0},
                                            {"list",
                                             {{{"id", "2"},
                                               {"name", "外科"},
                                               {"list", {{{"id", "22"}, {"name", "骨科"}}}}}}}}));
  // The index at which the next event will land; opening the list may have recorded some already.
  const std::size_t before = events().size();
  ASSERT_TRUE(harness->tap("科室分类"));
  settle();
  EXPECT_EQ(events().at(before), "Departmentclassification");
  ASSERT_TRUE(std::dynamic_pointer_cast<ClinicGuideSelectDepartViewController>(top()));
  // Set while the picker is on top, so the request sent after the choice gets guide 17 alone. Its
  // id standing by itself below shows that the 15 earlier rows were replaced, not added to.
  answer(page(guides(17, 1), 1));
  ASSERT_TRUE(harness->tap("外科"));
  settle();
  ASSERT_TRUE(harness->tap("骨科"));
  settle();
  EXPECT_EQ(top(), screen);
  // The id handed back by the picker becomes the list's filter, and the request's signature is
  // made over it too.
  EXPECT_EQ(screen->selectId(), "22");
  EXPECT_EQ(server.requestsTo(kListRoute).back().param("id"), "22");
  EXPECT_EQ(server.requestsTo(kListRoute).back().param("sign"), ApiSign::constant("22"));
  EXPECT_EQ(ids(), std::vector<std::string>{"17"});
}

TEST_F(GuideListTest, AnOlderReplyThatLandsAfterANewerOneIsDropped) {
  open(page(guides(1, 2), 2));
  // The first pull's reply is held for 0.4 seconds and the second pull's comes at once, so they
  // land in reverse order.
  answer(page(guides(50, 2), 2), 0.4);
  screen->refresh();
  // The first pull must have reached the server before answer() is called again, or it would get
  // the second reply.
  ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kListRoute).size() == 2; }));
  answer(page(guides(80, 3), 3));
  screen->refresh();
  settle();
  ASSERT_TRUE(harness->runUntil([&] { return !ui::Application::shared().isBusy(); }, testing_support::kHangGuardSeconds));
  // The condition is never true, so this only runs the loop for 0.6 seconds, longer than the 0.4
  // of the held reply. Had that reply been applied, the rows would now read 50 and 51.
  harness->runUntil([] { return false; }, 0.6);
  settle();
  EXPECT_EQ(ids(), (std::vector<std::string>{"80", "81", "82"}));
}

TEST_F(GuideListTest, TheRowButtonStartsPausesAndRetriesByState) {
  // 20000 bytes in small pieces keep the download running between the taps.
  FakeReply slow = FakeReply::text(std::string(20000, 'x'), "application/pdf");
  slow.dripInterval = 0.002;
  server.on(kDownloadRoute, slow);
  open(page(guides(1, 4), 4));
  auto rows = screen->rows();
  // finished() puts a row into its end state without a download, and the table must reload for the
  // buttons to show it. Row 2 becomes done and row 3 failed.
  rows[2]->finished(true);
  rows[3]->finished(false);
  table()->reloadData();
  settle();
  EXPECT_EQ(buttonTitle(0), "点击下载");
  EXPECT_EQ(buttonTitle(2), "下载完成");
  EXPECT_EQ(buttonTitle(3), "点击重新下载");

  auto manager = ClinicGuideDownloadShareContent::sharedContext()->sharaManager();
  tapButton(0);
  EXPECT_EQ(rows[0]->state(), ClinicGuideModel::Downloading);
  EXPECT_EQ(buttonTitle(0), "点击暂定");
  EXPECT_EQ(manager->downloadCount(), 1u);
  // Held here so that its state can still be read after the pause.
  auto first = rows[0]->bdLoader();
  tapButton(0);
  // A pause cancels the downloader, takes it out of the manager's count and returns the row to
  // Idle, with the title of a fresh row.
  EXPECT_EQ(rows[0]->state(), ClinicGuideModel::Idle);
  EXPECT_EQ(buttonTitle(0), "点击下载");
  EXPECT_EQ(first->state(), BlobDownloader::Cancelled);
  EXPECT_EQ(manager->downloadCount(), 0u);

  tapButton(2);
  EXPECT_EQ(rows[2]->state(), ClinicGuideModel::Done) << "a done guide's button does nothing";
  EXPECT_EQ(manager->downloadCount(), 0u);

  tapButton(3);
  // A failed row starts a download on its first tap, as an idle one does.
  EXPECT_EQ(rows[3]->state(), ClinicGuideModel::Downloading);
  EXPECT_EQ(buttonTitle(3), "点击暂定");
  EXPECT_EQ(manager->downloadCount(), 1u);
}

// A download that fails on the list says so with the guide page's text, whatever failed (the
// server, a cap, an unknown guide), and its row offers to try again.
TEST_F(GuideListTest, AFailedDownloadShowsTheNetworkAlertAsOnTheGuidesPage) {
  const std::string document = std::string("%PDF-1.4\n") + std::string(4000, 'x') + "\n%%EOF\n";
  auto failures = testing_support::failingDownloads(document);
  // This reply has a message of its own, yet the alert keeps the general text.
  failures.emplace_back("an unknown guide", FakeReply::json({{"code", 1}, {"msg", "指南不存在"}}, 404));
  open(page(guides(1, 1), 1));
  for (const auto& [name, reply] : failures) {
    SCOPED_TRACE(name);
    server.on(kDownloadRoute, reply);
    // The same row is used for each failure, so from the second case on the tap also checks that a
    // failed row can be started again.
    tapButton(0);
    ASSERT_TRUE(harness->runUntil([&] { return screen->rows()[0]->state() == ClinicGuideModel::Failed; },
                                  testing_support::kHangGuardSeconds));
    settle();
    EXPECT_EQ(alert(), "提示|网络连接异常");
    EXPECT_EQ(buttonTitle(0), "点击重新下载");
    // The alert is closed before the next download fails, so that the next alert() reads a new
    // one.
    ASSERT_TRUE(harness->pressAlertButton("确定"));
    settle();
  }
}

// A download the phone has no room for says so on the list, as on the guide's page, not that
// the network failed; its row offers to try again and nothing of it stays.
TEST_F(GuideListTest, ADownloadOnAFullPhoneSaysTheStorageIsFull) {
  const std::string document = std::string("%PDF-1.4\n") + std::string(4000, 'x') + "\n%%EOF\n";
  server.on(kDownloadRoute, FakeReply::text(document, "application/pdf"));
  // Reports 1000 free bytes for a document of 9 + 4000 + 7 = 4016.
  BlobDownloader::setFreeDiskSpaceMeasure([] { return std::uint64_t{1000}; });
  open(page(guides(1, 1), 1));
  tapButton(0);
  ASSERT_TRUE(harness->runUntil([&] { return screen->rows()[0]->state() == ClinicGuideModel::Failed; },
                                testing_support::kHangGuardSeconds));
  settle();
  // The measure is set for the class, not for one downloader, so it is put back before other
  // downloads run.
  BlobDownloader::setFreeDiskSpaceMeasure(nullptr);
  EXPECT_EQ(alert(), "提示|手机存储空间不足，请清理后重新下载");
  EXPECT_EQ(buttonTitle(0), "点击重新下载");
  const auto& guide = *screen->rows()[0];
  EXPECT_FALSE(base::files::exists(std::filesystem::path(guide.pathToFile) / guide.taskName));
}

TEST_F(GuideListTest, LeavingStopsOnlyItsOwnRowsDownloads) {
  FakeReply slow = FakeReply::text(std::string(20000, 'x'), "application/pdf");
  slow.dripInterval = 0.002;
  server.on(kDownloadRoute, slow);
  server.on("wf/doc", slow);
  open(page(guides(1, 1), 1));
  auto manager = ClinicGuideDownloadShareContent::sharedContext()->sharaManager();
  // Started straight on the shared manager, so no row of the list owns it.
  auto other = manager->startDownloadWithURL(server.url("wf/doc?a=1&id=9&userid=1"), {}, BlobDownloader::Callbacks{});
  tapButton(0);
  // The row and its downloader are held here, since they are read after the screen has gone.
  auto row = screen->rows()[0];
  auto loader = row->bdLoader();
  ASSERT_TRUE(harness->runUntil([&] { return loader->receivedDataLength() > 0; }));
  navigation->popViewControllerAnimated(false);
  // The pop and the reset are both needed: the navigation and this fixture each hold the screen,
  // and it goes only when both have let go.
  screen.reset();
  settle();
  EXPECT_EQ(loader->state(), BlobDownloader::Cancelled);
  EXPECT_EQ(row->state(), ClinicGuideModel::Downloading) << "the row keeps its state";
  EXPECT_EQ(other->state(), BlobDownloader::Downloading) << "another screen's download goes on";
  // Nothing else stops this download, so the test ends it itself.
  other->cancelDownloadAndRemoveFile(true);
}

TEST_F(GuideListTest, AFirstPageLeavesARunningDownloadGoingAndItsGuidesFreshRowCarriesIt) {
  struct Case {
    const char* name;
    int opened;  // the first guide listed when the download starts
    int pulled;  // the first guide of the page the pull brings
    bool listed;
  } cases[] = {{"the same guides", 1, 1, true}, {"other guides", 11, 50, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The PDF is answered late, so the pull lands while its download is under way.
    FakeReply late = FakeReply::text("%PDF-1.4\n" + std::string(3000, 'x') + "\n%%EOF\n", "application/pdf");
    // Three seconds leave time for the pull to be asked for and answered first.
    late.delay = 3;
    server.on(kDownloadRoute, late);
    // The server's count runs on from case to case, so each compares with its own start.
    const std::size_t fetches = server.requestsTo(kDownloadRoute).size();
    open(page(guides(c.opened, 2), 2));
    // Tapped without waiting for the download.
    ASSERT_TRUE(harness->tap(buttonOf(0))) << harness->lastError();
    auto started = screen->rows()[0];
    auto loader = started->bdLoader();
    ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kDownloadRoute).size() == fetches + 1; }));
    answer(page(guides(c.pulled, 2), 2));
    screen->refresh();
    // In the first case the new rows carry the same ids as the old, so a changed row object is
    // what shows that the pull has landed.
    ASSERT_TRUE(harness->runUntil([&] { return screen->rows()[0] != started; }));
    EXPECT_EQ(loader->state(), BlobDownloader::Downloading) << "the pull stops nothing";
    EXPECT_EQ(ClinicGuideDownloadShareContent::sharedContext()->sharaManager()->downloadCount(), 1u);
    if (c.listed) {
      auto fresh = screen->rows()[0];
      EXPECT_EQ(fresh->state(), ClinicGuideModel::Downloading);
      EXPECT_EQ(buttonTitle(0), "点击暂定");
      ASSERT_TRUE(fresh->hasBdLoader());
      // The fresh row takes over the running downloader itself. A second one would write the same
      // file and show up as another request.
      EXPECT_EQ(fresh->bdLoader(), loader) << "no second downloader for the same file";
      EXPECT_TRUE(harness->runUntil([&] { return fresh->state() == ClinicGuideModel::Done; }, testing_support::kHangGuardSeconds));
      EXPECT_EQ(fresh->progress(), 1.0) << "the fresh row hears the download's reports";
      EXPECT_EQ(server.requestsTo(kDownloadRoute).size(), fetches + 1);
    } else {
      EXPECT_EQ(buttonTitle(0), "点击下载");
      // No row on screen stands for this download any more, yet leaving must still cancel it: the
      // list keeps track of what it started beyond the rows it shows.
      navigation->popViewControllerAnimated(false);
      screen.reset();
      EXPECT_EQ(loader->state(), BlobDownloader::Cancelled) << "leaving stops what the list started";
    }
    // Ends what is still under way, so the next case starts with nothing running.
    net::HttpClient::shared().cancelAll();
    settle();
  }
}

TEST_F(GuideListTest, AGuideDownloadedOnTheListReadsDoneInTheFreshRowsOfLaterPulls) {
  server.on(kDownloadRoute, FakeReply::text("%PDF-1.4\n" + std::string(3000, 'x') + "\n%%EOF\n", "application/pdf"));
  open(page(guides(1, 2), 2));
  ASSERT_TRUE(harness->tap(buttonOf(0))) << harness->lastError();
  auto started = screen->rows()[0];
  ASSERT_TRUE(harness->runUntil([&] { return started->state() == ClinicGuideModel::Done; }, testing_support::kHangGuardSeconds));
  settle();
  EXPECT_EQ(buttonTitle(0), "下载完成") << "the row follows its download";
  // Twice: the second pull's rows take the download over from the first pull's.
  for (int pull = 1; pull <= 2; ++pull) {
    SCOPED_TRACE(pull);
    auto before = screen->rows()[0];
    answer(page(guides(1, 2), 2));
    screen->refresh();
    // Waits for new row objects, since the ids are the same before and after the pull.
    ASSERT_TRUE(harness->runUntil([&] { return screen->rows()[0] != before; }));
    settle();
    EXPECT_EQ(screen->rows()[0]->state(), ClinicGuideModel::Done);
    EXPECT_EQ(screen->rows()[0]->progress(), 1.0);
    EXPECT_EQ(buttonTitle(0), "下载完成");
    // The second guide was never downloaded; its title shows that the done state follows the guide
    // and does not spread to the whole page.
    EXPECT_EQ(buttonTitle(1), "点击下载");
  }
  tapButton(0);
  EXPECT_EQ(server.requestsTo(kDownloadRoute).size(), 1u) << "a done guide's button fetches nothing";
}

// The application may be stopped (killed) in the middle of a download: nothing records its end,
// so its record still says it runs. At the next start nothing runs: the row reads as paused,
// as after a tap on "点击暂定", and a tap resumes from the bytes kept.
TEST_F(GuideListTest, ADownloadTheApplicationWasStoppedInReadsPausedAtTheNextStartAndATapResumesIt) {
  const std::string document = "%PDF-1.4\n" + std::string(30000, 'x') + "\n%%EOF\n";
  // The same bytes as a file: the second run is served from it, and the finished download is
  // compared with it.
  const auto source = sandbox.home() / "guide.pdf";
  base::files::writeAtomically(source, document);
  auto [running, address, file, loader] = startASlowDownload(document);
  ASSERT_FALSE(HasFailure());

  // The process ends: its download stops and nothing records it. Then the next start.
  loader->cancelDownloadAndRemoveFile(false);
  loader.reset();
  running.reset();
  screen.reset();
  navigation.reset();
  net::HttpClient::shared().cancelAll();
  // The screen, the navigation and the harness of the first run all go before a new harness is
  // built, so the list opened next has only the file and the record to go by.
  harness.reset();
  harness.emplace();
  LiteratureScreens::createDownloadRecords();
  const auto kept = base::files::size(file);
  // With nothing kept there would be no resume to tell from a fresh start.
  ASSERT_GT(kept, 0u);
  tapThePausedRowAgain(address, source, file, kept, true);
}

// Nothing reads as running when nothing runs: a download stopped short of its end by the
// session's end (a log-out, the server, another device: each first ends the session's requests)
// or by the list going reads paused in the next list, with nothing running, and a tap runs it
// again (from the bytes kept, where its record vouches for them: the session's end writes
// nothing more of its download).
TEST_F(GuideListTest, ADownloadStoppedShortReadsPausedInTheNextListAndATapResumesIt) {
  const std::string document = "%PDF-1.4\n" + std::string(30000, 'x') + "\n%%EOF\n";
  const auto source = sandbox.home() / "guide.pdf";
  base::files::writeAtomically(source, document);
  // Both ways of stopping leave bytes on disk and a paused record, but only the list's going lets
  // them be used: after the session's end the next tap sends no Range and fetches the whole
  // document.
  const struct {
    const char* what;
    std::function<void()> stop;
    bool resumed;
  } cases[] = {
      {"the session's end", [] { net::HttpClient::shared().endSession(); }, false},
      {"the list going",
       [this] {
         navigation->popViewControllerAnimated(false);
         screen.reset();
       },
       true},
  };
  auto manager = ClinicGuideDownloadShareContent::sharedContext()->sharaManager();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto [running, address, file, loader] = startASlowDownload(document);
    ASSERT_FALSE(HasFailure());

    c.stop();
    settle();
    EXPECT_EQ(loader->state(), BlobDownloader::Cancelled);
    EXPECT_EQ(manager->downloadCount(), 0u) << "the manager lets it go";
    EXPECT_FALSE(manager->isDownloading(address));
    // The old downloader and row are released before the next list opens, so its row cannot get
    // its state from them.
    loader.reset();
    running.reset();
    const auto kept = base::files::size(file);
    ASSERT_GT(kept, 0u);
    tapThePausedRowAgain(address, source, file, kept, c.resumed);
    // The guide is finished by now. Without deleting its record the next case would not start from
    // a guide still to be downloaded, and a done guide's button fetches nothing.
    ASSERT_TRUE(ClinicGuideDownloadShareContent::sharedContext()->recordDb()->deleteRecord(address, true, "10086"));
  }
}

TEST_F(GuideListTest, TheRowsShowTheirTasksWhenTheListAppearsAgain) {
  server.on(kDownloadRoute, FakeReply::text("%PDF-1.4\n" + std::string(3000, 'x') + "\n%%EOF\n", "application/pdf"));
  base::Value list = guides(1, 2);
  // The guide needs a page the fake server can answer, since a tap on its title opens that
  // address.
  list[0]["url"] = server.url("static/g1.html");
  server.on("static/g1.html", FakeReply::text("<html><body>指南正文</body></html>"));
  open(page(list, 2));
  ASSERT_TRUE(harness->tap("指南1")) << harness->lastError();
  settle();
  ASSERT_TRUE(std::dynamic_pointer_cast<ClinicGuideInfoViewController>(top()));
  ASSERT_TRUE(harness->tap("下载")) << harness->lastError();
  // The download is started on the guide's page, but it is the list's own row that has to turn
  // done.
  auto guide = screen->rows()[0];
  ASSERT_TRUE(harness->runUntil([&] { return guide->state() == ClinicGuideModel::Done; }, testing_support::kHangGuardSeconds));
  ASSERT_TRUE(harness->back());
  settle();
  ASSERT_EQ(top(), screen);
  // No pull happens in between: the title must be right from the list's appearing again.
  EXPECT_EQ(buttonTitle(0), "下载完成");
  EXPECT_EQ(buttonTitle(1), "点击下载");
}

TEST_F(GuideListTest, ANextPageAskedBeforeANewerFirstPageIsDropped) {
  open(page(guides(1, 15), 40));
  answer(page(guides(50, 15), 40), 0.3);
  screen->refresh();
  ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kListRoute).size() == 2; }));
  // Delays of 0.3 and 0.6 seconds make the next page land after the new first page. Guides 16 to
  // 30 were asked for to follow guides 1 to 15, and would otherwise end up below 50 to 64.
  answer(page(guides(16, 15), 40), 0.6);
  screen->loadMore();
  ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kListRoute).size() == 3; }));
  // Runs the loop for 0.9 seconds, past both delays, so the late page has had its chance to be
  // added.
  harness->runUntil([] { return false; }, 0.9);
  settle();
  std::vector<std::string> expected;
  for (int id = 50; id < 65; ++id) expected.push_back(std::to_string(id));
  EXPECT_EQ(ids(), expected) << "the next page followed rows no longer shown";
}

TEST_F(GuideListTest, RefusalsAndFailuresShowTheirAlertAndKeepTheRows) {
  open(page(guides(1, 2), 2));
  // A refusal without a msg still shows an alert, with an empty message. A reply without a code is
  // bad data, so its guide 9 must not appear.
  struct Case {
    FakeReply reply;
    std::string alert;
  } cases[] = {
      {FakeReply::json({{"code", 3}, {"msg", "暂无权限"}}), "提示|暂无权限"},
      {FakeReply::json({{"code", 3}}), "提示|"},
      {FakeReply::json({{"msg", "x"}, {"list", guides(9, 1)}}), "提示|服务器返回数据异常，请稍后重试"},
      {FakeReply::text("down", "text/html", 502), "提示|网络连接异常"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alert);
    server.on(kListRoute, c.reply);
    screen->refresh();
    settle();
    EXPECT_EQ(alert(), c.alert);
    // A failed pull must not clear what is shown: the old rows go only when a good first page
    // replaces them.
    EXPECT_EQ(ids(), (std::vector<std::string>{"1", "2"}));
    for (const auto& shown : harness->alerts()) shown->dismissWithClickedButtonIndex(0, false);
    settle();
  }
}

// A number that cannot be read is no number: the list reads as if it were missing (a guide
// without an id, a page without a total), with no alert, and nothing is thrown. One too small
// for a double is zero.
TEST_F(GuideListTest, ANumberThatCannotBeReadIsNoNumberAndTheListIsRead) {
  // Compared at the end, so that only exceptions thrown by this test's replies count.
  const auto thrown = base::RunLoop::thrownTasks().count;
  open(page(guides(1, 2), 2));
  for (const char* number : {"1e309", "-1e309", "NaN", "Infinity"}) {
    base::Value withId = page(guides(9, 1), 1);
    // A text that the reply swaps for the raw number when it is sent. These numbers have to be put
    // in that way: 1e309 lies beyond the largest double, about 1.8e308, and NaN and Infinity are
    // not JSON.
    withId["list"][0]["id"] = "@number";
    base::Value withTotal = page(guides(9, 1), 1);
    withTotal["total"] = "@number";
    const struct {
      const base::Value& reply;
      std::vector<std::string> ids;
    } cases[] = {{withId, {""}}, {withTotal, {"9"}}};
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(number) + " in " + c.reply.dump());
      server.on(kListRoute, FakeReply::json(c.reply, "@number", number));
      screen->refresh();
      settle();
      EXPECT_EQ(alert(), "");
      EXPECT_EQ(ids(), c.ids);
    }
  }
  EXPECT_EQ(base::RunLoop::thrownTasks().count, thrown) << base::RunLoop::thrownTasks().lastWhat;

  base::Value tiny = page(guides(9, 1), 1);
  tiny["list"][0]["id"] = "@number";
  // 1e-400 lies below the smallest double, about 4.9e-324, so it reads as 0 and the id is "0", not
  // empty.
  server.on(kListRoute, FakeReply::json(tiny, "@number", "1e-400"));
  screen->refresh();
  settle();
  EXPECT_EQ(alert(), "");
  EXPECT_EQ(ids(), (std::vector<std::string>{"0"}));
}

TEST_F(GuideListTest, BadListsReadLeniently) {
  // A missing list and a list that is a string both read as no rows. In the last case the entry
  // without an id is kept with an empty one, the bare 7 is skipped and the number 4 becomes "4",
  // so three entries give two rows.
  struct Case {
    base::Value reply;
    std::vector<std::string> ids;
  } cases[] = {
      {{{"code", 0}, {"total", 5}}, {}},
      {{{"code", 0}, {"list", "none"}}, {}},
      {{{"code", 0}, {"list", {{{"title", "无编号"}}, 7, {{"id", 4}, {"ispraise", "abc"}}}}}, {"", "4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.dump());
    open(c.reply);
    EXPECT_EQ(ids(), c.ids);
    EXPECT_EQ(alert(), "");
    // "abc" is no flag value, so it reads as false, like a missing one.
    for (const auto& row : screen->rows()) EXPECT_FALSE(row->ispraise);
  }
}

TEST_F(GuideListTest, ASizeSentAsANumberShowsAsText) {
  base::Value list = guides(1, 2);
  // A size may come as a number. It is turned into the shortest text: 1.5 gives "1.5", and 12
  // gives "12" without a decimal part.
  list[0]["filesize"] = 1.5;
  list[0]["url"] = server.url("static/g1.html");
  list[1]["filesize"] = 12;
  server.on("static/g1.html", FakeReply::text("<html><body>指南正文</body></html>"));
  open(page(list, 2));
  ASSERT_EQ(screen->rows().size(), 2u);
  EXPECT_EQ(screen->rows()[0]->filesize, "1.5");
  EXPECT_EQ(screen->rows()[1]->filesize, "12");
  ASSERT_TRUE(harness->tap("指南1")) << harness->lastError();
  settle();
  ASSERT_TRUE(std::dynamic_pointer_cast<ClinicGuideInfoViewController>(top()));
  // The guide's page shows the same text as the row's field.
  EXPECT_TRUE(harness->shows("1.5"));
}

TEST_F(GuideListTest, TheSearchBarOpensTheGuideSearch) {
  open(page(guides(1, 1), 1));
  const std::size_t before = events().size();
  auto bar = harness->find<ui::SearchBar>();
  ASSERT_TRUE(bar);
  // The tap goes to the text field inside the bar, and it opens a search screen of its own in
  // place of typing here.
  ASSERT_TRUE(harness->tap(harness->find<ui::TextField>()));
  settle();
  EXPECT_EQ(events().at(before), "znsearch");
  auto search = std::dynamic_pointer_cast<SearchController>(top());
  ASSERT_TRUE(search);
  EXPECT_EQ(search->title(), "临床指南检索");
  // The flag and the channel tie the shared search screen to guides.
  EXPECT_EQ(search->flag(), "guide");
  EXPECT_EQ(search->channel(), 3);
  EXPECT_EQ(search->placeholderText(), "请输入搜索内容");
  ASSERT_TRUE(harness->back());
  settle();
  EXPECT_TRUE(harness->find<ui::SearchBar>()) << "the bar comes back";
}

}  // namespace
}  // namespace references_test
