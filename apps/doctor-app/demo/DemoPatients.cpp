/*
 * Answers the chat module's patient commands from books held in memory, one per doctor id, and
 * writes them to the demo's store. A request enters through a handler made by install, and reply
 * locks the mutex and passes it to answer, which tries recordReply first and then the patient and
 * group commands. For a command that changes something, reply copies the whole state beforehand,
 * so a failed save can be rolled back. The private helpers take no lock of their own and count on
 * reply holding it.
 */
#include "demo/DemoPatients.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "base/CheckedNumber.h"
#include "base/Date.h"
#include "base/DateFormatter.h"
#include "base/Settings.h"
#include "demo/DemoSession.h"
#include "demo/DemoStore.h"
#include "demo/DemoText.h"
#include "net/DemoServer.h"

namespace {

using base::Value;

// The seeds use record ids 9001 and 9002 and entry ids 9101 and 9102, so the counters in Kept
// start right after them, at 9003 and 9103. A further seed has to move those starts too, or a new
// record would share its id.
constexpr const char* kFirstRecord = "9001";
// 2025-03-14 09:30 and 2025-03-02 15:10 in Shanghai.
constexpr const char* kFirstRecordTime = "1741915800";
constexpr const char* kSecondRecordTime = "1740899400";
// No command here adds or removes a new patient, so the count shown beside the full list can be a
// constant. It has to agree with the seeded newPatients, 601 and 602.
constexpr const char* kNewPatients = "2";
constexpr std::size_t kMobileDigits = 11;

// The names the demo's doctors write records under.
std::string writerName(const std::string& did) {
  // A doctor missing from this table writes records under an empty name; the save itself still
  // goes through.
  static const std::map<std::string, std::string> names = {
      {"10086", "王示例"}, {"10088", "陈明"}, {"10089", "赵示例"}};
  const auto found = names.find(did);
  return found == names.end() ? std::string() : found->second;
}

// The addresses of a save, joined by "|".
Value addressesOf(const std::string& joined) {
  // Empty pieces are dropped: "a||b" gives "a" and "b", and an empty text gives an empty array. At
  // the last piece find returns npos, which min cuts to the size, and the start then moves one
  // past the size and ends the loop.
  Value list = Value::array();
  std::size_t start = 0;
  while (start <= joined.size()) {
    const std::size_t end = std::min(joined.find('|', start), joined.size());
    if (end > start) list.push_back(joined.substr(start, end - start));
    start = end + 1;
  }
  return list;
}

std::string entryTime() {
  // The zone is fixed to Shanghai, so the text does not depend on the zone of the machine the demo
  // runs on.
  return base::DateFormatter("yyyy-MM-dd HH:mm", "zh_CN", "Asia/Shanghai").stringFromDate(base::Date::now());
}

using DemoText::parameter;

// The demo's mobile numbers: "139000" and the patient's id, padded to eleven digits.
std::string mobileOf(const std::string& id) {
  // Patient "501" gets two zeros and becomes "13900000501". The min keeps the subtraction from
  // wrapping below zero for an id longer than five characters; such an id gets no padding, and its
  // number is then longer than the eleven digits an invitation accepts.
  return "139000" + std::string(5 - std::min<std::size_t>(5, id.size()), '0') + id;
}

// Code 1 also tells reply that nothing was changed, so a refusal is neither saved nor rolled back.
// A command therefore has to make its checks before it touches kept_.
Value refused(const char* message) { return {{"code", 1}, {"msg", message}}; }
Value done(const char* message) { return {{"code", 0}, {"msg", message}}; }
Value accepted(Value data) { return {{"code", 0}, {"msg", ""}, {"data", std::move(data)}}; }

// The result is an iterator into the vector itself, so callers can change or erase the item
// through it. It is good only until the vector next grows or loses an element, and has to be
// compared with end() before use.
template <typename T>
auto findId(std::vector<T>& items, const std::string& id) {
  return std::find_if(items.begin(), items.end(), [&](const T& item) { return item.id == id; });
}

// The commands that change what a doctor has.
bool changes(std::string_view m) {
  // A command that writes has to be listed here. One left out would be answered without a save,
  // and its change would reach the store only along with a later listed command.
  return m == "patientdelete" || m == "patientSendmsg" || m == "groupAdd" || m == "groupDelete" ||
         m == "groupUserEdit" || m == "treatmentSave" || m == "treatDetailEdit" || m == "treatmentEdit";
}

}  // namespace

