// The guide page: opening by task state, the download button and the task's reports, the
// record written as the download starts and ends and at each disappearance, the menu, praise
// and collect, and the web failure.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "Literature/ClinicGuideDownloadShareContent.h"
#include "Literature/OpenPdfViewController.h"
#include "Literature/RecordDownloader.h"
#include "References/ClinicGuideInfoViewController.h"
#include "References/ClinicGuideModel.h"
#include "References/GuideTaskSetUp.h"
#include "References/ReplyClinicGuideViewController.h"
#include "ReferencesFixture.h"
#include "Tool/ApiSign.h"
#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/Storage.h"
#include "db/HeldStore.h"
#include "net/Digest.h"
#include "net/ResumeRecord.h"
#include "services/Share.h"
#include "support/FileOpens.h"
#include "support/FileSizeLimit.h"
#include "support/OutsideFolder.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/WebView.h"

namespace references_test {
namespace {

using testing_support::FakeReply;

constexpr const char* kDocument = "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";

class GuidePageTest : public ReferencesTest {
 protected:
  std::shared_ptr<ClinicGuideModel> guide;
  std::shared_ptr<ClinicGuideInfoViewController> screen;

  GuidePageTest() {
    server.on("static/g8.html", FakeReply::text("<html><title>g</title><body>指南正文</body></html>"));
  }

