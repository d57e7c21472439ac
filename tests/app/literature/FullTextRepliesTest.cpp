// How the replies of the paid full text are read: what the screens get of odd values.

#include <gtest/gtest.h>

#include "Literature/LiteratureApi.h"

namespace {

// A field that is missing or null becomes empty text, text that is no number passes unchanged, and
// a number is turned into text, 350 into "350". Screens therefore have to cope with a point that
// is not numeric.
TEST(FullTextRepliesTest, ACostReplyGivesWhatItCarriesAsText) {
  const auto cost = LiteratureApi::costFrom({{"code", 0}, {"msg", "未绑定"}, {"point", "abc"}, {"type", nullptr}});
  ASSERT_TRUE(cost.isAccepted());
  EXPECT_EQ(cost.value().point, "abc");
  EXPECT_EQ(cost.value().koufen, "");
  EXPECT_EQ(cost.value().type, "");
  EXPECT_EQ(cost.value().msg, "未绑定");
  const auto numbers = LiteratureApi::costFrom({{"code", 0}, {"point", 350}, {"koufen", 10}, {"type", 1}});
  EXPECT_EQ(numbers.value().point, "350");
  EXPECT_EQ(numbers.value().koufen, "10");
  EXPECT_EQ(numbers.value().type, "1");
}

// Two conditions must hold together: code is present and 0, and massags is exactly the success
// text. Of the five replies only the first meets both.
TEST(FullTextRepliesTest, OnlyACodeZeroWithBoundSaysTheAccountIsBound) {
  struct Case {
    base::Value reply;
    bool accepted;
  } cases[] = {{{{"code", 0}, {"massags", "绑定成功"}}, true},
               {{{"code", 0}, {"massags", "已处理"}}, false},
               {{{"code", 0}}, false},
               {{{"code", 1}, {"massags", "绑定成功"}}, false},
               {{{"massags", "绑定成功"}}, false}};
  for (const auto& c : cases) EXPECT_EQ(LiteratureApi::boundFrom(c.reply).isAccepted(), c.accepted) << c.reply.dump();
}

// A numeric title is read as text, and "yes" does not count as offering the full text. A reply
// without code is a bad reply, while an empty value is refused.
TEST(FullTextRepliesTest, ADetailReplyIsMappedWholeAndRepliesWithoutCodeAreRefused) {
  const auto detail = LiteratureApi::detailFrom({{"code", 0}, {"Title", 2019}, {"HasOriginalDoc", "yes"}});
  ASSERT_TRUE(detail.isAccepted());
  EXPECT_EQ(detail.value()->Title, "2019");
  EXPECT_FALSE(detail.value()->offersFullText());
  EXPECT_TRUE(LiteratureApi::detailFrom({{"Title", "x"}}).isBadReply());
  EXPECT_TRUE(LiteratureApi::addressesFrom(base::Value()).isRefused());
}

// The whole body is compared, so even a trailing newline makes it something else.
TEST(FullTextRepliesTest, OnlyTheExactBodyIsAFailedTransaction) {
  EXPECT_TRUE(LiteratureApi::isTransactionFailure("交易失败"));
  EXPECT_FALSE(LiteratureApi::isTransactionFailure("交易失败\n"));
  EXPECT_FALSE(LiteratureApi::isTransactionFailure(""));
  EXPECT_FALSE(LiteratureApi::isTransactionFailure("%PDF-1.4"));
}

}  // namespace
