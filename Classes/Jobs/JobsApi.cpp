/*
 * Turns each job command into a request and its reply into a typed answer. A command reads the
 * signed-in doctor's id at the moment of the call, fills the parameters with the matching sign and
 * hands them to a client together with two handlers built from the same `done`: one reads the
 * reply through a "From" function or passes it on whole, the other reports a failure. The three
 * paged lists share postPage, and the readers of lists and details share jobFrom. The readers keep
 * no state and need no network.
 */
#include "Jobs/JobsApi.h"

#include <algorithm>
#include <utility>

#include "Account/DoctorInfo.h"
#include "Tool/ApiOperationManager.h"
#include "Tool/ApiPaths.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"

namespace {

std::string signedInPid() { return DoctorInfo::doctorInfo().pid; }

// The sign and the doctor of the requests about the doctor's own data.
base::Value doctorSigned(base::Value parameters = base::Value::object()) {
  // The id is read once, so the sign and the uid beside it belong to the same doctor.
  const std::string pid = signedInPid();
  parameters["sign"] = ApiSign::user(pid);
  parameters["uid"] = pid;
  return parameters;
}

// Serves whichever page is asked for, not just the first. Both numbers go as text here, while
// search sends its own as numbers.
base::Value firstPage(int page) {
  base::Value parameters = base::Value::object();
  parameters["page"] = std::to_string(page);
  parameters["pagesize"] = std::to_string(JobsApi::kPageSize);
  return parameters;
}

// For commands whose reply has no typed form: the caller gets the accepted reply unchanged.
ApiAnswer<base::Value> wholeReply(const base::Value& reply) { return ApiAnswer<base::Value>::accepted(reply); }

// `done` goes into both the answering and the failing handler, so it must not be moved into the
// first. `list` is captured by value because the reply is read after this function has returned.
void postPage(std::string_view path, const base::Value& parameters, JobsApi::List list,
              ApiDone<JobsApi::JobPage> done) {
  ApiSessionManager::manager()->POST(std::string(path), parameters,
                                     ApiReply::answering<JobsApi::JobPage>(
                                         done, [list](const base::Value& reply) { return JobsApi::jobPageFrom(reply, list); }),
                                     ApiReply::failing(done));
}

}  // namespace

EmployHomeModel JobsApi::jobFrom(const base::Value& row, List list) {
  EmployHomeModel job;
  job.jobVacancy = base::stringMember(row, "title");
  job.jobHospital = base::stringMember(row, "entename");
  job.jobHospitalImageUrl = base::stringMember(row, "logo");
  job.jobPublishTime = base::stringMember(row, "updatetime");
  job.jobHtmlUrl = base::stringMember(row, "url");
  job.jobSaved = base::stringMember(row, "coll");
  job.jobDelivery = base::stringMember(row, "deliver");
  // The collected list carries the job's id under another key; reading "id" there would give rows
  // whose detail or removal asks for the wrong job. The fields set below stay at their defaults
  // for lists that do not have them.
  job.jobId = base::stringMember(row, list == List::Collected ? "pid" : "id");
  if (list != List::Offers) job.jobDeliveryState = base::stringMember(row, "is_show");
  if (list == List::Collected) job.saveTime = base::stringMember(row, "collectiontime");
  if (list == List::Delivered) job.deliverTime = base::stringMember(row, "returnedtime");
  return job;
}

ApiAnswer<JobsApi::JobPage> JobsApi::jobPageFrom(const base::Value& reply, List list) {
  const base::Value& body = base::member(reply, "list");
  if (!body.is_object()) return ApiAnswer<JobPage>::refused(ToolTexts::ApiReply::kBadReplyText, true);
  JobPage page;
  const base::Value& count = base::member(body, "count");
  // Text counts only when it is all digits: "25" gives 25, while "", "-3" and "2.5" give 0. A
  // numeric -3 passes this check and is raised to 0 by the max. With 0, JobPages expects no next
  // page.
  const bool counted = count.is_number() || (count.is_string() && !count.get<std::string>().empty() &&
                                             count.get<std::string>().find_first_not_of("0123456789") == std::string::npos);
  page.count = counted ? std::max(0, base::intValue(count)) : 0;
  for (const auto& row : ApiPage<base::Value>::rowsOf(base::member(body, "list"), [](const base::Value& row) { return row; })) {
    EmployHomeModel job = jobFrom(row, list);
    // JobPages recognizes and removes rows by their job id, so a row without one is left out;
    // `count` stays as the service sent it.
    if (!job.jobId.empty()) page.rows.push_back(std::move(job));
  }
  return ApiAnswer<JobPage>::accepted(std::move(page));
}

