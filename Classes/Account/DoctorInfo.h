#pragma once
// The signed-in doctor as the log-in reply describes him or her, kept in "userInfo.arch".
// doctorInfo() decodes the file once and again only once the file has changed, so a record
// saved anywhere is seen by the next read, and a missing or unreadable file reads as
// nobody signed in.
// The IM password is a secret: it is kept in base::SecureStore, not in the file.

#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "Account/XiaoZhan.h"
#include "base/KeyValue.h"
#include "base/KeyedArchiver.h"
#include "base/Value.h"

struct DoctorInfo : base::Archivable {
  std::string hosp_level;
  std::string hospital;
  int isdoctor = 0;  // 12, 13 and 14 are student states
  std::string isjob;  // "1" certified doctor, "2" expert
  std::string job;
  std::string photo;
  std::string realname;
  std::string subject;
  std::string synopsis;
  std::string approveid;
  int cored = 0;
  int count = 0;
  int medal = 0;
  std::string pid;  // the API's userid; empty when nobody is signed in
  std::string phone;
  std::string unreplySubject;
  std::string huanxin_username;
  std::string huanxin_password;
  std::string h_num;
  double stat = 0;
  std::string points;
  std::string subjectName;
  std::string profession;
  std::string school;
  std::string username;
  base::Value xiaozhan;  // a dictionary, or null

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(
        kv::field("hosp_level", &DoctorInfo::hosp_level), kv::field("hospital", &DoctorInfo::hospital),
        kv::field("isdoctor", &DoctorInfo::isdoctor), kv::field("isjob", &DoctorInfo::isjob),
        kv::field("job", &DoctorInfo::job), kv::field("photo", &DoctorInfo::photo),
        kv::field("realname", &DoctorInfo::realname), kv::field("subject", &DoctorInfo::subject),
        kv::field("synopsis", &DoctorInfo::synopsis), kv::field("approveid", &DoctorInfo::approveid),
        kv::field("cored", &DoctorInfo::cored), kv::field("count", &DoctorInfo::count),
        kv::field("medal", &DoctorInfo::medal), kv::field("pid", &DoctorInfo::pid),
        kv::field("phone", &DoctorInfo::phone), kv::field("unreplySubject", &DoctorInfo::unreplySubject),
        kv::field("huanxin_username", &DoctorInfo::huanxin_username),
        kv::field("huanxin_password", &DoctorInfo::huanxin_password), kv::field("h_num", &DoctorInfo::h_num),
        kv::field("stat", &DoctorInfo::stat), kv::field("points", &DoctorInfo::points),
        kv::field("subjectName", &DoctorInfo::subjectName), kv::field("profession", &DoctorInfo::profession),
        kv::field("school", &DoctorInfo::school), kv::field("username", &DoctorInfo::username),
        kv::field("xiaozhan", &DoctorInfo::xiaozhan));
  }

  static constexpr std::string_view kClassName = "DoctorInfo";
  std::string className() const override { return std::string(kClassName); }
  void encodeWithCoder(base::Coder& coder) const override;
  static std::shared_ptr<DoctorInfo> initWithCoder(const base::Coder& coder);

  // The stored record, or an empty one.
  static DoctorInfo doctorInfo();
  // True when the record's file stands but cannot be read (cut short, damaged, or written by
  // a program whose archive this reader refuses): the doctor it held reads as signed out,
  // which the log-in screen says.
  static bool recordUnreadable();
  // The pid of the record that stands, also while a session's end is under way (an end the
  // doctor did not ask for keeps what he typed for him, and needs to know whose it is); empty
  // when none stands or it does not read.
  static std::string pidOfRecord();
  // The pid of the record its file keeps, whatever this run holds in memory: the doctor a start
  // after this run finds signed in; empty when none stands or it does not read.
  static std::string pidKept();
  // A new record from a reply's data (same-named keys; missing keys stay empty) replaces
  // the stored one. Both saves use only their argument; false when nothing was written, and
  // then the record is held for this run and the doctor told, once, that it is not kept.
  bool saveDoctorInfoWithDict(const base::Value& dict) const;
  bool saveUserInfo(const DoctorInfo& info) const;
  // A change of the signed-in doctor's record that the service took (his name, say): saved as
  // saveUserInfo saves, held for this run when its file cannot take it, but then false with errno
  // saying why and nothing told: the file kept holds his log-in still, and the caller tells what
  // was not kept. A record of no doctor or of another on the disk makes it a log-in's save.
  bool saveChange(const DoctorInfo& info) const;
  // Log-out: forgets the typed password and phone and deletes the record file, with what was
  // set aside of it or left half-written; false when any of it stays (the phone is a user
  // default, gone once the defaults are written).
  static bool removeDoctorInfo();
  // What of it signs the doctor in, its file kept: the typed password and the IM password, the
  // phone among the settings (an end that must still name whose his drafts are drops these);
  // false when a secret stays.
  static bool forgetSecrets();

  XiaoZhan xiaoZhan() const;

 private:
  bool keep(const DoctorInfo& info, bool tellLogIn) const;
};
