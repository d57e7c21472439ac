/*
 * Serves the demo's clinical guides, collections, drug and examination handbooks and guide
 * comments from JSON files, with each doctor's own state laid over them from a shared store.
 * install() builds one DemoReferences, and the route handlers hold it by shared pointer, so it
 * lives as long as they do. A reply reads its request parameters, then the JSON it needs, and cuts
 * the result into a page where the route is paged. Routes that show or change collections call
 * seedCollections() before they look at the stored lists, because the starting collections must be
 * there first. One mutex guards that seeding; another guards the comments' section, which praises
 * also change.
 */
#include "demo/DemoReferences.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "base/Files.h"
#include "base/Paths.h"
#include "demo/Demo.h"
#include "demo/DemoComments.h"
#include "demo/DemoStore.h"
#include "demo/DemoWriters.h"
#include "net/DemoServer.h"

namespace {

// The `channel` of comments on clinical guides, which names their threads.
constexpr const char* kCommentChannel = "3";

// A missing parameter and an empty one both come back as an empty string, so callers treat the two
// alike.
std::string text(const net::form::Pairs& parameters, std::string_view name) {
  const std::string* value = net::form::find(parameters, name);
  return value ? *value : std::string();
}

// Only a missing or empty parameter takes `otherwise`; a value that is present can still be zero
// or negative, so the callers bound the result themselves.
int number(const net::form::Pairs& parameters, std::string_view name, int otherwise) {
  const std::string* value = net::form::find(parameters, name);
  return value && !value->empty() ? base::intValue(*value) : otherwise;
}

// An unreadable file gives a default Value instead of an error. Callers therefore test is_array()
// or is_object() before walking what they take from it, and reply with an empty list.
base::Value readJson(const std::filesystem::path& file) {
  const auto content = base::files::read(file);
  return content ? base::parseJson(*content) : base::Value();
}

// The department `id` and, for a first-level one, its children.
std::set<std::string> departmentsOf(const base::Value& offices, const std::string& id) {
  // The set starts with `id` itself, so guides filed directly under a department match too. If
  // office 1 lists 11 and 12, "1" gives {1, 11, 12}, while "11", which is no top-level office,
  // gives just {11}.
  std::set<std::string> found{id};
  if (!offices.is_array()) return found;
  for (const auto& office : offices) {
    if (base::stringMember(office, "id") != id) continue;
    const base::Value& children = base::member(office, "list");
    if (!children.is_array()) continue;
    for (const auto& child : children) found.insert(base::stringMember(child, "id"));
  }
  return found;
}


// The store's list of the items a doctor collected in `channel`; the guides keep the plain name.
std::string collectedList(const std::string& channel) {
  // An absent channel means the guides, as "3" does; channel "2" gives "collected-2". listReply()
  // asks for "collected" by its literal name, so the two must stay in step.
  return channel.empty() || channel == "3" ? std::string("collected") : "collected-" + channel;
}

}  // namespace

// Members are initialised in the order the class declares them. `store` is moved into store_
// first, so writers_ and comments_ must copy store_ and not the emptied parameter; `accounts` is
// likewise copied into session_ before writers_ takes it.
DemoReferences::DemoReferences(const std::filesystem::path& folder, std::string rootURL,
                               std::shared_ptr<DemoStore> store, std::shared_ptr<DemoAccounts> accounts)
    : folder_(folder),
      rootURL_(std::move(rootURL)),
      store_(std::move(store)),
      session_(accounts),
      writers_(std::make_shared<DemoWriters>(store_, std::move(accounts))),
      comments_(store_, kCommentsSection, kCommentChannel, base::Value::object(), kFirstCommentId) {}

