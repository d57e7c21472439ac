/*
 * Serves a demo literature library out of JSON files: a search, one record's page, collecting, and
 * a paid download of its full text. Searching needs only the records file; the other replies also
 * read and write a per-doctor entry in the store, which holds the collected list, the moments of
 * paid downloads and the bound Wanfang account. A download first asks the cost, may bind an
 * account, then gets an address whose query leads back to the file reply. The seeded collections
 * are copied into a doctor's entry before the collected list is read or changed. Each install
 * function builds its own object, so what they share goes through the store.
 */
#include "demo/DemoLiterature.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Rsa.h"
#include "demo/DemoDay.h"
#include "demo/DemoMine.h"
#include "demo/DemoSession.h"
#include "demo/DemoStore.h"
#include "demo/DemoText.h"
#include "net/DemoServer.h"

namespace {

// The field keys the search sends its text under, each looked for in its own field.
constexpr std::array<const char*, 7> kOwnFields{"Title", "KeyWords", "Creator", "Source",
                                                "Organization", "CLCNumber", "cn"};
constexpr const char* kAnyField = "search";
// Not a field of the records: the value is cut out of Creator.
constexpr const char* kFirstCreator = "CreatorFirst";
// Fields the search for any field looks in besides its own.
constexpr const char* kConference = "Conference";

// An absent parameter and an empty one look the same here; where presence itself decides
// something, the code calls find directly.
std::string text(const net::form::Pairs& parameters, std::string_view name) {
  const std::string* value = net::form::find(parameters, name);
  return value ? *value : std::string();
}

// A plain substring test, in which an empty query would be found in any text. Callers therefore
// turn an empty query away first.
bool holds(const base::Value& record, const char* field, const std::string& query) {
  return base::stringMember(record, field).find(query) != std::string::npos;
}

// Names are separated by ";": "A;B" gives "A". Without a separator find returns npos and substr
// keeps the whole text.
std::string firstCreator(const base::Value& record) {
  const std::string creators = base::stringMember(record, "Creator");
  return creators.substr(0, creators.find(';'));
}

// Whether the record matches the words the request sent under one of the field keys.
bool matches(const base::Value& record, const net::form::Pairs& parameters) {
  // The first key present, in the order of kOwnFields, settles the answer, even when its text is
  // empty. A request with an empty Title and a filled Creator thus matches nothing.
  for (const char* field : kOwnFields)
    if (const std::string* sent = net::form::find(parameters, field)) {
      const std::string query = DemoText::query(*sent);
      return !query.empty() && holds(record, field, query);
    }
  // Looks only at the part before the first ";", so a second author's name does not match here,
  // though it does under Creator.
  if (const std::string* sent = net::form::find(parameters, kFirstCreator)) {
    const std::string query = DemoText::query(*sent);
    return !query.empty() && firstCreator(record).find(query) != std::string::npos;
  }
  if (const std::string* sent = net::form::find(parameters, kAnyField)) {
    const std::string query = DemoText::query(*sent);
    if (query.empty()) return false;
    if (holds(record, kConference, query)) return true;
    return std::any_of(kOwnFields.begin(), kOwnFields.end(),
                       [&](const char* field) { return holds(record, field, query); });
  }
  // A request with none of the field keys matches no record, so it gets an empty result and not
  // the whole library.
  return false;
}

int yearOf(const base::Value& record) { return base::intValue(base::stringMember(record, "Year")); }

}  // namespace

DemoLiterature::DemoLiterature(const std::filesystem::path& folder) : file_(folder / kRecordsFile) {}

// The handler holds the shared pointer by value, which keeps the object alive as long as the
// handler itself.
void DemoLiterature::install(net::DemoServer& server) {
  auto literature = std::make_shared<DemoLiterature>(server.folder());
  server.answer(kSearchRoute,
                [literature](const net::form::Pairs& parameters) { return literature->searchReply(parameters); });
}

