/*
 * Answers the job routes by laying each doctor's own marks, held in the store, over offers read
 * from a file. Replies that show or change a doctor's state first call seed(), which copies his
 * initial lists into the store once, and then lock the mutex for their own work. seed() locks that
 * same mutex, so it has to be called before the lock is taken. Changes go through one store update
 * each, and a reply reports success only when that update was kept. The listings are rebuilt for
 * each request by joining stored ids, their days and the offers.
 */
#include "demo/DemoJobs.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "base/Files.h"
#include "base/Settings.h"
#include "demo/DemoDay.h"
#include "demo/DemoSession.h"
#include "demo/DemoSign.h"
#include "demo/DemoStore.h"
#include "demo/DemoText.h"
#include "net/DemoServer.h"

namespace {

// A parameter that is absent or empty gives `otherwise`. Range is not checked here: the callers
// clamp the page and its size.
int number(const net::form::Pairs& parameters, std::string_view name, int otherwise) {
  const std::string* value = net::form::find(parameters, name);
  return value && !value->empty() ? base::intValue(*value) : otherwise;
}

// Absent and empty parameters look the same to the callers, which is why they test for empty
// alone.
std::string text(const net::form::Pairs& parameters, std::string_view name) {
  const std::string* value = net::form::find(parameters, name);
  return value ? *value : std::string();
}

base::Value answer(int code, const char* msg) { return {{"code", code}, {"msg", msg}}; }

}  // namespace

// The API key is read once, here, and searchReply() checks signatures against this copy.
DemoJobs::DemoJobs(const std::filesystem::path& folder, std::string rootURL, std::shared_ptr<DemoStore> store)
    : file_(folder / kJobsFile),
      resumesFile_(folder / kResumesFile),
      rootURL_(std::move(rootURL)),
      store_(std::move(store)),
      apiKey_(base::Settings::shared().apiKey()) {}

void DemoJobs::install(net::DemoServer& server, std::shared_ptr<DemoStore> store, const DemoSession& session) {
  // Each handler below holds a share of this object, so it lives as long as the server keeps any
  // of its routes.
  auto jobs = std::make_shared<DemoJobs>(server.folder(), server.rootURL(), std::move(store));
  server.answer(kListRoute, [jobs](const net::form::Pairs& parameters) { return jobs->listReply(parameters); });
  server.answer(kDetailRoute, [jobs](const net::form::Pairs& parameters) { return jobs->detailReply(parameters); });
  server.answer(kSearchRoute, [jobs](const net::form::Pairs& parameters) { return jobs->searchReply(parameters); });
  // The doctor's own job centre: his collections, deliveries and resume.
  using Reply = base::Value (*)(DemoJobs&, const net::form::Pairs&);
  // Lambdas without captures convert to plain function pointers, so const and non-const replies
  // fit one table and a single loop can put the same guard around each of them.
  const std::pair<const char*, Reply> own[] = {
      {kCollectRoute, [](DemoJobs& j, const net::form::Pairs& p) { return j.collectReply(p); }},
      {kDeliverRoute, [](DemoJobs& j, const net::form::Pairs& p) { return j.deliverReply(p); }},
      {kResumeRoute, [](DemoJobs& j, const net::form::Pairs& p) { return j.resumeReply(p); }},
      {kResumeVisibleRoute, [](DemoJobs& j, const net::form::Pairs& p) { return j.resumeVisibleReply(p); }},
      {kShowResumeRoute, [](DemoJobs& j, const net::form::Pairs& p) { return j.showResumeReply(p); }},
      {kCollectedRoute, [](DemoJobs& j, const net::form::Pairs& p) { return j.collectedReply(p); }},
      {kDeliveredRoute, [](DemoJobs& j, const net::form::Pairs& p) { return j.deliveredReply(p); }},
  };
  for (const auto& route : own)
    server.answer(route.first, session.guarded(
                                   "uid", [jobs, reply = route.second](const net::form::Pairs& p) { return reply(*jobs, p); },
                                   kLogInCode));
}