void DemoReferences::install(net::DemoServer& server, std::shared_ptr<DemoStore> store,
                             std::shared_ptr<DemoAccounts> accounts) {
  auto references =
      std::make_shared<DemoReferences>(server.folder(), server.rootURL(), std::move(store), std::move(accounts));
  server.answer(kOfficesRoute,
                [references](const net::form::Pairs& parameters) { return references->officesReply(parameters); });
  server.answer(kListRoute,
                [references](const net::form::Pairs& parameters) { return references->listReply(parameters); });
  server.answer(kPraiseRoute,
                [references](const net::form::Pairs& parameters) { return references->praiseReply(parameters); });
  server.answer(kCollectRoute,
                [references](const net::form::Pairs& parameters) { return references->collectReply(parameters); });
  // This route yields a path and not a JSON reply, hence answerFile(); an empty optional stands
  // for a guide that was not found.
  server.answerFile(kDownloadRoute,
                    [references](const net::form::Pairs& parameters) { return references->download(parameters); });
  // My collections.
  server.answer(kStatusRoute,
                [references](const net::form::Pairs& parameters) { return references->statusReply(parameters); });
  server.answer(kCollectionListRoute, [references](const net::form::Pairs& parameters) {
    return references->collectionListReply(parameters);
  });
  server.answer(kCollectionDeleteRoute, [references](const net::form::Pairs& parameters) {
    return references->collectionDeleteReply(parameters);
  });
  installHandbook(server, references);
  // Guide comments.
  server.answer(kCommentListRoute,
                [references](const net::form::Pairs& parameters) { return references->commentListReply(parameters); });
  server.answer(kCommentRoute,
                [references](const net::form::Pairs& parameters) { return references->commentReply(parameters); });
}

base::Value DemoReferences::officesReply(const net::form::Pairs&) const {
  base::Value offices = base::member(readJson(folder_ / kGuidesFile), "offices");
  // The reply's `list` stays an array even when the file is missing or holds something else under
  // "offices".
  if (!offices.is_array()) offices = base::Value::array();
  return {{"code", 0}, {"msg", "获取成功"}, {"list", offices}};
}

bool DemoReferences::holds(const std::string& doctor, const char* kind, const std::string& guide) const {
  // An empty id and "0" stand for nobody signed in, so nothing is held for them and the store is
  // not asked.
  if (!store_ || doctor.empty() || doctor == "0") return false;
  // The section is kept in a named local because `ids` is bound to what lies inside it and is used
  // until the search ends.
  const base::Value section = store_->section(kSection);
  const base::Value& ids = base::member(base::member(section, doctor), kind);
  return ids.is_array() && std::find(ids.begin(), ids.end(), base::Value(guide)) != ids.end();
}

base::Value DemoReferences::listReply(const net::form::Pairs& parameters) const {
  // Departments and guides come from this one reading, so they agree with each other even if the
  // file changes between requests.
  const base::Value all = readJson(folder_ / kGuidesFile);
  const std::string department = text(parameters, "id");
  const std::string doctor = text(parameters, "userid");
  // Seeding can write to the store, so even this listing may answer notKept(). For a visitor it
  // does nothing and succeeds.
  if (!seedCollections(doctor)) return DemoStore::notKept();
  // A page below 1 would make page - 1 negative, and the cast to size_t further down would turn
  // that into a huge offset.
  const int page = std::max(1, number(parameters, "page", 1));
  const int pageSize = std::clamp(number(parameters, "pagesize", kPageSize), 1, kLargestPage);
  // No department is treated like "0": the filter is skipped and guides of every office are
  // listed.
  const bool everyGuide = department.empty() || department == "0";
  const std::set<std::string> departments = departmentsOf(base::member(all, "offices"), department);

  std::vector<base::Value> matching;
  const base::Value& guides = base::member(all, "guides");
  if (guides.is_array()) {
    for (const auto& guide : guides)
      if (everyGuide || departments.contains(base::stringMember(guide, "office"))) matching.push_back(guide);
  }
  base::Value list = base::Value::array();
  // Both factors are widened before the multiplication, so it is not done in int. Page 2 of 15
  // starts at index 15; with 20 matches it holds 5 rows, and page 3 is empty without being an
  // error.
  const std::size_t first = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(pageSize);
  for (std::size_t i = first; i < matching.size() && i < first + static_cast<std::size_t>(pageSize); ++i) {
    base::Value row = matching[i];
    // `office` serves the department filter alone and is dropped from the row sent out; `row` is a
    // copy, so the match itself keeps it.
    row.erase("office");
    const std::string id = base::stringMember(row, "id");
    // The flags are set per row, after paging, because each holds() call fetches the section
    // again: for a signed-in doctor, 15 rows cost 30 fetches.
    row["ispraise"] = holds(doctor, "praised", id) ? 1 : 0;
    row["iscollection"] = holds(doctor, "collected", id) ? 1 : 0;
    list.push_back(std::move(row));
  }
  // `total` counts all the matches of the department, not the rows of this page.
  return {{"code", 0},
          {"msg", "获取成功"},
          {"total", static_cast<int>(matching.size())},
          {"list", DemoStore::resolved(list, rootURL_)}};
}