// Reads the file afresh for each request, filters, sorts, then cuts out the page. A file that
// cannot be read is answered as a successful search with no records.
base::Value DemoLiterature::searchReply(const net::form::Pairs& parameters) const {
  const auto content = base::files::read(file_);
  const base::Value all = content ? base::parseJson(*content) : base::Value();
  const base::Value& records = base::member(all, "records");

  const std::string dbid = text(parameters, "DBID");
  const std::string start = text(parameters, "start");
  const std::string end = text(parameters, "end");
  std::vector<base::Value> found;
  if (records.is_array()) {
    for (const auto& record : records) {
      if (!record.is_object() || !matches(record, parameters)) continue;
      // The limits apply only when sent. Both years are inclusive: start 2010 and end 2012 keep
      // 2010, 2011 and 2012.
      if (!dbid.empty() && base::stringMember(record, "DBID") != dbid) continue;
      if (!start.empty() && yearOf(record) < base::intValue(start)) continue;
      if (!end.empty() && yearOf(record) > base::intValue(end)) continue;
      found.push_back(record);
    }
  }
  const std::string type = text(parameters, "type");
  // Both orders are descending, and the stable sort keeps records with equal values in the file's
  // order. With another type, or none, the file's order stands.
  if (type == "date")
    std::stable_sort(found.begin(), found.end(),
                     [](const base::Value& a, const base::Value& b) { return yearOf(a) > yearOf(b); });
  else if (type == "CitedCount")
    std::stable_sort(found.begin(), found.end(), [](const base::Value& a, const base::Value& b) {
      return base::intValue(base::member(a, "CitedCount")) > base::intValue(base::member(b, "CitedCount"));
    });

  const std::string startIndex = text(parameters, "startIndex");
  const std::string pageSize = text(parameters, "pageSize");
  // startIndex counts records from 1, not pages: startIndex 21 with pageSize 20 gives the indices
  // 20 to 39. The raising to 1 comes before the subtraction, so a zero or negative value cannot
  // wrap around in the unsigned cast.
  const std::size_t first = static_cast<std::size_t>(std::max(1, startIndex.empty() ? 1 : base::intValue(startIndex)) - 1);
  const std::size_t size =
      static_cast<std::size_t>(std::clamp(pageSize.empty() ? 20 : base::intValue(pageSize), 1, kLargestPage));
  base::Value page = base::Value::array();
  for (std::size_t i = first; i < found.size() && i < first + size; ++i) page.push_back(found[i]);
  // Total counts the matches before paging, so it can exceed the number of Records; a start past
  // the end gives an empty page with the same Total.
  return {{"Total", found.size()}, {"Records", std::move(page)}, {"code", 0}, {"msg", "检索成功"}};
}

// The record's page and its full text.

namespace {

constexpr const char* kCollectedList = "collected";
// By record, the moment the doctor collected it.
constexpr const char* kCollectedAtKey = "collectedAt";
// By record, the moment of its last paid download, from which the free period runs.
constexpr const char* kDownloadsKey = "downloads";
// The name of the bound account; a string here is what counts as bound.
constexpr const char* kWanfangKey = "wanfang";

base::Value refusal(const char* text) { return {{"code", 1}, {"msg", text}}; }

}  // namespace

DemoLiterature::DemoLiterature(const std::filesystem::path& folder, std::string rootURL,
                               std::shared_ptr<DemoStore> store, std::shared_ptr<DemoMine> mine,
                               std::string privateKeyPEM)
    : file_(folder / kRecordsFile),
      folder_(folder),
      rootURL_(std::move(rootURL)),
      store_(std::move(store)),
      mine_(std::move(mine)),
      privateKeyPEM_(std::move(privateKeyPEM)) {}

void DemoLiterature::installFullText(net::DemoServer& server, std::shared_ptr<DemoStore> store,
                                     std::shared_ptr<DemoMine> mine, const DemoSession& session) {
  // Read once at installation, unlike the records. A missing file leaves the key empty and does
  // not stop the other routes from being installed.
  auto key = base::files::read(server.folder() / "demo-only-rsa-private.pem");
  auto literature = std::make_shared<DemoLiterature>(server.folder(), server.rootURL(), std::move(store),
                                                     std::move(mine), key.value_or(std::string()));
  // Left open to visitors: detailReply takes an empty uid and then reports the record as not
  // collected.
  server.answer(kDetailRoute, [literature](const net::form::Pairs& parameters) { return literature->detailReply(parameters); });
  // What the doctor collected, paid and bound is his own.
  server.answer(kCollectRoute,
                session.guarded("uid", [literature](const net::form::Pairs& p) { return literature->collectReply(p); }));
  server.answer(kCostRoute,
                session.guarded("uid", [literature](const net::form::Pairs& p) { return literature->costReply(p); }));
  server.answer(kBoundRoute,
                session.guarded("uid", [literature](const net::form::Pairs& p) { return literature->boundReply(p); }));
  server.answer(kDownRoute,
                session.guarded("uid", [literature](const net::form::Pairs& p) { return literature->downReply(p); }));
  server.answerFile(kFullTextRoute,
                    [literature](const net::form::Pairs& parameters) { return literature->fullText(parameters); });
}

