// The demo's job service: the offers newest first, ten a page with their count, each doctor's
// collect and delivery state, a second delivery refused, the search by title, pages that
// lead from a job to its employer and back to a job; and the doctor's own side: the resume's
// address and its visibility switched, the collected jobs and the deliveries, all or viewed.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DemoFixture.h"
#include "base/Paths.h"
#include "base/Settings.h"
#include "demo/DemoJobs.h"
#include "demo/DemoSign.h"
#include "demo/DemoStore.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"

namespace {

using base::Value;

// Drives the job service by calling its reply methods with form parameters and checking the values
// they return, over a store file in a fresh sandbox. Collecting, delivering and switching the
// resume write to that store, and the list, detail and job centre replies read the result back, so
// the order of calls within a test matters. In the replies coll and deliver are inverted flags: 0
// means done and 1 means not yet. The derived fixture reuses the same service for the doctor's own
// lists. Some tests also read the static pages in the demo folder that the replies link to.
class DemoJobsTest : public ::testing::Test {
 protected:
  // Declared first so that the sandbox exists before the store takes its path from the home
  // folder; jobs comes last because it needs both folder and store.
  testing_support::Sandbox sandbox;
  std::filesystem::path folder = base::Bundle::main().resourcePath() / "demo";
  std::shared_ptr<DemoStore> store =
      std::make_shared<DemoStore>(base::paths::home() / DemoStore::kFileName, demo_test::kRoot);
  DemoJobs jobs{folder, demo_test::kRoot, store};

  Value page(const std::string& number, const std::string& uid = "10086") const {
    return jobs.listReply({{"page", number}, {"pagesize", "10"}, {"uid", uid}});
  }
  // The sign is a plain x because the detail reply is expected to work without a valid one; the
  // search is where a wrong sign is refused.
  Value detail(const std::string& id, const std::string& uid = "10086") const {
    return jobs.detailReply({{"id", id}, {"sign", "x"}, {"uid", uid}});
  }
  // A signed search: the thirteen values, " " for those not given.
  Value search(const net::form::Pairs& given, const std::string& page = "1") const {
    // The search recomputes this hash from the same API key, so the key must come from the shared
    // settings and not be written out here.
    net::form::Pairs parameters{{"sign", DemoSign::md5("key" + base::Settings::shared().apiKey())},
                                {"page", page},
                                {"pagesize", "20"}};
    // Only these ten names are copied from the given pairs, so a misspelt condition in a test is
    // silently dropped and the search runs without it. A value that is given goes through
    // unchanged, even when it is empty.
    for (const char* name : {"workstate", "study", "workyear", "salarymin", "salarymax", "worktype",
                             "workplaceprovince", "workplacecity", "title", "userid"}) {
      const std::string* value = net::form::find(given, name);
      parameters.emplace_back(name, value ? *value : " ");
    }
    return jobs.searchReply(parameters);
  }
  // Search rows sit under list.data, while the offers, collected and delivered lists use
  // list.list, so this helper fits search replies only.
  static std::vector<std::string> titles(const Value& reply) {
    std::vector<std::string> result;
    for (const auto& row : reply["list"]["data"]) result.push_back(row["title"].get<std::string>());
    return result;
  }
};

TEST_F(DemoJobsTest, TheOffersComeNewestFirstTenAPageWithTheirCount) {
  const Value first = page("1");
  EXPECT_EQ(first["code"], 0);
  // The count covers all the offers, not the page: 23 offers make pages of 10, 10 and 3, and page
  // 4 is a successful reply with no rows.
  EXPECT_EQ(first["list"]["count"], 23);
  const Value& rows = first["list"]["list"];
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0]["title"], "心血管内科主治医师");
  EXPECT_EQ(rows[0]["entename"], "示例市第一人民医院");
  EXPECT_EQ(rows[0]["updatetime"], "2024-12-01");
  EXPECT_EQ(rows[0]["url"], demo_test::at("static/jobs/job-1.html?id=1"));
  EXPECT_EQ(rows[1]["title"], "神经内科住院医师");
  EXPECT_EQ(rows[2]["title"], "儿科主治医师");
  // The last row of page 2 is the 20th offer, so a wrong page offset would show here.
  EXPECT_EQ(page("2")["list"]["list"][9]["title"], "口腔科医师");
  EXPECT_EQ(page("3")["list"]["list"].size(), 3u);
  EXPECT_TRUE(page("4")["list"]["list"].empty());
}

