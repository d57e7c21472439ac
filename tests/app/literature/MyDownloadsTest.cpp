// My downloads: the menu, the two lists of each store, the tab buttons and the pager, the
// viewer of a finished row, the swipe that deletes a record (by address for an unfinished
// guide, by file for the others) and its file with it, and the progress download button.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <set>

#include "Literature/ArticleDataBase.h"
#include "Literature/ClinicGuideDownloadShareContent.h"
#include "Literature/LoadedViewController.h"
#include "Literature/MyLoadController.h"
#include "Literature/OpenPdfViewController.h"
#include "Literature/RecordDownloader.h"
#include "Literature/DataBase.h"
#include "Literature/GuideTitle.h"
#include "Literature/ZVProgressView.h"
#include "Literature/articleDetailMode.h"
#include "References/ReferencesScreens.h"
#include "app/references/ReferencesFixture.h"
#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "db/Database.h"
#include "net/Digest.h"
#include "net/Download.h"
#include "net/ResumeRecord.h"
#include "support/FailingStorage.h"
#include "support/HangGuard.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"

namespace {

using testing_support::FakeReply;

class MyDownloadsTest : public references_test::ReferencesTest {
 protected:
  MyDownloadsTest() { LiteratureScreens::createArticleStores(); }

  static std::shared_ptr<RecordDownloader> guides() {
    return ClinicGuideDownloadShareContent::sharedContext()->recordDb();
  }
  static std::shared_ptr<ArticleDataBase> articles() {
    return ClinicGuideDownloadShareContent::sharedContext()->artDataBase();
  }
  // A guide PDF as a finished download leaves it.
  static inline const std::string kWholePdf = "%PDF-1.4\n" + std::string(3000, 'x') + "\n%%EOF\n";
  // Writes `bytes` to `file` as a finished download leaves them: with the record that says the
  // file is whole.
  static void writeDownloaded(const std::filesystem::path& file, const std::string& bytes) {
    ASSERT_TRUE(base::files::writeAtomically(file, bytes));
    ASSERT_TRUE((net::ResumeRecord{"\"v1\"", bytes.size(), bytes.size(), net::sha256Hex(bytes)}.write(file)));
  }
  // The download task of guide `id` for doctor `pid`: its address and file name.
  static ClinicGuideModel guideTask(const std::string& id, const std::string& pid = "10086") {
    ClinicGuideModel guide;
    guide.id = id;
    ReferencesScreens::setUpGuideTask(guide, pid);
    return guide;
  }
  // A file of the download folder, written.
  static std::string fileNamed(const std::string& name) {
    const auto path = LiteratureScreens::downloadFolder() / name;
    base::files::createDirectories(path.parent_path());
    base::files::writeAtomically(path, "%PDF-1.4");
    return path.string();
  }
  std::shared_ptr<LoadedViewController> openLists(bool article) {
    auto lists = AllocDeallocViewController::create<LoadedViewController>();
    lists->setTitle(article ? "医学文献" : "临床指南");
    lists->setIsArticle(article);
    push(lists);
    return lists;
  }
  std::shared_ptr<ui::TableView> tableTagged(int tag) const {
    return std::dynamic_pointer_cast<ui::TableView>(top()->view()->viewWithTag(tag));
  }
  std::shared_ptr<ui::Button> buttonTagged(int tag) const {
    auto lists = std::dynamic_pointer_cast<LoadedViewController>(top());
    auto title = lists ? lists->navigationItem()->titleView() : nullptr;
    return title ? std::dynamic_pointer_cast<ui::Button>(title->viewWithTag(tag)) : nullptr;
  }
  static std::vector<std::string> titles(const std::vector<LoadedViewController::Entry>& rows) {
    std::vector<std::string> found;
    for (const auto& row : rows) found.push_back(row.title);
    return found;
  }
};

TEST_F(MyDownloadsTest, TheMenuOpensTheListsOfEachKind) {
  auto menu = AllocDeallocViewController::create<MyLoadController>();
  menu->setTitle("我的下载");
  push(menu);
  EXPECT_TRUE(harness->shows("临床指南"));
  EXPECT_TRUE(harness->shows("医学文献"));
  EXPECT_EQ(MyLoadController::arrLoaded(), (std::vector<std::string>{"临床指南", "医学文献"}));
  ASSERT_TRUE(harness->tap("医学文献"));
  settle();
  auto lists = std::dynamic_pointer_cast<LoadedViewController>(top());
  ASSERT_TRUE(lists);
  EXPECT_TRUE(lists->isArticle());
  EXPECT_EQ(lists->title(), "医学文献");
  navigation->popViewControllerAnimated(false);
  settle();
  ASSERT_TRUE(harness->tap("临床指南"));
  settle();
  lists = std::dynamic_pointer_cast<LoadedViewController>(top());
  ASSERT_TRUE(lists);
  EXPECT_FALSE(lists->isArticle());
}

TEST_F(MyDownloadsTest, TheListsShowFinishedTitlesAndUnfinishedProgress) {
  guides()->updateOrInsertUrl("http://h/g1.pdf", fileNamed("g1.pdf"), 1, 2, "指南一", "10086");
  guides()->updateOrInsertUrl("http://h/g2.pdf", "", 0.45, 1, "指南二", "10086");
  guides()->updateOrInsertUrl("http://h/g3.pdf", fileNamed("g3.pdf"), 1, 2, "别人的指南", "20000");
  articles()->updateOrInsertUrl("http://h/a1", fileNamed("a1.pdf"), 0.3, 1, "文献一", "10086");
  auto lists = openLists(false);
  EXPECT_EQ(titles(lists->loadedArr()), (std::vector<std::string>{"指南一"}));
  EXPECT_EQ(titles(lists->loadingArr()), (std::vector<std::string>{"指南二"}));
  EXPECT_TRUE(harness->shows("指南一"));
  EXPECT_TRUE(harness->shows("0.45"));
  EXPECT_FALSE(harness->shows("别人的指南"));
  navigation->popViewControllerAnimated(false);
  settle();
  openLists(true);
  EXPECT_TRUE(harness->shows("0.00")) << "the literature store keeps no progress for the list";
}

TEST_F(MyDownloadsTest, TheTabButtonsAndThePagerSelectTheSameTab) {
  auto lists = openLists(false);
  auto done = buttonTagged(LoadedViewController::kDownloadedButtonTag);
  auto going = buttonTagged(LoadedViewController::kDownloadingButtonTag);
  ASSERT_TRUE(done && going);
  EXPECT_EQ(done->currentTitle(), "已下载");
  EXPECT_EQ(going->currentTitle(), "下载中");
  EXPECT_TRUE(done->isSelected());
  ASSERT_TRUE(harness->tap(going));
  settle();
  EXPECT_TRUE(going->isSelected());
  EXPECT_FALSE(done->isSelected());
  auto pager = std::dynamic_pointer_cast<ui::ScrollView>(tableTagged(LoadedViewController::kLoadedTableTag)->superview()->superview());
  ASSERT_TRUE(pager);
  const double width = ui::Screen::main().bounds().width();
  EXPECT_EQ(pager->contentOffset().x, width);
  ASSERT_TRUE(harness->tap(done));
  settle();
  EXPECT_EQ(pager->contentOffset().x, 0);
  // A half-page swipe that settles on the second page.
  pager->setContentOffset({width, 0});
  lists->scrollViewDidEndDecelerating(*pager);
  EXPECT_TRUE(going->isSelected());
  EXPECT_FALSE(done->isSelected());
}

TEST_F(MyDownloadsTest, AFinishedRowOpensTheViewerOnItsStoredFile) {
  const std::string file = fileNamed("g1.pdf");
  guides()->updateOrInsertUrl("http://h/g1.pdf", file, 1, 2, "指南一", "10086");
  openLists(false);
  ASSERT_TRUE(harness->tap("指南一"));
  settle();
  auto viewer = std::dynamic_pointer_cast<OpenPdfViewController>(top());
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->pdfUrl(), file);
}

