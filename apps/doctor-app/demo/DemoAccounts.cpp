#include "demo/DemoAccounts.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/CheckedNumber.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/Rsa.h"
#include "base/Settings.h"
#include "base/Text.h"
#include "demo/DemoRoster.h"
#include "demo/DemoSign.h"
#include "demo/DemoStore.h"
#include "demo/DemoText.h"
#include "net/DemoServer.h"
#include "services/im/LoopbackHub.h"

namespace {

constexpr int kFirstNewPid = 20001;
constexpr const char* kStudentIden = "1";
constexpr const char* kStudentSchool = "示例医科大学";
constexpr const char* kTrainingHospital = "示例市第一人民医院";
constexpr const char* kUnverifiedExpertName = "钱立群";
constexpr const char* kUnverifiedExpertJob = "主任医师";
constexpr const char* kUnverifiedExpertHospital = "示例市第二人民医院";
constexpr const char* kUnverifiedExpertSubject = "神经内科";

using DemoText::parameter;

// A value sent as a key, read by the key rule.
std::string key(const net::form::Pairs& parameters, std::string_view name) {
  return DemoText::key(parameter(parameters, name));
}

// 11 ASCII digits, the first "1", as the key rule leaves a phone.
bool isValidPhone(const std::string& phone) {
  return phone.size() == 11 && phone.front() == '1' &&
         std::all_of(phone.begin(), phone.end(), [](char c) { return c >= '0' && c <= '9'; });
}

base::Value refusal(const std::string& message) { return {{"code", 1}, {"msg", message}}; }
base::Value accepted(const std::string& message) { return {{"code", 0}, {"msg", message}}; }

base::Value xiaozhan(int open) {
  return {{"dati", open}, {"yuyue", open}, {"phone", open}, {"family", open}, {"iszj", 0}};
}

base::Value newDoctor(const std::string& pid, const std::string& phone, const std::string& iden) {
  return {{"hosp_level", ""},
          {"hospital", ""},
          {"isdoctor", iden == kStudentIden ? 12 : 1},
          {"isjob", "0"},
          {"job", ""},
          {"photo", ""},
          {"realname", ""},
          {"subject", ""},
          {"synopsis", ""},
          {"approveid", ""},
          {"cored", 0},
          {"count", 0},
          {"medal", 0},
          {"pid", pid},
          {"phone", phone},
          {"unreplySubject", "0"},
          {"huanxin_username", DemoAccounts::imUsername(pid)},
          {"huanxin_password", DemoAccounts::imPassword(pid)},
          {"h_num", "0"},
          {"stat", 0},
          {"points", "0"},
          {"subjectName", ""},
          {"profession", ""},
          {"school", ""},
          {"username", phone},
          {"xiaozhan", xiaozhan(0)}};
}

// The first demo doctor: certified, its clinic services open.
base::Value demoDoctor() {
  const DemoPerson& person = *DemoRoster::person(DemoRoster::kDemoDoctor);
  base::Value doctor = newDoctor(person.id, DemoAccounts::kPhone, "");
  doctor.update({{"hosp_level", "三级甲等"},
                 {"hospital", person.hospital},
                 {"isjob", "1"},
                 {"job", person.job},
                 {"realname", person.name},
                 {"subject", "3"},
                 {"synopsis", person.synopsis},
                 {"approveid", "20150001"},
                 {"cored", 120},
                 {"count", 8},
                 {"medal", 2},
                 {"h_num", "12"},
                 {"stat", 4.5},
                 {"points", "350"},
                 {"subjectName", "心血管内科"},
                 {"profession", "内科"},
                 {"school", "示例医科大学"},
                 {"username", "demo_doctor"},
                 {"xiaozhan", xiaozhan(1)}});
  return doctor;
}

// The second: certified, its clinic services not yet open.
base::Value closedClinicDoctor() {
  const DemoPerson& person = *DemoRoster::person(DemoRoster::kClosedClinicDoctor);
  base::Value doctor = newDoctor(person.id, DemoAccounts::kClosedClinicPhone, "");
  doctor.update({{"hosp_level", "三级乙等"},
                 {"hospital", person.hospital},
                 {"isjob", "1"},
                 {"job", person.job},
                 {"realname", person.name},
                 {"subject", "8"},
                 {"synopsis", person.synopsis},
                 {"approveid", "20160002"},
                 {"cored", 40},
                 {"points", "80"},
                 {"subjectName", person.subject},
                 {"profession", "内科"},
                 {"school", "示例医科大学"},
                 {"username", "demo_doctor_2"}});
  return doctor;
}

// The third: registered with a profile, not yet certified.
base::Value uncertifiedDoctor() {
  const DemoPerson& person = *DemoRoster::person(DemoRoster::kUncertifiedDoctor);
  base::Value doctor = newDoctor(person.id, DemoAccounts::kUncertifiedPhone, "");
  doctor.update({{"realname", person.name}, {"username", "demo_doctor_3"}});
  return doctor;
}

// A certified expert, with an id no demo doctor or colleague has.
base::Value expertDoctor() {
  const DemoPerson& person = *DemoRoster::person(DemoRoster::kExpert);
  base::Value doctor = newDoctor(person.id, DemoAccounts::kExpertPhone, "");
  doctor.update({{"hospital", person.hospital},
                 {"isjob", "2"},
                 {"job", person.job},
                 {"realname", person.name},
                 {"subjectName", person.subject},
                 {"username", "demo_expert"}});
  return doctor;
}

// An expert whose verification is still to be sent: the clinic's `dati` -1 says so.
base::Value unverifiedExpert() {
  base::Value doctor = newDoctor(DemoAccounts::kUnverifiedExpertPid, DemoAccounts::kUnverifiedExpertPhone, "");
  base::Value clinic = xiaozhan(0);
  clinic["dati"] = -1;
  doctor.update({{"hospital", kUnverifiedExpertHospital},
                 {"isjob", "2"},
                 {"job", kUnverifiedExpertJob},
                 {"realname", kUnverifiedExpertName},
                 {"subjectName", kUnverifiedExpertSubject},
                 {"username", "demo_expert_2"},
                 {"xiaozhan", std::move(clinic)}});
  return doctor;
}

// A medical student of the demo doctors' school: the identity `isdoctor` and the review state
// `approveid` are what the server gives that student's certification.
struct DemoStudent {
  const char* phone;
  const char* pid;
  int isdoctor;
  const char* approveid;
  const char* name;
  const char* major;
  const char* sex;  // "0" a man
  const char* birthday;
  const char* synopsis;
  const char* username;
};

constexpr DemoStudent kStudents[] = {
    // Refused: "专业认证" reads "认证失败" and leads to the form again.
    {DemoAccounts::kRefusedStudentPhone, DemoAccounts::kRefusedStudentPid, 13, "1", "孙小雨", "临床医学", "1",
     "2002-09-03", "临床医学五年级，志在心内科。", "demo_student"},
    // Certified: "专业认证" leads on to the doctor's certification.
    {DemoAccounts::kCertifiedStudentPhone, DemoAccounts::kCertifiedStudentPid, 14, "20240005", "林晓峰", "儿科学", "0",
     "2001-04-21", "儿科学专业，实习将满一年。", "demo_student_2"},
};

base::Value studentDoctor(const DemoStudent& student) {
  base::Value doctor = newDoctor(student.pid, student.phone, kStudentIden);
  doctor.update({{"isdoctor", student.isdoctor},
                 {"approveid", student.approveid},
                 {"realname", student.name},
                 {"profession", student.major},
                 {"school", kStudentSchool},
                 {"synopsis", student.synopsis},
                 {"username", student.username}});
  return doctor;
}

// School, major and training hospital stand where a doctor's record has a title, a department
// and a hospital.
base::Value studentPersonal(const DemoStudent& student) {
  return {{"realname", student.name},
          {"photo", ""},
          {"sex", student.sex},
          {"birth_day", student.birthday},
          {"school", kStudentSchool},
          {"profession", student.major},
          {"training_hospital", kTrainingHospital},
          {"province", "11"},
          {"provinceName", "示例省"},
          {"city", "1101"},
          {"cityName", "示例市"},
          {"phone", student.phone},
          {"synopsis", student.synopsis}};
}

// The application's picker lists (Resources/*.plist), from which the doctor picks what an edit
// of his record sends: the server knows the same entries by the same ids.
base::Value pickerList(const char* name) {
  const auto path = base::Bundle::main().pathForResource(name);
  if (!path) return base::Value();
  return base::readPropertyList(*path).value_or(base::Value());
}

// The entry of `list` (an array of {"id", "name"}) whose `by` ("id" or "name") is `value`; null
// when none is.
const base::Value* entryIn(const base::Value& list, const char* by, const std::string& value) {
  if (!list.is_array()) return nullptr;
  for (const auto& entry : list)
    if (entry.is_object() && base::stringValue(base::member(entry, by)) == value) return &entry;
  return nullptr;
}

// The same in any of the lists a picker file keys by its first column's ids (or holds alone).
const base::Value* entryInAny(const base::Value& lists, const char* by, const std::string& value) {
  if (lists.is_array()) return entryIn(lists, by, value);
  if (!lists.is_object()) return nullptr;
  for (const auto& [key, list] : lists.items())
    if (const base::Value* found = entryIn(list, by, value)) return found;
  return nullptr;
}

// What an edit of the personal record wrote, as the service keeps it: a field the application
// sends as an id (a department, a region) is kept with its id in `FIELD_id` (the region's in its
// own field) and its name where the record shows it, and a title sent by its name gets its id
// beside it, as every seeded record holds them; a value that is no entry of the lists the doctor
// picks from, or not the number or date the field holds, is refused (the words to refuse it in),
// nothing kept.
std::optional<std::string> writeProfileField(base::Value& personal, const net::form::Pairs& parameters,
                                             const std::string& key, const std::string& value) {
  constexpr const char* kWrongValue = "参数错误";
  const auto digits = [](const std::string& text) {
    return !text.empty() && text.size() <= 9 && std::all_of(text.begin(), text.end(), [](char c) {
      return c >= '0' && c <= '9';
    });
  };
  if (key == "subject" || key == "subject2") {
    const bool first = key == "subject";
    const base::Value lists = pickerList(first ? "FirstDepartment.plist" : "SecondDepartmentForPesronal.plist");
    // A second department is one of the first's it is sent with, or the record's.
    const std::string* sentFirst = net::form::find(parameters, "subject");
    const std::string under = sentFirst ? *sentFirst : base::stringMember(personal, "subject_id");
    const base::Value* entry = !digits(value)          ? nullptr
                               : first                 ? entryInAny(lists, "id", value)
                               : lists.contains(under) ? entryIn(lists[under], "id", value)
                                                       : entryInAny(lists, "id", value);
    if (!entry) return kWrongValue;
    personal[key + "_id"] = value;
    personal[key] = base::stringMember(*entry, "name");
    return std::nullopt;
  }
  if (key == "province" || key == "city") {
    // The school's region comes with the school: the doctor's own stays as it was.
    if (net::form::find(parameters, "school")) return digits(value) ? std::nullopt : std::optional(kWrongValue);
    if (!digits(value)) return kWrongValue;
    if (key == "province") {
      const base::Value provinces = base::member(pickerList("province.plist"), "province");
      const std::size_t row = std::stoul(value);
      if (!provinces.is_array() || row < 1 || row > provinces.size()) return kWrongValue;
      personal["province"] = value;
      personal["provinceName"] = base::stringValue(provinces[row - 1]);
      return std::nullopt;
    }
    const std::string* sentProvince = net::form::find(parameters, "province");
    const std::string province = sentProvince ? *sentProvince : base::stringMember(personal, "province");
    const base::Value cities = pickerList("city.plist");
    const base::Value* entry = entryIn(base::member(cities, province), "id", value);
    if (!entry) return kWrongValue;
    personal["city"] = value;
    personal["cityName"] = base::stringMember(*entry, "name");
    return std::nullopt;
  }
  if (key == "job" || key == "profess_job") {
    const base::Value titles = pickerList(key == "job" ? "jobTitleSecond.plist" : "jobTitleFirst.plist");
    const base::Value* entry = entryInAny(titles, "name", value);
    if (!entry) return kWrongValue;
    personal[key] = value;
    personal[key + "_id"] = base::stringValue(base::member(*entry, "id"));
    return std::nullopt;
  }
  if (key == "sex") {
    if (value != "0" && value != "1") return kWrongValue;
  } else if (key == "birth_day") {
    const bool date = value.size() == 10 && value[4] == '-' && value[7] == '-' && digits(value.substr(0, 4)) &&
                      digits(value.substr(5, 2)) && digits(value.substr(8, 2));
    if (!date) return kWrongValue;
  }
  personal[key] = value;
  return std::nullopt;
}

// The log-in record shows what the personal record holds of the doctor's work, as every seeded
// doctor's does: his title, hospital, department and school, and a student's major.
void showInDoctor(base::Value& doctor, const base::Value& personal, const net::form::Pairs& parameters) {
  const auto sent = [&](const char* key) { return net::form::find(parameters, key) != nullptr; };
  for (const char* key : {"realname", "photo", "hospital", "job", "school", "profession"})
    if (sent(key)) doctor[key] = base::stringMember(personal, key);
  if (sent("subject") || sent("subject2")) {
    const std::string second = base::stringMember(personal, "subject2");
    doctor["subjectName"] = second.empty() ? base::stringMember(personal, "subject") : second;
    doctor["subject"] = base::stringMember(personal, second.empty() ? "subject_id" : "subject2_id");
  }
}

// A personal record like the first doctor's, with another doctor's own fields.
base::Value personalLike(base::Value personal, const base::Value& fields) {
  if (!personal.is_object()) personal = base::Value::object();
  personal.update(fields);
  return personal;
}

base::Value hashToValue(const base::PasswordHash& hash) {
  return {{"salt", base::text::base64Encode(hash.salt)}, {"hash", base::text::base64Encode(hash.hash)}};
}

std::optional<base::PasswordHash> hashFromValue(const base::Value& value) {
  auto salt = base::text::base64Decode(base::stringMember(value, "salt"));
  auto hash = base::text::base64Decode(base::stringMember(value, "hash"));
  if (!salt || !hash || salt->empty() || hash->empty()) return std::nullopt;
  return base::PasswordHash{std::move(*salt), std::move(*hash)};
}

}  // namespace