TEST_F(DemoJobsTest, CollectingAndDeliveringAreKeptPerDoctor) {
  // A 1 here means not collected; after the ins below it turns to 0.
  EXPECT_EQ(detail("1")["list"]["coll"], 1);
  EXPECT_EQ(jobs.collectReply({{"id", "1"}, {"uid", "10086"}, {"type", "ins"}})["code"], 0);
  EXPECT_EQ(detail("1")["list"]["coll"], 0);
  // The list must show the same state as the detail page, since both are read for this uid.
  EXPECT_EQ(page("1")["list"]["list"][0]["coll"], 0);
  EXPECT_EQ(detail("1", "10090")["list"]["coll"], 1) << "another doctor's state";
  EXPECT_EQ(jobs.collectReply({{"id", "1"}, {"uid", "10086"}, {"type", "del"}})["code"], 0);
  EXPECT_EQ(detail("1")["list"]["coll"], 1);

  EXPECT_EQ(jobs.deliverReply({{"id", "2"}, {"uid", "10086"}})["code"], 0);
  EXPECT_EQ(detail("2")["list"]["deliver"], 0);
  // The first delivery stands and the second is refused with its own message, so a client can tell
  // this from a failure to deliver.
  const Value again = jobs.deliverReply({{"id", "2"}, {"uid", "10086"}});
  EXPECT_NE(again["code"], 0);
  EXPECT_EQ(again["msg"], "您已投递过该职位");

  // Kept between runs.
  DemoJobs later{folder, demo_test::kRoot,
                 std::make_shared<DemoStore>(base::paths::home() / DemoStore::kFileName, demo_test::kRoot)};
  // The first service and its store are still alive at this point, so the second store sees the
  // delivery only if it was written to the file when it was made.
  EXPECT_EQ(later.detailReply({{"id", "2"}, {"uid", "10086"}})["list"]["deliver"], 0);
}

TEST_F(DemoJobsTest, VisitorsAndUnknownJobsAreRefused) {
  EXPECT_EQ(jobs.collectReply({{"id", "1"}, {"uid", ""}, {"type", "ins"}})["msg"], "请先登录");
  EXPECT_EQ(jobs.deliverReply({{"id", "1"}, {"uid", ""}})["msg"], "请先登录");
  // An id that no offer has is refused even for a logged-in doctor, so nothing is collected for a
  // job that does not exist.
  EXPECT_NE(jobs.collectReply({{"id", "999"}, {"uid", "10086"}, {"type", "ins"}})["code"], 0);
  EXPECT_NE(detail("999")["code"], 0);
  // Job 3 is in doctor 10086's starting collection, so the 1 also shows that a visitor is not
  // given that doctor's state.
  EXPECT_EQ(detail("3", "")["list"]["coll"], 1) << "a visitor sees the job";
}

TEST_F(DemoJobsTest, TheSearchMatchesTheWordsAgainstTheTitles) {
  const Value found = search({{"title", "主治"}});
  const Value& data = found["list"]["data"];
  ASSERT_EQ(data.size(), 2u);
  EXPECT_EQ(data[0]["title"], "心血管内科主治医师");
  EXPECT_EQ(data[1]["title"], "儿科主治医师");
  // With no conditions all 23 offers match; at 20 a page, the second page holds the remaining 3.
  EXPECT_EQ(search({}, "2")["list"]["data"].size(), 3u);
  // The words count without the white space around them, as typed.
  for (const char* padded : {"主治\u3000\u3000", "  主治", "\u3000主治 "}) {
    SCOPED_TRACE(padded);
    // Comparing with the unpadded result checks both the matches and their order.
    EXPECT_EQ(titles(search({{"title", padded}})), titles(found));
  }
}

