#pragma once
// The job service of the embedded demo server, from the offers of zhaopin/jobs.json in the
// demo folder (newest first, read afresh for each request), each with its page under
// static/jobs/:
// - the offers ("index"), ten a page as asked, with `count`, and each doctor's collect and
//   delivery state of each ("coll", "deliver": 0 yes, 1 no);
// - one offer with that state ("detailenter", POST or GET);
// - collecting and removing ("shoucang", "ins" and "del") and delivering the resume
//   ("deliverresume"; a second delivery to one job is refused), kept per doctor in the
//   demo's store;
// - the job search ("searchTitle", signed over "key"): the offers that meet the thirteen
//   values, twenty a page as asked: " " matches anything; province and city by id ("0" for
//   a city is the whole province); `title` equal to one of the offer's positions at any level
//   or held in its title; the salary ranges overlapping; education, years of work, kind of
//   work and kind of enterprise by id.
// A visitor (no `uid`) keeps no state; the doctor's own job centre (collecting, delivering, his
// collections, deliveries and resume) answers a doctor signed in (DemoSession) alone, anybody
// else gets the log-in's refusal.
// The doctor's own side, from zhaopin/resumes.json (each doctor's resume address, whether
// companies see it, the jobs collected and delivered, with their days and viewing states),
// copied into the store the first time the doctor asks anything:
// - the resume's address ("resumeU"; "" for a doctor without one), whether companies see it
//   ("is_resume": `msg` "yes" or "no") and the switch of it ("show_resume", "show"/"close");
// - the collected jobs ("jobcollection", newest first, rows naming the job "pid", with
//   "collectiontime") and the deliveries ("returned", with "returnedtime" and "is_show";
//   "type" "show" keeps those an employer viewed), ten a page as asked, with `count`.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "base/Value.h"
#include "net/FormEncoding.h"

namespace net {
class DemoServer;
}
class DemoSession;
class DemoStore;

class DemoJobs {
 public:
  static constexpr const char* kListRoute = "zhaopin/index.interface.php";
  static constexpr const char* kDetailRoute = "zhaopin/detailenter.interface.php";
  static constexpr const char* kCollectRoute = "zhaopin/shoucang.interface.php";
  static constexpr const char* kDeliverRoute = "zhaopin/deliverresume.interface.php";
  static constexpr const char* kSearchRoute = "zhaopin/searchTitle.interface.php";
  static constexpr const char* kJobsFile = "zhaopin/jobs.json";
  // The store's section: by doctor, the ids of the jobs collected and delivered.
  static constexpr const char* kSection = "jobs";
  static constexpr int kLargestPage = 100;

  // The offers of the folder's file, their addresses on `rootURL` ("http://127.0.0.1:PORT/");
  // the doctors' states in `store` (none kept without one).
  DemoJobs(const std::filesystem::path& folder, std::string rootURL, std::shared_ptr<DemoStore> store = nullptr);

  // Answers the job routes of `server`.
  // The code of the log-in's refusal here.
  static constexpr int kLogInCode = 2;
  static void install(net::DemoServer& server, std::shared_ptr<DemoStore> store, const DemoSession& session);

  // The replies, one per route. They run on the server's threads.
  base::Value listReply(const net::form::Pairs& parameters) const;
  base::Value detailReply(const net::form::Pairs& parameters) const;
  base::Value collectReply(const net::form::Pairs& parameters);
  base::Value deliverReply(const net::form::Pairs& parameters);
  base::Value searchReply(const net::form::Pairs& parameters) const;

  // The doctor's own job centre.
  static constexpr const char* kResumeRoute = "zhaopin/resumeU.interface.php";
  static constexpr const char* kResumeVisibleRoute = "zhaopin/is_resume.interface.php";
  static constexpr const char* kShowResumeRoute = "zhaopin/show_resume.interface.php";
  static constexpr const char* kCollectedRoute = "zhaopin/jobcollection.interface.php";
  static constexpr const char* kDeliveredRoute = "zhaopin/returned.interface.php";
  static constexpr const char* kResumesFile = "zhaopin/resumes.json";
  // The store's section of the days the doctors collected and delivered jobs.
  static constexpr const char* kDaysSection = "jobDays";
  static constexpr const char* kViewed = "已查看";
  static constexpr const char* kNotViewed = "未查看";
  base::Value resumeReply(const net::form::Pairs& parameters) const;
  base::Value resumeVisibleReply(const net::form::Pairs& parameters) const;
  base::Value showResumeReply(const net::form::Pairs& parameters);
  base::Value collectedReply(const net::form::Pairs& parameters) const;
  base::Value deliveredReply(const net::form::Pairs& parameters) const;

 private:
  base::Value offers() const;
  // Whether the offer meets the search's conditions.
  static bool meets(const base::Value& offer, const net::form::Pairs& parameters);
  // The offer as a list row, with the doctor's state.
  base::Value rowOf(const base::Value& offer, const std::string& doctor) const;
  bool holds(const std::string& doctor, const char* kind, const std::string& job) const;
  // Puts the job into the doctor's list or takes it out, noting the day when `noteDay`, in one
  // write; false when that cannot be kept. Nothing changes for a job already so.
  bool changeLists(const std::string& doctor, const char* kind, const std::string& job, bool on, bool noteDay);

  // The doctor's own job centre: the seeded record of the doctor (null for none), its copy
  // into the store once (false when it cannot be kept: the route answers
  // DemoStore::notKept()), and the list as rows, newest first.
  base::Value seedOf(const std::string& doctor) const;
  bool seed(const std::string& doctor) const;
  base::Value myRows(const std::string& doctor, const char* kind) const;

  std::filesystem::path file_;
  std::filesystem::path resumesFile_;
  std::string rootURL_;
  std::shared_ptr<DemoStore> store_;
  // The API key the search's sign is checked with.
  std::string apiKey_;
  // Over each read-and-change of the store's section.
  mutable std::mutex mutex_;
};