base::Value DemoJobs::offers() const {
  // The file is read again on each call, so a changed file shows in the next reply. A missing
  // file, or one without a "jobs" array, gives an empty array that callers can loop over.
  const auto content = base::files::read(file_);
  const base::Value file = content ? base::parseJson(*content) : base::Value();
  const base::Value& all = base::member(file, "jobs");
  return all.is_array() ? all : base::Value::array();
}

base::Value DemoJobs::rowOf(const base::Value& offer, const std::string& doctor) const {
  const std::string id = base::stringMember(offer, "id");
  base::Value row = base::Value::object();
  for (const char* key : {"id", "title", "entename", "logo", "updatetime", "url"}) row[key] = base::member(offer, key);
  const bool known = !doctor.empty();
  // Both flags are inverted: 0 means the doctor has already collected or delivered this offer, 1
  // that he has not. Without a doctor both are 1.
  row["coll"] = known && holds(doctor, "collected", id) ? 0 : 1;
  row["deliver"] = known && holds(doctor, "delivered", id) ? 0 : 1;
  return DemoStore::resolved(row, rootURL_);
}

bool DemoJobs::holds(const std::string& doctor, const char* kind, const std::string& job) const {
  // Without a store nothing counts as held, so each offer shows as neither collected nor
  // delivered.
  return store_ && store_->listHolds(kSection, doctor, kind, job);
}

base::Value DemoJobs::listReply(const net::form::Pairs& parameters) const {
  const int page = std::max(1, number(parameters, "page", 1));
  const int pageSize = std::clamp(number(parameters, "pagesize", 10), 1, kLargestPage);
  const std::string doctor = text(parameters, "uid");
  if (!seed(doctor)) return DemoStore::notKept();
  const base::Value all = offers();
  base::Value rows = base::Value::array();
  std::lock_guard lock(mutex_);
  // Page 3 of 10 starts at index 20 and ends before 30. The product is taken in std::size_t
  // because a large page number could overflow an int.
  const std::size_t first = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(pageSize);
  for (std::size_t i = first; i < all.size() && i < first + static_cast<std::size_t>(pageSize); ++i)
    rows.push_back(rowOf(all[i], doctor));
  // The count covers all offers, not just this page's rows, and stays the same for a page past the
  // end, whose list is empty.
  base::Value list = {{"count", all.size()}, {"list", std::move(rows)}};
  return {{"code", 0}, {"msg", "获取成功"}, {"list", std::move(list)}};
}

base::Value DemoJobs::detailReply(const net::form::Pairs& parameters) const {
  const std::string id = text(parameters, "id");
  const std::string doctor = text(parameters, "uid");
  // Seeding comes before the lookup so that the row's two flags already reflect the doctor's
  // initial lists.
  if (!seed(doctor)) return DemoStore::notKept();
  std::lock_guard lock(mutex_);
  for (const auto& offer : offers())
    if (base::stringMember(offer, "id") == id) return {{"code", 0}, {"msg", "获取成功"}, {"list", rowOf(offer, doctor)}};
  return answer(1, "该职位已下线");
}

base::Value DemoJobs::collectReply(const net::form::Pairs& parameters) {
  const std::string doctor = text(parameters, "uid");
  const std::string id = text(parameters, "id");
  if (doctor.empty()) return answer(2, "请先登录");
  const std::string type = text(parameters, "type");
  // The type is checked before the offers are read, so a request with a wrong type gets code 3
  // even when its job is unknown too.
  if (type != "ins" && type != "del") return answer(3, "参数错误");
  const base::Value all = offers();
  const bool known = std::any_of(all.begin(), all.end(),
                                 [&](const base::Value& offer) { return base::stringMember(offer, "id") == id; });
  if (!known) return answer(1, "该职位已下线");
  if (!seed(doctor)) return DemoStore::notKept();
  std::lock_guard lock(mutex_);
  const bool in = type == "ins";
  // The flag is passed twice: once to put the job in or take it out, once to note the day. A
  // removal leaves the old day behind, and collecting the job again overwrites it.
  if (!changeLists(doctor, "collected", id, in, in)) return DemoStore::notKept();
  return answer(0, in ? "收藏成功" : "取消收藏成功");
}

