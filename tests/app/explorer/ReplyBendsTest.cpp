// How the faults pass bends a reply: each kind changes what it names and nothing else, so that
// what the application meets is that kind of fault alone.

#include "faults/ReplyBends.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using exploration::Bend;

// Holds side by side what the bends must tell apart: a code of 0, the bare numbers 12, 8 and 1.5,
// a count in quotes, two texts of words, and a url that is text but not words.
constexpr const char* kReply =
    R"({"code":0,"msg":"获取成功","total":12,"page":"2","data":[{"id":8,"title":"高血压指南","url":"http://x/a.pdf","score":1.5}]})";

// Whole strings are compared, so key order and spacing must survive too. Infinite turns 12, 8 and
// 1.5 into 1e309 but spares code and the quoted page; NegativeCounts turns total and page into -1,
// keeping page's quotes, and spares id and score.
TEST(ReplyBendsTest, EachKindBendsWhatItNamesAndLeavesTheRestAsItWas) {
  struct Case {
    Bend bend;
    std::string expected;
  } cases[] = {
      {Bend::Infinite,
       R"({"code":0,"msg":"获取成功","total":1e309,"page":"2","data":[{"id":1e309,"title":"高血压指南","url":"http://x/a.pdf","score":1e309}]})"},
      {Bend::NegativeZero,
       R"({"code":0,"msg":"获取成功","total":-0,"page":"2","data":[{"id":-0,"title":"高血压指南","url":"http://x/a.pdf","score":-0}]})"},
      {Bend::Beyond64Bits,
       R"({"code":0,"msg":"获取成功","total":9223372036854775808,"page":"2","data":[{"id":9223372036854775808,"title":"高血压指南","url":"http://x/a.pdf","score":9223372036854775808}]})"},
      {Bend::NegativeCounts,
       R"({"code":0,"msg":"获取成功","total":-1,"page":"-1","data":[{"id":8,"title":"高血压指南","url":"http://x/a.pdf","score":1.5}]})"},
      {Bend::NotUtf8,
       "{\"code\":0,\"msg\":\"获取成功\xC0\xAF\xFF\xFE\",\"total\":12,\"page\":\"2\",\"data\":[{\"id\":8,\"title\":\"高血压指南"
       "\xC0\xAF\xFF\xFE\",\"url\":\"http://x/a.pdf\",\"score\":1.5}]}"},
      {Bend::LoneSurrogate,
       R"({"code":0,"msg":"获取成功\ud800","total":12,"page":"2","data":[{"id":8,"title":"高血压指南\ud800","url":"http://x/a.pdf","score":1.5}]})"},
      {Bend::ZeroWidth,
       R"({"code":0,"msg":"\u200b获取成功\ufeff","total":12,"page":"2","data":[{"id":8,"title":"\u200b高血压指南\ufeff","url":"http://x/a.pdf","score":1.5}]})"},
  };
  // A set drops repeats, so two kinds sharing a name would leave fewer than the table's seven.
  std::set<std::string> names;
  for (const auto& c : cases) {
    SCOPED_TRACE(exploration::nameOf(c.bend));
    EXPECT_EQ(exploration::bent(c.bend, kReply), c.expected);
    names.insert(exploration::nameOf(c.bend));
  }
  EXPECT_EQ(names.size(), std::size(cases)) << "each kind has words of its own";
}

TEST(ReplyBendsTest, AReplyCutShortIsItsFirstHalfAndTextThatIsNoJsonGoesAsItIs) {
  // Ten bytes give five; the cut needs no valid JSON.
  EXPECT_EQ(exploration::bent(Bend::CutShort, "0123456789"), "01234");
  EXPECT_EQ(exploration::bent(Bend::Infinite, "<html>12</html>"), "<html>12</html>");
  EXPECT_EQ(exploration::bent(Bend::NotUtf8, R"({"code":0,"id":"did_10086"})"), R"({"code":0,"id":"did_10086"})")
      << "a text without words leads where it led";
  // The table's seven kinds and CutShort; a new kind changes this count.
  EXPECT_EQ(exploration::bends().size(), 8u);
}

}  // namespace