TEST_F(DemoJobsTest, EveryJobPageLeadsToItsEmployerAndBackToItsJobs) {
  for (int id = 1; id <= 23; ++id) {
    // A page that is missing leaves the stream empty, so the find below fails and names the id.
    // That makes this a check that files 1 to 23 exist as well as that they link to an employer.
    std::ifstream in(folder / "static/jobs" / ("job-" + std::to_string(id) + ".html"));
    std::stringstream html;
    html << in.rdbuf();
    // The ampersand is searched for in its escaped form because this is the raw HTML; the closing
    // quote pins enter to the end of the link.
    const auto company = html.str().find("&amp;enter\"");
    ASSERT_NE(company, std::string::npos) << id;
  }
  std::ifstream in(folder / "static/jobs/company-1.html");
  std::stringstream html;
  html << in.rdbuf();
  EXPECT_NE(html.str().find("job-2.html?id=2&amp;detail\">神经内科住院医师"), std::string::npos);
  EXPECT_EQ(html.str().find("127.0.0.1"), std::string::npos) << "no port in a file";
}

// ---- The advanced search's conditions ----

TEST_F(DemoJobsTest, TheSearchChecksItsSign) {
  // The sign is the reason for the refusal: the helper's search, with a correct sign and no
  // conditions, succeeds on the next line.
  EXPECT_NE(jobs.searchReply({{"sign", "x"}, {"page", "1"}, {"title", " "}})["code"], 0);
  EXPECT_EQ(search({})["code"], 0);
}

TEST_F(DemoJobsTest, TheSearchFiltersByEveryCondition) {
  const std::vector<std::string> first{"心血管内科主治医师"};
  // The title asked for below is not a substring of this one, so posts are matched by more than
  // the literal words. City 0 sets no city: the job is found with it and also with city 110101.
  const Value walk = search({{"workplaceprovince", "1"}, {"workplacecity", "0"}, {"title", "内科医生"},
                             {"salarymin", "8000"}, {"salarymax", "10000"}});
  EXPECT_EQ(titles(walk), first);
  // No title is given here, so the job is found by place, study, years, work type and state alone.
  EXPECT_EQ(titles(search({{"workplaceprovince", "1"}, {"workplacecity", "110101"}, {"study", "4"},
                           {"workyear", "3"}, {"worktype", "1"}, {"workstate", "1"}})),
            first);
  // The same search as the first one plus study 5 finds nothing, which shows that conditions are
  // joined by and: one that fails is enough to drop a job.
  EXPECT_TRUE(titles(search({{"workplaceprovince", "1"}, {"workplacecity", "0"}, {"title", "内科医生"},
                             {"salarymin", "8000"}, {"salarymax", "10000"}, {"study", "5"}}))
                  .empty());
  EXPECT_TRUE(titles(search({{"workplaceprovince", "1"}, {"workplacecity", "110108"}, {"title", "内科医生"}}))
                  .size() == 1u) << "海淀区 holds the other 内科 post";
  // 20 is the page size, so this shows a full first page and not the total number of matches.
  EXPECT_EQ(titles(search({{"title", "医疗卫生"}})).size(), 20u) << "the group reaches every post under it";
  // A lower bound without an upper one leaves the range open at the top.
  EXPECT_EQ(titles(search({{"salarymin", "20000"}, {"salarymax", ""}})), std::vector<std::string>{"口腔正畸医师"});
}

// ---- The doctor's own job centre ----

class DemoMyJobsTest : public DemoJobsTest {
 protected:
  static net::form::Pairs doctor(const std::string& uid) { return {{"sign", "x"}, {"uid", uid}}; }
  Value collectedPage(const std::string& number, const std::string& uid = "10086") const {
    return jobs.collectedReply({{"page", number}, {"pagesize", "10"}, {"sign", "x"}, {"uid", uid}});
  }
  // An empty type asks for all deliveries, and show asks for those an employer has viewed.
  Value deliveredPage(const std::string& number, const std::string& type, const std::string& uid = "10086") const {
    return jobs.deliveredReply({{"page", number}, {"pagesize", "10"}, {"sign", "x"}, {"uid", uid}, {"type", type}});
  }
  // The key differs by list: collected rows name the job by pid and delivered rows by id.
  static std::vector<std::string> ids(const Value& reply, const char* key) {
    std::vector<std::string> result;
    for (const auto& row : reply["list"]["list"]) result.push_back(row[key].get<std::string>());
    return result;
  }
};

