// The demo's collected literature: the seeded collections of the demo doctor, the pages of
// ten, removals of one and of several, and the record's page that the seeds still open.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DemoFixture.h"
#include "base/Date.h"
#include "base/DateFormatter.h"
#include "base/Paths.h"
#include "demo/DemoLiterature.h"
#include "demo/DemoStore.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"

namespace {

using base::Value;

// Checks the collected-literature replies by calling them directly, with no server running. Each
// test gets a sandbox, a store and a literature object of its own, so what one test collects or
// removes is not there for the next. The helpers build the parameters of one request each and
// return the reply, which the tests compare by code, titles and order. The sandbox is declared
// first because members are built in that order and the store's path depends on the home folder.
class DemoCollectedLiteratureTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  std::filesystem::path folder = base::Bundle::main().resourcePath() / "demo";
  std::shared_ptr<DemoStore> store = std::make_shared<DemoStore>(base::paths::home() / DemoStore::kFileName, "http://x/");
  DemoLiterature literature{folder, "http://h/", store, nullptr, std::string()};

  // The number goes as text, as in a query, and the same doctor fills both `bind` and `uid`.
  Value page(const std::string& pid, const std::string& number = "1") const {
    return literature.collectedListReply({{"a", "literature"}, {"m", "zpClist"}, {"bind", pid}, {"page", number},
                                          {"uid", pid}, {"sign", "s"}});
  }
  static std::vector<std::string> titles(const Value& reply) {
    std::vector<std::string> found;
    for (const auto& row : reply["list"]) found.push_back(row["title"]);
    return found;
  }
  Value remove(const std::string& pid, const std::string& lid, const std::string& type) const {
    return literature.removeCollectedReply(
        {{"a", "literature"}, {"m", "zpDelshoucang"}, {"bind", pid}, {"uid", pid}, {"lid", lid}, {"type", type}});
  }
  Value collect(const std::string& pid, const std::string& id) const {
    return literature.collectReply({{"a", "literature"}, {"m", "zpCollect"}, {"lid", id}, {"uid", pid}, {"type", "ins"}});
  }
};

TEST_F(DemoCollectedLiteratureTest, TheDemoDoctorStartsWithTwoCollectedRecordsThatTheirPagesOpen) {
  const Value reply = page("10086");
  EXPECT_EQ(reply["code"], 0);
  EXPECT_EQ(titles(reply),
            (std::vector<std::string>{"基于真实世界数据的2型糖尿病用药分析", "糖尿病足溃疡的综合护理干预研究"}));
  const Value& first = reply["list"][0];
  EXPECT_EQ(first["lid"], "cl-demo-101");
  EXPECT_EQ(first["DBID"], "WF_QK");
  EXPECT_EQ(first["uid"], "10086");
  EXPECT_FALSE(std::string(first["createtime"]).empty());
  const Value detail = literature.detailReply({{"id", "cl-demo-101"}, {"DBID", "WF_QK"}, {"uid", "10086"}});
  EXPECT_EQ(detail["code"], 0);
  EXPECT_EQ(detail["info"], "已收藏");
  EXPECT_TRUE(titles(page("20000")).empty()) << "another doctor has no seeds";
  // A missing doctor is refused with a code, unlike a doctor with no records, whose list is simply
  // empty.
  EXPECT_NE(page("")["code"], 0);
}

TEST_F(DemoCollectedLiteratureTest, PagesHoldTenAndRemovalsTakeOneOrSeveral) {
  // Eleven records on top of the two seeds make 13: ten on the first page, three on the second,
  // none on the third.
  for (int i = 1; i <= 11; ++i) {
    char id[32];
    std::snprintf(id, sizeof id, "qk-demo-%03d", i);
    EXPECT_EQ(collect("10086", id)["code"], 0);
  }
  EXPECT_EQ(page("10086", "1")["list"].size(), 10u);
  EXPECT_EQ(page("10086", "2")["list"].size(), 3u);
  EXPECT_TRUE(page("10086", "3")["list"].empty());

  // Type "all" takes several ids parted by commas, "del" takes one. 13 less 3 less 1 leaves 9,
  // which fit on one page.
  EXPECT_EQ(remove("10086", "cl-demo-101,qk-demo-001,qk-demo-002", "all")["code"], 0);
  EXPECT_EQ(remove("10086", "cl-demo-102", "del")["code"], 0);
  const auto left = titles(page("10086", "1"));
  // Stops here on a wrong count, as front() of an empty vector is undefined.
  ASSERT_EQ(left.size(), 9u);
  EXPECT_EQ(left.front(), "糖尿病肾病早期诊断指标的研究");
  // Once removed, the seeds do not come back.
  EXPECT_EQ(page("10086", "2")["list"].size(), 0u);
  EXPECT_NE(remove("10086", "", "del")["code"], 0);
  EXPECT_NE(remove("", "qk-demo-003", "del")["code"], 0);
}

}  // namespace

namespace {

// A record the doctor collects is listed with the moment he collected it on the application's
// clock, as the server writes it; the seeded ones with theirs.
TEST_F(DemoCollectedLiteratureTest, ARecordCollectedIsListedWithTheMomentItWasCollected) {
  testing_support::ManualClockScope clock{demo_test::kNow};
  // 90 minutes after kNow, so that a time taken from the start of the clock would not match.
  clock.advance(90 * 60);
  ASSERT_EQ(collect("10086", "qk-demo-001")["code"], 0);
  const Value list = page("10086")["list"];
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2]["lid"], "qk-demo-001");
  // The time of collecting is kept to the minute, while the seeded time below has seconds.
  EXPECT_EQ(list[2]["createtime"],
            base::DateFormatter("yyyy-MM-dd HH:mm").stringFromDate(base::Date(demo_test::kNow + 90 * 60)));
  EXPECT_EQ(list[0]["createtime"], "2015-06-02 09:12:40");
}

}  // namespace