std::optional<std::filesystem::path> DemoReferences::download(const net::form::Pairs& parameters) const {
  const std::string id = text(parameters, "id");
  const base::Value all = readJson(folder_ / kGuidesFile);
  const base::Value& guides = base::member(all, "guides");
  if (id.empty() || !guides.is_array()) return std::nullopt;
  for (const auto& guide : guides)
    if (base::stringMember(guide, "id") == id) {
      // Tested after the id has matched, so an unknown guide still yields nothing in a demo that
      // spoils its documents.
      if (Demo::brokenOnPurpose("spoils documents")) return spoiledDocument();
      return folder_ / kDocumentFile;
    }
  return std::nullopt;
}

std::optional<std::filesystem::path> DemoReferences::spoiledDocument() const {
  // The document less a part from its middle: it still begins and ends as a PDF does.
  const auto whole = base::files::read(folder_ / kDocumentFile);
  // The path is the same for every call, so each spoiled download replaces the previous file.
  const auto spoiled = base::paths::tmp() / "demo-spoiled-guide.pdf";
  // The first and last thirds are joined: of 900 bytes, 0 to 299 and 600 to 899 remain. Neither
  // offset can exceed the size, so substr() does not throw, even for an empty document.
  if (!whole || !base::files::writeAtomically(spoiled, whole->substr(0, whole->size() / 3) +
                                                           whole->substr(whole->size() * 2 / 3)))
    return std::nullopt;
  return spoiled;
}

base::Value DemoReferences::praiseReply(const net::form::Pairs& parameters) const {
  const std::string doctor = text(parameters, "userid");
  const std::string id = text(parameters, "id");
  if (!store_ || !session_.isDoctor(doctor) || id.empty()) return {{"code", 3}, {"msg", "参数错误"}};
  // Any `type` other than "1", a missing one included, is taken as the praise of a comment.
  const bool guide = text(parameters, "type") == "1";
  // The doctor's praise and, for a comment, its count, in one write.
  std::lock_guard lock(commentsMutex_);
  // Set from inside the callback, so that a write that failed and a praise given before can be
  // told apart and answered differently.
  bool praised = false;
  const bool kept = store_->updateSections([&](DemoStore::Sections& sections) {
    // Guides and comments have separate lists, so a guide and a comment with the same id do not
    // block each other's praise.
    praised = DemoStore::markIn(sections[kSection], doctor, guide ? "praised" : "praisedComments", id, true);
    // The count rises only when the mark is new; a doctor who praises the same comment twice adds
    // one.
    if (praised && !guide) comments_.countPraise(sections, id);
    return praised;
  });
  if (!kept) return DemoStore::notKept();
  if (!praised) return {{"code", 2}, {"msg", "您已经赞过了"}};
  return {{"code", 1}, {"msg", "点赞成功"}};
}

base::Value DemoReferences::collectReply(const net::form::Pairs& parameters) const {
  const std::string doctor = text(parameters, "userid");
  const std::string id = text(parameters, "collecid");
  if (!store_ || !session_.isDoctor(doctor) || id.empty()) return {{"code", 1}, {"msg", "请先登录"}};
  // Must come before the toggle. Otherwise a doctor whose first request is to take out a starting
  // item would have it added instead, since the list would still be empty.
  if (!seedCollections(doctor)) return DemoStore::notKept();
  const std::string list = collectedList(text(parameters, "channel"));
  // A toggle: an item collected already is taken out.
  DemoStore::Mark done = store_->mark(kSection, doctor, list.c_str(), id, true);
  if (done == DemoStore::Mark::Changed) return {{"code", 0}, {"msg", "收藏成功"}};
  // The second mark() overwrites `done`, so the test below catches a failure of either write. A
  // first tap ends as Changed with code 0; a second finds AlreadySo, removes the item and gets
  // code 2.
  if (done == DemoStore::Mark::AlreadySo) done = store_->mark(kSection, doctor, list.c_str(), id, false);
  if (done == DemoStore::Mark::NotKept) return DemoStore::notKept();
  return {{"code", 2}, {"msg", "取消收藏成功"}};
}

// ---- My collections ----

