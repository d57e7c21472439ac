#pragma once
// The commands of the job service ("zhaopin/"), one function per command: typed arguments in,
// the parameters in the service's order with their sign, the client the command goes
// through, and one answer on the main run loop (ApiAnswer). The doctor is the signed-in one:
// a visitor sends an empty `uid` where the service allows one (the job list and a job's
// detail); the other commands are made only for a doctor. The sign is the MD5 of one value
// and the API key: the job's id for a job's detail and its collection, the doctor's id for
// the doctor's own data, the word "key" for the search.

#include <string>
#include <vector>

#include "Jobs/EmployHomeModel.h"
#include "Tool/ApiAnswer.h"
#include "Tool/ApiPage.h"
#include "base/Value.h"

class JobsApi {
 public:
  static constexpr int kPageSize = 10;
  static constexpr int kSearchPageSize = 20;

  // Which list a row comes from: the collected list names its job "pid" and adds the
  // employer's view and the collection time, the delivered list the view and the delivery time.
  enum class List { Offers, Collected, Delivered };
  // A row of a job list or a job's detail: numbers written as text ("%@"), null or missing
  // values empty.
  static EmployHomeModel jobFrom(const base::Value& row, List list = List::Offers);

  // A page of one of the three job lists: the rows that are objects with a job id, in the
  // service's order, and `count`, the rows the service holds in all (0 when it is no number
  // or negative).
  struct JobPage {
    std::vector<EmployHomeModel> rows;
    int count = 0;
  };
  // The page of an accepted reply; refused as a bad reply when its `list` is no object.
  static ApiAnswer<JobPage> jobPageFrom(const base::Value& reply, List list);

  // "index", a POST: page `page` (from 1) of the offers.
  static void offers(int page, ApiDone<JobPage> done);
  // "detailenter", a POST: the job `jobId` with the doctor's collect and delivery state.
  // Refused as a bad reply when its `list` is no object.
  static void jobDetail(const std::string& jobId, ApiDone<EmployHomeModel> done);
  // "detailenter" as the company page asks it, a GET of the path with its "?": the job `jobId`.
  static void companyJob(const std::string& jobId, ApiDone<EmployHomeModel> done);

  enum class Collect { Insert, Remove };
  // "shoucang", a POST: collects or removes the job. The job page stamps it with the time;
  // the collected list does not.
  static void collect(const std::string& jobId, Collect type, bool stamped, ApiDone<base::Value> done);
  // "deliverresume", a POST: sends the doctor's resume to the job's employer.
  static void deliverResume(const std::string& jobId, ApiDone<base::Value> done);

  // "resumeU", a POST: the address of the doctor's resume page ("" when there is none).
  static void resumeAddress(ApiDone<std::string> done);
  // "is_resume", a GET: whether employers may see the resume (`msg` "yes").
  static void resumeVisible(ApiDone<bool> done);
  // "show_resume", a POST: lets employers see the resume, or not.
  static void showResume(bool show, ApiDone<base::Value> done);
  // "jobcollection", a POST: page `page` of the doctor's collected jobs.
  static void collectedJobs(int page, ApiDone<JobPage> done);
  // "returned", a POST: page `page` of the doctor's deliveries; `viewedOnly` those an
  // employer looked at.
  static void deliveredJobs(int page, bool viewedOnly, ApiDone<JobPage> done);

  // The conditions of a job search; a blank one is sent as " " (no restriction).
  struct Conditions {
    std::string provinceID = " ";
    std::string cityID = " ";
    std::string salaryMin = " ";
    std::string salaryMax = " ";
    std::string position = " ";  // words of the title
    std::string acadimicID = " ";
    std::string workYearID = " ";
    std::string workTypeID = " ";
    std::string enterpriseTypeID = " ";
  };
  using SearchPage = ApiPage<EmployHomeModel>;
  // "searchTitle", a POST through a client of its own: page `page` (from 1, twenty a page)
  // of the jobs that meet the conditions; the rows come from the `data` of the reply's
  // `list`, and `more` says the page brought any (the service ends a search with an empty
  // page). Refused as a bad reply when `list` is not an object whose `data` is a list.
  static void search(const Conditions& conditions, int page, ApiDone<SearchPage> done);

  // How an accepted reply of the commands above reads (ApiReply reads the envelope first):
  // a job's detail ("detailenter"), the resume's address ("resumeU"), whether it is shown
  // ("is_resume") and a search page ("searchTitle"), each as its command says.
  static ApiAnswer<EmployHomeModel> jobDetailFrom(const base::Value& reply);
  static ApiAnswer<std::string> resumeAddressFrom(const base::Value& reply);
  static ApiAnswer<bool> resumeVisibleFrom(const base::Value& reply);
  static ApiAnswer<SearchPage> searchPageFrom(const base::Value& reply);
};