TEST_F(MyDownloadsTest, ASwipeDeletesTheRowsRecordAndItsFile) {
  struct Case {
    bool article;
    bool finished;
  };
  const Case cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.article ? "literature" : "guide") + (c.finished ? " finished" : " unfinished"));
    const std::string file = fileNamed("doc.pdf");
    std::shared_ptr<DownloadRecordStore> store;
    if (c.article) store = articles(); else store = guides();
    store->updateOrInsertUrl("http://h/doc.pdf", file, c.finished ? 1 : 0.5, c.finished ? 2 : 1, "文档", "10086");
    auto lists = openLists(c.article);
    auto table = tableTagged(c.finished ? LoadedViewController::kLoadedTableTag : LoadedViewController::kLoadingTableTag);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->numberOfRowsInSection(0), 1);
    lists->commitEditingStyle(*table, ui::TableViewCell::EditingStyle::Delete, ui::IndexPath{0, 0});
    settle();
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(store->isExistUrl(c.article ? "文档" : "http://h/doc.pdf", "10086")) << "the record went";
    EXPECT_FALSE(base::files::exists(file)) << "the file goes with its record";
    navigation->popViewControllerAnimated(false);
    settle();
    lists = openLists(c.article);
    EXPECT_EQ(tableTagged(c.finished ? LoadedViewController::kLoadedTableTag : LoadedViewController::kLoadingTableTag)
                  ->numberOfRowsInSection(0),
              0)
        << "the next visit finds it gone";
    navigation->popViewControllerAnimated(false);
    settle();
  }
}