// Here "list" is the job itself, not a container of rows as in jobPageFrom. The row is read as an
// offer, so its id comes from "id" and the collected and delivered extras are not filled.
ApiAnswer<EmployHomeModel> JobsApi::jobDetailFrom(const base::Value& reply) {
  const base::Value& row = base::member(reply, "list");
  if (!row.is_object()) return ApiAnswer<EmployHomeModel>::refused(ToolTexts::ApiReply::kBadReplyText, true);
  return ApiAnswer<EmployHomeModel>::accepted(jobFrom(row));
}

ApiAnswer<std::string> JobsApi::resumeAddressFrom(const base::Value& reply) {
  // A missing address is an accepted answer with empty text, not a refusal, so callers have to
  // check for it.
  return ApiAnswer<std::string>::accepted(base::stringMember(reply, "url"));
}

ApiAnswer<bool> JobsApi::resumeVisibleFrom(const base::Value& reply) {
  // Only the exact word "yes" means visible; any other message reads as hidden, not as a failure.
  return ApiAnswer<bool>::accepted(ApiReply::message(reply) == "yes");
}

ApiAnswer<JobsApi::SearchPage> JobsApi::searchPageFrom(const base::Value& reply) {
  const base::Value& data = base::member(base::member(reply, "list"), "data");
  if (!data.is_array()) return ApiAnswer<SearchPage>::refused(ToolTexts::ApiReply::kBadReplyText, true);
  SearchPage found;
  found.rows = SearchPage::rowsOf(data, [](const base::Value& row) { return jobFrom(row); });
  // Search replies are read without a total, so a page that brought rows promises another. The
  // search therefore ends one request later, on the first page that yields no rows.
  found.more = !found.rows.empty();
  return ApiAnswer<SearchPage>::accepted(std::move(found));
}

void JobsApi::offers(int page, ApiDone<JobPage> done) {
  base::Value parameters = firstPage(page);
  // This list goes out with the doctor's id but without a sign, which is why it does not use
  // doctorSigned.
  parameters["uid"] = signedInPid();
  postPage(ApiPaths::kJobList, parameters, List::Offers, std::move(done));
}

void JobsApi::jobDetail(const std::string& jobId, ApiDone<EmployHomeModel> done) {
  base::Value parameters = base::Value::object();
  parameters["id"] = jobId;
  // The sign covers the job's id, not the doctor's, so it comes out the same when a visitor sends
  // an empty uid.
  parameters["sign"] = ApiSign::record(jobId);
  parameters["uid"] = signedInPid();
  ApiSessionManager::manager()->POST(std::string(ApiPaths::kJobDetail), parameters,
                                     ApiReply::answering<EmployHomeModel>(done, jobDetailFrom), ApiReply::failing(done));
}

void JobsApi::companyJob(const std::string& jobId, ApiDone<EmployHomeModel> done) {
  base::Value parameters = base::Value::object();
  parameters["uid"] = signedInPid();
  parameters["id"] = jobId;
  parameters["sign"] = ApiSign::record(jobId);
  std::string path(ApiPaths::kJobDetail);
  // The question mark is part of the path given to the client; the parameters are still passed
  // separately.
  path += '?';
  ApiSessionManager::manager()->GET(path, parameters, ApiReply::answering<EmployHomeModel>(done, jobDetailFrom),
                                    ApiReply::failing(done));
}

void JobsApi::collect(const std::string& jobId, Collect type, bool stamped, ApiDone<base::Value> done) {
  base::Value parameters = base::Value::object();
  parameters["id"] = jobId;
  parameters["sign"] = ApiSign::record(jobId);
  parameters["uid"] = signedInPid();
  parameters["type"] = type == Collect::Insert ? "ins" : "del";
  // The time is added beside the sign and does not enter it.
  if (stamped) parameters["timestamp"] = ApiSign::currentTimestamp();
  ApiSessionManager::manager()->POST(std::string(ApiPaths::kJobCollections), parameters,
                                     ApiReply::answering<base::Value>(done, wholeReply), ApiReply::failing(done));
}