bool DemoReferences::seedCollections(const std::string& doctor) const {
  // True here means there is nothing to seed, not that something was: callers go on and apply
  // their own rule for visitors.
  if (!store_ || !session_.isDoctor(doctor)) return true;
  // Two first requests may arrive together on different threads. The later one waits here and then
  // finds the marker.
  std::lock_guard lock(seedMutex_);
  // The marker is an entry of its own in the doctor's state. An empty collection could not serve
  // as the sign, because a doctor who removed everything would get the starting items back.
  if (store_->listHolds(kSection, doctor, "seeded", "collections")) return true;
  // The file maps a doctor to lists by name, and the names are stored as they stand. They must
  // match what collectedList() builds, such as "collected" or "collected-2", or no route will find
  // them.
  const base::Value seeds = readJson(folder_ / kCollectedFile);
  const base::Value& lists = base::member(seeds, doctor);
  // The items and the marker go into one update, so the marker is not written separately from the
  // items it vouches for.
  return store_->update(kSection, [&](base::Value& section) {
    if (lists.is_object())
      for (const auto& [list, ids] : lists.items())
        if (ids.is_array())
          for (const auto& id : ids)
            if (id.is_string()) DemoStore::markIn(section, doctor, list.c_str(), id.get<std::string>(), true);
    // Marked even when the file has no lists for this doctor, so that the file is not read again
    // on later requests.
    return DemoStore::markIn(section, doctor, "seeded", "collections", true);
  });
}

std::vector<base::Value> DemoReferences::listedItems(const std::filesystem::path& folder, Handbook handbook) {
  std::vector<base::Value> items;
  std::set<std::string> seen;
  // An item listed under several categories is one item.
  const auto add = [&](const base::Value& item) {
    // insert().second is true the first time an id is met. The set only spots repeats, while the
    // vector keeps the order of the lists.
    if (item.is_object() && seen.insert(base::stringMember(item, "id")).second) items.push_back(item);
  };
  if (handbook == Handbook::Guides) {
    // Copied and not bound by reference: the Value that readJson() returns is gone at the end of
    // this statement.
    const base::Value guides = base::member(readJson(folder / kGuidesFile), "guides");
    if (guides.is_array())
      for (const auto& guide : guides) add(guide);
    return items;
  }
  const bool drugs = handbook == Handbook::Drugs;
  // Both handbook files have the same shape, an object of row lists keyed by category, so only the
  // file and the section name differ.
  const base::Value lists = base::member(readJson(folder / (drugs ? kCodexFile : kCheckFile)), drugs ? "drugs" : "items");
  if (lists.is_object())
    for (const auto& [category, rows] : lists.items())
      if (rows.is_array())
        for (const auto& item : rows) add(item);
  return items;
}

std::vector<base::Value> DemoReferences::searchableItems(const std::filesystem::path& folder,
                                                         const std::string& channel) {
  std::vector<base::Value> items;
  // The search numbers its channels differently from the collections: here "0" is drugs and "2"
  // examinations, while in collectableItems() "2" is drugs and "1" examinations. A channel must
  // not be passed from one to the other.
  if (channel == "3") {
    // Taken by value because each guide is changed before it is moved into the result.
    for (base::Value guide : listedItems(folder, Handbook::Guides)) {
      guide.erase("office");
      guide["ispraise"] = 0;
      guide["iscollection"] = 0;
      items.push_back(std::move(guide));
    }
  } else if (channel == "0" || channel == "2") {
    for (const auto& item : listedItems(folder, channel == "0" ? Handbook::Drugs : Handbook::Examinations))
      items.push_back({{"id", base::stringMember(item, "id")},
                       {"title", base::stringMember(item, "title")},
                       {"url", base::stringMember(item, "url")}});
  }
  return items;
}