DemoPatients::DemoPatients(std::string rootURL, std::shared_ptr<DemoStore> store)
    : rootURL_(std::move(rootURL)), store_(std::move(store)) {
  // The seeds belong to the first demo doctor alone. Other doctors' books come into being empty
  // when bookOf is first asked for them.
  Book& book = kept_.books[kDoctorPid];
  book.groups = {{"1", "高血压"}, {"2", "糖尿病"}, {"3", "复诊"}};
  // Groups 1 to 3 are seeded, so the first added one takes "4". The counter only goes up, so the
  // id of a deleted group is not given to another.
  book.nextGroupId = 4;
  book.patients = {{"501", "张晓燕", "1", "45", "1"}, {"502", "李建国", "0", "62", "2"}, {"503", "王丽", "1", "33", "1"},
                   {"504", "赵强", "0", "51", "3"},   {"505", "陈静", "1", "28", "3"},
                   // The patient of the demo's chat, whose group the chat's drawer changes.
                   {"3001", "张三", "0", "45", "1"}};
  book.newPatients = {{"601", "孙悦", "1", "36", "0"}, {"602", "周明", "0", "57", "0"}};
  book.served = {{"701", "吴芳", false}, {"702", "郑伟", true}, {"703", "冯磊", false}};
  const std::string condition = "高血压病史5年，规律服药。";
  // The second record was written by another doctor, 10090, though it lies in this doctor's book.
  // Being in a book therefore does not mean being written by its owner, which is why edits compare
  // the record's did.
  book.records = {
      {kFirstRecord, "501", kDoctorPid, "王示例", kFirstRecordTime,
       "头晕乏力一周，血压160/100mmHg，调整降压方案为氨氯地平5mg每日一次。", "原发性高血压2级", condition,
       Value::array({{{"id", "9101"}, {"content", "服药两周后复查，血压150/95mmHg，头晕减轻。"},
                      {"addtime", "2025-03-01 10:20"}, {"imgs", Value::array()}},
                     {{"id", "9102"}, {"content", "近一周的家庭血压记录。"}, {"addtime", "2025-03-10 09:00"},
                      {"imgs", Value::array({rootURL_ + "records/100_100_record1.jpg"})}}})},
      {"9002", "501", "10090", "刘医生", kSecondRecordTime, "复查血压140/90mmHg，继续原方案治疗。", "高血压", condition,
       Value::array()}};
  // What earlier runs kept takes the place of the seeds for the doctors it holds.
  const Value section = store_ ? store_->section(kSection) : Value();
  // A stored book replaces the seeded one whole, with no merging. A seeded patient the doctor
  // deleted in an earlier run therefore stays deleted.
  for (auto& [did, book] : DemoStore::mapOf<Book>(base::member(section, "books"), base::kv::from<Book>))
    kept_.books[did] = std::move(book);
  // A counter that is missing or cannot be read as a number keeps its starting value.
  kept_.nextRecordId = base::checkedNumber<int>(base::member(section, "nextRecord")).value_or(kept_.nextRecordId);
  kept_.nextEntryId = base::checkedNumber<int>(base::member(section, "nextEntry")).value_or(kept_.nextEntryId);
}

bool DemoPatients::keep() const {
  // Without a store the change counts as kept, so reply answers it as taken and it lives as long
  // as this object.
  if (!store_) return true;
  return store_->save(kSection, {{"books", DemoStore::valueOf(kept_.books, base::kv::toValue<Book>)},
                                 {"nextRecord", kept_.nextRecordId},
                                 {"nextEntry", kept_.nextEntryId}});
}

// Only the doctor's own book is searched, and the did test inside it leaves out records other
// doctors wrote, such as the seeded 9002.
std::vector<std::string> DemoPatients::keptRecordsBy(const DemoStore& store, const std::string& did) {
  std::vector<std::string> out;
  const base::Value section = store.section(kSection);
  for (const auto& record : base::member(base::member(base::member(section, "books"), did), "records"))
    if (base::stringMember(record, "did") == did) out.push_back(base::stringMember(record, "content"));
  return out;
}

// The entries of a record are given in their stored order, so for a record made by "treatmentSave"
// its opening text comes before what was appended later.
std::vector<std::string> DemoPatients::keptCourseEntriesBy(const DemoStore& store, const std::string& did) {
  std::vector<std::string> out;
  const base::Value section = store.section(kSection);
  for (const auto& record : base::member(base::member(base::member(section, "books"), did), "records"))
    if (base::stringMember(record, "did") == did)
      for (const auto& entry : base::member(record, "entries")) out.push_back(base::stringMember(entry, "content"));
  return out;
}

