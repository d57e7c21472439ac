// The comment requests of the one comment list, on the news articles' board and on the
// clinical guides': each at its own path with the same parameters and signs, and each reply
// read as its board reads it.

#include <optional>
#include <string>
#include <vector>

#include "ArticleFixture.h"
#include "CommentFixture.h"
#include "News/NewsApi.h"

namespace news_test {
namespace {

using base::Value;
using testing_support::FakeReply;

// Runs one set of checks over both boards: the table pairs each CommentBoard with the two paths it
// is expected to ask, and the tests put fake replies at those paths before they call NewsApi. The
// first test then reads back the requests the server received, the second the answers handed to
// the callbacks.
struct Board {
  const char* name;
  CommentBoard board;
  const char* listRoute;
  const char* commentRoute;
};

const Board kBoards[] = {
    {"articles", CommentBoard::Articles, "zixun/index.interface.php?c=comment&a=list",
     "zixun/index.interface.php?c=comment&a=comment"},
    {"guides", CommentBoard::Guides, "shouce/index.interface.php?c=comment&a=list",
     "shouce/index.interface.php?c=comment&a=comment"},
};

class CommentRequestsTest : public PageTest {
 protected:
  // The callback writes into a local by reference, so land() has to stand between the call and the
  // return. An empty result means no answer came, which callers assert on before reading it.
  std::optional<ApiAnswer<CommentPage>> list(CommentBoard board, int page) {
    std::optional<ApiAnswer<CommentPage>> heard;
    NewsApi::commentList(board, "8", page, [&heard](const ApiAnswer<CommentPage>& answer) { heard = answer; });
    land();
    return heard;
  }
};

TEST_F(CommentRequestsTest, BothBoardsAskAndWriteAlikeAtTheirOwnPaths) {
  for (const auto& b : kBoards) {
    SCOPED_TRACE(b.name);
    server.on(b.listRoute, FakeReply::json(listReply(Value::array({comment(7001, kLi, "好")}))));
    server.on(b.commentRoute, FakeReply::json({{"code", 0}, {"msg", "评论成功"}}));
    ASSERT_TRUE(list(b.board, 3));
    const auto asked = requests(b.listRoute);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(namesOf(asked[0]), (std::vector<std::string>{"c", "a", "themeid", "page", "pagesize", "sign"}));
    EXPECT_EQ(asked[0].param("page"), "3");
    EXPECT_EQ(asked[0].param("pagesize"), "10");
    // The list signs the theme's id alone, while the comment below signs the writer, the person
    // answered and the theme joined in that order.
    EXPECT_EQ(asked[0].param("sign"), signOf("8"));

    std::optional<ApiAnswer<std::string>> sent;
    // With nothing given as the seventh argument, the form must hold just the eight names listed
    // below, in that order.
    NewsApi::comment(b.board, "同意", "20001", kDoctor, "7001", "8", std::nullopt,
                     [&sent](const ApiAnswer<std::string>& answer) { sent = answer; });
    land();
    ASSERT_TRUE(sent && sent->isAccepted());
    EXPECT_EQ(sent->value(), "评论成功");
    const auto written = requests(b.commentRoute);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(namesOf(written[0]),
              (std::vector<std::string>{"c", "a", "content", "toUserid", "userid", "pid", "themeid", "sign"}));
    EXPECT_EQ(written[0].param("sign"), signOf(std::string(kDoctor) + "20001" + "8"));
  }
}

TEST_F(CommentRequestsTest, EachBoardReadsItsListRepliesItsOwnWay) {
  enum class Outcome { Accepted, Refused, Failed };
  struct Case {
    const char* name;
    CommentBoard board;
    Value reply;
    Outcome outcome;
    std::size_t rows;
    std::optional<int> commentNum;
  };
  // The 5 between the two comments is no object and must be skipped, so three entries give two
  // rows.
  const Value two = Value::array({comment(1, kLi, "一"), 5, comment(2, kWang, "二")});
  // The same flaw ends differently by board: a text as the list fails for articles but is an empty
  // page for guides, and a reply without code fails for articles but counts as refused for guides.
  // Only guides read commentNum: "9" gives 9, true gives 0.
  const std::vector<Case> cases = {
      {"an article's page", CommentBoard::Articles, {{"code", 0}, {"commentNum", 9}, {"list", two}}, Outcome::Accepted,
       2, std::nullopt},
      {"an article's list that is no list", CommentBoard::Articles, {{"code", 0}, {"list", "x"}}, Outcome::Failed, 0,
       std::nullopt},
      {"an article's reply without code", CommentBoard::Articles, {{"list", two}}, Outcome::Failed, 0, std::nullopt},
      {"a guide's page", CommentBoard::Guides, {{"code", 0}, {"commentNum", "9"}, {"list", two}}, Outcome::Accepted, 2,
       9},
      {"a guide's list that is no list", CommentBoard::Guides, {{"code", 0}, {"list", "x"}, {"commentNum", true}},
       Outcome::Accepted, 0, 0},
      {"a guide's reply without code", CommentBoard::Guides, {{"list", two}}, Outcome::Refused, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both paths get the same reply, so a difference in outcome comes from the board asked.
    for (const auto& b : kBoards) server.on(b.listRoute, FakeReply::json(c.reply));
    const auto heard = list(c.board, 1);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->isAccepted(), c.outcome == Outcome::Accepted);
    EXPECT_EQ(heard->isRefused(), c.outcome == Outcome::Refused);
    EXPECT_EQ(heard->isFailed(), c.outcome == Outcome::Failed);
    // A refused or failed answer has no page to compare, so its rows and commentNum in the table
    // go unread.
    if (!heard->isAccepted()) continue;
    EXPECT_EQ(heard->value().rows.size(), c.rows);
    EXPECT_EQ(heard->value().commentNum, c.commentNum);
  }
}

}  // namespace
}  // namespace news_test