TEST_F(MyDownloadsTest, ASwipeKeepsAFileThatIsNotTheRowsAlone) {
  struct Case {
    const char* name;
    std::string file;
    bool otherDoctorsRecord;
  };
  const auto outside = sandbox.home() / "Documents" / "mine.pdf";
  base::files::writeAtomically(outside, "%PDF-1.4");
  const Case cases[] = {
      {"a file outside the download folder", outside.string(), false},
      {"a file another doctor's record names", fileNamed("shared.pdf"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    articles()->updateOrInsertUrl("http://h/doc.pdf", c.file, 1, 2, "文档", "10086");
    if (c.otherDoctorsRecord) articles()->updateOrInsertUrl("http://h/doc.pdf", c.file, 1, 2, "文档", "20000");
    auto lists = openLists(true);
    auto table = tableTagged(LoadedViewController::kLoadedTableTag);
    ASSERT_EQ(table->numberOfRowsInSection(0), 1);
    lists->commitEditingStyle(*table, ui::TableViewCell::EditingStyle::Delete, ui::IndexPath{0, 0});
    settle();
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(base::files::exists(c.file));
    navigation->popViewControllerAnimated(false);
    settle();
  }
}

// What lies in the home may have been put there by others: a swipe removes the record's file
// only as a regular file inside the home as resolved, never through a link leading out of it,
// never a folder; the record goes all the same.
TEST_F(MyDownloadsTest, ASwipeRemovesOnlyARegularFileInsideTheHome) {
  const auto folder = LiteratureScreens::downloadFolder();
  const auto outside = sandbox.home().parent_path() / (sandbox.home().filename().string() + "-outside");
  struct Case {
    const char* name;
    std::function<std::filesystem::path()> arrange;  // the outside or inner file that must stay
  };
  const Case cases[] = {
      {"the download folder is a link out of the home",
       [&] {
         std::filesystem::remove_all(folder);
         std::filesystem::create_directory_symlink(outside, folder);
         return outside / "doc.pdf";
       }},
      {"the file is a link to a file outside",
       [&] {
         std::filesystem::create_symlink(outside / "doc.pdf", folder / "doc.pdf");
         return outside / "doc.pdf";
       }},
      {"the file is a folder", [&] { return folder / "doc.pdf" / "inner.pdf"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(outside);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(outside);
    std::filesystem::create_directories(folder);
    const auto kept = c.arrange();
    ASSERT_TRUE(base::files::writeAtomically(kept, "%PDF-1.4"));
    guides()->updateOrInsertUrl("http://h/doc.pdf", (folder / "doc.pdf").string(), 1, 2, "文档", "10086");
    auto lists = openLists(false);
    auto table = tableTagged(LoadedViewController::kLoadedTableTag);
    ASSERT_EQ(table->numberOfRowsInSection(0), 1);
    lists->commitEditingStyle(*table, ui::TableViewCell::EditingStyle::Delete, ui::IndexPath{0, 0});
    settle();
    EXPECT_EQ(table->numberOfRowsInSection(0), 0) << "the record went";
    EXPECT_TRUE(base::files::exists(kept));
    navigation->popViewControllerAnimated(false);
    settle();
  }
  std::filesystem::remove_all(outside);
}

// Records keep the absolute paths of the home they were written in. In a home moved elsewhere
// that path leads nowhere; in a home copied while the original stays it leads to the original's
// file. Either way the record's file is the one of its name in this home's download folder: a
// row opens it and a swipe removes it, and the original's file is never opened or removed.
TEST_F(MyDownloadsTest, AHomeMovedOrCopiedOpensAndRemovesOnlyItsOwnFileOfTheRecordsName) {
  const auto original = sandbox.home().parent_path() / (sandbox.home().filename().string() + "-original");
  const auto theirs = original / "Library" / "Caches" / "BreakpointContinuingly" / "doc.pdf";
  const auto ours = LiteratureScreens::downloadFolder() / "doc.pdf";
  struct Case {
    const char* name;
    bool originalStays;
    bool ownFile;
  } cases[] = {{"moved", false, true}, {"copied", true, true}, {"copied without its file", true, false}};
  for (const auto& c : cases)
    for (bool article : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (article ? ", literature" : ", guide"));
      std::filesystem::remove_all(original);
      if (c.originalStays) {
        std::filesystem::create_directories(theirs.parent_path());
        std::ofstream(theirs, std::ios::binary) << "%PDF-1.4 the original's";
      }
      std::filesystem::remove(ours);
      if (c.ownFile) fileNamed("doc.pdf");
      std::shared_ptr<DownloadRecordStore> store;
      if (article) store = articles(); else store = guides();
      store->updateOrInsertUrl("http://h/doc.pdf", theirs.string(), 1, 2, "文档", "10086");
      if (article) {
        EXPECT_EQ(articles()->finishedFileOf("文档"), c.ownFile ? ours.string() : "") << "the record page opens it";
      }
      auto lists = openLists(article);
      auto table = tableTagged(LoadedViewController::kLoadedTableTag);
      ASSERT_EQ(table->numberOfRowsInSection(0), 1);
      lists->didSelectRowAtIndexPath(*table, ui::IndexPath{0, 0});
      settle();
      auto viewer = std::dynamic_pointer_cast<OpenPdfViewController>(top());
      ASSERT_TRUE(viewer);
      EXPECT_EQ(viewer->pdfUrl(), ours.string());
      navigation->popViewControllerAnimated(false);
      settle();
      lists->commitEditingStyle(*table, ui::TableViewCell::EditingStyle::Delete, ui::IndexPath{0, 0});
      settle();
      EXPECT_EQ(table->numberOfRowsInSection(0), 0);
      EXPECT_FALSE(store->isExistUrl(article ? "文档" : "http://h/doc.pdf", "10086")) << "the record went";
      EXPECT_FALSE(base::files::exists(ours)) << "this home's file goes with its record";
      if (c.originalStays) {
        EXPECT_EQ(base::files::read(theirs), "%PDF-1.4 the original's") << "the original's stays";
      }
      navigation->popViewControllerAnimated(false);
      settle();
    }
  std::filesystem::remove_all(original);
}

// A store that opens and passes the launch's checks may still refuse every new row: the write
// it refuses is handled as damage found at launch.
TEST_F(MyDownloadsTest, AStoreThatRefusesADownloadsRecordStartsAnewTellsOnceAndKeepsTheDownload) {
  const std::string& whole = kWholePdf;
  const ClinicGuideModel kept = guideTask("8");
  const ClinicGuideModel fresh = guideTask("9");
  const auto folder = LiteratureScreens::downloadFolder();
  base::files::createDirectories(folder);
  writeDownloaded(folder / kept.taskName, whole);
  base::files::writeAtomically(folder / fresh.taskName, whole.substr(0, 1000));
  guides()->updateOrInsertUrl(kept.downloadurl, (folder / kept.taskName).string(), 1, 2, "高血压指南", "10086");
  {
    auto database = db::Database::openAtPath(guides()->getPath());
    ASSERT_TRUE(database);
    ASSERT_TRUE(database->execute("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE TABLE "
                                  "sqlite_sequence(name seq)' WHERE name = 'sqlite_sequence'; PRAGMA writable_schema = OFF;"));
  }
  push(ui::ViewController::create());
  // As a guide's task records its start.
  LiteratureScreens::recordDownload(fresh.downloadurl, (folder / fresh.taskName).string(), 0.3, 1, "糖尿病指南",
                                    "10086");
  settle();
  EXPECT_EQ(harness->alerts().size(), 1u);
  EXPECT_EQ(alert(), "提示|下载记录已损坏,已重新开始保存");
  ASSERT_TRUE(harness->pressAlertButton("确定"));
  settle();
  auto lists = openLists(false);
  // Its record was written without the task, which keeps the title beside the file: listed by
  // its number until the server's list names it.
  EXPECT_EQ(titles(lists->loadedArr()), std::vector<std::string>{"临床指南(编号8)"}) << "the folder listed again";
  EXPECT_EQ(titles(lists->loadingArr()), std::vector<std::string>{"糖尿病指南"}) << "the download recorded";
  EXPECT_TRUE(harness->alerts().empty()) << "told once";
}

// A damaged store starts anew at launch: the doctor is told once, and the whole guide PDFs
// whose names say the guide and the doctor are listed again, by their numbers where no title
// was kept beside them.
TEST_F(MyDownloadsTest, ADamagedStoreStartsAnewTellsOnceAndListsTheGuidesTheFolderHolds) {
  const std::string& whole = kWholePdf;
  const auto mine = guideTask("8");
  const auto partial = guideTask("9");
  const auto others = guideTask("8", "20000");
  const auto folder = LiteratureScreens::downloadFolder();
  base::files::createDirectories(folder);
  writeDownloaded(folder / mine.taskName, whole);
  base::files::writeAtomically(folder / partial.taskName, whole.substr(0, 2000));
  writeDownloaded(folder / others.taskName, whole);
  writeDownloaded(folder / "id=qk-1=10086.pdf", whole);

  struct Damage {
    const char* name;
    std::string bytes;
  };
  const Damage damages[] = {
      {"not a database", "这不是数据库"},
      {"a header over junk pages", std::string("SQLite format 3\0", 16) + std::string(8192, '\x5a')},
  };
  // The launch's first screen stands when the doctor is told.
  push(ui::ViewController::create());
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.name);
    for (const char* store : {"downloadfile.sqlite", "articledownloadfile.sqlite"})
      base::files::writeAtomically(base::paths::documents() / store, damage.bytes);
    // The launch's steps.
    LiteratureScreens::createDownloadRecords();
    LiteratureScreens::createArticleStores();
    settle();
    EXPECT_EQ(harness->alerts().size(), 1u) << "told once for both stores";
    EXPECT_EQ(alert(), "提示|下载记录已损坏,已重新开始保存");
    ASSERT_TRUE(harness->pressAlertButton("确定"));
    settle();

    int asides = 0;
    for (const auto& entry : std::filesystem::directory_iterator(base::paths::documents()))
      asides += entry.path().filename().string().starts_with("downloadfile.sqlite#corrupt-") ? 1 : 0;
    EXPECT_GE(asides, 1) << "the damaged file is kept aside";

    auto lists = openLists(false);
    EXPECT_EQ(titles(lists->loadedArr()), std::vector<std::string>{"临床指南(编号8)"});
    EXPECT_TRUE(lists->loadingArr().empty()) << "a partial file waits for its download to resume";
    EXPECT_TRUE(RecordDownloader::create()->isExistUrl(mine.downloadurl, "10086")) << "the guide page finds its file";
    EXPECT_TRUE(RecordDownloader::create()->isExistUrl(others.downloadurl, "20000"));
    navigation->popViewControllerAnimated(false);
    settle();
  }
  LiteratureScreens::createDownloadRecords();
  LiteratureScreens::createArticleStores();
  settle();
  EXPECT_TRUE(harness->alerts().empty()) << "a sound store tells nothing";
}

// A guide's address holds the server's host and port, which change between starts (the demo
// server takes a new port each time): its record is found by its file all the same. The guide is
// listed once, its page finds it done, and its row's swipe removes every record of the doctor's
// of it and, while no other record names it, its file. A home an earlier start left with a
// second record of the file (titled by the file's name) lists it once, under the guide's title.
TEST_F(MyDownloadsTest, AGuideFetchedUnderAnotherServerAddressIsListedOnceAndDeletedWhole) {
  const auto folder = LiteratureScreens::downloadFolder();
  base::files::createDirectories(folder);
  struct Case {
    const char* name;
    bool strayRecord;
    bool otherDoctorsRecord;
    bool finished;
  };
  const Case cases[] = {
      {"finished", false, false, true},
      {"finished, a stray record of the file left", true, false, true},
      {"finished, another doctor's record names the file", false, true, true},
      {"unfinished", false, false, false},
      {"unfinished, a stray record of the file left", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}});
    const ClinicGuideModel then = guideTask("8");
    const std::string file = (folder / then.taskName).string();
    base::files::writeAtomically(file, c.finished ? kWholePdf : kWholePdf.substr(0, 2000));
    const int state = c.finished ? 2 : 1;
    const double progress = c.finished ? 1 : 0.5;
    LiteratureScreens::recordDownload(then.downloadurl, file, progress, state, "中国高血压防治指南", "10086");
    // As an earlier start under another base listed the file again, by its name.
    std::string elsewhere = then.downloadurl;
    elsewhere.replace(0, server.baseURL().size(), "https://api.example.org/");
    const std::string insert =
        "insert into downloadFile (fileUrl,filePath,progree,state,title,userid) values (?,?,?,?,?,?)";
    if (c.strayRecord) {
      ASSERT_TRUE(guides()->db()->execute(insert, elsewhere, file, progress, state, then.taskName, "10086"));
    }
    if (c.otherDoctorsRecord) {
      ASSERT_TRUE(guides()->db()->execute(insert, then.downloadurl, file, 1.0, 2, "中国高血压防治指南", "20000"));
    }

    // The next start, its server on another port.
    testing_support::FakeApiServer later;
    sandbox.setSettings({{"APIBaseURL", later.baseURL()}});
    LiteratureScreens::createDownloadRecords();
    LiteratureScreens::createArticleStores();
    const ClinicGuideModel now = guideTask("8");
    ASSERT_NE(now.downloadurl, then.downloadurl);
    ASSERT_EQ(now.taskName, then.taskName);
    EXPECT_EQ(now.state(), c.finished ? DownloadTask::Done : DownloadTask::Idle) << "the guide's page finds its record";
    // An unfinished one reads as paused at the start, and is listed once its download goes on.
    if (!c.finished) LiteratureScreens::recordDownload(now.downloadurl, file, 0.5, 1, "中国高血压防治指南", "10086");

    auto lists = openLists(false);
    const int tag = c.finished ? LoadedViewController::kLoadedTableTag : LoadedViewController::kLoadingTableTag;
    EXPECT_EQ(titles(c.finished ? lists->loadedArr() : lists->loadingArr()),
              std::vector<std::string>{"中国高血压防治指南"});
    EXPECT_TRUE((c.finished ? lists->loadingArr() : lists->loadedArr()).empty());
    auto table = tableTagged(tag);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->numberOfRowsInSection(0), 1);
    lists->commitEditingStyle(*table, ui::TableViewCell::EditingStyle::Delete, ui::IndexPath{0, 0});
    settle();
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(guides()->isExistUrl(now.downloadurl, "10086")) << "no record of the doctor's is left";
    EXPECT_FALSE(guides()->isExistUrl(then.downloadurl, "10086"));
    EXPECT_EQ(base::files::exists(file), c.otherDoctorsRecord) << "the file goes with the last record naming it";
    navigation->popViewControllerAnimated(false);
    settle();
    lists = openLists(false);
    EXPECT_TRUE(lists->loadedArr().empty());
    EXPECT_TRUE(lists->loadingArr().empty());
    navigation->popViewControllerAnimated(false);
    settle();
    guides()->deleteRecord(file, false, "20000");
    EXPECT_FALSE(base::files::exists(file));
  }
}