std::map<std::string, base::Value> DemoReferences::collectableItems(const std::string& channel) const {
  // Keyed by id so that collectionListReply() can look up each stored id. An unknown channel
  // leaves the map empty, and its collection list with it.
  std::map<std::string, base::Value> items;
  if (channel == "3") {
    for (const auto& guide : listedItems(folder_, Handbook::Guides))
      items.emplace(base::stringMember(guide, "id"), base::Value{{"id", base::stringMember(guide, "id")},
                                                                 {"title", base::stringMember(guide, "title")},
                                                                 {"author", base::stringMember(guide, "author")},
                                                                 {"filesize", base::stringMember(guide, "filesize")},
                                                                 {"url", base::stringMember(guide, "url")},
                                                                 {"ispraise", 0},
                                                                 {"iscollection", 1},
                                                                 {"source", base::stringMember(guide, "source")},
                                                                 {"createtime", base::stringMember(guide, "createtime")}});
    return items;
  }
  // A collection numbers the drugs 2 and the examinations 1.
  if (channel != "2" && channel != "1") return items;
  // Only these three keys are carried over, whatever else the handbook's row holds.
  for (const auto& item : listedItems(folder_, channel == "2" ? Handbook::Drugs : Handbook::Examinations))
    items.emplace(base::stringMember(item, "id"), base::Value{{"id", base::stringMember(item, "id")},
                                                              {"title", base::stringMember(item, "title")},
                                                              {"url", base::stringMember(item, "url")}});
  return items;
}

base::Value DemoReferences::statusReply(const net::form::Pairs& parameters) const {
  const std::string id = text(parameters, "id");
  if (id.empty()) return {{"code", 3}, {"msg", "参数错误"}};
  const std::string doctor = text(parameters, "userid");
  if (!seedCollections(doctor)) return DemoStore::notKept();
  const std::string list = collectedList(text(parameters, "channel"));
  // A visitor is not refused on this route: with no doctor id, or "0", holds() is false and the
  // reply says not collected.
  const bool collected = holds(doctor, list.c_str(), id);
  return {{"code", 0}, {"msg", "获取成功"}, {"list", {{"iscollection", collected ? 1 : 0}}}};
}

base::Value DemoReferences::collectionListReply(const net::form::Pairs& parameters) const {
  const std::string doctor = text(parameters, "userid");
  if (!store_ || !session_.isDoctor(doctor)) return {{"code", 1}, {"msg", "请先登录"}};
  if (!seedCollections(doctor)) return DemoStore::notKept();
  const std::string channel = text(parameters, "channel");
  const int page = std::max(1, number(parameters, "page", 1));
  const int pageSize = std::clamp(number(parameters, "pagesize", kCollectionPageSize), 1, kLargestPage);
  const std::string list = collectedList(channel);
  const base::Value section = store_->section(kSection);
  const base::Value& ids = base::member(base::member(section, doctor), list.c_str());
  // The empty channel is turned into "3" here to agree with collectedList(), which maps it to the
  // guides' list as well.
  const std::map<std::string, base::Value> known = collectableItems(channel.empty() ? "3" : channel);
  // Ids the files no longer list are dropped before paging, so they leave no gaps in a page.
  // Stored ids 5, 9, 7 with 9 unknown give 7, 5, and page 2 at one row a page is 5.
  std::vector<base::Value> items;
  if (ids.is_array())
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
      if (!id->is_string()) continue;
      const auto item = known.find(id->get<std::string>());
      if (item != known.end()) items.push_back(item->second);
    }
  base::Value rows = base::Value::array();
  const std::size_t first = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(pageSize);
  for (std::size_t i = first; i < items.size() && i < first + static_cast<std::size_t>(pageSize); ++i)
    rows.push_back(items[i]);
  return {{"code", 0}, {"msg", "获取成功"}, {"list", DemoStore::resolved(rows, rootURL_)}};
}

base::Value DemoReferences::collectionDeleteReply(const net::form::Pairs& parameters) const {
  const std::string doctor = text(parameters, "userid");
  const std::string collecid = text(parameters, "collecid");
  // The sign-in is tested before the ids, so a visitor gets code 1 even when `collecid` is empty
  // too.
  if (!store_ || !session_.isDoctor(doctor)) return {{"code", 1}, {"msg", "请先登录"}};
  if (collecid.empty()) return {{"code", 3}, {"msg", "参数错误"}};
  if (!seedCollections(doctor)) return DemoStore::notKept();
  const std::string list = collectedList(text(parameters, "channel"));
  // Taken out together.
  std::vector<std::string> ids;
  std::size_t start = 0;
  // "12,,15" gives "12", an empty piece that is skipped, and "15". With <= a trailing comma leads
  // to one last empty piece at the end of the string, where substr() is still valid.
  while (start <= collecid.size()) {
    // find() returns npos after the last comma; min() turns that into the length, so the last
    // piece runs to the end and the next start ends the loop.
    const std::size_t comma = std::min(collecid.find(',', start), collecid.size());
    const std::string id = collecid.substr(start, comma - start);
    if (!id.empty()) ids.push_back(id);
    start = comma + 1;
  }
  // Only a failed write is reported. Ids that were not in the list still get the success reply.
  if (store_->mark(kSection, doctor, list.c_str(), ids, false) == DemoStore::Mark::NotKept) return DemoStore::notKept();
  return {{"code", 0}, {"msg", "删除成功"}};
}

