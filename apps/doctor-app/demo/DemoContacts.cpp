/*
 * Answers the demo server's contact requests: friendships, friend requests, invitations by mobile
 * number and doctor look-ups. Friendships, waiting requests and invitations are three sets of
 * string pairs guarded by mutex_; a change is made on copies and goes through keep(), which saves
 * to the store before memory is touched. install() builds the object, opens the hub's accounts,
 * makes buddies of the friends and only then registers the routes. The look-ups read the roster,
 * and doctorRowReply and friendAddReply also consult the demo accounts when there are any.
 */
#include "demo/DemoContacts.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <random>
#include <string_view>
#include <vector>

#include "base/CheckedNumber.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Text.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoCircle.h"
#include "demo/DemoRoster.h"
#include "demo/DemoSession.h"
#include "demo/DemoStore.h"
#include "demo/DemoText.h"
#include "net/DemoServer.h"
#include "services/im/LoopbackHub.h"

namespace {

using Colleague = DemoPerson;

constexpr int kDefaultPageSize = 15;
// Upper bound on `pagesize` in findFriendReply: a request for 200 rows gets 50.
constexpr int kLargestPageSize = 50;

// Put before a doctor's id to form his IM name, so "10001" is "did_10001" on the hub; code that
// receives an IM name strips it before comparing ids.
constexpr const char* kImPrefix = "did_";
constexpr const char* kAssistant = "doctor_assistant";

const Colleague* colleague(const std::string& id) { return DemoRoster::colleague(id); }

// A missing parameter and an empty one both come back as "", so callers test only for empty.
std::string value(const net::form::Pairs& parameters, const char* name) {
  const std::string* found = net::form::find(parameters, name);
  return found ? *found : std::string();
}

base::Value answer(int code, const char* msg) { return {{"code", code}, {"msg", msg}}; }

// The doctor who asks: the demo doctor or a colleague.
const Colleague* asker(const std::string& id) {
  if (id == DemoRoster::kDemoDoctor) return DemoRoster::person(id);
  return colleague(id);
}

// A row of the colleague look-ups.
base::Value doctorRow(const Colleague& one) {
  return {{"pid", one.id},   {"realname", one.name}, {"job", one.job},
          {"hospital", one.hospital}, {"photo", ""}, {"subject2", one.subject}};
}

// A whole positive number of a parameter, or `fallback`.
int wholeNumber(const std::string& text, int fallback) {
  // Six digits at most, so the number fits an int and the page arithmetic in findFriendReply stays
  // far from overflow. A sign, a space or a seventh digit gives the fallback; "0007" gives 7.
  if (text.empty() || text.size() > 6 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return fallback;
  const int number = base::checkedNumber<int>(text, base::NumberReading::Integer).value_or(0);
  // Zero counts as no number, which keeps `page - 1` and the page size from going below 0 and 1.
  return number > 0 ? number : fallback;
}

// One key for a friendship whichever side asks: ("10002", "10001") and ("10001", "10002") both
// become ("10001", "10002"). The comparison is by characters, not by number, which is enough for a
// stable key. Waiting requests and invitations have a direction and must not pass through here.
std::pair<std::string, std::string> ordered(const std::string& first, const std::string& second) {
  return first < second ? std::make_pair(first, second) : std::make_pair(second, first);
}

// Nobody logs in as a colleague: the demo acts for them on the hub.
std::string unknowablePassword() {
  std::random_device random;
  std::string bytes;
  for (int i = 0; i < 24; ++i) bytes.push_back(static_cast<char>(random() & 0xFF));
  // 24 bytes become 32 base64 characters without padding. The password is not stored here, so
  // nothing in this code can log in with it later.
  return base::text::base64Encode(bytes);
}

// Keeps empty parts: "10001,,10002" gives three parts with an empty one in the middle, and an
// empty text gives a single empty part.
std::vector<std::string> commaSeparated(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // `<=` rather than `<`, so a text ending in a comma still yields its last, empty part; after the
  // last part `start` is size + 1 and the loop ends.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(',', start), text.size());
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

// Sets the starting state first: two friends, one applicant waiting for the demo doctor and one
// number already invited. load() then replaces it with what the store kept, so the seeds hold only
// until the first successful save.
DemoContacts::DemoContacts(std::shared_ptr<DemoStore> store) : store_(std::move(store)) {
  friends_ = {ordered(kDemoDoctor, "10001"), ordered(kDemoDoctor, "10002")};
  waiting_ = {{kApplicant, kDemoDoctor}};
  invited_ = {{kDemoDoctor, kInvitedBefore}};
  load();
}

// Without a store, or with no section kept yet, the seeded sets stay. Takes no lock, as it is
// called from the constructor, before the object is shared.
void DemoContacts::load() {
  if (!store_) return;
  const base::Value section = store_->section(kSection);
  if (!section.is_object()) return;
  auto pairs = [](const base::Value& list, bool order) {
    std::set<Pair> result;
    if (!list.is_array()) return result;
    for (const auto& pair : list) {
      // A malformed entry is dropped alone; the rest of the list still loads.
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) continue;
      const std::string first = pair[0].get<std::string>();
      const std::string second = pair[1].get<std::string>();
      // Friend pairs are ordered again on reading, so a pair kept the other way round is still
      // found by areFriends; the other two sets keep sender first.
      result.insert(order ? ordered(first, second) : Pair{first, second});
    }
    return result;
  };
  friends_ = pairs(base::member(section, "friends"), true);
  waiting_ = pairs(base::member(section, "waiting"), false);
  // A section without "invited" keeps the seeded invitation, whereas a missing "friends" or
  // "waiting" list loads as empty.
  if (section.contains("invited")) invited_ = pairs(base::member(section, "invited"), false);
}

// Takes the three complete sets as they should be after the change and writes them as one section.
// The caller holds mutex_ from reading the old sets until this returns. False means nothing
// changed in memory.
bool DemoContacts::keep(std::set<Pair> friends, std::set<Pair> waiting, std::set<Pair> invited) {
  const auto listed = [](const std::set<Pair>& pairs) {
    base::Value list = base::Value::array();
    for (const auto& [first, second] : pairs) list.push_back({first, second});
    return list;
  };
  // Saving comes first, so a refused save leaves memory and store in agreement. With no store the
  // change lives in memory alone and still succeeds.
  if (store_ &&
      !store_->save(kSection, {{"friends", listed(friends)}, {"waiting", listed(waiting)}, {"invited", listed(invited)}}))
    return false;
  friends_ = std::move(friends);
  waiting_ = std::move(waiting);
  invited_ = std::move(invited);
  return true;
}

// Returns a null value for an id that is not a colleague's, so the caller must check before
// reading fields.
base::Value DemoContacts::colleagueProfile(const std::string& id) {
  const Colleague* one = colleague(id);
  if (!one) return nullptr;
  return {{"userid", one->id},     {"realname", one->name},     {"nickname", one->name}, {"job", one->job},
          {"subject", one->subject}, {"hospital", one->hospital}, {"city", one->city},     {"photo", ""}};
}

// Takes mutex_ itself, so it must not be called while the lock is held; the order of the two ids
// does not matter.
bool DemoContacts::areFriends(const std::string& first, const std::string& second) const {
  std::lock_guard lock(mutex_);
  return friends_.count(ordered(first, second)) != 0;
}

bool DemoContacts::isInvited(const std::string& did, const std::string& mobile) const {
  std::lock_guard lock(mutex_);
  return invited_.count({did, mobile}) != 0;
}

// Directional: a request from A to B is not found when asked as from B to A.
bool DemoContacts::isWaiting(const std::string& from, const std::string& to) const {
  std::lock_guard lock(mutex_);
  return waiting_.count({from, to}) != 0;
}

std::shared_ptr<DemoContacts> DemoContacts::install(net::DemoServer& server,
                                                    const std::shared_ptr<services::im::LoopbackHub>& hub,
                                                    std::shared_ptr<DemoStore> store, DemoAccounts& accounts,
                                                    const DemoSession& session) {
  auto contacts = std::make_shared<DemoContacts>(std::move(store));
  // The demo doctor's and the colleagues' IM accounts are opened before the buddies are made,
  // because a pair lacking either account is skipped below.
  accounts.openImAccount(kDemoDoctor);
  for (const auto& one : DemoRoster::colleagues()) {
    const std::string name = kImPrefix + std::string(one.id);
    if (!hub->hasAccount(name) && hub->createAccount(name, unknowablePassword()))
      base::logError() << "demo: the IM account " << name << " was not opened";
  }
  {
    // The scope ends before isWaiting and areFriends are called, since both take this same mutex.
    // The friends may come from the store and name someone without a hub account, hence the check
    // on both names.
    std::lock_guard lock(contacts->mutex_);
    for (const auto& [first, second] : contacts->friends_) {
      const std::string a = kImPrefix + first;
      const std::string b = kImPrefix + second;
      if (hub->hasAccount(a) && hub->hasAccount(b)) hub->makeBuddies(a, b);
    }
  }
  // Left again at each start while the request still waits; once the doctor has accepted it, the
  // pair has moved from waiting to friends and nothing is left.
  if (contacts->isWaiting(kApplicant, kDemoDoctor) && !contacts->areFriends(kApplicant, kDemoDoctor)) {
    if (auto error = hub->leaveBuddyRequest(kImPrefix + std::string(kApplicant), kImPrefix + std::string(kDemoDoctor),
                                            kApplyMessage))
      base::logError() << "demo: 张伟's request was not left: " << error->description;
  }
  // The doctor's own friends, requests and invitations; the relation list names him by his IM name.
  server.answer(kRelationRoute, [contacts, session](const net::form::Pairs& p) {
    const std::string username = value(p, "username");
    // The prefix is checked and cut off before the session is asked: "did_10001" is tested as
    // "10001", and a name without the prefix is refused. The handlers capture `contacts` as a
    // shared pointer and `session` by copy, so they do not depend on install()'s arguments staying
    // alive.
    const bool doctor = username.rfind(kImPrefix, 0) == 0 && session.isDoctor(username.substr(std::strlen(kImPrefix)));
    return doctor ? contacts->relationReply(p) : DemoSession::refusal();
  });
  server.answer(kDoctorRowRoute, [contacts](const net::form::Pairs& p) { return contacts->doctorRowReply(p); });
  server.answer(kDoctorListRoute, [contacts](const net::form::Pairs& p) { return contacts->doctorListReply(p); });
  server.answer(kFriendAddRoute,
                session.guarded("userid", [contacts](const net::form::Pairs& p) { return contacts->friendAddReply(p); }));
  server.answer(kFriendDelRoute,
                session.guarded("userid", [contacts](const net::form::Pairs& p) { return contacts->friendDelReply(p); }));
  server.answer(kContactStatusRoute,
                session.guarded("did", [contacts](const net::form::Pairs& p) { return contacts->contactStatusReply(p); }));
  server.answer(kInviteFriendRoute,
                session.guarded("did", [contacts](const net::form::Pairs& p) { return contacts->inviteFriendReply(p); }));
  server.answer(kAddDocUserRoute, [](const net::form::Pairs& p) { return addDocUserReply(p); });
  server.answer(kSearchFriendRoute, [](const net::form::Pairs& p) { return searchFriendReply(p); });
  server.answer(kFindFriendRoute, [](const net::form::Pairs& p) { return findFriendReply(p); });
  server.answer(kQrcodeScanRoute, [](const net::form::Pairs& p) { return qrcodeScanReply(p); });
  return contacts;
}

// The assistant heads the list whoever asks. Friends follow in roster order, not in the order they
// were added, and a friend who is not in the roster gets no row.
base::Value DemoContacts::relationReply(const net::form::Pairs& parameters) const {
  const std::string username = value(parameters, "username");
  base::Value data = base::Value::array();
  data.push_back({{"id", "1"}, {"hxusername", kAssistant}, {"mobile", ""}, {"photo", ""}, {"realname", "我的助理"}});
  if (username.rfind(kImPrefix, 0) == 0) {
    const std::string me = username.substr(std::string(kImPrefix).size());
    for (const auto& one : DemoRoster::colleagues()) {
      if (!areFriends(me, one.id)) continue;
      data.push_back({{"id", one.id},
                      {"hxusername", kImPrefix + std::string(one.id)},
                      {"mobile", one.mobile},
                      {"photo", ""},
                      {"realname", one.name}});
    }
  }
  return {{"code", 0}, {"msg", ""}, {"data", std::move(data)}};
}

// Three outcomes: an id known to neither roster nor accounts is refused; an account outside the
// roster is described from its own records; a colleague is described from the roster, his account
// records, if he has them, deciding only `is_doctor`.
base::Value DemoContacts::doctorRowReply(const net::form::Pairs& parameters) const {
  const std::string id = value(parameters, "userid");
  const Colleague* one = colleague(id);
  // A demo account's profile says whether it may post under its name.
  const auto records = accounts_ && !id.empty() ? accounts_->recordsOf(id) : std::nullopt;
  if (!one) {
    if (!records) return answer(1, kNoSuchDoctor);
    const base::Value& doctor = records->doctor;
    return {{"code", 0},
            {"msg", ""},
            {"data",
             {{"nickname", base::stringMember(doctor, "realname")},
              {"job", base::stringMember(doctor, "job")},
              {"photo", ""},
              {"dynamiccount", "0"},
              {"subject", base::stringMember(doctor, "subjectName")},
              {"hospital", base::stringMember(doctor, "hospital")},
              {"city", ""},
              {"synopsis", ""},
              {"is_doctor", DemoCircle::isCompleteProfile(doctor, records->personal) ? "1" : "0"}}}};
  }
  // A colleague without an account is judged for completeness by his roster fields, passed as the
  // personal record beside an empty doctor record.
  const base::Value personal =
      records ? records->personal
              : base::Value{{"realname", one->name}, {"job", one->job}, {"hospital", one->hospital}, {"subject", one->subject}};
  const base::Value doctor = records ? records->doctor : base::Value::object();
  return {{"code", 0},
          {"msg", ""},
          {"data",
           {{"nickname", one->name},
            {"job", one->job},
            {"photo", ""},
            {"dynamiccount", one->posts},
            {"subject", one->subject},
            {"hospital", one->hospital},
            {"city", one->city},
            {"synopsis", one->synopsis},
            {"is_doctor", DemoCircle::isCompleteProfile(doctor, personal) ? "1" : "0"}}}};
}

// Rows follow the order of the ids asked for, a repeated id giving a repeated row; unknown ids are
// left out without an error, so the reply can be shorter than the request.
base::Value DemoContacts::doctorListReply(const net::form::Pairs& parameters) const {
  base::Value data = base::Value::array();
  for (const auto& id : commaSeparated(value(parameters, "userid"))) {
    const Colleague* one = colleague(id);
    if (!one) continue;
    data.push_back({{"userid", one->id},
                    {"nickname", one->name},
                    {"photo", ""},
                    {"subject", one->subject},
                    {"hospital", one->hospital},
                    {"job", one->job},
                    {"sex", one->sex}});
  }
  return {{"code", 0}, {"msg", ""}, {"data", std::move(data)}};
}

base::Value DemoContacts::friendAddReply(const net::form::Pairs& parameters) {
  const std::string me = value(parameters, "userid");
  const std::string other = value(parameters, "touserid");
  if (me.empty() || other.empty() || me == other) return answer(1, "参数错误");
  // Nobody by that id: no request can wait for him.
  if (!DemoRoster::person(other) && !(accounts_ && accounts_->recordsOf(other))) return answer(1, kNoSuchDoctor);
  // Held from the friendship check to the save, so two doctors asking each other at once cannot
  // both end up waiting: the second finds the first's request and makes them friends.
  std::lock_guard lock(mutex_);
  if (friends_.count(ordered(me, other)) != 0) return answer(1, "你们已经是好友了");
  std::set<Pair> friends = friends_;
  // Changes are made on copies because keep() can fail, and friends_ and waiting_ must then be as
  // before.
  std::set<Pair> waiting = waiting_;
  // The other's request waiting answers this one: they are friends.
  const bool answers = waiting.erase({other, me}) != 0;
  if (answers)
    friends.insert(ordered(me, other));
  else
    waiting.insert({me, other});
  if (!keep(std::move(friends), std::move(waiting), invited_)) return DemoStore::notKept();
  return answer(0, answers ? "添加成功" : "等待对方确认");
}

base::Value DemoContacts::friendDelReply(const net::form::Pairs& parameters) {
  const std::string me = value(parameters, "userid");
  const std::string other = value(parameters, "touserid");
  std::lock_guard lock(mutex_);
  std::set<Pair> friends = friends_;
  // Erasing from the copy doubles as the check: 0 erased means there was no friendship, and
  // nothing is saved.
  if (friends.erase(ordered(me, other)) == 0) return answer(1, "你们还不是好友");
  if (!keep(std::move(friends), waiting_, invited_)) return DemoStore::notKept();
  return answer(0, "删除成功");
}

base::Value DemoContacts::contactStatusReply(const net::form::Pairs& parameters) const {
  const std::string did = value(parameters, "did");
  base::Value data = base::Value::array();
  // One entry a line: the name, a tab, the number.
  std::size_t start = 0;
  const std::string contacts = value(parameters, "contacts");
  // `<` here, so a newline at the end of the text starts no further line.
  while (start < contacts.size()) {
    const std::size_t end = std::min(contacts.find('\n', start), contacts.size());
    const std::string line = contacts.substr(start, end - start);
    start = end + 1;
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::string name = line.substr(0, tab);
    // The number is everything after the first tab and must equal the roster's mobile exactly; a
    // number written with spaces or a country code counts as a stranger's.
    const std::string phone = line.substr(tab + 1);
    const Colleague* user = nullptr;
    for (const auto& one : DemoRoster::colleagues())
      if (phone == one.mobile) user = &one;
    if (user) {
      data.push_back({{"name", name},
                      {"phone", phone},
                      {"qovnid", base::intValue(std::string(user->id))},
                      {"isfriend", areFriends(did, user->id) ? 1 : 0}});
    } else {
      // A number of no colleague has `qovnid` 0 and carries `hassend` in place of `isfriend`.
      data.push_back({{"name", name}, {"phone", phone}, {"qovnid", 0}, {"hassend", isInvited(did, phone) ? 1 : 0}});
    }
  }
  return {{"code", 0}, {"msg", ""}, {"data", std::move(data)}};
}

base::Value DemoContacts::inviteFriendReply(const net::form::Pairs& parameters) {
  const std::string did = value(parameters, "did");
  const std::string mobile = value(parameters, "mobile");
  if (did.empty() || mobile.empty()) return answer(1, "参数错误");
  std::lock_guard lock(mutex_);
  std::set<Pair> invited = invited_;
  // A repeated invitation inserts nothing, so the save is skipped and the answer is still success;
  // only a new one can fail to be kept.
  if (invited.insert({did, mobile}).second && !keep(friends_, waiting_, std::move(invited)))
    return DemoStore::notKept();
  return answer(0, "邀请已发送");
}

// True only when the file was written by this call; an address book already at `to` is left
// untouched, which also gives false.
bool DemoContacts::seedAddressBook(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  if (std::filesystem::exists(to, error)) return false;
  const auto bytes = base::files::read(from);
  if (!bytes) {
    base::logError() << "demo: no contacts in " << from.string();
    return false;
  }
  // Its error is not examined, since a missing directory shows itself when the write below fails.
  std::filesystem::create_directories(to.parent_path(), error);
  if (!base::files::writeAtomically(to, *bytes)) {
    base::logError() << "demo: the address book " << to.string() << " was not written";
    return false;
  }
  return true;
}

base::Value DemoContacts::addDocUserReply(const net::form::Pairs& parameters) {
  const Colleague* one = colleague(value(parameters, "id"));
  if (!one) return answer(1, kNoSuchDoctor);
  return {{"code", 0}, {"msg", ""}, {"data", {{"username", kImPrefix + std::string(one->id)}}}};
}

base::Value DemoContacts::searchFriendReply(const net::form::Pairs& parameters) {
  const std::string keyword = DemoText::query(value(parameters, "keyword"));
  const std::string me = value(parameters, "id");
  base::Value data = base::Value::array();
  // An empty keyword would be found in every name, so it gives no rows instead of the whole
  // roster.
  if (!keyword.empty()) {
    for (const auto& one : DemoRoster::colleagues())
      if (me != one.id && std::string_view(one.name).find(keyword) != std::string_view::npos)
        data.push_back(doctorRow(one));
  }
  return {{"code", 0}, {"msg", ""}, {"data", std::move(data)}};
}

// Lists colleagues who share the asker's subject, hospital or city as `type` says; an unknown
// `type` matches nobody and gives an empty page, not an error.
base::Value DemoContacts::findFriendReply(const net::form::Pairs& parameters) {
  const Colleague* me = asker(value(parameters, "id"));
  if (!me) return answer(1, kNoSuchDoctor);
  const std::string type = value(parameters, "type");
  auto shares = [&](const Colleague& one) {
    if (type == "subject") return std::string_view(one.subject) == me->subject;
    if (type == "hospital") return std::string_view(one.hospital) == me->hospital;
    if (type == "area") return std::string_view(one.city) == me->city;
    return false;
  };
  std::vector<const Colleague*> found;
  for (const auto& one : DemoRoster::colleagues())
    if (std::string_view(one.id) != me->id && shares(one)) found.push_back(&one);
  const int page = wholeNumber(value(parameters, "page"), 1);
  const int size = std::min(wholeNumber(value(parameters, "pagesize"), kDefaultPageSize), kLargestPageSize);
  // Both bounds are cut to the number found. With 18 found and 15 a page, page 1 covers 0 to 15
  // with `more` 1, page 2 covers 15 to 18 with `more` 0, and page 3 starts at 18 and is empty.
  const std::size_t first = std::min(found.size(), static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(size));
  const std::size_t end = std::min(found.size(), first + static_cast<std::size_t>(size));
  base::Value data = base::Value::array();
  for (std::size_t i = first; i < end; ++i) data.push_back(doctorRow(*found[i]));
  return {{"code", 0}, {"msg", ""}, {"more", end < found.size() ? 1 : 0}, {"data", std::move(data)}};
}

base::Value DemoContacts::qrcodeScanReply(const net::form::Pairs& parameters) {
  // A doctor's card address ends in "did=" and the doctor's id.
  const std::string url = value(parameters, "url");
  constexpr std::string_view kMark = "did=";
  // The last mark counts, and all that follows it is taken as the id, so an address with anything
  // after the id matches no colleague. Such an address is answered with `code` 0 and `isqovn` 0,
  // not as an error.
  const auto mark = url.rfind(kMark);
  const Colleague* one = mark == std::string::npos ? nullptr : colleague(url.substr(mark + kMark.size()));
  if (!one) return {{"code", 0}, {"msg", ""}, {"isqovn", 0}};
  return {{"code", 0}, {"msg", ""}, {"isqovn", 1}, {"did", one->id}};
}