void JobsApi::deliverResume(const std::string& jobId, ApiDone<base::Value> done) {
  const std::string pid = signedInPid();
  base::Value parameters = base::Value::object();
  parameters["id"] = jobId;
  // Unlike collect, this signs the doctor's id although the job's id is sent too.
  parameters["sign"] = ApiSign::user(pid);
  parameters["uid"] = pid;
  parameters["timestamp"] = ApiSign::currentTimestamp();
  ApiSessionManager::manager()->POST(std::string(ApiPaths::kJobDeliverResume), parameters,
                                     ApiReply::answering<base::Value>(done, wholeReply), ApiReply::failing(done));
}

void JobsApi::resumeAddress(ApiDone<std::string> done) {
  ApiSessionManager::manager()->POST(std::string(ApiPaths::kJobResume), doctorSigned(),
                                     ApiReply::answering<std::string>(done, resumeAddressFrom),
                                     ApiReply::failing(done));
}

void JobsApi::resumeVisible(ApiDone<bool> done) {
  ApiSessionManager::manager()->GET(std::string(ApiPaths::kJobResumeVisible), doctorSigned(),
                                    ApiReply::answering<bool>(done, resumeVisibleFrom),
                                    ApiReply::failing(done));
}

void JobsApi::showResume(bool show, ApiDone<base::Value> done) {
  const std::string pid = signedInPid();
  base::Value parameters = base::Value::object();
  parameters["sign"] = ApiSign::user(pid);
  parameters["type"] = show ? "show" : "close";
  parameters["uid"] = pid;
  ApiSessionManager::manager()->POST(std::string(ApiPaths::kJobShowResume), parameters,
                                     ApiReply::answering<base::Value>(done, wholeReply), ApiReply::failing(done));
}

void JobsApi::collectedJobs(int page, ApiDone<JobPage> done) {
  // The paging parameters are built first and doctorSigned adds to them, so the list request
  // carries page, page size, sign and uid together.
  postPage(ApiPaths::kJobCollectedList, doctorSigned(firstPage(page)), List::Collected, std::move(done));
}

void JobsApi::deliveredJobs(int page, bool viewedOnly, ApiDone<JobPage> done) {
  base::Value parameters = doctorSigned(firstPage(page));
  parameters["type"] = viewedOnly ? "show" : "";
  postPage(ApiPaths::kJobDelivered, parameters, List::Delivered, std::move(done));
}

// Several keys differ from the condition's field name: enterpriseTypeID goes as "workstate",
// acadimicID as "study" and position as "title". The values are sent as they come, so the caller
// has to put " " in place of a blank one, as the defaults of Conditions do.
void JobsApi::search(const Conditions& conditions, int page, ApiDone<SearchPage> done) {
  const std::string pid = signedInPid();
  base::Value parameters = base::Value::object();
  parameters["sign"] = ApiSign::constant("key");
  parameters["page"] = page;
  parameters["pagesize"] = kSearchPageSize;
  parameters["workstate"] = conditions.enterpriseTypeID;
  parameters["study"] = conditions.acadimicID;
  parameters["workyear"] = conditions.workYearID;
  parameters["salarymin"] = conditions.salaryMin;
  parameters["salarymax"] = conditions.salaryMax;
  parameters["worktype"] = conditions.workTypeID;
  parameters["workplaceprovince"] = conditions.provinceID;
  parameters["workplacecity"] = conditions.cityID;
  parameters["title"] = conditions.position;
  // A visitor goes as " ", like an open condition, not as the empty uid that offers sends.
  parameters["userid"] = pid.empty() ? " " : pid;
  // This command goes through ApiOperationManager, while the others here use ApiSessionManager;
  // the two handlers are built the same way.
  ApiOperationManager::manager()->POST(
      std::string(ApiPaths::kJobSearch), parameters,
      ApiReply::answering<SearchPage>(done, searchPageFrom),
      ApiReply::failing(done));
}