base::Value DemoJobs::deliverReply(const net::form::Pairs& parameters) {
  const std::string doctor = text(parameters, "uid");
  const std::string id = text(parameters, "id");
  if (doctor.empty()) return answer(2, "请先登录");
  const base::Value all = offers();
  const bool known = std::any_of(all.begin(), all.end(),
                                 [&](const base::Value& offer) { return base::stringMember(offer, "id") == id; });
  if (!known) return answer(1, "该职位已下线");
  if (!seed(doctor)) return DemoStore::notKept();
  std::lock_guard lock(mutex_);
  // The test and the mark below happen under one lock, so of two simultaneous deliveries of the
  // same job one gets code 4.
  if (holds(doctor, "delivered", id)) return answer(4, "您已投递过该职位");
  if (!changeLists(doctor, "delivered", id, true, true)) return DemoStore::notKept();
  return answer(0, "投递成功");
}

base::Value DemoJobs::searchReply(const net::form::Pairs& parameters) const {
  // The signature is the MD5 of "key" followed by the API key. It covers none of the search's
  // conditions, and a mismatch ends the request before anything is seeded or read.
  if (text(parameters, "sign") != DemoSign::md5(std::string("key") + apiKey_)) return answer(1, "签名错误");
  const int page = std::max(1, number(parameters, "page", 1));
  const int pageSize = std::clamp(number(parameters, "pagesize", 20), 1, kLargestPage);
  // The id is stripped of white space like the conditions are, so a blank " " means no doctor:
  // seed() then does nothing and the rows carry no marks.
  std::string doctor = DemoText::query(text(parameters, "userid"));
  if (!seed(doctor)) return DemoStore::notKept();
  base::Value data = base::Value::array();
  std::size_t matched = 0;
  const std::size_t first = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(pageSize);
  std::lock_guard lock(mutex_);
  for (const auto& offer : offers()) {
    if (!meets(offer, parameters)) continue;
    // `matched` is still the zero-based position among the matching offers here, so paging counts
    // matches and not file rows. Page 2 of 20 takes the matches at positions 20 to 39.
    if (matched >= first && data.size() < static_cast<std::size_t>(pageSize)) data.push_back(rowOf(offer, doctor));
    ++matched;
  }
  return {{"code", 0}, {"msg", "获取成功"}, {"list", {{"data", std::move(data)}}}};
}

// ---- The advanced search's conditions ----

bool DemoJobs::meets(const base::Value& offer, const net::form::Pairs& parameters) {
  // A blank condition (" ") matches anything; a condition's words count without the white
  // space around them.
  auto condition = [&](const char* name) { return DemoText::query(text(parameters, name)); };
  // Compares as text, without reading numbers: "03" would not match "3".
  auto equal = [&](const char* name, const char* key) {
    const std::string wanted = condition(name);
    return wanted.empty() || base::stringMember(offer, key) == wanted;
  };
  const std::string city = condition("workplacecity");
  if (!equal("workplaceprovince", "provinceid")) return false;
  // A city of "0" stands for no particular city, just as a blank one does.
  if (!city.empty() && city != "0" && base::stringMember(offer, "cityid") != city) return false;
  const std::string title = condition("title");
  if (!title.empty()) {
    const base::Value& positions = base::member(offer, "positions");
    // A title fits in two ways: as exactly one of the offer's positions, or as a part of the
    // offer's own title.
    const bool named = positions.is_array() && std::any_of(positions.begin(), positions.end(), [&](const base::Value& p) {
                         return p.is_string() && p.get<std::string>() == title;
                       });
    if (!named && base::stringMember(offer, "title").find(title) == std::string::npos) return false;
  }
  // The ranges overlap; an empty bound is open.
  const std::string low = condition("salarymin");
  const std::string high = condition("salarymax");
  const std::string offerLow = base::stringMember(offer, "salarymin");
  const std::string offerHigh = base::stringMember(offer, "salarymax");
  // Ranges that merely touch do not overlap. An offer of 8000 to 10000 is dropped for a wanted
  // 10000 to 15000, since 10000 <= 10000, but passes for 9000 to 15000.
  if (!high.empty() && !offerLow.empty() && base::intValue(offerLow) >= base::intValue(high)) return false;
  if (!low.empty() && !offerHigh.empty() && base::intValue(offerHigh) <= base::intValue(low)) return false;
  return equal("study", "study") && equal("workyear", "workyear") && equal("worktype", "worktype") &&
         equal("workstate", "workstate");
}

