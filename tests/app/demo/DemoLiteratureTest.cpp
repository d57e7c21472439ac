// The demo's literature search: the records of its file matched by the field sent, narrowed by
// collection and years, sorted and paged as asked, with the number of all matches.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Paths.h"
#include "demo/DemoLiterature.h"
#include "support/Sandbox.h"

namespace {

using base::Value;

// Runs DemoLiterature in process over the bundle's demo folder and checks the JSON it replies. The
// search helper turns its arguments into the form pairs of a request, in which one field and text
// choose what is matched and the rest narrow, sort and page it; a second helper reduces a reply to
// its titles. GoogleTest builds the fixture anew for each test, so no state passes between them.
// The expected totals, titles and orders are those of the bundled records, so a change to that
// data must be matched here.
class DemoLiteratureTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  DemoLiterature literature{base::Bundle::main().resourcePath() / "demo"};

  // The search as the application sends it, `field` carrying `text`.
  Value search(const std::string& field, const std::string& text, const std::string& dbid = "",
               const std::string& start = "", const std::string& end = "", const std::string& type = "relevance",
               const std::string& startIndex = "1") const {
    net::form::Pairs parameters{{"a", "literature"}, {"m", "zpSearch"}, {"startIndex", startIndex},
                                {"pageSize", "20"},  {field, text}};
    // An empty collection is left out of the form, while empty years are still sent, so the
    // searcher must read an empty `start` or `end` as no limit.
    if (!dbid.empty()) parameters.emplace_back("DBID", dbid);
    parameters.emplace_back("start", start);
    parameters.emplace_back("end", end);
    parameters.emplace_back("type", type);
    const Value reply = literature.searchReply(parameters);
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions need a function that
    // returns void.
    EXPECT_EQ(reply["code"], 0);
    return reply;
  }
  static std::vector<std::string> titles(const Value& reply) {
    std::vector<std::string> result;
    for (const auto& record : reply["Records"]) result.push_back(record["Title"]);
    return result;
  }
};

TEST_F(DemoLiteratureTest, FortyFiveRecordsMatchDiabetesInSomeFieldOverThreePages) {
  const Value first = search("search", "糖尿病");
  EXPECT_EQ(first["Total"], 45);
  EXPECT_EQ(first["Records"].size(), 20u);
  // `startIndex` counts records from 1, not pages: of 45 matches, 1 and 21 give 20 each, 41 gives
  // the last 5, and 61 lies past the end, which is an empty list and still code 0.
  EXPECT_EQ(search("search", "糖尿病", "", "", "", "relevance", "21")["Records"].size(), 20u);
  EXPECT_EQ(search("search", "糖尿病", "", "", "", "relevance", "41")["Records"].size(), 5u);
  EXPECT_TRUE(search("search", "糖尿病", "", "", "", "relevance", "61")["Records"].empty());
  for (const char* collection : {"WF_QK", "WF_HY", "WF_XW"})
    EXPECT_GT(search("search", "糖尿病", collection)["Total"].get<int>(), 0) << collection;
  EXPECT_EQ(search("search", "Global")["Records"][0]["DBID"], "WF_NSTL");
  for (const auto& record : search("search", "糖尿病", "WF_HY")["Records"])
    EXPECT_TRUE(record.contains("Conference"));
}

TEST_F(DemoLiteratureTest, EachFieldLooksInItsOwnField) {
  EXPECT_EQ(titles(search("Title", "胰岛素")),
            (std::vector<std::string>{"胰岛素泵治疗2型糖尿病的临床观察", "胰岛素抵抗与糖尿病的研究"}));
  EXPECT_EQ(titles(search("Title", "2型糖尿病患者血糖管理研究进展")),
            std::vector<std::string>{"2型糖尿病患者血糖管理研究进展"});
  EXPECT_EQ(search("Title", "学位论文")["Total"], 0) << "only in keywords";
  EXPECT_GT(search("KeyWords", "学位论文")["Total"].get<int>(), 0);
  EXPECT_GT(search("Creator", "李晓梅")["Total"].get<int>(), search("CreatorFirst", "李晓梅")["Total"].get<int>());
  EXPECT_GT(search("Source", "中华糖尿病杂志")["Total"].get<int>(), 0);
  EXPECT_GT(search("cn", "11-5791/R")["Total"].get<int>(), 0);
  EXPECT_EQ(search("search", "")["Total"], 0) << "an empty text finds nothing";
  EXPECT_EQ(search("search", " \u3000")["Total"], 0) << "nor does a blank one";
}

// The words count without the white space around them, as the application sends them as typed.
TEST_F(DemoLiteratureTest, APaddedQueryFindsWhatItsBareWordsFind) {
  const struct {
    const char* field;
    const char* bare;
    const char* padded;
  } cases[] = {{"search", "糖尿病", "  糖尿病\u3000"}, {"Title", "胰岛素", "\u3000胰岛素"},
               {"CreatorFirst", "李晓梅", "李晓梅  "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.padded);
    // Without this check two empty results would compare equal below and the case would pass
    // having found nothing.
    EXPECT_GT(search(c.field, c.bare)["Total"].get<int>(), 0);
    EXPECT_EQ(search(c.field, c.padded)["Total"], search(c.field, c.bare)["Total"]);
  }
}

TEST_F(DemoLiteratureTest, CollectionYearsAndSortNarrowAndOrder) {
  const Value journals = search("search", "糖尿病", "WF_QK", "2015", "2025", "date");
  // All 17 matches fit on one page of 20, so the loop below sees each of them.
  EXPECT_EQ(journals["Total"], 17);
  // Starts above any four-digit year so that the first record passes; equal years may follow each
  // other.
  int last = 9999;
  for (const auto& record : journals["Records"]) {
    EXPECT_EQ(record["DBID"], "WF_QK");
    const int year = std::stoi(record["Year"].get<std::string>());
    EXPECT_GE(year, 2015);
    EXPECT_LE(year, last) << "newest first";
    last = year;
  }
  const Value cited = search("search", "糖尿病", "", "", "", "CitedCount");
  for (std::size_t i = 1; i < cited["Records"].size(); ++i)
    EXPECT_GE(cited["Records"][i - 1]["CitedCount"].get<int>(), cited["Records"][i]["CitedCount"].get<int>());
  EXPECT_EQ(search("search", "糖尿病")["Records"][0]["Title"], "2型糖尿病患者血糖管理研究进展") << "file order";
}

}  // namespace