// A start lists again every download it listed before, in the same order, whatever server
// address each was fetched from, each file once; the whole guide PDFs no record names are
// listed after them, and a later start changes nothing of it.
TEST_F(MyDownloadsTest, AStartListsAgainEveryDownloadItListedBeforeInItsOrder) {
  const auto folder = LiteratureScreens::downloadFolder();
  base::files::createDirectories(folder);
  std::vector<std::string> expected;
  testing_support::FakeApiServer earlier;
  for (int i = 0; i < 30; ++i) {
    // Half of them fetched while the server stood at another address.
    if (i == 15) sandbox.setSettings({{"APIBaseURL", earlier.baseURL()}});
    const ClinicGuideModel guide = guideTask(std::to_string(100 + i));
    const auto file = folder / guide.taskName;
    writeDownloaded(file, kWholePdf);
    LiteratureScreens::recordDownload(guide.downloadurl, file.string(), 1, 2, "指南" + std::to_string(i), "10086");
    expected.push_back("指南" + std::to_string(i) + "|" + file.string());
    if (i == 10) {
      const ClinicGuideModel others = guideTask("100", "20000");
      writeDownloaded(folder / others.taskName, kWholePdf);
      LiteratureScreens::recordDownload(others.downloadurl, (folder / others.taskName).string(), 1, 2, "别人的", "20000");
    }
    // As an earlier start listed the file again, by its name.
    if (i == 5) {
      ASSERT_TRUE(guides()->db()->execute(
          "insert into downloadFile (fileUrl,filePath,progree,state,title,userid) values (?,?,?,?,?,?)",
          "https://api.example.org/x?c=download&a=download&id=105&userid=10086", file.string(), 1.0, 2,
          guide.taskName, "10086"));
    }
  }
  const ClinicGuideModel unfinished = guideTask("200");
  base::files::writeAtomically(folder / unfinished.taskName, kWholePdf.substr(0, 2000));
  LiteratureScreens::recordDownload(unfinished.downloadurl, (folder / unfinished.taskName).string(), 0.5, 1, "未完",
                                    "10086");
  // Whole files that lost their records (listed by their numbers: no title was kept beside
  // them), and a partial one.
  std::set<std::string> unrecorded;
  for (const char* id : {"900", "901"}) {
    const ClinicGuideModel lost = guideTask(id);
    writeDownloaded(folder / lost.taskName, kWholePdf);
    unrecorded.insert("临床指南(编号" + std::string(id) + ")|" + (folder / lost.taskName).string());
  }
  base::files::writeAtomically(folder / guideTask("902").taskName, kWholePdf.substr(0, 2000));

  auto listed = [&] {
    std::vector<std::string> rows;
    for (const auto& guide : guides()->downloadedPdf()) rows.push_back(guide->title + "|" + guide->fileUrl);
    return rows;
  };
  auto records = [&] {
    auto count = guides()->db()->query("select count(*) from downloadFile");
    return count.next() ? count.integer(0) : -1;
  };
  std::vector<std::string> first;
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "the first start" : "the next start");
    testing_support::FakeApiServer now;
    sandbox.setSettings({{"APIBaseURL", now.baseURL()}});
    LiteratureScreens::createDownloadRecords();
    LiteratureScreens::createArticleStores();
    const auto rows = listed();
    ASSERT_EQ(rows.size(), expected.size() + unrecorded.size());
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 30), expected);
    EXPECT_EQ(std::set<std::string>(rows.begin() + 30, rows.end()), unrecorded) << "listed after the others";
    ASSERT_EQ(guides()->downloadingPdf().size(), 0u) << "the stopped download reads as paused";
    EXPECT_EQ(guideTask("200").state(), DownloadTask::Idle);
    for (int i = 0; i < 30; ++i)
      EXPECT_EQ(guideTask(std::to_string(100 + i)).state(), DownloadTask::Done) << "the guide's page finds it done";
    if (start == 0) {
      first = rows;
      EXPECT_EQ(records(), 30 + 1 + 1 + 1 + 2) << "the two lost files recorded, nothing else";
    } else {
      EXPECT_EQ(rows, first) << "the same list in the same order";
      EXPECT_EQ(records(), 30 + 1 + 1 + 1 + 2) << "nothing recorded twice";
    }
  }
}