DemoAccounts::DemoAccounts(std::shared_ptr<DemoStore> store, std::string privateKeyPEM,
                           std::shared_ptr<services::im::LoopbackHub> hub, std::string apiKey)
    : store_(std::move(store)),
      privateKeyPEM_(std::move(privateKeyPEM)),
      hub_(std::move(hub)),
      apiKey_(std::move(apiKey)),
      nextPid_(kFirstNewPid) {}

std::shared_ptr<DemoAccounts> DemoAccounts::create(std::shared_ptr<DemoStore> store, std::string privateKeyPEM,
                                                   base::Value demoPersonal,
                                                   std::shared_ptr<services::im::LoopbackHub> hub, std::string apiKey) {
  auto accounts = std::shared_ptr<DemoAccounts>(
      new DemoAccounts(std::move(store), std::move(privateKeyPEM), std::move(hub), std::move(apiKey)));
  accounts->load(std::move(demoPersonal));
  return accounts;
}

void DemoAccounts::load(base::Value demoPersonal) {
  std::lock_guard lock(mutex_);
  {
    byPhone_[kPhone] = {std::nullopt, demoDoctor(), personalLike(demoPersonal, {{"phone", kPhone}}), false};
    const DemoPerson& chen = *DemoRoster::person(DemoRoster::kClosedClinicDoctor);
    byPhone_[kClosedClinicPhone] = {
        std::nullopt, closedClinicDoctor(),
        personalLike(demoPersonal, {{"realname", chen.name},
                                    {"job", chen.job},
                                    {"job_id", "4"},
                                    {"hospital", chen.hospital},
                                    {"subject2", chen.subject},
                                    {"subject2_id", "8"},
                                    {"phone", kClosedClinicPhone},
                                    {"special", "糖尿病、甲状腺疾病"},
                                    {"synopsis", chen.synopsis}}),
        false};
    byPhone_[kUncertifiedPhone] = {std::nullopt, uncertifiedDoctor(),
                                   {{"realname", DemoRoster::nameOf(DemoRoster::kUncertifiedDoctor)},
                                    {"phone", kUncertifiedPhone}},
                                   false};
    // The experts' records hold what their log-in records say, a title, a hospital and a
    // department, as a certified doctor's do (the ids those of the application's lists).
    const DemoPerson& expert = *DemoRoster::person(DemoRoster::kExpert);
    byPhone_[kExpertPhone] = {std::nullopt, expertDoctor(),
                              personalLike(demoPersonal, {{"realname", expert.name},
                                                          {"job", expert.job},
                                                          {"job_id", "101"},
                                                          {"hospital", expert.hospital},
                                                          {"subject_id", "272"},
                                                          {"subject2", expert.subject},
                                                          {"subject2_id", "27201"},
                                                          {"phone", kExpertPhone},
                                                          {"special", "冠心病、心力衰竭"},
                                                          {"synopsis", expert.synopsis}}),
                              false};
    byPhone_[kUnverifiedExpertPhone] = {std::nullopt, unverifiedExpert(),
                                        personalLike(demoPersonal, {{"realname", kUnverifiedExpertName},
                                                                    {"job", kUnverifiedExpertJob},
                                                                    {"job_id", "101"},
                                                                    {"hospital", kUnverifiedExpertHospital},
                                                                    {"subject_id", "272"},
                                                                    {"subject2", kUnverifiedExpertSubject},
                                                                    {"subject2_id", "27204"},
                                                                    {"phone", kUnverifiedExpertPhone},
                                                                    {"special", "脑血管病"},
                                                                    {"synopsis", ""}}),
                                        false};
    for (const DemoStudent& student : kStudents)
      byPhone_[student.phone] = {std::nullopt, studentDoctor(student), studentPersonal(student), false};
  }
  // What earlier runs kept replaces the demo doctors' first state and adds the new accounts.
  const base::Value saved = store_ ? store_->section(kStoreSection) : base::Value();
  if (const base::Value& next = base::member(saved, "nextPid"); next.is_number_integer())
    nextPid_ = std::max(kFirstNewPid, base::checkedNumber<int>(next).value_or(kFirstNewPid));
  const base::Value& accounts = base::member(saved, "byPhone");
  if (!accounts.is_object()) return;
  for (const auto& [phone, kept] : accounts.items()) {
    auto password = hashFromValue(base::member(kept, "password"));
    const base::Value& doctor = base::member(kept, "doctor");
    if (!password || !doctor.is_object() || base::stringMember(doctor, "pid").empty()) {
      base::logWarning() << "demo: a kept account is incomplete and left out";
      continue;
    }
    const base::Value& personal = base::member(kept, "personal");
    byPhone_[phone] = {std::move(*password), doctor, personal.is_object() ? personal : base::Value::object()};
  }
}

