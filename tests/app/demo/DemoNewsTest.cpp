// The demo's medical news: the lists of the columns and sub-columns, paged as asked, with
// the demo server's own addresses.

#include <gtest/gtest.h>

#include <string>

#include "DemoFixture.h"
#include "base/Paths.h"
#include "demo/DemoNews.h"
#include "support/Sandbox.h"

namespace {

using base::Value;

class DemoNewsTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  DemoNews news{base::Bundle::main().resourcePath() / "demo", demo_test::kRoot};

  Value list(const std::string& id, const std::string& type, const std::string& page = "1",
             const std::string& pageSize = "20") const {
    const Value reply =
        news.listReply({{"c", "article"}, {"a", "list"}, {"page", page}, {"pagesize", pageSize}, {"id", id},
                        {"type", type}, {"sign", "x"}, {"userid", "0"}});
    EXPECT_EQ(reply["code"], 0);
    return reply["list"];
  }
};

TEST_F(DemoNewsTest, TheFirstColumnHasTwentyFiveArticlesOverTwoPagesOneWithANull) {
  const Value first = list("0", "2");
  ASSERT_EQ(first.size(), 20u);
  EXPECT_EQ(first[0]["title"], "2型糖尿病血糖管理专家共识发布");
  EXPECT_EQ(first[0]["id"], "1001");
  EXPECT_EQ(list("0", "2", "2").size(), 5u);
  EXPECT_TRUE(list("0", "2", "3").empty());
  EXPECT_EQ(list("0", "2", "1", "10").size(), 10u);

  int nulls = 0;
  for (const Value& rows : {first, list("0", "2", "2")})
    for (const auto& row : rows) {
      for (const char* key : {"createtime", "praiseNum", "id", "title", "url", "image"})
        EXPECT_TRUE(row.contains(key)) << key;
      EXPECT_EQ(row["url"].get<std::string>().rfind(demo_test::kRoot, 0), 0u) << "an address on the running server";
      for (const auto& [key, value] : row.items()) nulls += value.is_null();
    }
  EXPECT_EQ(nulls, 1);
}

TEST_F(DemoNewsTest, EveryOtherListHoldsArticlesOfItsOwnAndAnUnknownOneNone) {
  const struct {
    const char* id;
    const char* type;
  } lists[] = {{"1", "2"},  {"15", "2"}, {"31", "2"}, {"16", "2"}, {"17", "2"}, {"10", "2"}, {"30", "2"},
               {"2", "1"},  {"9", "1"},  {"3", "1"},  {"4", "1"},  {"5", "1"}};
  std::string earlier;
  for (const auto& l : lists) {
    SCOPED_TRACE(l.id);
    const Value rows = list(l.id, l.type);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_NE(rows[0]["title"].get<std::string>(), earlier);
    earlier = rows[0]["title"].get<std::string>();
  }
  EXPECT_TRUE(list("99", "2").empty());
  EXPECT_TRUE(list("9", "2").empty()) << "外科 is a sub-column";
  EXPECT_TRUE(list("garbage", "1").empty());
}

}  // namespace