// A list reads as far as it is shown: a page more than a screenful when it opens, the next as it
// is scrolled near its end, until every row is there, in the table's order and each file once
// (under the guide's title where a later record of the file has it); a row's swipe on the way
// leaves the others.
TEST_F(MyDownloadsTest, TheListReadsAPageAndReadsOnAsItIsScrolled) {
  constexpr int kGuides = 60;
  const ClinicGuideModel stray = guideTask("100");
  const std::string strayFile = (LiteratureScreens::downloadFolder() / stray.taskName).string();
  const std::string insert =
      "insert into downloadFile (fileUrl,filePath,progree,state,title,userid) values (?,?,?,?,?,?)";
  // As an earlier start listed the first guide's file again, by its name.
  ASSERT_TRUE(guides()->db()->execute(insert, stray.downloadurl, strayFile, 1.0, 2, stray.taskName, "10086"));
  std::vector<std::string> expected{"指南0"};
  for (int i = 1; i < kGuides; ++i) {
    const ClinicGuideModel guide = guideTask(std::to_string(100 + i));
    LiteratureScreens::recordDownload(guide.downloadurl,
                                      (LiteratureScreens::downloadFolder() / guide.taskName).string(), 1, 2,
                                      "指南" + std::to_string(i), "10086");
    expected.push_back("指南" + std::to_string(i));
  }
  ASSERT_TRUE(guides()->db()->execute(insert, "https://api.example.org/x?c=download&a=download&id=100&userid=10086",
                                      strayFile, 1.0, 2, "指南0", "10086"));

  auto lists = openLists(false);
  auto table = tableTagged(LoadedViewController::kLoadedTableTag);
  ASSERT_TRUE(table);
  const int opened = table->numberOfRowsInSection(0);
  EXPECT_LT(opened, kGuides) << "not read past the first page";
  EXPECT_GT(static_cast<double>(opened) * LoadedViewController::kRowHeight, table->bounds().height())
      << "more than a screenful";
  auto shown = titles(lists->loadedArr());
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(opened));
  EXPECT_EQ(std::vector<std::string>(shown.begin() + 1, shown.end()),
            std::vector<std::string>(expected.begin() + 1, expected.begin() + opened));
  EXPECT_TRUE(harness->shows("指南1"));

  // Scrolled a little, nothing more is read; scrolled to the end, the next page is.
  table->setContentOffset({0, LoadedViewController::kRowHeight}, false);
  settle();
  EXPECT_EQ(table->numberOfRowsInSection(0), opened);
  for (int pages = 0; pages < kGuides; ++pages) {
    const int before = table->numberOfRowsInSection(0);
    table->setContentOffset({0, std::max(0.0, table->contentSize().height - table->bounds().height())}, false);
    settle();
    if (table->numberOfRowsInSection(0) == before) break;
  }
  EXPECT_EQ(titles(lists->loadedArr()), expected);
  EXPECT_EQ(table->numberOfRowsInSection(0), kGuides);
  EXPECT_TRUE(harness->shows("指南59"));

  lists->commitEditingStyle(*table, ui::TableViewCell::EditingStyle::Delete, ui::IndexPath{0, 30});
  settle();
  expected.erase(expected.begin() + 30);
  EXPECT_EQ(titles(lists->loadedArr()), expected);
  EXPECT_EQ(table->numberOfRowsInSection(0), kGuides - 1);
  EXPECT_TRUE(lists->loadingArr().empty());
}

// A guide that goes on downloading after a start under another address moves its one record:
// the record names the address it comes from now, and the list holds it once.
TEST_F(MyDownloadsTest, AGuideRecordedAgainUnderAnotherAddressKeepsOneRecord) {
  const ClinicGuideModel then = guideTask("8");
  const std::string file = (LiteratureScreens::downloadFolder() / then.taskName).string();
  LiteratureScreens::recordDownload(then.downloadurl, file, 0.25, 1, "中国高血压防治指南", "10086");
  testing_support::FakeApiServer later;
  sandbox.setSettings({{"APIBaseURL", later.baseURL()}});
  const ClinicGuideModel now = guideTask("8");
  EXPECT_NEAR(now.progress(), 0.25, 1e-6);
  LiteratureScreens::recordDownload(now.downloadurl, file, 1, 2, "中国高血压防治指南", "10086");
  auto rows = guides()->db()->query("select fileUrl, state from downloadFile");
  ASSERT_TRUE(rows.next());
  EXPECT_EQ(rows.text("fileUrl"), now.downloadurl);
  EXPECT_EQ(rows.integer("state"), 2);
  EXPECT_FALSE(rows.next()) << "one record of the file";
}

// The launch lists again only the guide files that a record says are whole: an incrementally
// saved PDF holds an end marker after each revision, so one cut after an earlier revision looks
// whole. A download keeps its record from before the file's first byte, so a file without one,
// or whose record knows fewer bytes than its total, or other bytes than the file holds, is a
// partial one, whatever it looks like.
TEST_F(MyDownloadsTest, TheLaunchListsAgainOnlyAFileARecordSaysIsWhole) {
  constexpr std::size_t kTotal = 817617;
  constexpr std::size_t kCut = 553740;
  // Two revisions, each ending in its end marker; the first ends at the cut.
  std::string pdf = "%PDF-1.7\n";
  pdf += std::string(kCut - pdf.size() - 7, 'a') + "\n%%EOF\n";
  pdf += std::string(kTotal - pdf.size() - 7, 'b') + "\n%%EOF\n";
  ASSERT_EQ(pdf.size(), kTotal);
  const std::string cut = pdf.substr(0, kCut);
  ASSERT_EQ(cut.substr(cut.size() - 6), "%%EOF\n");
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::string> record;  // what lies beside the file, as stored
    bool listed;
  };
  const auto recordOf = [](const std::string& kept, std::optional<std::uint64_t> total) {
    return net::ResumeRecord{"\"v1\"", total, kept.size(), net::sha256Hex(kept)}.text();
  };
  std::string changed = pdf;
  changed[kCut + 10] = 'c';
  const Case cases[] = {
      {"cut after its first revision, its record beside it", cut, recordOf(cut, kTotal), false},
      {"cut, its record stating no total", cut, recordOf(cut, std::nullopt), false},
      {"cut, a record that reads as nothing", cut, std::string("junk"), false},
      {"whole, its record knowing the bytes up to the cut", pdf, recordOf(cut, kTotal), false},
      {"whole, no record", pdf, std::nullopt, false},
      {"cut, no record", cut, std::nullopt, false},
      {"cut, a record saying whole the bytes up to the cut", cut, recordOf(cut, kCut), true},
      {"whole, its record saying it is whole", pdf, recordOf(pdf, kTotal), true},
      {"whole, a record saying whole other bytes", changed, recordOf(pdf, kTotal), false},
  };
  const auto folder = LiteratureScreens::downloadFolder();
  base::files::createDirectories(folder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ClinicGuideModel guide = guideTask("12");
    const auto file = folder / guide.taskName;
    ASSERT_TRUE(base::files::writeAtomically(file, c.bytes));
    if (c.record) {
      ASSERT_TRUE(base::files::writeAtomically(net::ResumeRecord::pathOf(file), *c.record));
    }
    // The store lost its records: the launch lists again what the folder holds.
    ASSERT_TRUE(guides()->db()->execute("delete from downloadFile"));
    LiteratureScreens::createDownloadRecords();
    auto lists = openLists(false);
    EXPECT_EQ(lists->loadedArr().size(), c.listed ? 1u : 0u);
    EXPECT_EQ(guideTask("12").state(), c.listed ? DownloadTask::Done : DownloadTask::Idle)
        << "the guide's page offers to open only a whole file";
    navigation->popViewControllerAnimated(false);
    settle();
    base::files::removeFileInHome(net::ResumeRecord::pathOf(file));
    base::files::removeFileInHome(file);
  }
}

// A store that is a link (to a database outside the home, soft or hard) is a damaged one: at
// launch it goes aside, the doctor is told, and the downloads are recorded in a store of the
// home's own; the database outside gains no row. One that cannot be moved aside (a folder holds
// its name) is not used, and the doctor is told all the same.
TEST_F(MyDownloadsTest, AStoreThatIsALinkOrCannotBeMovedAsideIsToldAndNothingIsWrittenOutside) {
  namespace fs = std::filesystem;
  const fs::path outside = sandbox.home().parent_path() / (sandbox.home().filename().string() + "-outside");
  const fs::path theirs = outside / "downloadfile.sqlite";
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> place;
    bool used;
  };
  const std::vector<Case> cases = {
      {"a link to a database outside", [&](const fs::path& store) { fs::create_symlink(theirs, store); }, true},
      {"a hard link to a database outside", [&](const fs::path& store) { fs::create_hard_link(theirs, store); }, true},
      {"a folder", [](const fs::path& store) { fs::create_directories(store / "inner"); }, false},
  };
  // A store that could not be moved aside starts nothing anew, and says so.
  const auto told = [](bool used) {
    return std::string("提示|") + (used ? "下载记录已损坏,已重新开始保存" : "下载记录已损坏,暂时无法保存");
  };
  push(ui::ViewController::create());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(outside);
    {
      auto database = db::Database::openAtPath(theirs);
      ASSERT_TRUE(database);
      ASSERT_TRUE(database->execute(
          "CREATE TABLE downloadFile (fileUrl text, filePath text, progree real, title text, userid text, state int)"));
    }
    const auto before = base::files::read(theirs);
    const fs::path store = guides()->getPath();
    fs::remove(store);
    c.place(store);
    // The launch's steps.
    LiteratureScreens::createDownloadRecords();
    LiteratureScreens::createArticleStores();
    settle();
    EXPECT_EQ(alert(), told(c.used));
    ASSERT_TRUE(harness->pressAlertButton("确定"));
    settle();
    LiteratureScreens::recordDownload("http://h/g1.pdf", fileNamed("g1.pdf"), 1, 2, "指南一", "10086");
    if (!c.used) {
      settle();
      EXPECT_EQ(alert(), "") << "what could not be moved aside was told already";
    }
    EXPECT_EQ(base::files::read(theirs), before) << "the database outside gains no row";
    EXPECT_EQ(guides()->isExistUrl("指南一", "10086") || guides()->isExistUrl("http://h/g1.pdf", "10086"), c.used);
    EXPECT_EQ(fs::is_directory(store), !c.used);
    fs::remove_all(store);
    fs::remove_all(outside);
  }
}