bool DemoAccounts::signs(const net::form::Pairs& parameters, std::initializer_list<std::string_view> values) const {
  if (apiKey_.empty()) return true;
  std::string signedText;
  for (const std::string_view value : values) signedText += value;
  return DemoSign::holds(parameters, signedText, apiKey_);
}

bool DemoAccounts::keep(Account& slot, Account changed, int nextPid) {
  changed.kept = true;
  if (store_) {
    // The account's own row and the next id: a change of one account costs that account alone.
    const base::PasswordHash* password = passwordOf(changed);
    if (!password) return false;
    const auto at = std::find_if(byPhone_.begin(), byPhone_.end(), [&](const auto& kept) { return &kept.second == &slot; });
    if (at == byPhone_.end()) return false;
    std::vector<DemoStore::Place> places = {{"nextPid", std::nullopt, nextPid}};
    places.push_back({"byPhone", at->first,
                      {{"password", hashToValue(*password)}, {"doctor", changed.doctor}, {"personal", changed.personal}}});
    if (!store_->put(kStoreSection, places)) return false;
  }
  slot = std::move(changed);
  nextPid_ = nextPid;
  return true;
}

void DemoAccounts::openImAccount(const std::string& pid) {
  if (!hub_ || hub_->hasAccount(imUsername(pid))) return;
  if (hub_->createAccount(imUsername(pid), imPassword(pid)))
    base::logError() << "demo: the IM account of doctor " << pid << " was not opened";
}

