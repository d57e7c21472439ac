#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Literature/DataBase.h"
#include "base/Files.h"
#include "base/Paths.h"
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
      {"exact text: case and spaces count", {"Asthma", "asthma", " asthma", "asthma"}, {"Asthma", " asthma", "asthma"}},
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

TEST_F(SearchHistoryTest, WithoutTheTableNothingIsStoredAndNothingFails) {
  history->deleteArticle();
  history->insertArticleWithArticle("a");
  EXPECT_TRUE(history->selectAllArticle().empty());

  // A store whose connection was never made touches no file.
  auto unmade = DataBase::create();
  unmade->createTable();
  unmade->insertArticleWithArticle("b");
  EXPECT_TRUE(unmade->selectAllArticle().empty());
  EXPECT_FALSE(unmade->isExistUrl("b"));
}

}  // namespace