// A store that only cannot be opened at launch (another program holds it locked, an I/O error)
// is kept as it is: the doctor is told it cannot be read now, not that it was damaged, and once
// it opens again its records are listed, nothing told twice. On a read-only home the stores read
// as they stand (reading needs no write): their records list at once, and the first record the
// home does not take is told as a condition that lasts; it is kept once the home takes writes.
TEST_F(MyDownloadsTest, AStoreThatCannotBeOpenedAtLaunchIsKeptToldAndListedLater) {
  using testing_support::FailingStorage;
  struct Case {
    const char* name;
    std::function<std::function<void()>()> trouble;  // sets it up; gives what ends it
    std::string told;
    bool readsMeanwhile;
  };
  const std::vector<Case> cases = {
      {"locked by another program",
       [] {
         auto other = std::make_shared<sqlite3*>(nullptr);
         sqlite3_open(guides()->getPath().c_str(), other.get());
         EXPECT_EQ(sqlite3_exec(*other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
         return [other] { sqlite3_close(*other); };
       },
       "提示|下载记录暂时无法读取或保存,稍后将重试", false},
      {"an I/O error",
       [] {
         auto storage = std::make_shared<FailingStorage>();
         storage->set(FailingStorage::Fault::IoError);
         return [storage]() mutable { storage.reset(); };
       },
       "提示|下载记录暂时无法读取或保存,稍后将重试\n搜索记录暂时无法读取或保存,稍后将重试", false},
      // Lasts until someone changes it: told so, never as passing.
      {"a read-only home",
       [] {
         auto readOnly = std::make_shared<base::files::FailingFileCalls>(
             std::vector<base::files::FileCallFault>{{EROFS, base::files::FileCall::Open}});
         return [readOnly]() mutable { readOnly.reset(); };
       },
       "提示|手机存储无法写入,下载记录无法保存", true},
  };
  guides()->updateOrInsertUrl("http://h/g1.pdf", fileNamed("g1.pdf"), 1, 2, "指南一", "10086");
  const std::string second = fileNamed("g2.pdf");
  push(ui::ViewController::create());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> listed = {"指南一"};
    {
      auto end = c.trouble();
      // The launch's steps.
      LiteratureScreens::createDownloadRecords();
      LiteratureScreens::createArticleStores();
      settle();
      if (c.readsMeanwhile) {
        EXPECT_TRUE(harness->alerts().empty()) << "nothing failed yet";
        auto lists = openLists(false);
        EXPECT_EQ(titles(lists->loadedArr()), listed) << "the records read";
        navigation->popViewControllerAnimated(false);
        settle();
        guides()->updateOrInsertUrl("http://h/g2.pdf", second, 1, 2, "指南二", "10086");
        listed.push_back("指南二");
        settle();
      }
      EXPECT_EQ(harness->alerts().size(), 1u) << "one alert for all the stores";
      EXPECT_EQ(alert(), c.told);
      ASSERT_TRUE(harness->pressAlertButton("确定"));
      settle();
      end();
    }
    for (const auto& entry : std::filesystem::directory_iterator(base::paths::documents()))
      EXPECT_EQ(entry.path().filename().string().find("#corrupt-"), std::string::npos) << entry.path();
    auto lists = openLists(false);
    EXPECT_EQ(titles(lists->loadedArr()), listed) << "the records were kept";
    EXPECT_TRUE(harness->alerts().empty()) << "a store that works again tells nothing";
    navigation->popViewControllerAnimated(false);
    settle();
  }
}

// A download's record that cannot be written (the phone's storage full) is told to the doctor,
// and the download is listed once the store works again; a whole guide PDF that lost its record
// in an earlier run is listed at the next launch.
TEST_F(MyDownloadsTest, ARecordThatCannotBeWrittenIsToldAndTheDownloadListedLater) {
  using testing_support::FailingStorage;
  const std::string& whole = kWholePdf;
  const ClinicGuideModel first = guideTask("8");
  const ClinicGuideModel second = guideTask("9");
  const auto folder = LiteratureScreens::downloadFolder();
  base::files::createDirectories(folder);
  base::files::writeAtomically(folder / first.taskName, whole);
  push(ui::ViewController::create());
  {
    FailingStorage storage;
    storage.set(FailingStorage::Fault::Full);
    // As a guide's task records its end.
    LiteratureScreens::recordDownload(first.downloadurl, (folder / first.taskName).string(), 1, 2, "高血压指南",
                                      "10086");
    settle();
    EXPECT_EQ(alert(), "提示|手机存储空间已满,下载记录暂时无法保存");
    ASSERT_TRUE(harness->pressAlertButton("确定"));
    settle();
  }
  auto lists = openLists(false);
  EXPECT_EQ(titles(lists->loadedArr()), std::vector<std::string>{"高血压指南"}) << "written once the store works";
  EXPECT_TRUE(harness->alerts().empty());
  navigation->popViewControllerAnimated(false);
  settle();

  // The second guide's record was lost with the run that downloaded it.
  writeDownloaded(folder / second.taskName, whole);
  LiteratureScreens::createDownloadRecords();
  LiteratureScreens::createArticleStores();
  settle();
  EXPECT_TRUE(harness->alerts().empty());
  lists = openLists(false);
  EXPECT_EQ(titles(lists->loadedArr()), (std::vector<std::string>{"高血压指南", "临床指南(编号9)"}));
}

// A store's connection that SQLite opened to read, because its open to write met a full phone or
// an I/O error that passed, writes the next record once the storage takes writes again: it is not
// kept refusing every write of the session.
TEST_F(MyDownloadsTest, AConnectionOpenedToReadForAFailedOpenWritesOnceTheStorageTakesWritesAgain) {
  const auto folder = LiteratureScreens::downloadFolder();
  base::files::createDirectories(folder);
  push(ui::ViewController::create());
  int guide = 20;
  for (const int errnum : {ENOSPC, EIO}) {
    SCOPED_TRACE(std::strerror(errnum));
    const ClinicGuideModel task = guideTask(std::to_string(++guide));
    const std::string title = "指南" + std::to_string(guide);
    // The download under way is recorded; then its document is whole.
    RecordDownloader::create()->updateOrInsertUrl(task.downloadurl, (folder / task.taskName).string(), 0,
                                                  ClinicGuideModel::Downloading, title, "10086");
    base::files::writeAtomically(folder / task.taskName, kWholePdf);
    const auto store = RecordDownloader::create();
    {
      base::files::FailingFileCalls failing({{errnum, base::files::FileCall::Open, "downloadfile.sqlite", 0, 1}});
      EXPECT_TRUE(store->isExistUrl(task.downloadurl, "10086"));
      ASSERT_EQ(failing.failed(), 1u) << "the connection's open to write failed";
    }
    store->updateOrInsertUrl(task.downloadurl, (folder / task.taskName).string(), 1, ClinicGuideModel::Done, title,
                             "10086");
    settle();
    EXPECT_TRUE(harness->alerts().empty()) << testing::PrintToString(harness->alerts());
    // On the disk, as the next start reads it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(store->getPath().c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* state = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "select state from downloadFile where fileUrl = ?", -1, &state, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(state, 1, task.downloadurl.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(state), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(state, 0), static_cast<int>(ClinicGuideModel::Done)) << "recorded done at once";
    sqlite3_finalize(state);
    sqlite3_close(other);
  }
}

// A guide's title is kept beside its file with its record, before the file's first byte: a
// start that finds the file whole without its record (the store set aside as damaged, the record
// lost with the run that could not write it) lists it under its title, never its file's name.
// A file an older start left without a kept title is listed by its number until the server's
// list names the guide, and keeps that title from then on.
TEST_F(MyDownloadsTest, ARelistedGuideKeepsItsTitle) {
  const auto folder = LiteratureScreens::downloadFolder();
  base::files::createDirectories(folder);
  const ClinicGuideModel guide = guideTask("8");
  const auto file = folder / guide.taskName;
  const std::string path = file.string();
  const auto damageStore = [&] { ASSERT_TRUE(base::files::writeAtomically(guides()->getPath(), "这不是数据库")); };
  const auto loseRecords = [&] { ASSERT_TRUE(guides()->db()->execute("delete from downloadFile")); };
  struct Case {
    const char* what;
    std::function<void()> lose;
  } cases[] = {{"the store set aside as damaged", damageStore}, {"the record lost with its run", loseRecords}};
  push(ui::ViewController::create());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // As the guide's task records its start, then its end once the file is whole.
    LiteratureScreens::recordDownload(guide.downloadurl, path, 0, DownloadTask::Downloading, "中国高血压防治指南",
                                      "10086");
    writeDownloaded(file, kWholePdf);
    LiteratureScreens::recordDownload(guide.downloadurl, path, 1, DownloadTask::Done, "中国高血压防治指南", "10086");
    c.lose();
    LiteratureScreens::createDownloadRecords();
    LiteratureScreens::createArticleStores();
    settle();
    while (!harness->alerts().empty() && harness->pressAlertButton("确定")) settle();
    auto lists = openLists(false);
    EXPECT_EQ(titles(lists->loadedArr()), std::vector<std::string>{"中国高血压防治指南"});
    navigation->popViewControllerAnimated(false);
    settle();
    ASSERT_TRUE(guides()->deleteRecord(path, false, "10086"));
    EXPECT_FALSE(base::files::exists(GuideTitle::pathOf(file))) << "the title goes with the file";
  }

  // An older start's file, whole, kept no title.
  writeDownloaded(file, kWholePdf);
  loseRecords();
  LiteratureScreens::createDownloadRecords();
  auto lists = openLists(false);
  EXPECT_EQ(titles(lists->loadedArr()), std::vector<std::string>{"临床指南(编号8)"}) << "never the file's name";
  navigation->popViewControllerAnimated(false);
  settle();
  // The guide list names it, as every screen that lists guides prepares their tasks.
  ClinicGuideModel listed;
  listed.id = "8";
  listed.title = "中国高血压防治指南";
  ReferencesScreens::setUpGuideTask(listed, "10086");
  EXPECT_EQ(listed.state(), DownloadTask::Done);
  lists = openLists(false);
  EXPECT_EQ(titles(lists->loadedArr()), std::vector<std::string>{"中国高血压防治指南"});
  navigation->popViewControllerAnimated(false);
  settle();
  loseRecords();
  LiteratureScreens::createDownloadRecords();
  lists = openLists(false);
  EXPECT_EQ(titles(lists->loadedArr()), std::vector<std::string>{"中国高血压防治指南"}) << "kept beside the file since";
  EXPECT_TRUE(harness->alerts().empty());
}