const base::PasswordHash* DemoAccounts::passwordOf(Account& account) {
  if (account.password) return &*account.password;
  if (!demoPassword_) demoPassword_ = base::PasswordHash::of(kPassword);
  if (!demoPassword_) {
    base::logError() << "demo: no password hash for the demo doctors";
    return nullptr;
  }
  account.password = demoPassword_;
  return &*account.password;
}

bool DemoAccounts::passwordMatches(const Account& account, const std::string& offered) {
  if (account.password) return account.password->matches(offered);
  // Still the demo's own password, which is no secret: checked without a derivation.
  return base::PasswordHash::same(offered, kPassword);
}

std::optional<DemoAccounts::Records> DemoAccounts::recordsOf(const std::string& pid) {
  std::lock_guard lock(mutex_);
  const Account* account = withPid(pid);
  if (!account) return std::nullopt;
  return Records{account->doctor, account->personal};
}

DemoAccounts::Account* DemoAccounts::holder(const std::string& phone) {
  if (phone.empty()) return nullptr;
  if (auto kept = byPhone_.find(phone); kept != byPhone_.end()) return &kept->second;
  for (auto& [key, account] : byPhone_)
    if (base::stringMember(account.doctor, "phone") == phone) return &account;
  return nullptr;
}

const DemoAccounts::Account* DemoAccounts::withLogin(const std::string& name) {
  if (name.empty()) return nullptr;
  // The account registered with the phone first, while it holds it: a home kept from before
  // phones were one account's each may have it bound to another as well.
  if (auto kept = byPhone_.find(name); kept != byPhone_.end() && base::stringMember(kept->second.doctor, "phone") == name)
    return &kept->second;
  for (const auto& [key, account] : byPhone_)
    if (base::stringMember(account.doctor, "phone") == name || base::stringMember(account.doctor, "username") == name)
      return &account;
  return nullptr;
}

