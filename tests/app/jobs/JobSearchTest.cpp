// The search screen opened by the job centre: the words go out as the job search's title with
// no other condition, the jobs found are listed by title, and a row opens the job's page.

#include <string>

#include "JobsFixture.h"
#include "Jobs/EmploymentViewController.h"
#include "Jobs/MyResumeViewController.h"
#include "News/SearchController.h"
#include "ui/SearchBar.h"
#include "ui/TextField.h"

namespace jobs_test {
namespace {

TEST_F(JobsTest, TheJobCentresSearchFindsJobsByTitleAndOpensTheirPages) {
  reply(kListRoute, listReply(1, jobs(1)));
  base::Value found = jobs(2, 31);
  found[1]["coll"] = 0;
  reply(kSearchRoute, {{"code", 0}, {"list", {{"data", found}}}});
  reply(kDetailRoute, refusal());
  show(AllocDeallocViewController::create<EmploymentViewController>());
  land();
  ASSERT_TRUE(harness.fillField(0, "主治")) << harness.lastError();
  land();
  idle();
  auto search = std::dynamic_pointer_cast<SearchController>(harness.topViewController());
  ASSERT_TRUE(search);
  EXPECT_EQ(search->flag(), "employ");
  ASSERT_TRUE(harness.fillField(0, "主治")) << harness.lastError();
  ASSERT_TRUE(harness.find<ui::SearchBar>()->searchField()->pressReturn());
  land();
  const auto asked = requests(kSearchRoute);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].param("title"), "主治");
  EXPECT_EQ(asked[0].param("workplaceprovince"), " ");
  EXPECT_EQ(asked[0].param("page"), "1");
  EXPECT_EQ(asked[0].param("pagesize"), "20");
  EXPECT_TRUE(requests("shouce/index.interface.php").empty()) << "no handbook search";
  EXPECT_TRUE(harness.shows("职位31"));
  EXPECT_TRUE(harness.shows("职位32"));
  tap("职位32");
  land();
  auto page = std::dynamic_pointer_cast<MyResumeViewController>(harness.topViewController());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->modelData().jobId, "32");
  EXPECT_EQ(page->modelData().jobSaved, "0");
}

}  // namespace
}  // namespace jobs_test