TEST_F(DemoMyJobsTest, TheDemoDoctorsResumeIsVisibleUntilHeHidesIt) {
  const Value resume = jobs.resumeReply(doctor("10086"));
  EXPECT_EQ(resume["code"], 0);
  // The address is only text in the reply, so the page it points to is opened from the demo folder
  // below to prove that it exists and is a resume.
  EXPECT_EQ(resume["url"], demo_test::at("static/jobs/resume-10086.html"));
  std::ifstream in(folder / "static/jobs/resume-10086.html");
  std::stringstream html;
  html << in.rdbuf();
  EXPECT_NE(html.str().find("我的简历"), std::string::npos);

  // The answer is carried in msg as yes or no, while code only says whether the request was
  // accepted; a hidden resume is therefore not an error.
  EXPECT_EQ(jobs.resumeVisibleReply(doctor("10086"))["msg"], "yes");
  EXPECT_EQ(jobs.showResumeReply({{"sign", "x"}, {"type", "close"}, {"uid", "10086"}})["code"], 0);
  EXPECT_EQ(jobs.resumeVisibleReply(doctor("10086"))["msg"], "no");
  // Kept between runs.
  DemoJobs later{folder, demo_test::kRoot,
                 std::make_shared<DemoStore>(base::paths::home() / DemoStore::kFileName, demo_test::kRoot)};
  EXPECT_EQ(later.resumeVisibleReply(doctor("10086"))["msg"], "no");
  EXPECT_EQ(jobs.showResumeReply({{"sign", "x"}, {"type", "show"}, {"uid", "10086"}})["code"], 0);
  EXPECT_EQ(jobs.resumeVisibleReply(doctor("10086"))["msg"], "yes");

  // Only show and close are used as types that switch the state; hide must be refused before
  // anything is stored, so the yes from the step above still holds.
  EXPECT_NE(jobs.showResumeReply({{"sign", "x"}, {"type", "hide"}, {"uid", "10086"}})["code"], 0);
  EXPECT_EQ(jobs.resumeVisibleReply(doctor("10086"))["msg"], "yes") << "an unknown type changes nothing";
  EXPECT_EQ(jobs.showResumeReply({{"sign", "x"}, {"type", "show"}, {"uid", ""}})["msg"], "请先登录");
}

TEST_F(DemoMyJobsTest, TheUncertifiedDoctorHasNoResumeAndEmptyLists) {
  const Value resume = jobs.resumeReply(doctor("10089"));
  EXPECT_EQ(resume["code"], 0);
  // Having no resume is a successful reply with an empty address, so a client must look at url and
  // not only at code.
  EXPECT_EQ(resume["url"], "");
  EXPECT_EQ(jobs.resumeVisibleReply(doctor("10089"))["msg"], "no");
  // An empty list still carries code 0, a count of 0 and a list that is present, unlike a request
  // without a uid, which is refused below.
  for (const Value& empty : {collectedPage("1", "10089"), deliveredPage("1", "", "10089"), deliveredPage("1", "show", "10089")}) {
    EXPECT_EQ(empty["code"], 0);
    EXPECT_EQ(empty["list"]["count"], 0);
    EXPECT_TRUE(empty["list"]["list"].empty());
  }
  EXPECT_EQ(jobs.collectedReply({{"page", "1"}, {"uid", ""}})["msg"], "请先登录");
  EXPECT_EQ(jobs.deliveredReply({{"page", "1"}, {"uid", ""}})["msg"], "请先登录");
}