DemoAccounts::Account* DemoAccounts::withPid(const std::string& pid) {
  if (pid.empty()) return nullptr;
  for (auto& [phone, account] : byPhone_)
    if (base::stringMember(account.doctor, "pid") == pid) return &account;
  return nullptr;
}

std::optional<std::string> DemoAccounts::decrypt(const net::form::Pairs& parameters, const std::string& name) const {
  return base::rsa::decryptBase64(parameter(parameters, name), privateKeyPEM_);
}

base::Value DemoAccounts::loginReply(const net::form::Pairs& parameters) {
  const auto password = decrypt(parameters, "password");
  base::Value doctor;
  {
    std::lock_guard lock(mutex_);
    const Account* found = withLogin(key(parameters, "phone"));
    if (!found || !password) return refusal(kRefusalText);
    if (!passwordMatches(*found, *password)) return refusal(kRefusalText);
    doctor = found->doctor;
  }
  // The application signs in to IM with this doctor next.
  openImAccount(base::stringMember(doctor, "pid"));
  return {{"code", 0}, {"msg", "登录成功"}, {"data", std::move(doctor)}};
}

base::Value DemoAccounts::sendCodeReply(const net::form::Pairs& parameters) {
  const std::string phone = key(parameters, "phone");
  if (!isValidPhone(phone)) return refusal("手机号格式不正确");
  // No code goes to a phone an account holds on behalf of another: a registration would take it
  // from him, and a binding's code is asked with nothing that tells the asker, so any holder's
  // phone is another account's.
  const std::string from = parameter(parameters, "from");
  if (from == kCodeForRegistration || from == kCodeForBinding) {
    std::lock_guard lock(mutex_);
    if (holder(phone)) return refusal(from == kCodeForRegistration ? kRegisteredText : kBoundText);
  }
  return accepted("发送成功");
}

