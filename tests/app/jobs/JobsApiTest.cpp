// The job service's eleven commands: path, method, client, parameters in order, sign and time
// stamp, a visitor's `uid`; and how their rows and pages are read, odd ones included.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "JobsFixture.h"
#include "Jobs/JobsApi.h"

namespace jobs_test {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// One call to the service together with what the server must see of it. The parameters are kept as
// a list of pairs, not a map, because their order is compared too.
struct Command {
  const char* name;
  std::function<void()> send;
  const char* method;
  const char* path;  // with the query mark where the path has one
  bool sessionClient;
  Pairs parameters;
};

// The uid given must be that of the session when the commands are sent, as the service takes no
// uid from the caller. The order of the rows matters as well: the visitor test picks the first
// three by index and the search as the last.
std::vector<Command> commands(const std::string& uid) {
  // The commands with a timestamp are compared with this exact text, so the clock must read this
  // time when they are sent.
  const std::string now = "1741915800";
  // Commands about the doctor sign the uid, most of those about a job sign the job's id.
  // Delivering a resume carries a job id but still signs the uid.
  const std::string doctorSign = sign(uid);
  // Takes an answer of any type, so one callback fits all the commands.
  auto ignore = [](const auto&) {};
  JobsApi::Conditions conditions;
  conditions.position = "主治";
  conditions.provinceID = "11";
  // The lambdas copy what they use, since they run after this function has returned and its locals
  // are gone.
  return {
      {"index", [=] { JobsApi::offers(2, ignore); }, "POST", "zhaopin/index.interface.php", true,
       {{"page", "2"}, {"pagesize", "10"}, {"uid", uid}}},
      {"detailenter", [=] { JobsApi::jobDetail("7", ignore); }, "POST", "zhaopin/detailenter.interface.php", true,
       {{"id", "7"}, {"sign", sign("7")}, {"uid", uid}}},
      {"detailenter of a company page", [=] { JobsApi::companyJob("7", ignore); }, "GET",
       "zhaopin/detailenter.interface.php?", true, {{"uid", uid}, {"id", "7"}, {"sign", sign("7")}}},
      {"shoucang from the job page", [=] { JobsApi::collect("7", JobsApi::Collect::Insert, true, ignore); }, "POST",
       "zhaopin/shoucang.interface.php", true,
       {{"id", "7"}, {"sign", sign("7")}, {"uid", uid}, {"type", "ins"}, {"timestamp", now}}},
      {"shoucang from the collected list", [=] { JobsApi::collect("7", JobsApi::Collect::Remove, false, ignore); },
       "POST", "zhaopin/shoucang.interface.php", true, {{"id", "7"}, {"sign", sign("7")}, {"uid", uid}, {"type", "del"}}},
      {"deliverresume", [=] { JobsApi::deliverResume("7", ignore); }, "POST", "zhaopin/deliverresume.interface.php",
       true, {{"id", "7"}, {"sign", doctorSign}, {"uid", uid}, {"timestamp", now}}},
      {"resumeU", [=] { JobsApi::resumeAddress(ignore); }, "POST", "zhaopin/resumeU.interface.php", true,
       {{"sign", doctorSign}, {"uid", uid}}},
      {"is_resume", [=] { JobsApi::resumeVisible(ignore); }, "GET", "zhaopin/is_resume.interface.php", true,
       {{"sign", doctorSign}, {"uid", uid}}},
      {"show_resume", [=] { JobsApi::showResume(false, ignore); }, "POST", "zhaopin/show_resume.interface.php", true,
       {{"sign", doctorSign}, {"type", "close"}, {"uid", uid}}},
      {"jobcollection", [=] { JobsApi::collectedJobs(3, ignore); }, "POST", "zhaopin/jobcollection.interface.php", true,
       {{"page", "3"}, {"pagesize", "10"}, {"sign", doctorSign}, {"uid", uid}}},
      {"returned, viewed only", [=] { JobsApi::deliveredJobs(1, true, ignore); }, "POST",
       "zhaopin/returned.interface.php", true,
       {{"page", "1"}, {"pagesize", "10"}, {"sign", doctorSign}, {"uid", uid}, {"type", "show"}}},
      {"returned, all", [=] { JobsApi::deliveredJobs(2, false, ignore); }, "POST", "zhaopin/returned.interface.php",
       true, {{"page", "2"}, {"pagesize", "10"}, {"sign", doctorSign}, {"uid", uid}, {"type", ""}}},
      {"searchTitle", [=] { JobsApi::search(conditions, 2, ignore); }, "POST", "zhaopin/searchTitle.interface.php",
       false,
       {{"sign", sign("key")},
        {"page", "2"},
        {"pagesize", "20"},
        {"workstate", " "},
        {"study", " "},
        {"workyear", " "},
        {"salarymin", " "},
        {"salarymax", " "},
        {"worktype", " "},
        {"workplaceprovince", "11"},
        {"workplacecity", " "},
        {"title", "主治"},
        {"userid", uid}}},
  };
}

class JobsApiTest : public JobsTest {
 protected:
  void check(const Command& command) {
    SCOPED_TRACE(command.name);
    const std::size_t before = server.requestCount();
    command.send();
    // Sending is asynchronous, so the check waits for the count to rise before it reads the last
    // request; otherwise it would compare the previous command's. A failed wait leaves this check
    // alone, and the loop goes on with the next command.
    ASSERT_TRUE(harness.runUntil([&] { return server.requestCount() > before; }));
    land();
    const auto request = server.requests().back();
    EXPECT_EQ(request.method, command.method);
    const std::string path = std::string("/app/1.1/") + command.path;
    EXPECT_EQ(request.target.substr(0, path.size()), path);
    // The parsed path has no query mark, so it is put back where one is expected. For the company
    // page this turns "detailenter.interface.php" into "detailenter.interface.php?" before
    // comparing.
    EXPECT_EQ(request.path + (path.back() == '?' ? "?" : ""), path);
    // The shared session client sends the device type; the search's own client sends none.
    EXPECT_EQ(request.header("devicetype") == "ios", command.sessionClient);
    Pairs sent;
    // GET commands carry their values in the query, the others in the form. The method is compared
    // as a string, because two char pointers would compare addresses. Pairs with an empty key are
    // passed over.
    for (const auto& [key, value] : command.method == std::string("GET") ? request.query : request.form)
      if (!key.empty()) sent.emplace_back(key, value);
    EXPECT_EQ(sent, command.parameters);
  }
};

TEST_F(JobsApiTest, EveryCommandSendsItsParametersInOrderWithItsSign) {
  signIn();
  for (const auto& command : commands(kPid)) check(command);
}

TEST_F(JobsApiTest, AVisitorSendsAnEmptyUidAndTheSearchASpace) {
  auto visitor = commands("");
  check(visitor[0]);
  check(visitor[1]);
  check(visitor[2]);
  auto search = visitor.back();
  // The table was built with an empty uid, but the search turns that into a space like its other
  // blank values. userid is the last parameter, so only that one is changed.
  search.parameters.back().second = " ";
  check(search);
}

TEST_F(JobsApiTest, RowsAreMappedOnceForEveryList) {
  // One row with the fields of all three lists, so each mapping below also shows which fields it
  // leaves alone. It mixes numbers, text and a null: 12 becomes "12", 1.5 becomes "1.5" and the
  // null logo an empty string.
  const base::Value row = {{"id", 12},          {"pid", "34"},        {"title", "儿科主治医师"},
                           {"entename", "示例儿童医院"}, {"logo", nullptr},    {"updatetime", "2026-11-29"},
                           {"url", "http://h/j"},  {"coll", 0},          {"deliver", 1.5},
                           {"is_show", "已查看"},   {"collectiontime", "c"}, {"returnedtime", "r"}};
  const EmployHomeModel offer = JobsApi::jobFrom(row);
  EXPECT_EQ(offer.jobId, "12");
  EXPECT_EQ(offer.jobVacancy, "儿科主治医师");
  EXPECT_EQ(offer.jobHospital, "示例儿童医院");
  EXPECT_EQ(offer.jobHospitalImageUrl, "");
  EXPECT_EQ(offer.jobPublishTime, "2026-11-29");
  EXPECT_EQ(offer.jobHtmlUrl, "http://h/j");
  EXPECT_EQ(offer.jobSaved, "0");
  EXPECT_EQ(offer.jobDelivery, "1.5");
  // The row does hold a viewed state and both times, but an offer takes none of them.
  EXPECT_EQ(offer.jobDeliveryState, "");
  EXPECT_EQ(offer.saveTime, "");

  const EmployHomeModel collected = JobsApi::jobFrom(row, JobsApi::List::Collected);
  // A collected row identifies its job by pid, here 34; its id, 12, is not the job's. Using the
  // wrong one would open another job.
  EXPECT_EQ(collected.jobId, "34");
  EXPECT_EQ(collected.jobDeliveryState, "已查看");
  EXPECT_EQ(collected.saveTime, "c");
  EXPECT_EQ(collected.deliverTime, "");

  const EmployHomeModel delivered = JobsApi::jobFrom(row, JobsApi::List::Delivered);
  // Delivered rows go back to id, and their time comes from returnedtime.
  EXPECT_EQ(delivered.jobId, "12");
  EXPECT_EQ(delivered.deliverTime, "r");
  EXPECT_EQ(delivered.saveTime, "");
}

TEST_F(JobsApiTest, OddPagesAreReadWithoutRowsTheyCannotUse) {
  struct Case {
    const char* name;
    base::Value list;
    // Tells a page that cannot be read from one that is merely odd. Unusable rows or counts still
    // give an accepted answer; a list that is absent or no object does not.
    bool badReply;
    int count;
    std::vector<std::string> ids;
  };
  const Case cases[] = {
      {"a page", {{"count", 11}, {"list", jobs(2)}}, false, 11, {"1", "2"}},
      {"count as text", {{"count", "23"}, {"list", jobs(1)}}, false, 23, {"1"}},
      {"count not a number", {{"count", "abc"}, {"list", jobs(1)}}, false, 0, {"1"}},
      {"count negative", {{"count", -5}, {"list", jobs(1)}}, false, 0, {"1"}},
      {"rows not objects or without id",
       {{"count", 4}, {"list", {job(1), "x", 3, base::Value{{"title", "无编号"}}, job(2)}}},
       false,
       4,
       {"1", "2"}},
      {"rows not a list", {{"count", 4}, {"list", "x"}}, false, 4, {}},
      {"list not an object", base::Value::array(), true, 0, {}},
      {"no list", nullptr, true, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    base::Value reply = {{"code", 0}};
    // The null case leaves the key out altogether, so it tests a missing list rather than a null
    // one.
    if (!c.list.is_null()) reply["list"] = c.list;
    const auto answer = JobsApi::jobPageFrom(reply, JobsApi::List::Offers);
    EXPECT_EQ(answer.isBadReply(), c.badReply);
    EXPECT_EQ(answer.isAccepted(), !c.badReply);
    // The count is read apart from the rows: "23" gives 23, while "abc" and -5 give 0. It stays 4
    // when rows are dropped or are no list at all, so it may exceed the number of rows. A bad
    // reply still has a value to read, with count 0.
    EXPECT_EQ(answer.value().count, c.count);
    std::vector<std::string> ids;
    for (const auto& row : answer.value().rows) ids.push_back(row.jobId);
    EXPECT_EQ(ids, c.ids);
  }
}

TEST_F(JobsApiTest, RepliesWithoutCodeOrWithTheWrongShapeAreRefusals) {
  signIn();
  struct Case {
    const char* name;
    base::Value reply;
  };
  // The first reply is whole apart from its code, which shows that a missing code is not taken for
  // 0. The last has the code but text where both readers need an object.
  const Case cases[] = {{"no code", {{"msg", "好"}, {"list", {{"count", 1}, {"list", jobs(1)}}}}},
                        {"not an object", base::Value::array()},
                        {"detail not an object", {{"code", 0}, {"list", "x"}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reply(kDetailRoute, c.reply);
    reply(kSearchRoute, c.reply);
    // Both stay empty until their callbacks run, so the wait below can tell an answer that has not
    // come from one that was refused.
    std::optional<ApiAnswer<EmployHomeModel>> detail;
    std::optional<ApiAnswer<JobsApi::SearchPage>> found;
    JobsApi::jobDetail("1", [&](const auto& answer) { detail = answer; });
    JobsApi::search({}, 1, [&](const auto& answer) { found = answer; });
    // The callbacks write into variables of this round, so both answers have to arrive before the
    // next round begins.
    ASSERT_TRUE(harness.runUntil([&] { return detail && found; }));
    EXPECT_TRUE(detail->isRefused());
    EXPECT_TRUE(found->isRefused());
  }
}

}  // namespace
}  // namespace jobs_test
