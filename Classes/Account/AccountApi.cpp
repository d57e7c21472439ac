/*
 * Sends the account commands and turns each reply into one ApiAnswer. A function builds its
 * parameters, mostly from command(), adds a sign made of the same values it sends, and hands a
 * client two handlers that share the caller's `done`: one reads the reply, the other reports a
 * failure. Functions that take a password encrypt it before anything else and return false without
 * calling `done` when that fails. The expert verification stands apart: its sign goes in the
 * address and it reads the reply by its own rule.
 */
#include "Account/AccountApi.h"

#include <utility>

#include "Account/AccountTexts.h"
#include "Account/DoctorInfo.h"
#include "Tool/ApiOperationManager.h"
#include "Tool/ApiPaths.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "Tool/RSAEncryptor.h"
#include "Tool/ToolTexts.h"
#include "base/Settings.h"
#include "net/OperationManager.h"

namespace {

constexpr const char* kDoctorGroup = "a=chat&m=groupInit";
// The record the "info" command is asked for when the doctor has none.
constexpr const char* kNoUserId = "xxxx";
// What the expert service's sign is made of besides its key and the doctor.
constexpr const char* kExpertSource = "club";
constexpr const char* kExpertAction = "add_expert_verify";

// Constructed at program start, so the functions below may be called only once static
// initialisation is over.
const std::string kDoctorApp(ApiPaths::kDoctorApp);

// Read anew at each call, so a command concerns whoever is signed in when it is built. A function
// that needs the pid twice keeps it in a local, so that the parameter and the sign cannot differ.
std::string signedInPid() { return DoctorInfo::doctorInfo().pid; }

base::Value command(const char* name) {
  base::Value parameters = base::Value::object();
  parameters["command"] = name;
  return parameters;
}

// Looks at nothing in the reply, so these commands need no `data` to be accepted, unlike those
// read by doctorOf and personalInfoOf.
ApiAnswer<std::monostate> nothingMore(const base::Value&) { return ApiAnswer<std::monostate>::accepted({}); }

net::HttpManager::Success answering(AccountApi::Done done) {
  return ApiReply::answering<std::monostate>(std::move(done), nothingMore);
}

// Addresses as the server takes a list of them.
std::string joined(const std::vector<std::string>& urls) {
  std::string text;
  for (const auto& url : urls) {
    // The bar goes in only once something is written: "a" and "b" give "a|b", a single address has
    // no bar, and an empty list gives an empty text.
    if (!text.empty()) text += '|';
    text += url;
  }
  return text;
}

const char* codeFrom(AccountApi::CodeFor purpose) {
  switch (purpose) {
    case AccountApi::CodeFor::Registration:
      return "regis";
    case AccountApi::CodeFor::Recovery:
      return "back";
    case AccountApi::CodeFor::Binding:
      return "bind";
  }
  // Reached only by a value outside the enumerators. The switch has no default, which lets a
  // compiler warn when a purpose is added without its word.
  return "";
}

// The doctor of an accepted log-in; one without a doctor cannot be signed in.
ApiAnswer<base::Value> doctorOf(const base::Value& reply) {
  const base::Value& data = base::member(reply, "data");
  // A `data` that is a list, a text or null counts as no doctor too. The `true` marks the refusal
  // as a bad reply, which AccountChange::answerOf keeps apart from a refusal by the service.
  if (!data.is_object()) return ApiAnswer<base::Value>::refused(AccountTexts::kLoginFailedText, true);
  return ApiAnswer<base::Value>::accepted(data);
}

// Makes the same check as doctorOf before the conversion, so only an object is ever read into a
// PersonalInfo.
ApiAnswer<PersonalInfo> personalInfoOf(const base::Value& reply) {
  const base::Value& data = base::member(reply, "data");
  if (!data.is_object()) return ApiAnswer<PersonalInfo>::refused(ToolTexts::ApiReply::kBadReplyText, true);
  return ApiAnswer<PersonalInfo>::accepted(base::kv::from<PersonalInfo>(data));
}

}  // namespace