// Looks in the search's file first, so that copy wins if an id is in both files. Gives a null
// value when nothing is found, which callers test with is_object.
base::Value DemoLiterature::recordOf(const std::string& articleID) const {
  const auto content = base::files::read(file_);
  const base::Value all = content ? base::parseJson(*content) : base::Value();
  const base::Value& records = base::member(all, "records");
  if (articleID.empty() || !records.is_array()) return {};
  for (const auto& record : records)
    if (record.is_object() && base::stringMember(record, "ArticleID") == articleID) return record;
  // Records kept out of the search: the seeded collections'.
  const auto kept = base::files::read(folder_ / kCollectedFile);
  const base::Value keptRecords = kept ? base::parseJson(*kept) : base::Value();
  const base::Value& others = base::member(keptRecords, "records");
  if (others.is_array())
    for (const auto& record : others)
      if (record.is_object() && base::stringMember(record, "ArticleID") == articleID) return record;
  return {};
}

// Gives a copy, and an empty object for a doctor with no entry or when there is no store, so
// callers can read and set keys without checking.
base::Value DemoLiterature::doctorState(const std::string& pid) const {
  const base::Value section = store_ ? store_->section(kSection) : base::Value();
  const base::Value& kept = base::member(section, pid);
  return kept.is_object() ? kept : base::Value::object();
}

// Replaces the doctor's whole entry, so the state passed in must be a fresh reading with the
// change added; a partial one would drop the collected list or the downloads. Without a store
// there is nothing to keep, which counts as success.
bool DemoLiterature::saveDoctorState(const std::string& pid, base::Value state) const {
  if (!store_) return true;
  return store_->update(kSection, [&](base::Value& section) {
    if (!section.is_object()) section = base::Value::object();
    section[pid] = std::move(state);
    return true;
  });
}

// Takes no lock itself, because both callers already hold mutex_.
bool DemoLiterature::isRecentDownload(const std::string& pid, const std::string& articleID) const {
  const base::Value state = doctorState(pid);
  const base::Value& at = base::member(base::member(state, kDownloadsKey), articleID);
  if (!at.is_number()) return false;
  const double since = base::Clock::current().wallNow() - at.get<double>();
  // Free from the moment of payment up to, but not including, kFreeSeconds later. A moment in the
  // future, as after the clock is set back, does not count as recent.
  return since >= 0 && since < kFreeSeconds;
}

// Carries file, pay and uid in the query because fullText decides from these alone which file to
// send.
std::string DemoLiterature::address(const base::Value& record, const char* pay, const std::string& pid) const {
  std::string url = rootURL_;
  url += kFullTextRoute;
  url += "?file=";
  url += base::stringMember(record, "ArticleID");
  url += "&db=";
  url += base::stringMember(record, "DBID");
  url += "&pay=";
  url += pay;
  url += "&uid=";
  url += pid;
  return url;
}

// The reply is the record itself with the state and result fields added, so code and msg replace
// fields of the same name in the record.
base::Value DemoLiterature::detailReply(const net::form::Pairs& parameters) const {
  base::Value record = recordOf(text(parameters, "id"));
  if (!record.is_object()) return refusal("文献不存在");
  const std::string pid = text(parameters, "uid");
  // Must come before the collected test below, or a seeded record would show as not collected on
  // the doctor's first request.
  if (!seedCollections(pid)) return DemoStore::notKept();
  // A missing or non-string abstract is made up around the title: for the title X it begins
  // "目的：探讨X。方法：".
  if (!base::member(record, "Abstract").is_string()) {
    std::string abstract = "目的：探讨";
    abstract += base::stringMember(record, "Title");
    abstract += "。方法：回顾分析相关临床资料与文献。结果：总结了诊断、治疗与随访中的要点。结论：规范化管理有助于改善患者预后。";
    record["Abstract"] = abstract;
  }
  // Filled in only when the key is absent; a record that says 0 keeps it.
  if (!record.contains("HasOriginalDoc")) record["HasOriginalDoc"] = 1;
  const bool collected = !pid.empty() && store_ && store_->listHolds(kSection, pid, kCollectedList, text(parameters, "id"));
  record["info"] = collected ? "已收藏" : "未收藏";
  record["code"] = 0;
  record["msg"] = "获取成功";
  return record;
}