void DemoPatients::install(net::DemoServer& server, const DemoSession& session, std::shared_ptr<DemoStore> store) {
  // The handlers share this one object through the pointer they capture, so it lives as long as
  // any of them, and a change made by one command is seen by the others.
  auto demo = std::make_shared<DemoPatients>(server.rootURL(), std::move(store));
  // Broken on purpose by a setting: each group is listed under a name of characters that show
  // nothing, as a service that stored such a name would list it (for the explorer's blank rows).
  const bool unseenNames = base::Settings::shared().value("DemoGroupNamesUnseen") == true;
  for (const char* m : kCommands) {
    net::DemoServer::Handler handler = [demo, unseenNames, m = std::string(m)](const net::form::Pairs& parameters) {
      // The unseen names are put into the finished reply alone. The book and the store keep the
      // real names, so groupAdd still compares against those.
      Value reply = demo->reply(m, parameters);
      if (unseenNames && m == "groupList" && reply.contains("data") && reply["data"].is_array())
        for (auto& group : reply["data"]) group["name"] = "\u200B\uFEFF";
      return reply;
    };
    // A record's page and its entries are read by any doctor, and name none.
    const bool readsRecord = std::string_view(m) == "treatmentList" || std::string_view(m) == "treatmentDetail";
    server.answer(std::string("index.interface.php?a=chat&m=") + m,
                  readsRecord ? std::move(handler) : session.guarded("did", std::move(handler)));
  }
}

// Asking for a doctor without a book creates an empty one, even on a read. The reference points
// into kept_, so it must not be used after reply has put the earlier state back.
DemoPatients::Book& DemoPatients::bookOf(const std::string& did) { return kept_.books[did]; }

Value DemoPatients::reply(const std::string& m, const net::form::Pairs& parameters) {
  // One lock covers the change, the save and the undoing, so no other request sees a change that
  // is then taken back.
  std::lock_guard lock(mutex_);
  if (!changes(m)) return answer(m, parameters);
  // A change is kept before it is answered as taken; one the store cannot take is undone.
  Kept before = kept_;
  Value answered = answer(m, parameters);
  // The order of the two tests matters: a refused command ends at the first one, and keep runs
  // only for an accepted change. If keep returns false, control falls through to the rollback.
  if (base::intValue(base::member(answered, "code")) != 0 || keep()) return answered;
  kept_ = std::move(before);
  return DemoStore::notKept();
}