bool AccountApi::login(const std::string& phone, const std::string& password, const std::optional<std::string>& regId,
                       ApiDone<base::Value> done) {
  // Encryption comes before any client is made. On false `done` is never called, so the caller has
  // to act on the returned value.
  auto encrypted = RSAEncryptor::encryptString(password);
  if (!encrypted) return false;
  base::Value parameters = command("login");
  parameters["phone"] = phone;
  parameters["password"] = *encrypted;
  // Without an identifier the key is left out altogether, not sent empty.
  if (regId) parameters["reg_id"] = *regId;
  parameters["sign"] = ApiSign::phone(phone);
  // `done` is passed to both handlers without a move: moving it into one could leave the other
  // with nothing to call.
  ApiOperationManager::manager()->POST(kDoctorApp, parameters, ApiReply::answering<base::Value>(done, doctorOf),
                                       ApiReply::failing(done), net::Secrecy::secret);
  return true;
}

bool AccountApi::registerAccount(const std::string& phone, const std::string& password, const std::string& code,
                                 const std::string& iden, Done done) {
  auto encrypted = RSAEncryptor::encryptString(password);
  if (!encrypted) return false;
  base::Value parameters = command("register");
  parameters["phone"] = phone;
  parameters["password"] = *encrypted;
  parameters["code"] = code;
  parameters["iden"] = iden;
  // The sign covers the phone alone; the code and the identity are sent beside it unsigned.
  parameters["sign"] = ApiSign::phone(phone);
  ApiSessionManager::manager()->POST(kDoctorApp, parameters, answering(done), ApiReply::failing(done),
                                     net::Secrecy::secret);
  return true;
}

void AccountApi::sendCode(const std::string& phone, CodeFor purpose, Done done) {
  base::Value parameters = command("sendCode");
  parameters["phone"] = phone;
  parameters["from"] = codeFrom(purpose);
  parameters["sign"] = ApiSign::phone(phone);
  // This request carries neither a password nor a code, so it goes without the secrecy mark the
  // others need.
  ApiSessionManager::manager()->GET(kDoctorApp, parameters, answering(done), ApiReply::failing(done));
}

bool AccountApi::resetPassword(const std::string& phone, const std::string& code, const std::string& newPassword,
                               Done done) {
  auto encrypted = RSAEncryptor::encryptString(newPassword);
  if (!encrypted) return false;
  // Held in one variable because it is both sent and signed: the two must stay the same value.
  const char* edit = "0";
  base::Value parameters = command("backPwd");
  parameters["phone"] = phone;
  parameters["code"] = code;
  parameters["edit"] = edit;
  parameters["newpwd"] = *encrypted;
  parameters["sign"] = ApiSign::phone(phone, edit);
  ApiOperationManager::manager()->POST(kDoctorApp, parameters, answering(done), ApiReply::failing(done),
                                       net::Secrecy::secret);
  return true;
}

bool AccountApi::changePassword(const std::string& oldPassword, const std::string& newPassword, Done done) {
  auto oldEncrypted = RSAEncryptor::encryptString(oldPassword);
  auto newEncrypted = RSAEncryptor::encryptString(newPassword);
  // Both passwords must be encrypted before the request is built, so a change with only one of
  // them never leaves.
  if (!oldEncrypted || !newEncrypted) return false;
  const char* edit = "1";
  base::Value parameters = command("backPwd");
  parameters["oldpwd"] = *oldEncrypted;
  parameters["newpwd"] = *newEncrypted;
  parameters["edit"] = edit;
  parameters["userid"] = signedInPid();
  // Made of `edit` alone; unlike in bindPhone, the pid that is sent does not enter the sign.
  parameters["sign"] = ApiSign::constant(edit);
  ApiSessionManager::manager()->POST(kDoctorApp, parameters, answering(done), ApiReply::failing(done),
                                     net::Secrecy::secret);
  return true;
}

void AccountApi::bindPhone(const std::string& phone, const std::string& code, Done done) {
  const std::string pid = signedInPid();
  base::Value parameters = command("bindPhone");
  parameters["phone"] = phone;
  parameters["code"] = code;
  parameters["userid"] = pid;
  // Takes the pid first and then the new phone, the same two values as the parameters `userid` and
  // `phone`.
  parameters["sign"] = ApiSign::of({pid, phone});
  ApiSessionManager::manager()->POST(kDoctorApp, parameters, answering(done), ApiReply::failing(done),
                                     net::Secrecy::secret);
}