// ---- The doctor's own job centre ----

namespace {

// The caller passes the full count separately, as `rows` holds one page of the list.
base::Value page(int count, base::Value rows) {
  base::Value list = {{"count", count}, {"list", std::move(rows)}};
  return {{"code", 0}, {"msg", "获取成功"}, {"list", std::move(list)}};
}

}  // namespace

base::Value DemoJobs::seedOf(const std::string& doctor) const {
  const auto content = base::files::read(resumesFile_);
  const base::Value file = content ? base::parseJson(*content) : base::Value();
  const base::Value& seeded = base::member(base::member(file, "resumes"), doctor);
  // A doctor without an entry gets null, which callers pass on to base::member() and so need not
  // treat apart.
  return seeded.is_object() ? seeded : base::Value();
}

namespace {

// Notes in the days section the day `job` went into the doctor's list `kind`.
void noteDayIn(base::Value& days, const std::string& doctor, const char* kind, const std::string& job,
               const std::string& day) {
  // Each level that is not yet an object is replaced by an empty one, so the first note for a
  // doctor or a list needs no preparation. A later note for the same job overwrites its day.
  if (!days.is_object()) days = base::Value::object();
  base::Value& mine = days[doctor];
  if (!mine.is_object()) mine = base::Value::object();
  base::Value& list = mine[kind];
  if (!list.is_object()) list = base::Value::object();
  list[job] = day;
}

}  // namespace

bool DemoJobs::seed(const std::string& doctor) const {
  // True means there is nothing to wait for, so without a store or a doctor the replies carry on.
  // False comes from a store update that failed, and the callers answer it with notKept().
  if (!store_ || doctor.empty()) return true;
  std::lock_guard lock(mutex_);
  // The mark makes seeding happen once per doctor. Without it, a collection he had removed would
  // come back with his next request.
  if (store_->listHolds(kSection, doctor, "seeded", "resume")) return true;
  const base::Value seeded = seedOf(doctor);
  // The lists, their days and the mark that they are in place, in one write.
  return store_->updateSections([&](DemoStore::Sections& sections) {
    for (const char* kind : {"collected", "delivered"}) {
      const base::Value& jobs = base::member(seeded, kind);
      if (!jobs.is_array()) continue;
      for (const auto& job : jobs) {
        const std::string id = base::stringMember(job, "id");
        DemoStore::markIn(sections[kSection], doctor, kind, id, true);
        // `kind` is compared as a std::string because comparing two const char* would compare
        // addresses. Seeded days come from the file, under a different key for each list.
        noteDayIn(sections[kDaysSection], doctor, kind, id,
                  base::stringMember(job, kind == std::string("collected") ? "collectiontime" : "returnedtime"));
      }
    }
    base::Value& lists = sections[kSection];
    // Anything other than "yes" starts as "close", and that includes a doctor without a seeded
    // resume. He is marked as seeded all the same.
    DemoStore::markIn(lists, doctor, "visibility", base::stringMember(seeded, "visible") == "yes" ? "show" : "close", true);
    return DemoStore::markIn(lists, doctor, "seeded", "resume", true);
  });
}