// ---- The drug reference and the examination handbook ----

void DemoReferences::installHandbook(net::DemoServer& server, const std::shared_ptr<DemoReferences>& references) {
  server.answer(kCodexRoute,
                [references](const net::form::Pairs& parameters) { return references->codexReply(parameters); });
  server.answer(kCodexListRoute,
                [references](const net::form::Pairs& parameters) { return references->codexListReply(parameters); });
  server.answer(kCheckRoute,
                [references](const net::form::Pairs& parameters) { return references->checkReply(parameters); });
  server.answer(kCheckListRoute,
                [references](const net::form::Pairs& parameters) { return references->checkListReply(parameters); });
}

base::Value DemoReferences::handbookPage(const char* file, const char* section,
                                         const net::form::Pairs& parameters) const {
  const base::Value content = readJson(folder_ / file);
  // An id with no list in this section leaves the page empty with code 0, not an error.
  const base::Value& all = base::member(base::member(content, section), text(parameters, "id"));
  const int page = std::max(1, number(parameters, "page", 1));
  const int pageSize = std::clamp(number(parameters, "pagesize", kHandbookPageSize), 1, kLargestPage);
  base::Value list = base::Value::array();
  if (all.is_array()) {
    const std::size_t first = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(pageSize);
    for (std::size_t i = first; i < all.size() && i < first + static_cast<std::size_t>(pageSize); ++i)
      list.push_back(all[i]);
  }
  return {{"code", 0}, {"msg", "获取成功"}, {"list", DemoStore::resolved(list, rootURL_)}};
}

base::Value DemoReferences::codexReply(const net::form::Pairs& parameters) const {
  return handbookPage(kCodexFile, "categories", parameters);
}

base::Value DemoReferences::codexListReply(const net::form::Pairs& parameters) const {
  // listedItems() walks this same "drugs" object for the search and the collections, so a rename
  // of the section has to be made in both places.
  return handbookPage(kCodexFile, "drugs", parameters);
}

base::Value DemoReferences::checkReply(const net::form::Pairs& parameters) const {
  return handbookPage(kCheckFile, "categories", parameters);
}

base::Value DemoReferences::checkListReply(const net::form::Pairs& parameters) const {
  // As with the drugs, listedItems() reads "items" by the same name.
  return handbookPage(kCheckFile, "items", parameters);
}

// ---- ReplyClinicGuideViewController: the guides' comments ----

base::Value DemoReferences::commentListReply(const net::form::Pairs& parameters) const {
  const int page = std::max(1, number(parameters, "page", 1));
  const int pageSize = std::clamp(number(parameters, "pagesize", kCommentPage), 1, kLargestPage);
  const std::string guide = text(parameters, "themeid");
  // Held over both count() and page(), so that `commentNum` and the list describe the same state
  // of the thread.
  std::lock_guard lock(commentsMutex_);
  const std::size_t count = comments_.count(guide);
  std::optional<base::Value> list = comments_.page(guide, page, pageSize, *writers_);
  if (!list) return DemoStore::notKept();
  return {{"code", 0},
          {"msg", "获取成功"},
          {"commentNum", count},
          {"list", std::move(*list)}};
}

// Works from the store alone and needs no instance. It reads the section that comments_ is built
// on, so both must go on using kCommentsSection.
std::vector<std::string> DemoReferences::keptCommentsBy(const DemoStore& store, const std::string& id,
                                                        const std::string& userid) {
  return DemoComments::Kept::textsBy(store, kCommentsSection, id, userid);
}

base::Value DemoReferences::commentReply(const net::form::Pairs& parameters) const {
  // Read before the lock is taken, so that other comment requests do not wait on the file.
  const base::Value people = base::member(readJson(folder_ / kPeopleFile), "people");
  std::lock_guard lock(commentsMutex_);
  return comments_.add(parameters, *writers_, people);
}