// Any type other than "del" collects. The record has to exist for removing as well as for
// collecting.
base::Value DemoLiterature::collectReply(const net::form::Pairs& parameters) const {
  const std::string pid = text(parameters, "uid");
  const std::string id = text(parameters, "lid");
  if (pid.empty() || !store_) return refusal("请先登录");
  if (!recordOf(id).is_object()) return refusal("文献不存在");
  // Seeding comes first so that a removal lasts: done later, it would put the removed record back.
  if (!seedCollections(pid)) return DemoStore::notKept();
  const bool remove = text(parameters, "type") == "del";
  // Collected with the moment it was taken, which the collected list dates it by.
  const bool kept = store_->update(kSection, [&](base::Value& section) {
    // List and moment change in the same update, so they stay in step; when markIn reports false
    // the moments are left untouched.
    if (!DemoStore::markIn(section, pid, kCollectedList, id, !remove)) return false;
    // A key not there yet comes up as null, and has to become an object before erasing or setting
    // by id.
    base::Value& moments = section[pid][kCollectedAtKey];
    if (!moments.is_object()) moments = base::Value::object();
    if (remove)
      moments.erase(id);
    else
      moments[id] = DemoDay::now();
    return true;
  });
  if (!kept) return DemoStore::notKept();
  return {{"code", 0}, {"msg", remove ? "取消收藏成功" : "收藏成功"}};
}

// Only quotes the price and changes nothing. Type 2 means the record is still in its free period,
// 1 that a download would be charged.
base::Value DemoLiterature::costReply(const net::form::Pairs& parameters) const {
  const std::string pid = text(parameters, "uid");
  if (pid.empty() || !mine_) return refusal("请先登录");
  // Held over both readings of the doctor's state, so a binding or download through this object
  // cannot fall between them.
  std::lock_guard lock(mutex_);
  const bool bound = base::member(doctorState(pid), kWanfangKey).is_string();
  return {{"code", 0},
          {"msg", bound ? "已绑定" : "未绑定"},
          {"point", std::to_string(mine_->points(pid))},
          {"koufen", kCost},
          {"type", isRecentDownload(pid, text(parameters, "id")) ? 2 : 1}};
}

// The password arrives encrypted and is checked against one password for both demo accounts. A
// failed decryption, a wrong password and an unknown name get the same refusal. The account
// without a balance can be bound too; fullText tells the two apart. Only the name is stored.
base::Value DemoLiterature::boundReply(const net::form::Pairs& parameters) const {
  const std::string pid = text(parameters, "uid");
  if (pid.empty()) return refusal("请先登录");
  const std::string name = DemoText::key(text(parameters, "wname"));
  const auto password = base::rsa::decryptBase64(text(parameters, "wkey"), privateKeyPEM_);
  if (!password || *password != kWanfangPassword || (name != kWanfangAccount && name != kEmptyWanfangAccount))
    return {{"code", 1}, {"msg", "账号或密码错误"}, {"massags", "账号或密码错误"}};
  std::lock_guard lock(mutex_);
  base::Value state = doctorState(pid);
  state[kWanfangKey] = name;
  if (!saveDoctorState(pid, std::move(state))) return DemoStore::notKept();
  return {{"code", 0}, {"msg", "绑定成功"}, {"massags", "绑定成功"}};
}

