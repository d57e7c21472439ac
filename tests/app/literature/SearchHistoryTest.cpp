#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <functional>

#include <string>
#include <vector>

#include "Literature/DataBase.h"
#include "Literature/LiteratureScreens.h"
#include "Literature/LiteratureTexts.h"
#include "Literature/StoreNotice.h"
#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "db/Database.h"
#include "support/DeepFolder.h"
#include "support/Sandbox.h"

namespace {

using HistoryTerms = std::vector<std::string>;

struct SearchHistoryTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  std::shared_ptr<DataBase> history = DataBase::sharedDemoDB();

  void SetUp() override {
    history->createDataBase();
    history->createTable();
  }
};

TEST_F(SearchHistoryTest, TheFileLiesInDocuments) {
  EXPECT_EQ(history->getPath(), base::paths::documents() / "Article.sqlite");
  EXPECT_TRUE(base::files::exists(history->getPath()));
  EXPECT_EQ(DataBase::sharedDemoDB(), history);
}

TEST_F(SearchHistoryTest, ATermSearchedAgainBecomesTheNewestAndIsHeldOnce) {
  struct Case {
    const char* what;
    HistoryTerms searched;
    HistoryTerms stored;
  } cases[] = {
      {"a, b, then a again", {"a", "b", "a"}, {"b", "a"}},
      {"the newest searched twice", {"a", "b", "b"}, {"a", "b"}},
      {"exact words: case and spaces inside count, blanks around them do not",
       {"Asthma", "asthma", " asthma", "as thma", "asthma\u3000"},
       {"Asthma", "as thma", "asthma"}},
      {"quotes are plain text", {"O'Brien", "x'); drop table Article; --", "O'Brien"},
       {"x'); drop table Article; --", "O'Brien"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    history->deleteArticle();
    history->createTable();
    for (const auto& term : c.searched) history->insertArticleWithArticle(term);
    EXPECT_EQ(history->selectAllArticle(), c.stored);
  }
}

// The newest terms are read alone, newest first, in the order the history keeps: a term
// searched again is the newest.
TEST_F(SearchHistoryTest, TheNewestTermsComeNewestFirst) {
  struct Case {
    const char* what;
    HistoryTerms searched;
    int count;
    HistoryTerms newest;
  } cases[] = {
      {"none stored", {}, 10, {}},
      {"fewer than asked", {"a", "b", "c"}, 10, {"c", "b", "a"}},
      {"more than asked", {"a", "b", "c", "d"}, 2, {"d", "c"}},
      {"one searched again", {"a", "b", "c", "a"}, 10, {"a", "c", "b"}},
      {"the newest searched again", {"a", "b", "b"}, 1, {"b"}},
      {"none asked", {"a"}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    history->deleteArticle();
    history->createTable();
    for (const auto& term : c.searched) history->insertArticleWithArticle(term);
    EXPECT_EQ(history->selectNewestArticle(c.count), c.newest);
    HistoryTerms all = history->selectAllArticle();
    std::reverse(all.begin(), all.end());
    all.resize(std::min(all.size(), static_cast<std::size_t>(c.count)));
    EXPECT_EQ(all, c.newest) << "the whole history, reversed and cut, says the same";
  }
}

TEST_F(SearchHistoryTest, EveryDistinctTermIsKeptWithoutALimit) {
  HistoryTerms terms;
  for (int i = 1; i <= 12; ++i) terms.push_back("术语" + std::to_string(i));
  for (const auto& term : terms) history->insertArticleWithArticle(term);
  EXPECT_EQ(history->selectAllArticle(), terms);
}

TEST_F(SearchHistoryTest, ClearingEmptiesTheHistoryNowAndAfterARestart) {
  history->insertArticleWithArticle("a");
  history->insertArticleWithArticle("b");
  history->deleteArticle();
  history->createTable();
  EXPECT_TRUE(history->selectAllArticle().empty());

  auto afterRestart = DataBase::create();
  afterRestart->createDataBase();
  afterRestart->createTable();
  EXPECT_TRUE(afterRestart->selectAllArticle().empty());
  afterRestart->insertArticleWithArticle("c");
  EXPECT_EQ(history->selectAllArticle(), HistoryTerms{"c"});
}

// A history whose table is gone (its making failed at the launch, or after a clearing) makes it
// again with the next term: the term is kept, never lost in silence.
TEST_F(SearchHistoryTest, AHistoryWithoutItsTableMakesItWithTheNextTerm) {
  history->deleteArticle();
  history->insertArticleWithArticle("a");
  EXPECT_EQ(history->selectAllArticle(), HistoryTerms{"a"});
  EXPECT_EQ(StoreNotice::take(), "") << "nothing failed";

  // A store whose connection was never made touches no file.
  auto unmade = DataBase::create();
  unmade->createTable();
  unmade->insertArticleWithArticle("b");
  EXPECT_TRUE(unmade->selectAllArticle().empty());
  EXPECT_FALSE(unmade->isExistUrl("b"));
}

// A term the history cannot keep now (a full phone, a read-only one, an I/O error at the store's
// write, its journal's or its sync) is told as the other stores' failures are, in words that
// name storage, and waits: shown as the newest meanwhile, and written before the next term once
// the store takes it.
TEST_F(SearchHistoryTest, ATermTheStorageCannotKeepIsToldShownAndWrittenLater) {
  using base::files::FileCall;
  namespace texts = LiteratureTexts::Stores;
  struct Case {
    const char* what;
    base::files::FileCallFault fault;
    const char* told;
  } cases[] = {
      {"a full phone", {ENOSPC, FileCall::Write, "Article.sqlite"}, texts::kHistoryFull},
      {"a read-only phone", {EROFS, FileCall::Write, "Article.sqlite"}, texts::kHistoryLasting},
      {"an I/O error at its write", {EIO, FileCall::Write, "Article.sqlite"}, texts::kHistoryNotNow},
      {"an I/O error at its journal", {EIO, FileCall::Write, "Article.sqlite-journal"}, texts::kHistoryNotNow},
      {"an I/O error at its sync", {EIO, FileCall::Sync, "Article.sqlite"}, texts::kHistoryNotNow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    history->deleteArticle();
    history->createTable();
    history->insertArticleWithArticle("哮喘");
    {
      base::files::FailingFileCalls refused({c.fault});
      history->insertArticleWithArticle("高血压");
      EXPECT_GT(refused.failed(), 0u) << "the store was asked to write";
      EXPECT_EQ(history->selectAllArticle(), HistoryTerms{"哮喘"}) << "nothing half-written";
    }
    EXPECT_EQ(StoreNotice::take(), c.told) << "the doctor is told";
    EXPECT_EQ(history->selectNewestArticle(10), (HistoryTerms{"高血压", "哮喘"})) << "shown meanwhile";
    history->insertArticleWithArticle("糖尿病");
    EXPECT_EQ(history->selectAllArticle(), (HistoryTerms{"哮喘", "高血压", "糖尿病"})) << "written before the next";
    EXPECT_EQ(StoreNotice::take(), "") << "nothing more to tell";
  }
  // What waited goes with the history when it is cleared.
  {
    base::files::FailingFileCalls refused({{ENOSPC, FileCall::Write, "Article.sqlite"}});
    history->insertArticleWithArticle("肺炎");
  }
  StoreNotice::take();
  EXPECT_TRUE(history->deleteEveryArticle());
  EXPECT_TRUE(history->selectNewestArticle(10).empty());
  history->insertArticleWithArticle("胃炎");
  EXPECT_EQ(history->selectAllArticle(), HistoryTerms{"胃炎"});
}

// The history's own making at a launch and its clearing are writes as any: one the storage refuses
// is told; a table the launch could not make is made with the next term, and a clearing the store
// refused leaves the terms it keeps.
TEST_F(SearchHistoryTest, ATableTheLaunchCannotMakeOrAClearingTheStoreRefusesIsTold) {
  using base::files::FileCall;
  namespace texts = LiteratureTexts::Stores;
  StoreNotice::take();
  ASSERT_TRUE(base::files::removeFileInHome(history->getPath()));
  {
    base::files::FailingFileCalls refused({{EROFS, FileCall::Write, "Article.sqlite"}});
    history->createDataBase();
    history->createTable();
    EXPECT_GT(refused.failed(), 0u);
  }
  EXPECT_EQ(StoreNotice::take(), texts::kHistoryLasting);
  history->insertArticleWithArticle("哮喘");
  EXPECT_EQ(history->selectAllArticle(), HistoryTerms{"哮喘"}) << "made with the next term";

  {
    base::files::FailingFileCalls refused({{EIO, FileCall::Write, "Article.sqlite"}});
    history->deleteArticle();
    history->createTable();
  }
  EXPECT_EQ(StoreNotice::take(), texts::kHistoryNotNow);
  EXPECT_EQ(history->selectAllArticle(), HistoryTerms{"哮喘"}) << "what the store keeps";
}

// A home past the system's path limit stays so until the phone changes: the stores say it cannot
// be written, never that they will try again.
TEST_F(SearchHistoryTest, AHomePastThePathLimitIsToldAsLasting) {
  StoreNotice::take();
  const testing_support::DeepFolder deep(sandbox.home(), PATH_MAX + 1000);
  base::paths::setHome(deep.path());
  LiteratureScreens::createDownloadRecords();
  LiteratureScreens::createArticleStores();
  namespace texts = LiteratureTexts::Stores;
  // The download records' words, then the search history's, a line each.
  const std::string told = StoreNotice::take();
  const auto line = told.find('\n');
  EXPECT_EQ(told.substr(0, line), texts::kLasting);
  EXPECT_EQ(line == std::string::npos ? std::string() : told.substr(line + 1), texts::kHistoryLasting);
  base::paths::setHome(sandbox.home());
}

TEST_F(SearchHistoryTest, AStoreThatIsALinkOrNoDatabaseGoesAsideAndTheHistoryStartsAnew) {
  namespace fs = std::filesystem;
  const fs::path outside = sandbox.home().parent_path() / (sandbox.home().filename().string() + "-outside");
  fs::create_directories(outside);
  const fs::path theirs = outside / "theirs.sqlite";
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"a link to a database outside", [&](const fs::path& store) { fs::create_symlink(theirs, store); }},
      {"a second name of a database outside", [&](const fs::path& store) { fs::create_hard_link(theirs, store); }},
      {"a file that is no database", [&](const fs::path& store) { base::files::writeAtomically(store, "not a database"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      auto seed = db::Database::openAtPath(theirs);
      ASSERT_TRUE(seed);
      seed->execute("CREATE TABLE IF NOT EXISTS Article(ArticleHistory text)");
    }
    const std::string before = *base::files::read(theirs);
    const fs::path store = history->getPath();
    fs::remove(store);
    c.make(store);

    auto afterRestart = DataBase::create();
    afterRestart->createDataBase();
    afterRestart->createTable();
    afterRestart->insertArticleWithArticle("哮喘");

    EXPECT_EQ(afterRestart->selectAllArticle(), HistoryTerms{"哮喘"});
    EXPECT_FALSE(fs::is_symlink(store));
    EXPECT_EQ(fs::hard_link_count(store), 1u);
    EXPECT_EQ(*base::files::read(theirs), before);
    EXPECT_EQ(StoreNotice::take(), LiteratureTexts::Stores::kHistoryStartedAnew) << "the doctor is told";
    fs::remove(theirs);
  }
  fs::remove_all(outside);
}

}  // namespace