base::Value DemoAccounts::registerReply(const net::form::Pairs& parameters) {
  const std::string phone = key(parameters, "phone");
  if (!isValidPhone(phone)) return refusal("手机号格式不正确");
  if (key(parameters, "code") != kSmsCode) return refusal("验证码错误");
  const auto password = decrypt(parameters, "password");
  if (!password || password->empty()) return refusal("密码无法识别");
  auto hash = base::PasswordHash::of(*password);
  if (!hash) return refusal("注册失败");
  std::string pid;
  {
    std::lock_guard lock(mutex_);
    if (holder(phone)) return refusal(kRegisteredText);
    pid = std::to_string(nextPid_);
    const auto slot = byPhone_.try_emplace(phone).first;
    if (!keep(slot->second, {std::move(*hash), newDoctor(pid, phone, parameter(parameters, "iden")), {{"phone", phone}}},
              nextPid_ + 1)) {
      byPhone_.erase(slot);
      return DemoStore::notKept();
    }
  }
  openImAccount(pid);
  return accepted("注册成功");
}

base::Value DemoAccounts::backPwdReply(const net::form::Pairs& parameters) {
  const auto newPassword = decrypt(parameters, "newpwd");
  if (!newPassword || newPassword->empty()) return refusal("密码无法识别");
  auto hash = base::PasswordHash::of(*newPassword);
  if (!hash) return refusal("修改失败");
  std::lock_guard lock(mutex_);
  if (parameter(parameters, "edit") == "1") {
    Account* account = withPid(parameter(parameters, "userid"));
    if (!account) return refusal("用户不存在");
    const auto oldPassword = decrypt(parameters, "oldpwd");
    if (!oldPassword || !passwordMatches(*account, *oldPassword)) return refusal("旧密码错误");
    Account changed = *account;
    changed.password = std::move(*hash);
    if (!keep(*account, std::move(changed), nextPid_)) return DemoStore::notKept();
    return accepted("修改成功");
  }
  Account* found = holder(key(parameters, "phone"));
  if (!found) return refusal("该手机号未注册");
  if (key(parameters, "code") != kSmsCode) return refusal("验证码错误");
  Account changed = *found;
  changed.password = std::move(*hash);
  if (!keep(*found, std::move(changed), nextPid_)) return DemoStore::notKept();
  return accepted("重置密码成功");
}