  std::shared_ptr<ClinicGuideModel> makeGuide(int state = ClinicGuideModel::Idle, double progress = 0) {
    auto model = std::make_shared<ClinicGuideModel>();
    model->id = "8";
    model->title = "中国高血压防治指南";
    model->filesize = "1.2M";
    model->url = server.url("static/g8.html");
    GuideTaskSetUp::prepare(*model, DoctorInfo::doctorInfo().pid);
    model->restore(static_cast<float>(progress), state);
    return model;
  }
  void open(std::shared_ptr<ClinicGuideModel> model) {
    guide = std::move(model);
    screen = ClinicGuideInfoViewController::initWithNibName(ClinicGuideInfoViewController::kNibName, guide);
    push(screen);
  }
  std::string buttonTitle() const { return screen->downloadButton()->currentTitle(); }
  std::filesystem::path file() const { return std::filesystem::path(guide->pathToFile) / guide->taskName; }
  void tapDownload() {
    ASSERT_TRUE(harness->tap(screen->downloadButton())) << harness->lastError();
    settle();
  }
  void openMenu() {
    screen->menuAction();
    settle();
  }
  void tapMenu(const std::string& text) {
    ASSERT_TRUE(harness->tap(text)) << harness->lastError();
    settle();
  }
  void dismissAlert() {
    if (!harness->alerts().empty()) {
      ASSERT_TRUE(harness->pressAlertButton("确定"));
    }
    settle();
  }
  // A PDF: its head, `size` bytes of `filler`, its end marker.
  static std::string pdfOf(char filler, std::size_t size) {
    return "%PDF-1.4\n" + std::string(size, filler) + "\n%%EOF\n";
  }
  // An answer with `bytes`, served from a file `name` of the sandbox.
  FakeReply serve(const std::string& name, const std::string& bytes) const {
    const auto path = sandbox.home() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return FakeReply::fromFile(path);
  }
  // The guide's first download, on a page of its own, cut after 5000 bytes of `first`.
  void cutFirstDownload(FakeReply first) {
    first.dropAfter = 5000;
    server.on(kDownloadRoute, first);
    open(makeGuide());
    tapDownload();
    ASSERT_TRUE(harness->runUntil([&] { return guide->state() == ClinicGuideModel::Failed; },
                                  testing_support::kHangGuardSeconds));
    dismissAlert();
    ASSERT_EQ(base::files::size(file()), 5000u);
  }
};

TEST_F(GuidePageTest, OpensWithTheGuideAndTheButtonByTaskState) {
  struct Case {
    int state;
    double progress;
    const char* title;
  } cases[] = {{ClinicGuideModel::Idle, 0, "下载"},
               {ClinicGuideModel::Failed, 0.3, "下载"},
               {ClinicGuideModel::Done, 1, "打开"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    open(makeGuide(c.state, c.progress));
    EXPECT_EQ(screen->title(), "临床指南详情");
    EXPECT_TRUE(harness->shows("中国高血压防治指南"));
    EXPECT_TRUE(harness->shows("1.2M"));
    EXPECT_EQ(buttonTitle(), c.title);
    EXPECT_TRUE(server.requestsTo(kDownloadRoute).empty());
    EXPECT_TRUE(harness->findPicture("questionAreaHomeRightBg"));
  }
}

TEST_F(GuidePageTest, ADownloadUnderWayResumesFromItsPartialFile) {
  auto model = makeGuide(ClinicGuideModel::Downloading, 0.42);
  std::filesystem::create_directories(model->pathToFile);
  const std::string whole = "%PDF-1.4\n" + std::string(4000, ' ') + (kDocument + 9);
  const std::filesystem::path source = sandbox.home() / "whole.pdf";
  std::ofstream(source, std::ios::binary) << whole;
  const auto partial = std::filesystem::path(model->pathToFile) / model->taskName;
  std::ofstream(partial, std::ios::binary) << whole.substr(0, 100);
  ASSERT_TRUE((net::ResumeRecord{"\"g8\"", whole.size(), 100, net::sha256Hex(whole.substr(0, 100))}.write(partial)));
  FakeReply reply = FakeReply::fromFile(source);
  reply.headers.emplace_back("ETag", "\"g8\"");
  reply.delay = 0.3;
  server.on(kDownloadRoute, reply);
  open(model);
  EXPECT_TRUE(harness->runUntil([&] { return !server.requestsTo(kDownloadRoute).empty(); }));
  EXPECT_EQ(server.requestsTo(kDownloadRoute)[0].header("Range"), "bytes=100-");
  EXPECT_TRUE(harness->runUntil([&] { return guide->state() == ClinicGuideModel::Done; }, testing_support::kHangGuardSeconds));
  settle();
  EXPECT_EQ(buttonTitle(), "打开");
}

// Another program holds the guides' store, a download of an incrementally saved PDF stops 300
// bytes past its first revision's end marker (the file as written so far looks whole) and the
// application is killed there: nothing of the download reached the store. At the next start the
// guide is no download: not listed as one, and its page offers no "打开".
TEST_F(GuidePageTest, APartialFileAKilledDownloadLeftIsNoGuideAtTheNextStart) {
  // The file is written a block at a time: the first revision ends 300 bytes before a block's end.
  constexpr std::size_t kWritten = 3 * 4096;
  const std::string first = pdfOf('a', kWritten - 300 - 16);
  ASSERT_EQ(first.size(), kWritten - 300);
  const std::string document = first + pdfOf('b', 8000).substr(9);
  FakeReply reply = serve("guide.pdf", document).with("ETag", "\"g8\"");
  reply.dripInterval = 0.0001;
  // The transfer stalls there (a byte on, which sends the third block out of the file's buffer):
  // while the held store keeps the run loop waiting, nothing more comes.
  reply.stallAfter = kWritten + 1;
  server.on(kDownloadRoute, reply);
  const std::filesystem::path next = sandbox.home() / "next-start";
  const std::filesystem::path kept = next / "Library" / "Caches" / LiteratureScreens::downloadFolder().filename();
  {
    db::HeldStore held(base::paths::documents() / "downloadfile.sqlite");
    ASSERT_TRUE(held.held()) << held.error();
    open(makeGuide());
    tapDownload();
    ASSERT_TRUE(harness->runUntil([&] { return base::files::size(file()) >= kWritten; },
                                  testing_support::kHangGuardSeconds));
    // What the disk holds when the process is killed here.
    std::filesystem::create_directories(kept.parent_path());
    std::filesystem::copy(LiteratureScreens::downloadFolder(), kept, std::filesystem::copy_options::recursive);
    net::HttpClient::shared().cancelAll();
  }
  ASSERT_LT(base::files::size(kept / file().filename()), document.size());

  base::paths::setHome(next);
  ::setenv("DOCTOR_APP_HOME", next.c_str(), 1);
  signIn("10086");
  // As the launch does.
  LiteratureScreens::createDownloadRecords();
  EXPECT_TRUE(ClinicGuideDownloadShareContent::sharedContext()->recordDb()->downloadedPdf().empty());
  auto again = makeGuide();
  GuideTaskSetUp::prepare(*again, "10086");
  EXPECT_NE(again->state(), ClinicGuideModel::Done);
  open(again);
  EXPECT_EQ(buttonTitle(), "下载");
}

// A kept beginning is resumed only while the answer that began it vouches for it; otherwise the
// whole guide comes again. Whatever was kept, the page offers "打开" only on the server's file
// whole. Each resume is tapped on a new page of a new task, as at a later start.
TEST_F(GuidePageTest, AResumeEndsWithTheServersFileWholeBeforeItOffersOpen) {
  const std::string served = pdfOf('s', 20000), earlier = pdfOf('e', 20000), shorter = pdfOf('e', 15000);
  // A beginning of another PDF left where the guide's goes, with what its answer said.
  const auto foreign = [&](std::optional<net::ResumeRecord> said) {
    const auto model = makeGuide();
    const auto path = std::filesystem::path(model->pathToFile) / model->taskName;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << earlier.substr(0, 1171);
    if (said) {
      ASSERT_TRUE(said->write(path));
    }
  };
  struct Case {
    const char* name;
    std::function<void()> begin;
    FakeReply now;
  };
  const std::vector<Case> cases = {
      {"a kept beginning nothing vouches for", [&] { foreign(std::nullopt); }, serve("served.pdf", served)},
      {"a kept beginning whose validator no longer matches",
       [&] {
         foreign(net::ResumeRecord{"\"earlier\"", served.size(), 1171, net::sha256Hex(earlier.substr(0, 1171))});
       },
       serve("served.pdf", served).with("ETag", "\"served\"")},
      {"a file changed on the server",
       [&] { cutFirstDownload(serve("earlier.pdf", earlier).with("ETag", "\"earlier\"")); },
       serve("served.pdf", served).with("ETag", "\"served\"")},
      {"no validator and the same total", [&] { cutFirstDownload(serve("served.pdf", served)); },
       serve("served.pdf", served)},
      {"no validator and another total", [&] { cutFirstDownload(serve("shorter.pdf", shorter)); },
       serve("served.pdf", served)},
      {"a matching validator", [&] { cutFirstDownload(serve("served.pdf", served).with("ETag", "\"served\"")); },
       serve("served.pdf", served).with("ETag", "\"served\"")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(LiteratureScreens::downloadFolder());
    c.begin();
    server.on(kDownloadRoute, c.now);
    open(makeGuide());
    EXPECT_EQ(buttonTitle(), "下载");
    tapDownload();
    ASSERT_TRUE(harness->runUntil([&] { return guide->state() != ClinicGuideModel::Downloading; },
                                  testing_support::kHangGuardSeconds));
    settle();
    EXPECT_TRUE(base::files::read(file()) == served) << "the file holds " << base::files::size(file()) << " bytes";
    EXPECT_EQ(buttonTitle(), "打开");
  }
}

// What a resume leaves, on disk and on the page, by how the server answers it. The guide's first
// download is cut after 5000 bytes; the next tap, on a new page of a new task as at a later
// start, resumes only what a strong validator and the kept bytes vouch for. The page offers
// "打开" only on the server's file whole; a 206 that leaves the file short is no file: it goes,
// and the page says so and offers "下载" again.
TEST_F(GuidePageTest, WhatAResumeLeavesOnDiskAndOnThePage) {
  const std::string served = pdfOf('s', 20000), earlier = pdfOf('e', 20000);
  const std::string size = std::to_string(served.size());
  // The rest of the guide from byte 5000 less its first 100 bytes, stating its own length and the
  // whole range (sent chunked, so as given).
  auto shortRange = FakeReply::text(served.substr(5100), "application/pdf", 206)
                        .with("Content-Range", "bytes 5000-" + std::to_string(served.size() - 1) + "/" + size)
                        .with("Content-Length", std::to_string(served.size() - 5100))
                        .with("ETag", "\"served\"");
  shortRange.chunked = true;
  const std::string date = "Tue, 15 Nov 1994 12:45:26 GMT";
  struct Case {
    const char* name;
    FakeReply first;                  // cut after 5000 bytes
    std::function<void()> meanwhile;  // what happens to the kept bytes before the resume
    FakeReply now;                    // the answer to the resume
    bool opens;
  };
  const std::vector<Case> cases = {
      {"a 206 shorter than its Content-Range", serve("served.pdf", served).with("ETag", "\"served\""), {},
       shortRange, false},
      {"a weak ETag, to a lenient server whose file changed", serve("earlier.pdf", earlier).with("ETag", "W/\"x\""),
       {}, serve("served.pdf", served).with("ETag", "W/\"x\"").lenient(), true},
      {"no validator, the file changed to one of the same length", serve("earlier.pdf", earlier), {},
       serve("served.pdf", served), true},
      {"Last-Modified only", serve("served.pdf", served).with("Last-Modified", date), {},
       serve("served.pdf", served).with("Last-Modified", date), true},
      {"a kept beginning changed on disk", serve("served.pdf", served).with("ETag", "\"served\""),
       [&] {
         std::fstream kept(file(), std::ios::binary | std::ios::in | std::ios::out);
         kept << earlier.substr(0, 5000);
       },
       serve("served.pdf", served).with("ETag", "\"served\""), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(LiteratureScreens::downloadFolder());
    cutFirstDownload(c.first);
    if (HasFatalFailure()) return;
    if (c.meanwhile) c.meanwhile();

    server.on(kDownloadRoute, c.now);
    open(makeGuide());
    tapDownload();
    ASSERT_TRUE(harness->runUntil([&] { return guide->state() != ClinicGuideModel::Downloading; },
                                  testing_support::kHangGuardSeconds));
    settle();
    if (c.opens) {
      EXPECT_TRUE(base::files::read(file()) == served) << "the file holds " << base::files::size(file()) << " bytes";
      EXPECT_EQ(buttonTitle(), "打开");
      EXPECT_EQ(alert(), "");
    } else {
      EXPECT_FALSE(std::filesystem::exists(file())) << "the file holds " << base::files::size(file()) << " bytes";
      EXPECT_EQ(alert(), "提示|网络连接异常");
      EXPECT_EQ(buttonTitle(), "下载");
      dismissAlert();
    }
  }
}

// A phone whose storage is full: whether the free space is short of the guide's size before the
// first byte, or a write finds no room on the way, the page says the storage is full, not that
// the network failed, offers "下载" again, and keeps nothing of the guide.
TEST_F(GuidePageTest, ADownloadOnAFullPhoneSaysTheStorageIsFullAndKeepsNothing) {
  const std::string document = "%PDF-1.4\n" + std::string(200000, 'x') + "\n%%EOF\n";
  const std::filesystem::path source = sandbox.home() / "whole.pdf";
  std::ofstream(source, std::ios::binary) << document;
  server.on(kDownloadRoute, FakeReply::fromFile(source).with("ETag", "\"g1\""));
  struct Case {
    const char* name;
    bool measured;  // the free space is measured short; otherwise a write finds no room
  };
  for (const auto& c : {Case{"the free space short of the total", true}, Case{"a write that finds no room", false}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(LiteratureScreens::downloadFolder());
    if (c.measured) BlobDownloader::setFreeDiskSpaceMeasure([] { return std::uint64_t{1000}; });
    open(makeGuide());
    {
      std::optional<testing_support::FileSizeLimit> full;
      if (!c.measured) full.emplace(100000);
      tapDownload();
      ASSERT_TRUE(harness->runUntil([&] { return guide->state() == ClinicGuideModel::Failed; },
                                    testing_support::kHangGuardSeconds));
      settle();
    }
    BlobDownloader::setFreeDiskSpaceMeasure(nullptr);
    EXPECT_EQ(alert(), "提示|手机存储空间不足，请清理后重新下载");
    EXPECT_EQ(buttonTitle(), "下载");
    EXPECT_FALSE(std::filesystem::exists(file())) << "the file holds " << base::files::size(file()) << " bytes";
    EXPECT_FALSE(std::filesystem::exists(net::ResumeRecord::pathOf(file())));
    dismissAlert();
  }
}

// One fault, one alert: on a phone whose storage is full, the guide's title, its record and its
// bytes all find no room, and the doctor reads the guide's own words once, on its page, and
// nothing more when he goes back to the list.
TEST_F(GuidePageTest, ADownloadOnAFullPhoneIsToldOnceInTheGuidesOwnWords) {
  server.on(kDownloadRoute, serve("whole.pdf", pdfOf('f', 20000)));
  std::vector<std::string> told;
  const auto look = [&] {
    for (const auto& standing : harness->alerts()) {
      told.push_back(standing->title() + "|" + standing->message());
      ASSERT_TRUE(harness->pressAlertButton(standing->buttonTitleAtIndex(0)));
      settle();
    }
  };
  open(makeGuide());
  base::storage::setFull(true);
  tapDownload();
  const bool failed = harness->runUntil([&] { return guide->state() == ClinicGuideModel::Failed; },
                                        testing_support::kHangGuardSeconds);
  settle();
  look();
  navigation->popViewControllerAnimated(false);
  screen.reset();
  settle();
  look();
  base::storage::setFull(false);
  ASSERT_TRUE(failed);
  EXPECT_EQ(told, std::vector<std::string>{"提示|手机存储空间不足，请清理后重新下载"});
  EXPECT_TRUE(harness->briefMessages().empty()) << harness->briefMessages().front();
  EXPECT_FALSE(std::filesystem::exists(file()));
}

// A download that the phone's storage fails, not the network: its resume record or its file
// cannot be written, its kept part cannot be cut, a link stands at its name, its name is past what
// the system takes. The page tells the storage, as lasting when it lasts until someone changes it
// (never "try later" then), offers "下载" again, and never "打开".
TEST_F(GuidePageTest, ALocalFaultOfTheDownloadIsToldAsTheStoragesNeverAsTheNetworks) {
  using base::files::FileCall;
  using Faults = std::vector<base::files::FileCallFault>;
  const std::string document = pdfOf('d', 20000);
  constexpr const char* kLasting = "提示|手机存储无法写入，文件无法下载";
  constexpr const char* kNotNow = "提示|手机存储暂时无法写入，请稍后重新下载";
  const auto guideNamed = [&](const std::string& id) {
    auto model = std::make_shared<ClinicGuideModel>();
    model->id = id;
    model->title = "中国高血压防治指南";
    model->url = server.url("static/g8.html");
    GuideTaskSetUp::prepare(*model, DoctorInfo::doctorInfo().pid);
    return model;
  };
  struct Case {
    const char* name;
    std::function<Faults()> before;  // readies the guide's folder; the faults the download meets
    std::string id;
    const char* told;
  };
  // The resume record's own name: the guide's title is kept beside the file too.
  const auto record = [&] { return "." + guideNamed("8")->taskName + ".resume"; };
  const std::vector<Case> cases = {
      {"a resume record that meets an I/O error", [&] { return Faults{{EIO, FileCall::Rename, record()}}; }, "8",
       kNotNow},
      {"a resume record on a read-only file system", [&] { return Faults{{EROFS, FileCall::Open, record()}}; }, "8",
       kLasting},
      {"the file on a read-only file system", [&] { return Faults{{EROFS, FileCall::Open, guideNamed("8")->taskName}}; },
       "8", kLasting},
      {"a link at the file's name",
       [&] {
         base::files::createDirectories(LiteratureScreens::downloadFolder());
         std::filesystem::create_symlink(sandbox.home() / "elsewhere.pdf",
                                         LiteratureScreens::downloadFolder() / guideNamed("8")->taskName);
         return Faults{};
       },
       "8", kLasting},
      {"a kept part that cannot be cut",
       [&] {
         cutFirstDownload(serve("whole.pdf", document).with("ETag", "\"g8\""));
         // Bytes past those the record knows: they must go before the rest is asked for.
         std::ofstream(file(), std::ios::binary | std::ios::app) << "past the record";
         return Faults{{EIO, FileCall::Truncate, guideNamed("8")->taskName}};
       },
       "8", kNotNow},
      // A guide's own name is fitted to what the file system takes; a path past the system's limit
      // (a home deep in folders) is refused so at the open.
      {"a name past the system's limit",
       [&] { return Faults{{ENAMETOOLONG, FileCall::Open, guideNamed("8")->taskName}}; }, "8", kLasting},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(LiteratureScreens::downloadFolder());
    const Faults faults = c.before();
    if (HasFatalFailure()) return;
    server.on(kDownloadRoute, serve("whole.pdf", document).with("ETag", "\"g8\""));
    open(guideNamed(c.id));
    {
      base::files::FailingFileCalls failing(faults);
      tapDownload();
      ASSERT_TRUE(harness->runUntil([&] { return guide->state() == ClinicGuideModel::Failed; },
                                    testing_support::kHangGuardSeconds));
      settle();
    }
    EXPECT_EQ(alert(), c.told);
    EXPECT_EQ(buttonTitle(), "下载");
    dismissAlert();
    std::filesystem::remove_all(LiteratureScreens::downloadFolder());
  }
}

TEST_F(GuidePageTest, OpeningInStateOneShowsTheProgress) {
  server.on(kDownloadRoute, [] {
    FakeReply slow = FakeReply::text("x", "application/pdf");
    slow.delay = 5;
    return slow;
  }());
  guide = makeGuide(ClinicGuideModel::Downloading, 0.42);
  screen = ClinicGuideInfoViewController::initWithNibName(ClinicGuideInfoViewController::kNibName, guide);
  navigation = ZVNavigationController::create(ui::ViewController::create());
  harness->host(navigation);
  navigation->pushViewController(screen, false);
  base::RunLoop::main().runPending();
  EXPECT_EQ(buttonTitle(), "0.42");
  EXPECT_TRUE(guide->hasBdLoader() && guide->bdLoader()->isHandedOver()) << "the download goes on";
}

TEST_F(GuidePageTest, TheButtonDownloadsReportsAndOpensTheFile) {
  const std::filesystem::path source = sandbox.home() / "whole.pdf";
  std::ofstream(source, std::ios::binary) << kDocument;
  server.on(kDownloadRoute, FakeReply::fromFile(source));
  open(makeGuide());
  tapDownload();
  EXPECT_EQ(events().back(), "download");
  EXPECT_TRUE(harness->runUntil([&] { return guide->state() == ClinicGuideModel::Done; }, testing_support::kHangGuardSeconds));
  settle();
  EXPECT_EQ(buttonTitle(), "打开");
  tapDownload();
  auto viewer = std::dynamic_pointer_cast<OpenPdfViewController>(top());
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->pdfUrl(), guide->pathToFile + "/" + guide->taskName);
  EXPECT_TRUE(viewer->errorLabel()->isHidden());
  // The page disappeared under the viewer: its record says the file is whole.
  const auto record = LiteratureScreens::downloadRecord(guide->downloadurl, "10086");
  ASSERT_TRUE(record);
  EXPECT_EQ(base::intValue(base::member(*record, "state")), ClinicGuideModel::Done);
}

// Hostile or failing answers to the guide's PDF: each ends with the page's network alert and
// "下载" to try again, never "打开", and no spoilt file.
TEST_F(GuidePageTest, AFailedDownloadShowsTheNetworkAlertAndNeverOpen) {
  const std::string document = std::string("%PDF-1.4\n") + std::string(4000, 'x') + "\n%%EOF\n";
  for (const auto& [name, reply] : testing_support::failingDownloads(document)) {
    SCOPED_TRACE(name);
    server.on(kDownloadRoute, reply);
    open(makeGuide());
    tapDownload();
    ASSERT_TRUE(harness->runUntil([&] { return guide->state() == ClinicGuideModel::Failed; }, testing_support::kHangGuardSeconds));
    settle();
    EXPECT_EQ(alert(), "提示|网络连接异常");
    EXPECT_EQ(buttonTitle(), "下载");
    EXPECT_FALSE(std::filesystem::exists(file())) << "nothing of the answer stays";
    dismissAlert();
  }
}

// The application may be quit on the page: the record follows the download as it starts and
// as it ends, while the page still stands.
TEST_F(GuidePageTest, TheRecordFollowsTheDownloadWhileThePageStands) {
  const std::filesystem::path source = sandbox.home() / "whole.pdf";
  std::ofstream(source, std::ios::binary) << kDocument;
  auto whole = FakeReply::fromFile(source);
  whole.delay = 0.3;
  auto failing = FakeReply::text("", "text/plain", 500);
  failing.delay = 0.3;
  struct Case {
    const char* name;
    const char* id;
    FakeReply reply;
    int state;
    double progress;
  };
  for (const auto& c : {Case{"a whole PDF", "8", whole, ClinicGuideModel::Done, 1.0},
                        Case{"a 500", "9", failing, ClinicGuideModel::Failed, 0.0}}) {
    SCOPED_TRACE(c.name);
    server.on(kDownloadRoute, c.reply);
    auto model = makeGuide();
    model->id = c.id;
    GuideTaskSetUp::prepare(*model, "10086");
    open(model);
    ASSERT_TRUE(harness->tap(screen->downloadButton())) << harness->lastError();
    auto record = LiteratureScreens::downloadRecord(guide->downloadurl, "10086");
    ASSERT_TRUE(record) << "recorded as it starts";
    EXPECT_EQ(base::intValue(base::member(*record, "state")), ClinicGuideModel::Downloading);
    ASSERT_TRUE(harness->runUntil([&] { return guide->state() == c.state; }, testing_support::kHangGuardSeconds));
    settle();
    EXPECT_EQ(top(), screen) << "the page still stands";
    record = LiteratureScreens::downloadRecord(guide->downloadurl, "10086");
    ASSERT_TRUE(record);
    EXPECT_EQ(base::intValue(base::member(*record, "state")), c.state);
    EXPECT_EQ(base::doubleValue(base::member(*record, "progree")), c.progress);
    EXPECT_EQ(base::member(*record, "filePath"), base::Value(file().string()));
    dismissAlert();
  }
}

TEST_F(GuidePageTest, TaskReportsShowTheProgressAndANumberDoesNothing) {
  open(makeGuide());
  guide->progressed(0.356f);
  screen->upDownTaskModel(*guide);
  EXPECT_EQ(buttonTitle(), "0.36");
  tapDownload();
  EXPECT_TRUE(server.requestsTo(kDownloadRoute).empty());
  EXPECT_EQ(top(), screen);
  guide->progressed(1.0f);
  screen->upDownTaskModel(*guide);
  EXPECT_EQ(buttonTitle(), "打开");
  guide->progressed(0.5f);
  guide->finished(false);
  screen->upDownTaskModel(*guide);
  EXPECT_EQ(buttonTitle(), "下载") << "a failed download may be tried again";
}

TEST_F(GuidePageTest, AVisitorTappingTheButtonIsAskedToLogIn) {
  signIn("0");
  open(makeGuide(ClinicGuideModel::Done, 1));
  tapDownload();
  EXPECT_EQ(events().back(), "download");
  EXPECT_EQ(harness->presentedControllers().size(), 1u);
  EXPECT_EQ(top(), screen) << "the file is not opened";
}

TEST_F(GuidePageTest, EveryDisappearanceWritesTheRecordAMereViewToo) {
  open(makeGuide());
  navigation->popViewControllerAnimated(false);
  settle();
  const auto record = LiteratureScreens::downloadRecord(guide->downloadurl, "10086");
  ASSERT_TRUE(record);
  EXPECT_EQ(base::intValue(base::member(*record, "state")), ClinicGuideModel::Idle);
}

TEST_F(GuidePageTest, TheMenuSlidesInAndTheCoverClosesIt) {
  open(makeGuide());
  EXPECT_FALSE(screen->menu().isOpen());
  openMenu();
  EXPECT_EQ(screen->menu().contentLeading->constant(), -130);
  EXPECT_EQ(screen->menu().contentTrailing->constant(), 130);
  EXPECT_EQ(screen->menu().drawerTrailing->constant(), 0);
  ASSERT_TRUE(screen->menu().cover);
  EXPECT_TRUE(harness->shows("点赞"));
  EXPECT_TRUE(harness->shows("收藏"));
  ASSERT_TRUE(harness->tap(screen->menu().cover)) << harness->lastError();
  settle();
  EXPECT_FALSE(screen->menu().isOpen());
  EXPECT_EQ(screen->menu().drawerTrailing->constant(), -130);
  openMenu();
  openMenu();
  EXPECT_FALSE(screen->menu().isOpen());
}

TEST_F(GuidePageTest, PraiseByTheReply) {
  struct Case {
    const char* name;
    FakeReply reply;
    const char* label;
    const char* alert;
  };
  const std::vector<Case> cases = {
      {"taken", FakeReply::json({{"code", 1}, {"msg", "ok"}}), "已赞", "提示|点赞成功"},
      {"refused", FakeReply::json({{"code", 2}, {"msg", "您已经赞过了"}}), "点赞", "提示|您已经赞过了"},
      {"no code", FakeReply::json({{"msg", "ok"}}), "点赞", "提示|网络连接异常"},
      {"failed", FakeReply::text("", "text/html", 500), "点赞", "提示|网络连接异常"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on(kPraiseRoute, c.reply);
    const auto before = server.requestsTo(kPraiseRoute).size();
    open(makeGuide());
    openMenu();
    const std::string now = ApiSign::currentTimestamp();
    tapMenu("点赞");
    ASSERT_EQ(server.requestsTo(kPraiseRoute).size(), before + 1);
    const auto request = server.requestsTo(kPraiseRoute).back();
    EXPECT_EQ(request.param("type"), "1");
    EXPECT_EQ(request.param("channel"), "3");
    EXPECT_EQ(request.param("id"), "8");
    EXPECT_EQ(request.param("userid"), "10086");
    EXPECT_EQ(request.param("timestamp"), now);
    EXPECT_EQ(request.param("sign"), ApiSign::user("10086"));
    EXPECT_EQ(screen->praiseLabel()->text(), c.label);
    EXPECT_EQ(alert(), c.alert);
    dismissAlert();
  }
}

TEST_F(GuidePageTest, APraisedGuideAndASecondTapSendNothingMore) {
  FakeReply slow = FakeReply::json({{"code", 1}});
  slow.delay = 0.3;
  server.on(kPraiseRoute, slow);
  open(makeGuide());
  openMenu();
  auto praise = std::dynamic_pointer_cast<ui::Button>(harness->findTag(ClinicGuideInfoViewController::kPraiseTag));
  ASSERT_TRUE(praise);
  screen->menuItemAction(*praise);
  screen->menuItemAction(*praise);
  settle();
  EXPECT_EQ(server.requestsTo(kPraiseRoute).size(), 1u);
  dismissAlert();
  tapMenu("已赞");
  EXPECT_EQ(alert(), "提示|已经赞过了");
  EXPECT_EQ(server.requestsTo(kPraiseRoute).size(), 1u);
}

TEST_F(GuidePageTest, CollectByTheReply) {
  struct Case {
    const char* name;
    FakeReply reply;
    const char* label;
    const char* alert;
  };
  const std::vector<Case> cases = {
      {"collected", FakeReply::json({{"code", 0}, {"msg", "x"}}), "已收藏", "提示|收藏成功"},
      {"removed", FakeReply::json({{"code", 2}, {"msg", "取消收藏成功"}}), "收藏", "提示|取消收藏成功"},
      {"refused", FakeReply::json({{"code", 5}, {"msg", "不行"}}), "已收藏", "提示|不行"},
      {"failed", FakeReply::text("", "text/html", 500), "已收藏", "提示|网络连接异常"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on(kCollectRoute, c.reply);
    auto model = makeGuide();
    model->iscollection = true;
    open(model);
    EXPECT_EQ(screen->collectLabel()->text(), "已收藏");
    openMenu();
    tapMenu("已收藏");
    const auto request = server.requestsTo(kCollectRoute).back();
    EXPECT_EQ(request.param("collecid"), "8");
    EXPECT_EQ(request.param("sign"), ApiSign::record("8"));
    EXPECT_EQ(request.param("channel"), "3");
    EXPECT_EQ(request.param("userid"), "10086");
    EXPECT_EQ(events().back(), "zncollect");
    EXPECT_EQ(screen->collectLabel()->text(), c.label);
    EXPECT_EQ(alert(), c.alert);
    dismissAlert();
  }
}

TEST_F(GuidePageTest, FromTheCollectionsOnlyARemovalHandsTheGuideBackAndCloses) {
  for (int code : {0, 2, 5}) {
    SCOPED_TRACE(code);
    server.on(kCollectRoute, FakeReply::json({{"code", code}, {"msg", "m"}}));
    std::vector<std::string> handedBack;
    open(makeGuide());
    screen->setFlag("CollectedList");
    screen->setResumeBlock([&](const ClinicGuideModel& model) { handedBack.push_back(model.id); });
    openMenu();
    tapMenu("收藏");
    EXPECT_EQ(handedBack.size(), code == 2 ? 1u : 0u);
    EXPECT_EQ(top() == screen, code != 2);
    dismissAlert();
  }
}

TEST_F(GuidePageTest, AVisitorsMenuAsksForTheLogInAndSendsNothing) {
  signIn("0");
  open(makeGuide());
  openMenu();
  tapMenu("点赞");
  EXPECT_EQ(harness->presentedControllers().size(), 1u);
  EXPECT_TRUE(server.requestsTo(kPraiseRoute).empty());
  EXPECT_TRUE(server.requestsTo(kCollectRoute).empty());
}

TEST_F(GuidePageTest, CommentsOpenTheGuidesCommentsForADoctorOnly) {
  server.on("shouce/index.interface.php?c=comment&a=list", FakeReply::json({{"code", 0}, {"commentNum", 0}}));
  open(makeGuide());
  openMenu();
  auto comments = std::dynamic_pointer_cast<ui::Button>(harness->findTag(ClinicGuideInfoViewController::kCommentTag));
  ASSERT_TRUE(comments);
  EXPECT_EQ(comments->currentTitle(), "评论");
  EXPECT_LT(comments->frame().minY(), harness->findTag(ClinicGuideInfoViewController::kPraiseTag)->frame().minY())
      << "the first item of the menu";
  tapMenu("评论");
  auto page = std::dynamic_pointer_cast<ReplyClinicGuideViewController>(top());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->title(), "评论");
  EXPECT_EQ(page->themeid(), "8");
  ASSERT_EQ(server.requestsTo("shouce/index.interface.php?c=comment&a=list").size(), 1u);
  EXPECT_TRUE(screen->menu().isOpen()) << "choosing an item leaves the menu open";

  signIn("0");
  open(makeGuide());
  openMenu();
  tapMenu("评论");
  EXPECT_EQ(top(), screen);
  EXPECT_EQ(harness->presentedControllers().size(), 1u) << "the log-in";
}

TEST_F(GuidePageTest, AnUnusablePageShowsTheNetworkPlaceholderAndHidesTheBar) {
  for (const char* url : {"", "not an address"}) {
    SCOPED_TRACE(url);
    auto model = makeGuide();
    model->url = url;
    open(model);
    EXPECT_TRUE(harness->findTag(BasicViewController::kNetworkErrorTag));
    EXPECT_TRUE(screen->bottomView()->isHidden());
  }
}

// A guide's address is the server's: one that names a file on the device, in any spelling, or a
// link on the guide's page that does, shows the page's network placeholder; the file is never opened.
TEST_F(GuidePageTest, ALocalAddressOrLinkShowsTheNetworkPlaceholderAndReadsNothing) {
  const testing_support::OutsideFolder outside(sandbox);
  const std::filesystem::path page = base::paths::documents() / "page.html";
  const std::filesystem::path environ = outside.path / "environ";
  ASSERT_TRUE(base::files::writeAtomically(page, "<title>本机页面</title>病历"));
  ASSERT_TRUE(base::files::writeAtomically(environ, "<title>环境</title>PATH=/usr/bin"));
  const std::vector<std::string> addresses = {"file://" + page.string(),    "FILE://" + page.string(),
                                              "file:" + environ.string(),   "file://localhost" + environ.string(),
                                              "Documents/page.html",        "data:text/html,<title>x</title>"};
  std::string links;
  for (const auto& address : addresses) links += "<a href='" + address + "'>" + address + "</a>";
  server.on("static/links.html", FakeReply::text("<title>链接</title>" + links));
  testing_support::FileOpens opens({page, environ});
  ASSERT_TRUE(opens.watching());
  for (const auto& address : addresses) {
    for (const bool asLink : {false, true}) {
      // On the server's page a relative address is one of the server's.
      if (asLink && address.find(':') == std::string::npos) continue;
      SCOPED_TRACE(address + (asLink ? " as a link" : " as the guide's address"));
      auto model = makeGuide();
      model->url = asLink ? server.url("static/links.html") : address;
      open(model);
      auto web = harness->find<ui::WebView>();
      ASSERT_TRUE(web);
      if (asLink) {
        ASSERT_FALSE(harness->findTag(BasicViewController::kNetworkErrorTag)) << "the guide's own page shows";
        ASSERT_EQ(web->pageTitle(), "链接");
        ASSERT_TRUE(web->tapLink(address));
        settle();
      }
      EXPECT_TRUE(harness->findTag(BasicViewController::kNetworkErrorTag));
      EXPECT_TRUE(screen->bottomView()->isHidden());
      EXPECT_EQ(web->pageTitle(), "");
      EXPECT_EQ(opens.take(), 0) << "the file was opened";
    }
  }
}

TEST_F(GuidePageTest, LeavingStopsOnlyItsOwnDownload) {
  FakeReply slow = FakeReply::text(std::string(5000, 'x'), "application/pdf");
  slow.delay = 1;
  server.on(kDownloadRoute, slow);
  auto other = makeGuide();
  other->id = "9";
  other->downloadurl += "&other=1";
  other->taskName = "other.pdf";
  open(makeGuide());
  other->start(*LiteratureScreens::downloadManager());
  ASSERT_TRUE(harness->tap(screen->downloadButton())) << harness->lastError();
  base::RunLoop::main().runPending();
  ASSERT_TRUE(guide->hasBdLoader());
  auto loader = guide->bdLoader();
  EXPECT_FALSE(loader->isFinished());
  navigation->popViewControllerAnimated(false);
  screen.reset();
  base::RunLoop::main().runPending();
  EXPECT_TRUE(loader->isFinished());
  EXPECT_EQ(guide->state(), ClinicGuideModel::Downloading) << "the state stays for the next opening";
  EXPECT_FALSE(other->bdLoader()->isFinished()) << "another guide's download goes on";
  other->stopDownload();
}

TEST_F(GuidePageTest, ShareOffersTheFiveTargetsWithTheMarkedAddressAndCountsTheOutcome) {
  auto share = services::Share::shared();
  for (const char* app : {services::Share::kWechatApp, services::Share::kQQApp, services::Share::kSinaApp})
    share->setApplicationInstalled(app, true);
  open(makeGuide());
  openMenu();
  tapMenu("分享");
  const std::string address = guide->url + "&share=1";
  const auto sheets = harness->sheets();
  ASSERT_EQ(sheets.size(), 1u);
  std::vector<std::string> titles;
  for (int i = 0; i < sheets[0]->numberOfButtons(); ++i) titles.push_back(sheets[0]->buttonTitleAtIndex(i));
  EXPECT_EQ(titles, (std::vector<std::string>{"新浪微博", "QQ空间", "QQ", "微信好友", "微信朋友圈", "取消"}));
  for (const char* target : {"qq", "qzone", "wxsession", "wxtimeline"}) {
    EXPECT_EQ(share->targetData(target).url, address) << target;
    EXPECT_EQ(share->targetData(target).title, "中国高血压防治指南") << target;
  }
  ASSERT_TRUE(harness->pressAlertButton("QQ"));
  settle();
  const auto post = share->posts().back();
  EXPECT_EQ(post.content.text, "中国高血压防治指南 " + address);
  EXPECT_EQ(post.content.image->name(), "default_share_icon");
  EXPECT_EQ(guide->url, server.url("static/g8.html")) << "the guide keeps its address";

  struct Case {
    const char* target;
    int code;
    std::vector<std::string> events;
  } cases[] = {{"sina", 200, {"lcmicroblog", "znshare"}},
               {"qzone", 500, {"lcqzone"}},
               {"wxsession", 200, {"lcweichat", "znshare"}},
               {"wxtimeline", 200, {"lcfriends", "znshare"}},
               {"other", 200, {"znshare"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const auto before = events().size();
    screen->didFinishShare({c.target, c.code});
    const auto after = events();
    EXPECT_EQ(std::vector<std::string>(after.begin() + static_cast<long>(before), after.end()), c.events);
  }
}

}  // namespace
}  // namespace references_test