// Gives the address of the full text and charges for it unless the record is in its free period.
// The presence of "point" chooses payment by points; without it the bound account is used and no
// points are taken.
base::Value DemoLiterature::downReply(const net::form::Pairs& parameters) const {
  const std::string pid = text(parameters, "uid");
  if (pid.empty() || !mine_) return refusal("请先登录");
  const std::string id = text(parameters, "id");
  const base::Value record = recordOf(id);
  if (!record.is_object()) return refusal("文献不存在");
  // Held from reading the state to writing it back: otherwise two simultaneous requests for one
  // record could both find no recent download and both be charged.
  std::lock_guard lock(mutex_);
  base::Value state = doctorState(pid);
  const bool bound = base::member(state, kWanfangKey).is_string();
  base::Value reply = {{"code", 0}, {"msg", "获取成功"}, {"xurl", ""}, {"wurl", ""}};
  // Writes no new moment, so repeated downloads do not stretch the free period. Points always get
  // an address here, the account only when bound.
  if (isRecentDownload(pid, id)) {
    reply["xurl"] = address(record, "points", pid);
    if (bound) reply["wurl"] = address(record, "wanfang", pid);
    return reply;
  }
  // The charge is the server's own: the points the application sends are not read.
  const bool byPoints = net::form::find(parameters, "point") != nullptr;
  if (byPoints) {
    reply["xurl"] = address(record, "points", pid);
  } else {
    if (!bound) return refusal("请先绑定万方账户");
    reply["wurl"] = address(record, "wanfang", pid);
  }
  // The charge and the moment it frees the next download for, in one write.
  bool paid = true;
  // Generic because it runs on the store's sections or on a plain value. The points are spent
  // first, and a failed charge returns before the moment is noted, so an unpaid download does not
  // become free. Payment by account leaves `paid` true.
  const auto pay = [&](auto& sections) {
    if (byPoints) paid = mine_->spendIn(sections[DemoMine::kSection], pid, kCost, "文献下载");
    if (!paid) return false;
    base::Value& section = sections[kSection];
    if (!section.is_object()) section = base::Value::object();
    state[kDownloadsKey][id] = base::Clock::current().wallNow();
    // Puts back the whole entry read above, with the new moment added.
    section[pid] = state;
    return true;
  };
  base::Value unkept = base::Value::object();
  // Without a store the charge still runs, on a throwaway object, so `paid` is decided either way;
  // the comma expression then counts as kept.
  const bool kept = store_ ? store_->updateSections(pay) : (pay(unkept), true);
  // A failed write is reported before a lack of points, and either one returns without handing out
  // the address already set in the reply.
  if (!kept) return DemoStore::notKept();
  if (!paid) return refusal("积分不足，请先充值");
  return reply;
}

// Each known record gets the same demo file; an unknown one gets none. A payment by account that
// does not go through still yields a file, the one telling of the failed transaction. An unbound
// doctor ends there too, having no account name to compare.
std::optional<std::filesystem::path> DemoLiterature::fullText(const net::form::Pairs& parameters) const {
  if (!recordOf(text(parameters, "file")).is_object()) return std::nullopt;
  if (text(parameters, "pay") == "wanfang") {
    std::lock_guard lock(mutex_);
    const base::Value state = doctorState(text(parameters, "uid"));
    // Only the account with a balance pays.
    if (base::member(state, kWanfangKey) != base::Value(kWanfangAccount)) return folder_ / kTransactionFailedFile;
  }
  return folder_ / kFullTextFile;
}

// The doctor's collected literature.

void DemoLiterature::installCollections(net::DemoServer& server, std::shared_ptr<DemoStore> store,
                                        const DemoSession& session) {
  // The list and the removal use neither points nor the private key, hence the null and the empty
  // string.
  auto literature = std::make_shared<DemoLiterature>(server.folder(), server.rootURL(), std::move(store), nullptr,
                                                     std::string());
  server.answer(kListRoute, session.guarded("uid", [literature](const net::form::Pairs& p) {
    return literature->collectedListReply(p);
  }));
  server.answer(kRemoveRoute, session.guarded("uid", [literature](const net::form::Pairs& p) {
    return literature->removeCollectedReply(p);
  }));
}