TEST_F(DemoMyJobsTest, TheCollectedJobsComeNewestFirstTenAPageNamedByPid) {
  const Value first = collectedPage("1");
  EXPECT_EQ(first["code"], 0);
  // These 12 are the demo doctor's starting collection, present before the test collects anything;
  // they fill one page of 10 and leave 2 for the next.
  EXPECT_EQ(first["list"]["count"], 12);
  const Value& rows = first["list"]["list"];
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0]["pid"], "3");
  EXPECT_FALSE(rows[0].contains("id"));
  EXPECT_EQ(rows[0]["title"], "儿科主治医师");
  EXPECT_EQ(rows[0]["entename"], "示例儿童医院");
  // This is the day the job was collected, not the day the offer was updated, and the list is
  // ordered by it.
  EXPECT_EQ(rows[0]["collectiontime"], "2024-12-05");
  EXPECT_EQ(rows[0]["coll"], 0);
  EXPECT_EQ(rows[0]["url"], demo_test::at("static/jobs/job-3.html?id=3"));
  EXPECT_EQ(ids(collectedPage("2"), "pid"), (std::vector<std::string>{"13", "14"}));
  EXPECT_TRUE(collectedPage("3")["list"]["list"].empty());

  // Removed on the list, collected on a job page today.
  EXPECT_EQ(jobs.collectReply({{"id", "3"}, {"uid", "10086"}, {"type", "del"}})["code"], 0);
  // The clock is set before collecting because the new entry is dated from it. Noon keeps the date
  // at 12-01 in time zones up to eleven hours ahead of UTC.
  testing_support::ManualClockScope clock{1733054400.0};  // 2024-12-01 12:00 UTC
  EXPECT_EQ(jobs.collectReply({{"id", "1"}, {"uid", "10086"}, {"type", "ins"}})["code"], 0);
  const Value after = collectedPage("1");
  // One removed and one added: 12 - 1 + 1 = 12.
  EXPECT_EQ(after["list"]["count"], 12);
  EXPECT_EQ(after["list"]["list"][0]["pid"], "4") << "12-04 is the newest day";
  // The 12 jobs span two pages, so both are joined before checking that job 3 is gone and that job
  // 1 appears once and not on both pages.
  std::vector<std::string> all = ids(after, "pid");
  for (const auto& id : ids(collectedPage("2"), "pid")) all.push_back(id);
  EXPECT_EQ(std::count(all.begin(), all.end(), "3"), 0);
  EXPECT_EQ(std::count(all.begin(), all.end(), "1"), 1);
  for (const auto& row : after["list"]["list"]) {
    // The row is found by its pid because its place depends on the dates of the others.
    if (row["pid"] == "1") {
      EXPECT_EQ(row["collectiontime"], "2024-12-01");
    }
  }
}

TEST_F(DemoMyJobsTest, TheDeliveriesComeAllOrThoseAnEmployerViewed) {
  const Value all = deliveredPage("1", "");
  EXPECT_EQ(all["code"], 0);
  EXPECT_EQ(all["list"]["count"], 4);
  EXPECT_EQ(ids(all, "id"), (std::vector<std::string>{"4", "5", "8", "12"}));
  const Value& first = all["list"]["list"][0];
  EXPECT_EQ(first["returnedtime"], "2024-12-04");
  EXPECT_EQ(first["is_show"], "已查看");
  // A delivered job shows 0 here, the same inverted flag as on the detail page.
  EXPECT_EQ(first["deliver"], 0);
  EXPECT_EQ(all["list"]["list"][2]["is_show"], "未查看");

  const Value viewed = deliveredPage("1", "show");
  EXPECT_EQ(viewed["list"]["count"], 2);
  // The viewed list is the full list filtered, with the same order and its own count, 2 of 4.
  EXPECT_EQ(ids(viewed, "id"), (std::vector<std::string>{"4", "5"}));
  EXPECT_TRUE(deliveredPage("2", "").at("list").at("list").empty());

  // A delivery from a job page is listed, not yet viewed.
  testing_support::ManualClockScope clock{1733054400.0};  // 2024-12-01 12:00 UTC
  EXPECT_EQ(jobs.deliverReply({{"id", "1"}, {"uid", "10086"}})["code"], 0);
  const Value after = deliveredPage("1", "");
  EXPECT_EQ(after["list"]["count"], 5);
  // Job 1 is dated 12-01, so it goes in by date between 5 and 8 and not at the front, although it
  // was delivered last.
  EXPECT_EQ(ids(after, "id"), (std::vector<std::string>{"4", "5", "1", "8", "12"}));
  EXPECT_EQ(after["list"]["list"][2]["returnedtime"], "2024-12-01");
  EXPECT_EQ(after["list"]["list"][2]["is_show"], "未查看");
  // The new delivery has not been viewed, so the total rises from 4 to 5 while this count stays at
  // 2.
  EXPECT_EQ(deliveredPage("1", "show")["list"]["count"], 2);
}

}  // namespace