bool DemoJobs::changeLists(const std::string& doctor, const char* kind, const std::string& job, bool on,
                           bool noteDay) {
  // Without a store the change counts as kept, so the reply reports success although nothing is
  // remembered. The callers hold the mutex around this call.
  if (!store_) return true;
  const std::string today = noteDay ? DemoDay::today() : std::string();
  return store_->updateSections([&](DemoStore::Sections& sections) {
    // The list and its day change in one update, so neither is stored without the other. When
    // markIn() returns false, the day is left untouched.
    if (!DemoStore::markIn(sections[kSection], doctor, kind, job, on)) return false;
    if (noteDay) noteDayIn(sections[kDaysSection], doctor, kind, job, today);
    return true;
  });
}

base::Value DemoJobs::myRows(const std::string& doctor, const char* kind) const {
  const bool collected = kind == std::string("collected");
  base::Value rows = base::Value::array();
  if (!store_) return rows;
  // The stored ids decide which rows there are; the offers supply their content and the days
  // section their dates. Callers hold the mutex, so both sections are read from the same state.
  const base::Value ids = base::member(base::member(store_->section(kSection), doctor), kind);
  const base::Value days = base::member(base::member(store_->section(kDaysSection), doctor), kind);
  // Whether a delivery was viewed is known from the seeded file alone, so a delivery made through
  // deliverReply() for a job not listed there stays at kNotViewed.
  const base::Value seededJobs = base::member(seedOf(doctor), "delivered");
  const base::Value all = offers();
  if (!ids.is_array()) return rows;
  for (const auto& id : ids) {
    const std::string job = id.is_string() ? id.get<std::string>() : std::string();
    const auto offer = std::find_if(all.begin(), all.end(), [&](const base::Value& one) { return base::stringMember(one, "id") == job; });
    // A stored job that is no longer offered is skipped, and since callers count the returned
    // rows, it drops out of the count as well.
    if (offer == all.end()) continue;
    base::Value row = rowOf(*offer, doctor);
    const std::string day = base::stringMember(days, job);
    std::string viewed = kNotViewed;
    if (seededJobs.is_array())
      for (const auto& seeded : seededJobs)
        if (base::stringMember(seeded, "id") == job && !base::stringMember(seeded, "is_show").empty())
          viewed = base::stringMember(seeded, "is_show");
    row["is_show"] = viewed;
    if (collected) {
      // Rows of the collected list carry the job's id as "pid" in place of "id", while delivered
      // rows keep "id".
      row.erase("id");
      row["pid"] = job;
      row["collectiontime"] = day;
    } else {
      row["returnedtime"] = day;
    }
    rows.push_back(std::move(row));
  }
  const char* dayKey = collected ? "collectiontime" : "returnedtime";
  // Newest first, compared as text: in the form DemoDay::today() writes, "2025-03-14" sorts above
  // "2025-03-09". A row with an empty day goes last, and rows of the same day keep their stored
  // order.
  std::stable_sort(rows.begin(), rows.end(), [dayKey](const base::Value& a, const base::Value& b) {
    return base::stringMember(a, dayKey) > base::stringMember(b, dayKey);
  });
  return rows;
}

base::Value DemoJobs::resumeReply(const net::form::Pairs& parameters) const {
  const std::string doctor = text(parameters, "uid");
  if (!seed(doctor)) return DemoStore::notKept();
  const base::Value seeded = seedOf(doctor);
  // Once seeding is done, this reads just the resumes file and no stored list, so it takes no lock
  // of its own.
  return DemoStore::resolved({{"code", 0}, {"msg", "获取成功"}, {"url", base::stringMember(seeded, "url")}}, rootURL_);
}