// A title the storage refuses to keep beside the file of a download done is told as the record's,
// and kept at the task's next record. (Under way, the download tells what the storage did to it.)
TEST_F(MyDownloadsTest, ATitleThePhoneCannotKeepIsToldAsTheRecords) {
  const auto folder = LiteratureScreens::downloadFolder();
  base::files::createDirectories(folder);
  const ClinicGuideModel guide = guideTask("8");
  const auto file = folder / guide.taskName;
  push(ui::ViewController::create());
  const struct {
    int errnum;
    const char* told;
  } cases[] = {{ENOSPC, "提示|手机存储空间已满,下载记录暂时无法保存"},
               {EROFS, "提示|手机存储无法写入,下载记录无法保存"},
               {EIO, "提示|下载记录暂时无法读取或保存,稍后将重试"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    {
      base::files::FailingFileCalls refused({{c.errnum, base::files::FileCall::Open, "." + guide.taskName + ".title"}});
      LiteratureScreens::recordDownload(guide.downloadurl, file.string(), 1, DownloadTask::Done,
                                        "中国高血压防治指南", "10086");
      settle();
      EXPECT_GT(refused.failed(), 0u);
    }
    EXPECT_EQ(alert(), c.told);
    ASSERT_TRUE(harness->pressAlertButton("确定"));
    settle();
    EXPECT_FALSE(GuideTitle::read(file));
    LiteratureScreens::recordDownload(guide.downloadurl, file.string(), 1, DownloadTask::Done,
                                      "中国高血压防治指南", "10086");
    settle();
    EXPECT_EQ(GuideTitle::read(file), "中国高血压防治指南") << "kept at the next record";
    EXPECT_TRUE(harness->alerts().empty());
    ASSERT_TRUE(GuideTitle::remove(file));
  }
}

// A link at the store's journal name (dangling, or leading out of the home) would stop every
// write: at launch it goes aside, and the next download is recorded and listed.
TEST_F(MyDownloadsTest, ALinkAtTheStoresJournalGoesAsideAndTheDownloadIsListed) {
  namespace fs = std::filesystem;
  const fs::path journal = guides()->getPath().string() + "-journal";
  fs::create_symlink(sandbox.home() / "nowhere", journal);
  push(ui::ViewController::create());
  LiteratureScreens::createDownloadRecords();
  LiteratureScreens::createArticleStores();
  settle();
  EXPECT_TRUE(harness->alerts().empty()) << "nothing of the store's own was lost";
  LiteratureScreens::recordDownload("http://h/g2.pdf", fileNamed("g2.pdf"), 1, 2, "指南二", "10086");
  settle();
  EXPECT_TRUE(harness->alerts().empty());
  auto lists = openLists(false);
  EXPECT_EQ(titles(lists->loadedArr()), std::vector<std::string>{"指南二"});
  EXPECT_TRUE(fs::is_symlink(journal.string() + "#link")) << "the link itself went aside";
  EXPECT_FALSE(fs::exists(sandbox.home() / "nowhere"));
}

// The download stores and the search history damaged at one launch: one alert names each.
TEST_F(MyDownloadsTest, StoresDamagedAtOneLaunchAreToldInOneAlertNamingEach) {
  for (const char* store : {"downloadfile.sqlite", "articledownloadfile.sqlite", "Article.sqlite"})
    base::files::writeAtomically(base::paths::documents() / store, "这不是数据库");
  push(ui::ViewController::create());
  LiteratureScreens::createDownloadRecords();
  LiteratureScreens::createArticleStores();
  settle();
  EXPECT_EQ(harness->alerts().size(), 1u);
  EXPECT_EQ(alert(), "提示|下载记录已损坏,已重新开始保存\n搜索记录已损坏,已重新开始保存");
  ASSERT_TRUE(harness->pressAlertButton("确定"));
  settle();
  DataBase::sharedDemoDB()->insertArticleWithArticle("高血压");
  EXPECT_EQ(DataBase::sharedDemoDB()->selectAllArticle(), std::vector<std::string>{"高血压"});
}

// The download folder linked out of the home: the launch moves the link aside (what it leads to
// stays as it was) and makes a folder of the home's own, where the downloads then land.
TEST_F(MyDownloadsTest, ADownloadFolderLinkedOutOfTheHomeGoesAsideAtLaunch) {
  namespace fs = std::filesystem;
  const fs::path outside = sandbox.home().parent_path() / (sandbox.home().filename().string() + "-outside");
  const fs::path folder = LiteratureScreens::downloadFolder();
  ASSERT_TRUE(base::files::writeAtomically(outside / "theirs.pdf", "theirs"));
  fs::remove_all(folder);
  fs::create_directory_symlink(outside, folder);
  LiteratureScreens::createDownloadRecords();
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder)));
  EXPECT_EQ(fs::read_symlink(folder.string() + "#link"), outside);
  fileNamed("g1.pdf");
  EXPECT_TRUE(fs::is_regular_file(folder / "g1.pdf"));
  EXPECT_EQ(base::files::read(outside / "theirs.pdf"), "theirs");
  EXPECT_FALSE(fs::exists(outside / "g1.pdf"));
  fs::remove_all(outside);
}