base::Value DemoAccounts::bindPhoneReply(const net::form::Pairs& parameters) {
  if (!signs(parameters, {parameter(parameters, "userid"), parameter(parameters, "phone")})) return DemoSign::refusal();
  const std::string phone = key(parameters, "phone");
  if (!isValidPhone(phone)) return refusal("手机号格式不正确");
  if (key(parameters, "code") != kSmsCode) return refusal("验证码错误");
  std::lock_guard lock(mutex_);
  Account* account = withPid(parameter(parameters, "userid"));
  if (!account) return refusal("用户不存在");
  // A phone is one account's: another's is refused, as registering it is.
  if (const Account* other = holder(phone); other && other != account) return refusal(kBoundElsewhereText);
  // His own phone already: refused, as its code was, never answered as a change.
  if (base::stringMember(account->doctor, "phone") == phone || holder(phone) == account)
    return refusal(kAlreadyYoursText);
  Account changed = *account;
  changed.doctor["phone"] = phone;
  if (!keep(*account, std::move(changed), nextPid_)) return DemoStore::notKept();
  return accepted("绑定成功");
}

base::Value DemoAccounts::infoReply(const net::form::Pairs& parameters) {
  if (!signs(parameters, {parameter(parameters, "userid"), parameter(parameters, "status")}))
    return DemoSign::refusal();
  std::lock_guard lock(mutex_);
  Account* account = withPid(parameter(parameters, "userid"));
  if (!account) return refusal("用户不存在");
  if (parameter(parameters, "status") != "edit")
    return {{"code", 0}, {"msg", "获取成功"}, {"data", account->personal}};
  // An edit sends the changed fields beside the request's own keys.
  Account changed = *account;
  for (const auto& [key, value] : parameters) {
    if (key == "command" || key == "status" || key == "userid" || key == "sign") continue;
    if (const auto refused = writeProfileField(changed.personal, parameters, key, value)) return refusal(*refused);
  }
  // What the log-in record shows too, so the next log-in carries it.
  showInDoctor(changed.doctor, changed.personal, parameters);
  if (!keep(*account, std::move(changed), nextPid_)) return DemoStore::notKept();
  return accepted("修改成功");
}