base::Value DemoJobs::resumeVisibleReply(const net::form::Pairs& parameters) const {
  const std::string doctor = text(parameters, "uid");
  if (!seed(doctor)) return DemoStore::notKept();
  std::lock_guard lock(mutex_);
  // The answer travels in "msg", with code 0 either way. Visible means that "show" is in the
  // doctor's visibility list; without a store the reply is "no".
  return {{"code", 0}, {"msg", holds(doctor, "visibility", "show") ? "yes" : "no"}};
}

base::Value DemoJobs::showResumeReply(const net::form::Pairs& parameters) {
  const std::string doctor = text(parameters, "uid");
  if (doctor.empty()) return answer(2, "请先登录");
  const std::string type = text(parameters, "type");
  if (type != "show" && type != "close") return answer(3, "参数错误");
  if (!seed(doctor)) return DemoStore::notKept();
  std::lock_guard lock(mutex_);
  const bool kept = !store_ || store_->update(kSection, [&](base::Value& section) {
    // For "show", "close" is taken out and "show" put in within one update, so no reader finds
    // both. The first result is saved in a variable because the two calls must both run, and a
    // short-circuiting || between them could skip one.
    const bool hidden = DemoStore::markIn(section, doctor, "visibility", type == "show" ? "close" : "show", false);
    return DemoStore::markIn(section, doctor, "visibility", type, true) || hidden;
  });
  if (!kept) return DemoStore::notKept();
  return answer(0, type == "show" ? "企业可见" : "企业不可见");
}

base::Value DemoJobs::collectedReply(const net::form::Pairs& parameters) const {
  const std::string doctor = text(parameters, "uid");
  if (doctor.empty()) return answer(2, "请先登录");
  if (!seed(doctor)) return DemoStore::notKept();
  const int pageNumber = std::max(1, number(parameters, "page", 1));
  const int pageSize = std::clamp(number(parameters, "pagesize", 10), 1, kLargestPage);
  std::lock_guard lock(mutex_);
  const base::Value all = myRows(doctor, "collected");
  base::Value rows = base::Value::array();
  const std::size_t first = static_cast<std::size_t>(pageNumber - 1) * static_cast<std::size_t>(pageSize);
  // With 23 collected jobs, page 3 of 10 holds the rows at 20 to 22. Page 4 is empty, and its
  // count is still 23.
  for (std::size_t i = first; i < all.size() && i < first + static_cast<std::size_t>(pageSize); ++i) rows.push_back(all[i]);
  return page(static_cast<int>(all.size()), std::move(rows));
}

base::Value DemoJobs::deliveredReply(const net::form::Pairs& parameters) const {
  const std::string doctor = text(parameters, "uid");
  if (doctor.empty()) return answer(2, "请先登录");
  if (!seed(doctor)) return DemoStore::notKept();
  const int pageNumber = std::max(1, number(parameters, "page", 1));
  const int pageSize = std::clamp(number(parameters, "pagesize", 10), 1, kLargestPage);
  // Type "show" asks for the deliveries already viewed; any other value, or none, lists them all.
  const bool viewedOnly = text(parameters, "type") == "show";
  std::lock_guard lock(mutex_);
  base::Value all = base::Value::array();
  // The filter runs before the paging, so both the count and the page borders refer to the
  // filtered rows. With 12 deliveries of which 3 were viewed, the count for "show" is 3.
  for (auto& row : myRows(doctor, "delivered"))
    if (!viewedOnly || base::stringMember(row, "is_show") == kViewed) all.push_back(row);
  base::Value rows = base::Value::array();
  const std::size_t first = static_cast<std::size_t>(pageNumber - 1) * static_cast<std::size_t>(pageSize);
  for (std::size_t i = first; i < all.size() && i < first + static_cast<std::size_t>(pageSize); ++i) rows.push_back(all[i]);
  return page(static_cast<int>(all.size()), std::move(rows));
}