Value DemoPatients::answer(const std::string& m, const net::form::Pairs& parameters) {
  // The book is fetched before the command is known, and recordReply gets the first chance at it.
  // What remains runs from commands that need no patient to those that need the doctor's own one.
  Book& book = bookOf(parameter(parameters, "did"));
  const std::string uid = parameter(parameters, "uid");
  if (auto answered = recordReply(m, book, parameters)) return *answered;
  if (m == "patientList") return patientList(book, parameter(parameters, "cat"));
  if (m == "getQrcode") return accepted(rootURL_ + kQrcodePath);
  if (m == "patientSendmsg") {
    const std::string mobile = DemoText::key(parameter(parameters, "mobile"));
    // all_of holds for an empty text as well; the length test beside it is what refuses a missing
    // number.
    const bool digits = std::all_of(mobile.begin(), mobile.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (mobile.size() != kMobileDigits || !digits) return refused("手机号格式不正确");
    // One of his patients already, new or not: nobody to add.
    const auto isMobile = [&](const Patient& patient) { return mobileOf(patient.id) == mobile; };
    if (std::any_of(book.patients.begin(), book.patients.end(), isMobile) ||
        std::any_of(book.newPatients.begin(), book.newPatients.end(), isMobile))
      return refused(kAlreadyPatient);
    // A number that belongs to nobody in the book is answered as sent too, with nothing marked.
    // For a served patient, 701 say, the number is "13900000701".
    for (auto& patient : book.served)
      if (mobileOf(patient.id) == mobile) patient.hassend = true;
    return done("发送成功");
  }
  if (m == "groupList") {
    Value groups = Value::array();
    for (const auto& group : book.groups) groups.push_back({{"id", group.id}, {"name", group.name}});
    return accepted(std::move(groups));
  }
  if (m == "groupAdd") {
    const std::string name = parameter(parameters, "name");
    if (DemoText::isBlank(name)) return refused("请输入分组名称");
    // A group is found by its name as a key, blanks around it and width aside: a second of the
    // same name would be none the doctor could tell apart.
    const std::string words = DemoText::key(name);
    if (std::any_of(book.groups.begin(), book.groups.end(),
                    [&](const auto& group) { return DemoText::key(group.name) == words; }))
      return refused("该分组已存在");
    // The name is stored as the doctor typed it; the key form serves only for the comparison
    // above.
    book.groups.push_back({std::to_string(book.nextGroupId++), name});
    return done("添加成功");
  }
  if (m == "groupDelete") {
    const auto group = findId(book.groups, parameter(parameters, "id"));
    if (group == book.groups.end()) return refused("分组不存在");
    // Its patients are left in no group.
    for (auto& patient : book.patients)
      if (patient.gid == group->id) patient.gid = "0";
    // The patients have to be moved out first, because the erase ends the iterator that group->id
    // is read through. Group ids start at 1, so "0" matches no group and patientHome then gives an
    // empty group name.
    book.groups.erase(group);
    return done("删除成功");
  }
  if (m == "groupUserEdit") return groupUserEdit(book, parameters);
  if (m == "treatmentList") {
    // The record's own doctor is not sent: any doctor may read a record of a patient.
    for (const auto& [did, other] : kept_.books)
      for (const auto& record : other.records)
        if (record.id == parameter(parameters, "id") && record.patientId == uid)
          return accepted({{"did", record.did},
                           {"sickname", record.sickname},
                           {"sickinfo", record.sickinfo},
                           {"list", record.entries}});
    return refused("没有这条诊疗记录");
  }
  // From here on the commands need a patient in the doctor's own list. New and served patients are
  // kept in other lists and are refused here.
  const auto patient = findId(book.patients, uid);
  if (patient == book.patients.end()) return refused("没有这个患者");
  if (m == "patientHome") {
    const auto group = findId(book.groups, patient->gid);
    return accepted({{"gid", patient->gid},
                     {"gname", group == book.groups.end() ? std::string() : group->name},
                     {"sex", patient->sex},
                     {"age", patient->age}});
  }
  if (m == "patientdelete") {
    // Only the entry in the patient list goes. The records stay in the book, where "treatmentList"
    // still finds them by record id and patient id.
    book.patients.erase(patient);
    return done("删除成功");
  }
  // treatmentIndex
  Value records = Value::array();
  std::string condition;
  // Records are stored newest first, so the condition left after the loop is that of the patient's
  // oldest record in this book. A patient without records gets an empty list and an empty
  // condition.
  for (const auto& record : book.records) {
    if (record.patientId != uid) continue;
    condition = record.sickinfo;
    records.push_back({{"id", record.id},
                       {"did", record.did},
                       {"updatetime", record.updatetime},
                       {"content", record.content},
                       {"realname", record.realname}});
  }
  // This reply is built by hand because "iscreate" and "sickinfo" stand beside "data", where
  // accepted has no place for them.
  return {{"code", 0}, {"msg", ""}, {"data", std::move(records)}, {"iscreate", 0}, {"sickinfo", condition}};
}

// The pointer leads into a book's vector, and a record inserted into that book can invalidate it.
// Callers use it up within the same command, under reply's lock.
DemoPatients::Record* DemoPatients::recordOf(const std::string& id) {
  for (auto& [did, book] : kept_.books)
    for (auto& record : book.records)
      if (record.id == id) return &record;
  return nullptr;
}

// A value, even a refusal, ends the command; an empty optional tells answer to go on with its own
// commands. No check of the patient is made for the edits and the entry read, which go by record
// id alone.
std::optional<Value> DemoPatients::recordReply(const std::string& m, Book& book, const net::form::Pairs& parameters) {
  const std::string did = parameter(parameters, "did");
  if (m == "treatmentSave") {
    const std::string uid = parameter(parameters, "uid");
    if (findId(book.patients, uid) == book.patients.end()) return refused("没有这个患者");
    const std::string sickname = parameter(parameters, "sickname");
    const std::string content = parameter(parameters, "content");
    if (DemoText::isBlank(sickname) || DemoText::isBlank(content)) return refused("请填写完整");
    // The patient's basic condition stays what the earlier records say.
    std::string condition;
    for (const auto& [owner, other] : kept_.books)
      for (const auto& record : other.records)
        if (record.patientId == uid) condition = record.sickinfo;
    // The ids are drawn only after the checks have passed, so a refused save uses none. The first
    // new record is "9003" and its first entry "9103".
    const std::string id = std::to_string(kept_.nextRecordId++);
    const auto now = static_cast<long long>(base::Date::now().timeIntervalSince1970());
    // The record's text and pictures are its first course entry.
    Value entries = Value::array({{{"id", std::to_string(kept_.nextEntryId++)},
                                   {"content", content},
                                   {"addtime", entryTime()},
                                   {"imgs", addressesOf(parameter(parameters, "imgs"))}}});
    // Newest first, as the list shows them.
    book.records.insert(book.records.begin(), {id, uid, did, writerName(did), std::to_string(now), content, sickname,
                                               condition, std::move(entries)});
    return done("添加成功");
  }
  if (m == "treatDetailEdit" || m == "treatmentEdit") {
    // The two edits name the record by different parameters: "id" when the diagnosis changes,
    // "treatmentid" when an entry is added.
    Record* record = recordOf(parameter(parameters, m == "treatmentEdit" ? "id" : "treatmentid"));
    if (!record) return refused("没有这条诊疗记录");
    if (record->did != did) return refused("只有记录的医生可以修改");
    if (m == "treatmentEdit") {
      const std::string sickname = parameter(parameters, "sickname");
      if (DemoText::isBlank(sickname)) return refused("请填写诊断");
      record->sickname = sickname;
      return done("修改成功");
    }
    Value imgs = addressesOf(parameter(parameters, "imgs"));
    const std::string content = parameter(parameters, "content");
    // Text or pictures alone are enough for an entry; only one with neither is refused. The
    // opening entry of a record differs, since "treatmentSave" insists on text.
    if (DemoText::isBlank(content) && imgs.empty()) return refused("请填写病程记录");
    // Entries are appended, so within a record the oldest comes first, the opposite of the records
    // themselves.
    record->entries.push_back(
        {{"id", std::to_string(kept_.nextEntryId++)}, {"content", content}, {"addtime", entryTime()}, {"imgs", std::move(imgs)}});
    return done("添加成功");
  }
  if (m == "treatmentDetail") {
    // The entry is looked for only inside the named record. An entry id that belongs to another
    // record gets the same refusal as an unknown one.
    const Record* record = recordOf(parameter(parameters, "treatmentid"));
    if (record)
      for (const auto& entry : record->entries)
        if (base::stringMember(entry, "id") == parameter(parameters, "tdid"))
          return accepted({{"detail", {{"content", base::member(entry, "content")}, {"imgs", base::member(entry, "imgs")}}}});
    return refused("没有这条病程记录");
  }
  return std::nullopt;
}

Value DemoPatients::patientList(const Book& book, const std::string& cat) const {
  auto item = [](const std::string& id, const std::string& realname) {
    return Value{{"id", id}, {"realname", realname}, {"mobile", mobileOf(id)}, {"photo", ""}, {"hxusername", "uid_" + id}};
  };
  Value list = Value::array();
  // The three lists differ in what comes with them: the served rows carry "hassend", and the new
  // patients come with the number of served ones as text, "3" for the seeds.
  if (cat == "2") {
    for (const auto& patient : book.served) {
      Value served = item(patient.id, patient.realname);
      served["hassend"] = patient.hassend;
      list.push_back(std::move(served));
    }
    return accepted({{"list", std::move(list)}});
  }
  if (cat == "1") {
    for (const auto& patient : book.newPatients) list.push_back(item(patient.id, patient.realname));
    return accepted({{"list", std::move(list)}, {"servered", std::to_string(book.served.size())}});
  }
  for (const auto& patient : book.patients) list.push_back(item(patient.id, patient.realname));
  return accepted({{"list", std::move(list)},
                   {"newpatient", book.patients.empty() ? "0" : kNewPatients},
                   {"isopen", 1}});
}

Value DemoPatients::groupUserEdit(Book& book, const net::form::Pairs& parameters) {
  const auto patient = findId(book.patients, parameter(parameters, "uid"));
  if (patient == book.patients.end()) return refused("没有这个患者");
  // The caller has to name the group it believes the patient is in. If the patient was moved or
  // the group deleted meanwhile, the ids differ and the move is refused, so it cannot overwrite a
  // change the caller has not seen.
  if (parameter(parameters, "lastgid") != patient->gid) return refused("患者已不在原分组");
  const std::string newgid = parameter(parameters, "newgid");
  // Group "0" is never in the list, so a patient cannot be moved out of all groups here. Moving
  // one from "0" into a real group works, with "0" as lastgid.
  if (findId(book.groups, newgid) == book.groups.end()) return refused("分组不存在");
  patient->gid = newgid;
  return done("修改成功");
}
