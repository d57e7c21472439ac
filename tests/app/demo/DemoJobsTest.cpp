// The demo's job service: the offers newest first, ten a page with their count, each doctor's
// collect and delivery state, a second delivery refused, the search by title, and pages that
// lead from a job to its employer and back to a job.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "DemoFixture.h"
#include "base/Paths.h"
#include "demo/DemoJobs.h"
#include "demo/DemoStore.h"
#include "support/Sandbox.h"

namespace {

using base::Value;

class DemoJobsTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  std::filesystem::path folder = base::Bundle::main().resourcePath() / "demo";
  std::shared_ptr<DemoStore> store =
      std::make_shared<DemoStore>(base::paths::home() / DemoStore::kFileName, demo_test::kRoot);
  DemoJobs jobs{folder, demo_test::kRoot, store};

  Value page(const std::string& number, const std::string& uid = "10086") const {
    return jobs.listReply({{"page", number}, {"pagesize", "10"}, {"uid", uid}});
  }
  Value detail(const std::string& id, const std::string& uid = "10086") const {
    return jobs.detailReply({{"id", id}, {"sign", "x"}, {"uid", uid}});
  }
};

TEST_F(DemoJobsTest, TheOffersComeNewestFirstTenAPageWithTheirCount) {
  const Value first = page("1");
  EXPECT_EQ(first["code"], 0);
  EXPECT_EQ(first["list"]["count"], 23);
  const Value& rows = first["list"]["list"];
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0]["title"], "心血管内科主治医师");
  EXPECT_EQ(rows[0]["entename"], "示例市第一人民医院");
  EXPECT_EQ(rows[0]["updatetime"], "2026-12-01");
  EXPECT_EQ(rows[0]["url"], demo_test::at("static/jobs/job-1.html?id=1"));
  EXPECT_EQ(rows[1]["title"], "神经内科住院医师");
  EXPECT_EQ(rows[2]["title"], "儿科主治医师");
  EXPECT_EQ(page("2")["list"]["list"][9]["title"], "口腔科医师");
  EXPECT_EQ(page("3")["list"]["list"].size(), 3u);
  EXPECT_TRUE(page("4")["list"]["list"].empty());
}

TEST_F(DemoJobsTest, CollectingAndDeliveringAreKeptPerDoctor) {
  EXPECT_EQ(detail("1")["list"]["coll"], 1);
  EXPECT_EQ(jobs.collectReply({{"id", "1"}, {"uid", "10086"}, {"type", "ins"}})["code"], 0);
  EXPECT_EQ(detail("1")["list"]["coll"], 0);
  EXPECT_EQ(page("1")["list"]["list"][0]["coll"], 0);
  EXPECT_EQ(detail("1", "10090")["list"]["coll"], 1) << "another doctor's state";
  EXPECT_EQ(jobs.collectReply({{"id", "1"}, {"uid", "10086"}, {"type", "del"}})["code"], 0);
  EXPECT_EQ(detail("1")["list"]["coll"], 1);

  EXPECT_EQ(jobs.deliverReply({{"id", "2"}, {"uid", "10086"}})["code"], 0);
  EXPECT_EQ(detail("2")["list"]["deliver"], 0);
  const Value again = jobs.deliverReply({{"id", "2"}, {"uid", "10086"}});
  EXPECT_NE(again["code"], 0);
  EXPECT_EQ(again["msg"], "您已投递过该职位");

  // Kept between runs.
  DemoJobs later{folder, demo_test::kRoot,
                 std::make_shared<DemoStore>(base::paths::home() / DemoStore::kFileName, demo_test::kRoot)};
  EXPECT_EQ(later.detailReply({{"id", "2"}, {"uid", "10086"}})["list"]["deliver"], 0);
}

TEST_F(DemoJobsTest, VisitorsAndUnknownJobsAreRefused) {
  EXPECT_EQ(jobs.collectReply({{"id", "1"}, {"uid", ""}, {"type", "ins"}})["msg"], "请先登录");
  EXPECT_EQ(jobs.deliverReply({{"id", "1"}, {"uid", ""}})["msg"], "请先登录");
  EXPECT_NE(jobs.collectReply({{"id", "999"}, {"uid", "10086"}, {"type", "ins"}})["code"], 0);
  EXPECT_NE(detail("999")["code"], 0);
  EXPECT_EQ(detail("3", "")["list"]["coll"], 1) << "a visitor sees the job";
}

TEST_F(DemoJobsTest, TheSearchMatchesTheWordsAgainstTheTitles) {
  const Value found = jobs.searchReply({{"title", "主治"}, {"page", "1"}, {"pagesize", "20"}, {"userid", " "}});
  const Value& data = found["list"]["data"];
  ASSERT_EQ(data.size(), 2u);
  EXPECT_EQ(data[0]["title"], "心血管内科主治医师");
  EXPECT_EQ(data[1]["title"], "儿科主治医师");
  EXPECT_EQ(jobs.searchReply({{"title", " "}, {"page", "2"}, {"pagesize", "20"}})["list"]["data"].size(), 3u);
}

TEST_F(DemoJobsTest, EveryJobPageLeadsToItsEmployerAndBackToItsJobs) {
  for (int id = 1; id <= 23; ++id) {
    std::ifstream in(folder / "static/jobs" / ("job-" + std::to_string(id) + ".html"));
    std::stringstream html;
    html << in.rdbuf();
    const auto company = html.str().find("&amp;enter\"");
    ASSERT_NE(company, std::string::npos) << id;
  }
  std::ifstream in(folder / "static/jobs/company-1.html");
  std::stringstream html;
  html << in.rdbuf();
  EXPECT_NE(html.str().find("job-2.html?id=2&amp;detail\">神经内科住院医师"), std::string::npos);
  EXPECT_EQ(html.str().find("127.0.0.1"), std::string::npos) << "no port in a file";
}

}  // namespace
