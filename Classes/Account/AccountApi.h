#pragma once
// The account commands of the API server and the expert service, one function per command:
// typed arguments in, the parameters in the server's order with their sign, the client the
// command goes through, and one answer on the main run loop (ApiAnswer). The doctor a
// command concerns is the signed-in one. Screens and the log-in sequence call these; none of
// them builds a request of its own. A command that sends a password's ciphertext or an SMS code
// says so to the client (net::Secrecy): it and its reply are never cached, nor named in a log.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Account/PersonalInfo.h"
#include "Tool/ApiAnswer.h"
#include "base/Value.h"

class AccountApi {
 public:
  // An answer that carries nothing beyond its kind.
  using Done = ApiDone<std::monostate>;

  // Why an SMS code is asked for; the server words the message by it.
  enum class CodeFor { Registration, Recovery, Binding };

  // What the doctor certification sends besides the doctor: the addresses of the uploaded
  // pictures and the form's values.
  struct DoctorCertification {
    std::string photo;
    std::vector<std::string> paperphoto;
    std::vector<std::string> idcard;
    std::string profess_job;
    std::string job;
    std::string hospital;
    int subject_pid = 0;
    int subject = 0;
    std::string brief;
    std::string honor;
    std::vector<std::string> fengcai;
    std::string special;
  };

  // "login", POSTed through a new operation-style client: `phone` as typed, `password`
  // encrypted, `reg_id` when given (the silent re-login sends none), the sign of the phone.
  // Accepted with the reply's `data`, the doctor; an acceptance without one is refused as a
  // bad reply with "登陆失败,请重新登陆". False, and nothing sent, when the password does not fit in one
  // encryption block.
  static bool login(const std::string& phone, const std::string& password, const std::optional<std::string>& regId,
                    ApiDone<base::Value> done);
  // "register" through the shared client: phone, encrypted password, the SMS code and the
  // identity ("2" doctor, "1" student). False, and nothing sent, as for login.
  static bool registerAccount(const std::string& phone, const std::string& password, const std::string& code,
                              const std::string& iden, Done done);
  // "sendCode", a GET through the shared client.
  static void sendCode(const std::string& phone, CodeFor purpose, Done done);
  // "backPwd" with `edit` "0": a new password by phone and SMS code, through a new
  // operation-style client. False, and nothing sent, when the password cannot be encrypted.
  static bool resetPassword(const std::string& phone, const std::string& code, const std::string& newPassword,
                            Done done);
  // "backPwd" with `edit` "1": the signed-in doctor's password changed, through the shared
  // client. False, and nothing sent, when either password cannot be encrypted.
  static bool changePassword(const std::string& oldPassword, const std::string& newPassword, Done done);
  // "bindPhone" through the shared client.
  static void bindPhone(const std::string& phone, const std::string& code, Done done);
  // "info" with `status` "get", a GET through a new operation-style client; a doctor without
  // pid is asked for as "xxxx". Accepted with the record in the reply's `data`; a reply
  // without one is refused as a bad reply.
  static void personalInfo(ApiDone<PersonalInfo> done);
  // "job_rz" through a new operation-style client. Lists of addresses go "|"-joined; an
  // empty honour or personal style goes as one space.
  static void certifyDoctor(const DoctorCertification& form, Done done);
  // "yixue_rz" through a new operation-style client: the avatar's address and the student
  // cards' addresses, "|"-joined.
  static void certifyStudent(const std::string& photo, const std::vector<std::string>& schoolCards, Done done);
  // The doctor group of `pid` on the chat module ("a=chat&m=groupInit"), a GET through the
  // shared client.
  static void initDoctorGroup(const std::string& pid, Done done);
  // The expert verification at the expert service through a plain operation manager, signed
  // with that service's key in the address. Accepted when its `state` is 1; it knows no `code`.
  static void verifyExpert(const std::string& mobile, const std::string& departPhone, Done done);
  // The sign of the expert verification: MD5 of the service key, "club", "add_expert_verify"
  // and the doctor's pid, in that order.
  static std::string expertSign(const std::string& pid);
};