base::Value DemoAccounts::certifyReply(const net::form::Pairs& parameters, bool student) {
  if (!signs(parameters, {parameter(parameters, "userid")})) return DemoSign::refusal();
  std::lock_guard lock(mutex_);
  Account* account = withPid(parameter(parameters, "userid"));
  if (!account) return refusal("用户不存在");
  // Under review, as the records the app writes after the submission say.
  Account changed = *account;
  changed.doctor["approveid"] = "0";
  changed.doctor["isdoctor"] = student ? 13 : 0;
  if (!student) changed.doctor["isjob"] = "0";
  const std::string photo = parameter(parameters, "photo");
  if (!photo.empty()) changed.personal["photo"] = photo;
  if (!keep(*account, std::move(changed), nextPid_)) return DemoStore::notKept();
  return accepted("提交成功");
}

std::shared_ptr<DemoAccounts> DemoAccounts::install(net::DemoServer& server,
                                                    std::shared_ptr<services::im::LoopbackHub> hub,
                                                    std::shared_ptr<DemoStore> store) {
  auto pem = base::files::read(server.folder() / "demo-only-rsa-private.pem");
  if (!pem) {
    base::logError() << "demo: cannot read the demo's private key";
    return nullptr;
  }
  // The first demo doctor's personal record is the one its reply file holds.
  base::Value personal = base::Value::object();
  if (auto file = net::DemoServer::replyFile(server.folder(), "club/doctorApp.interface.php", "command=info")) {
    if (auto text = base::files::read(*file)) personal = base::member(base::parseJson(*text), "data");
  }
  auto accounts = create(std::move(store), *pem, std::move(personal), std::move(hub), base::Settings::shared().apiKey());
  // The server calls these on its own threads; the accounts guard themselves.
  server.answer(kLoginRoute, [accounts](const net::form::Pairs& p) { return accounts->loginReply(p); });
  server.answer(kSendCodeRoute, [accounts](const net::form::Pairs& p) { return accounts->sendCodeReply(p); });
  server.answer(kRegisterRoute, [accounts](const net::form::Pairs& p) { return accounts->registerReply(p); });
  server.answer(kBackPwdRoute, [accounts](const net::form::Pairs& p) { return accounts->backPwdReply(p); });
  server.answer(kBindPhoneRoute, [accounts](const net::form::Pairs& p) { return accounts->bindPhoneReply(p); });
  server.answer(kInfoRoute, [accounts](const net::form::Pairs& p) { return accounts->infoReply(p); });
  server.answer(kDoctorCertifyRoute, [accounts](const net::form::Pairs& p) { return accounts->certifyReply(p, false); });
  server.answer(kStudentCertifyRoute, [accounts](const net::form::Pairs& p) { return accounts->certifyReply(p, true); });
  return accounts;
}

// Points exchange.
bool DemoAccounts::sentPasswordMatches(const net::form::Pairs& parameters, const std::string& name,
                                       const std::string& pid) {
  const auto password = decrypt(parameters, name);
  if (!password) return false;
  std::lock_guard lock(mutex_);
  Account* account = withPid(pid);
  if (!account) return false;
  return passwordMatches(*account, *password);
}