// Copies the seeded collection once per doctor, and gives false only when the store cannot keep
// it. The "seeded" mark is separate from the collected list, so a doctor who has removed
// everything does not get the seeds again.
bool DemoLiterature::seedCollections(const std::string& pid) const {
  if (pid.empty() || !store_) return true;
  // Covers the check and the write together, so that two first requests to this object do not both
  // seed.
  std::lock_guard lock(seedMutex_);
  if (store_->listHolds(kSection, pid, "seeded", "collected")) return true;
  const auto content = base::files::read(folder_ / kCollectedFile);
  const base::Value seeds = content ? base::parseJson(*content) : base::Value();
  const base::Value& mine = base::member(base::member(seeds, "collected"), pid);
  return store_->update(kSection, [&](base::Value& section) {
    if (mine.is_array())
      for (const auto& seed : mine) {
        const std::string lid = base::stringMember(seed, "lid");
        if (!lid.empty()) DemoStore::markIn(section, pid, kCollectedList, lid, true);
      }
    // Set in the same update as the seeds, and also for a doctor without any, which spares later
    // requests the file. Only this mark's result reaches update; those of the seeds are dropped.
    return DemoStore::markIn(section, pid, "seeded", "collected", true);
  });
}

base::Value DemoLiterature::collectedListReply(const net::form::Pairs& parameters) const {
  const std::string pid = text(parameters, "uid");
  if (pid.empty() || !store_) return refusal("请先登录");
  if (!seedCollections(pid)) return DemoStore::notKept();
  const auto content = base::files::read(folder_ / kCollectedFile);
  const base::Value seeds = content ? base::parseJson(*content) : base::Value();
  const base::Value& seeded = base::member(base::member(seeds, "collected"), pid);
  const base::Value state = doctorState(pid);
  const base::Value& collected = base::member(state, kCollectedList);
  // A missing, zero or negative page becomes the first, which keeps the subtraction below from
  // going under zero.
  const int page = std::max(1, base::intValue(text(parameters, "page")));
  base::Value list = base::Value::array();
  if (collected.is_array()) {
    const std::size_t first = static_cast<std::size_t>(page - 1) * kPageOfCollected;
    for (std::size_t i = first; i < collected.size() && i < first + kPageOfCollected; ++i) {
      // An entry that is not a string is skipped without being replaced, so a page can hold fewer
      // rows than its size.
      if (!collected[i].is_string()) continue;
      const std::string lid = collected[i].get<std::string>();
      const base::Value record = recordOf(lid);
      const base::Value& taken = base::member(base::member(state, kCollectedAtKey), lid);
      // Seeding records no moment, so a seeded entry takes its createtime from the file, which the
      // loop below prefers. An entry with neither shows an empty time.
      std::string createtime = taken.is_number() ? DemoDay::moment(taken.get<double>()) : std::string();
      if (seeded.is_array())
        for (const auto& seed : seeded)
          if (base::stringMember(seed, "lid") == lid) createtime = base::stringMember(seed, "createtime");
      // The id is the position in the whole list, not on the page: the first row of page 2 has
      // kPageOfCollected + 1. Removal goes by lid.
      list.push_back({{"id", std::to_string(i + 1)},
                      {"lid", lid},
                      {"createtime", createtime},
                      {"uid", pid},
                      {"title", base::stringMember(record, "Title")},
                      {"DBID", base::stringMember(record, "DBID")}});
    }
  }
  return {{"code", 0}, {"msg", "获取成功"}, {"list", std::move(list)}};
}

base::Value DemoLiterature::removeCollectedReply(const net::form::Pairs& parameters) const {
  const std::string pid = text(parameters, "uid");
  const std::string lid = text(parameters, "lid");
  if (pid.empty() || !store_) return refusal("请先登录");
  if (lid.empty()) return refusal("请选择删除项");
  if (!seedCollections(pid)) return DemoStore::notKept();
  std::vector<std::string> ids;
  // "all" does not clear the list: it means that lid holds several ids separated by commas. With
  // any other type lid is taken whole as one id.
  if (text(parameters, "type") == "all") {
    std::size_t start = 0;
    while (start <= lid.size()) {
      // With no comma left, npos is cut down to the length, so the last id is taken too and the
      // loop ends. "12,,15" gives "12", skips the empty piece at 3, gives "15", and stops at start
      // 7.
      const std::size_t comma = std::min(lid.find(',', start), lid.size());
      if (comma > start) ids.push_back(lid.substr(start, comma - start));
      start = comma + 1;
    }
  } else {
    ids.push_back(lid);
  }
  // Only a failed write is an error; ids that were not in the list are still answered as removed.
  if (store_->mark(kSection, pid, kCollectedList, ids, false) == DemoStore::Mark::NotKept) return DemoStore::notKept();
  return {{"code", 0}, {"msg", "删除成功"}};
}