TEST_F(MyDownloadsTest, AFailingDeleteKeepsTheRowAndBackPops) {
  guides()->updateOrInsertUrl("http://h/g1.pdf", fileNamed("g1.pdf"), 1, 2, "指南一", "10086");
  auto lists = openLists(false);
  auto table = tableTagged(LoadedViewController::kLoadedTableTag);
  ASSERT_EQ(table->numberOfRowsInSection(0), 1);
  auto database = db::Database::openAtPath(guides()->getPath());
  ASSERT_TRUE(database);
  ASSERT_TRUE(database->execute("drop table downloadFile"));
  lists->commitEditingStyle(*table, ui::TableViewCell::EditingStyle::Delete, ui::IndexPath{0, 0});
  settle();
  EXPECT_EQ(table->numberOfRowsInSection(0), 1) << "the statement failed: the row stays";
  lists->comeBack();
  settle();
  EXPECT_NE(top(), lists);
}

TEST_F(MyDownloadsTest, RowsWithoutTitleOrPathShowEmptyAndOpenTheViewersError) {
  auto database = db::Database::openAtPath(guides()->getPath());
  ASSERT_TRUE(database);
  ASSERT_TRUE(database->execute(
      "insert into downloadFile (fileUrl,filePath,progree,state,title,userid) values (NULL,NULL,1,2,NULL,'10086')"));
  auto lists = openLists(false);
  ASSERT_EQ(lists->loadedArr().size(), 1u);
  EXPECT_EQ(lists->loadedArr()[0].title, "");
  lists->didSelectRowAtIndexPath(*tableTagged(LoadedViewController::kLoadedTableTag), ui::IndexPath{0, 0});
  settle();
  ASSERT_TRUE(std::dynamic_pointer_cast<OpenPdfViewController>(top()));
  EXPECT_TRUE(harness->shows("文档加载失败"));
}

// ---- The progress download button ----

TEST_F(MyDownloadsTest, TheProgressButtonTitlesAndDrawsHowFarItCame) {
  auto button = ZVProgressView::create({0, 0, 100, 80});
  EXPECT_FALSE(button->loadBtn()->currentTitle().size());
  EXPECT_FALSE(button->progressArc());
  button->setProgress(0.45);
  EXPECT_EQ(button->loadBtn()->currentTitle(), "45.00%");
  auto arc = button->progressArc();
  ASSERT_TRUE(arc);
  EXPECT_DOUBLE_EQ(arc->startAngle, -std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(arc->endAngle, 0.45 * 2 * std::numbers::pi - std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(arc->radius, 0.6 * 80 - 5);
  EXPECT_DOUBLE_EQ(arc->center.x, 50);
  EXPECT_DOUBLE_EQ(arc->center.y, 40);
}

TEST_F(MyDownloadsTest, TheProgressButtonRefusesNamesThatLeaveTheDocumentsFolder) {
  for (const char* bad : {"", "../x.pdf", "/etc/x", "a/b.pdf", "..", "x..pdf"})
    EXPECT_FALSE(ZVProgressView::destinationFor(bad)) << bad;
  EXPECT_EQ(ZVProgressView::destinationFor("guide.pdf"), base::paths::documents() / "guide.pdf");
}

// Every name the application gives a file of its documents folder (records, drafts, first pages
// kept, stores and their journals, pictures by pid, the services table), suggested by the server
// for the button's download: the copy lands beside the file of that name, which stays as it was,
// and where there is none yet, none is made.
TEST_F(MyDownloadsTest, TheProgressButtonsCopyNeverLandsOnAFileOfTheApplicationsOwn) {
  const char* ownNames[] = {
      "userInfo.arch", "personalInfo.arch", "clinicInfo.arch", "logout.arch", "aa.txt", "a.txt", "bb.txt", "b.txt",
      "Article.sqlite", "Article.sqlite-wal", "Article.sqlite-journal", "downloadfile.sqlite",
      "articledownloadfile.sqlite", "articledownloadfile.sqlite-shm", "consult_1.arch", "consult_2_5.arch",
      "westPill.arch", "chinaPill.arch", "test.arch", "physics.arch", "chemistry.arch", "course.plist",
      "courseni.plist", "10086photoDoc.arch", "10086photoStu.arch", "10086photoPersonal.arch",
      "10086photoZbar.arch", "Meridane.db",
  };
  auto button = ZVProgressView::create({0, 0, 100, 80});
  // Downloads the guide under the suggested name `own`: true once it ended.
  const auto download = [&](const std::string& own) {
    FakeReply reply = FakeReply::text("the guide as " + own, "application/pdf");
    reply.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + own + "\"");
    server.on("app/1.0/shouce/index.interface.php?c=download&a=download", reply);
    button->loadingAction();
    const auto running = button->downloads().back();
    return base::RunLoop::main().runUntil(
               [&] {
                 return running->state() != net::Download::State::ready &&
                        running->state() != net::Download::State::running;
               },
               testing_support::hangGuard()) &&
           running->suggestedFilename() == own;
  };
  for (const char* own : ownNames) {
    SCOPED_TRACE(own);
    const auto record = base::paths::documents() / own;
    const auto destination = ZVProgressView::destinationFor(own);
    ASSERT_TRUE(destination);
    EXPECT_NE(*destination, record);
    if (!base::files::exists(record)) {
      ASSERT_TRUE(download(own));
      EXPECT_FALSE(base::files::exists(record)) << "the application's name stays free";
      base::files::remove(*destination);
      ASSERT_TRUE(base::files::writeAtomically(record, "ours"));
    }
    const auto before = base::files::read(record);
    ASSERT_TRUE(download(own));
    EXPECT_EQ(base::files::read(record), before) << "the application's file stays as it was";
    EXPECT_EQ(base::files::read(*destination), "the guide as " + std::string(own));
    if (*destination != record) base::files::remove(*destination);
  }
}

}  // namespace