void AccountApi::personalInfo(ApiDone<PersonalInfo> done) {
  const std::string pid = signedInPid();
  // The sign below is made of `userid`, not of `pid`: with an empty pid both the parameter and the
  // sign use "xxxx".
  const std::string userid = pid.empty() ? kNoUserId : pid;
  const char* status = "get";
  base::Value parameters = command("info");
  parameters["status"] = status;
  parameters["userid"] = userid;
  parameters["sign"] = ApiSign::userWord(userid, status);
  ApiOperationManager::manager()->GET(kDoctorApp, parameters, ApiReply::answering<PersonalInfo>(done, personalInfoOf),
                                      ApiReply::failing(done));
}

void AccountApi::certifyDoctor(const DoctorCertification& form, Done done) {
  const std::string pid = signedInPid();
  // Joined ahead of its use because the result is needed twice below, to test for emptiness and to
  // send.
  const std::string fengcai = joined(form.fengcai);
  base::Value parameters = command("job_rz");
  parameters["photo"] = form.photo;
  parameters["userid"] = pid;
  parameters["paperphoto"] = joined(form.paperphoto);
  parameters["idcard"] = joined(form.idcard);
  parameters["profess_job"] = form.profess_job;
  // The title is optional for the review: without one it goes as an empty value.
  parameters["job"] = form.job;
  parameters["hospital"] = form.hospital;
  parameters["subject_pid"] = form.subject_pid;
  parameters["subject"] = form.subject;
  parameters["brief"] = form.brief;
  parameters["honor"] = form.honor.empty() ? std::string(" ") : form.honor;
  parameters["fengcai"] = fengcai.empty() ? std::string(" ") : fengcai;
  parameters["special"] = form.special;
  // Only the pid is signed, so a field can be added to the form without touching the sign.
  parameters["sign"] = ApiSign::user(pid);
  ApiOperationManager::manager()->POST(kDoctorApp, parameters, answering(done), ApiReply::failing(done));
}

void AccountApi::certifyStudent(const std::string& photo, const std::vector<std::string>& schoolCards, Done done) {
  const std::string pid = signedInPid();
  base::Value parameters = command("yixue_rz");
  parameters["photo"] = photo;
  parameters["sign"] = ApiSign::user(pid);
  parameters["userid"] = pid;
  parameters["school_card"] = joined(schoolCards);
  ApiOperationManager::manager()->POST(kDoctorApp, parameters, answering(done), ApiReply::failing(done));
}

// The pid comes from the caller, not from DoctorInfo, and the parameters come whole from
// ApiSign::chatParameters instead of command().
void AccountApi::initDoctorGroup(const std::string& pid, Done done) {
  ApiSessionManager::manager()->GET(ApiPaths::route(ApiPaths::kIndex, kDoctorGroup), ApiSign::chatParameters(pid),
                                    answering(done), ApiReply::failing(done));
}

std::string AccountApi::expertSign(const std::string& pid) {
  // The parts are joined with nothing between them: a key "K" and a pid "42" give the MD5 of
  // "Kclubadd_expert_verify42". Changing the order or adding a separator changes the sign.
  return Md5::getMd5_32Bit_String(base::Settings::shared().expertKey() + kExpertSource + kExpertAction + pid);
}

void AccountApi::verifyExpert(const std::string& mobile, const std::string& departPhone, Done done) {
  const std::string pid = signedInPid();
  base::Value parameters = base::Value::object();
  parameters["depart_phone"] = departPhone;
  parameters["mobile_phone"] = mobile;
  parameters["club_id"] = pid;
  // The sign is appended directly, so kExpertVerify has to end exactly where the sign's value
  // belongs.
  const std::string address =
      ApiPaths::onHost(base::Settings::shared().expertHostURL(), ApiPaths::kExpertVerify) + expertSign(pid);
  net::OperationManager::create()->POST(
      address, parameters,
      [done](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        // This handler is written here and not made by ApiReply, so it has to allow for an empty
        // `done` itself.
        if (!done) return;
        // The service answers by `state`; a `code` it adds must not refuse, and `state` is
        // exactly 1, as written: 1.9, "1abc", true or " 1" is no acceptance.
        const bool accepted = !ApiReply::codeRefuses(reply) && ApiReply::field(reply, "state") == 1;
        done(accepted ? ApiAnswer<std::monostate>::accepted({}) : ApiAnswer<std::monostate>::refused({}));
      },
      ApiReply::failing(done));
}
