#pragma once
// The patients of the embedded demo server: each demo doctor's patients, patient groups and
// treatment records, answered for the chat module's patient commands ("patientList",
// "patientHome", "patientdelete", "patientSendmsg", "groupList", "groupAdd", "groupDelete",
// "groupUserEdit", "getQrcode", the record reads "treatmentIndex", "treatmentList",
// "treatmentDetail" and the record writes "treatmentSave", "treatDetailEdit",
// "treatmentEdit"), kept in the demo's store (section "patients") before a change is answered
// as taken, so a later run goes on from them. The first demo doctor has six
// patients (the chat's 张三 among them) in three groups, and 张晓燕 has two records, two new
// patients and three served ones, one of them already invited (an invitation by
// "patientSendmsg" marks a served patient invited, and refuses a number of one of the doctor's
// own patients, new or not); every other doctor starts with none. A command about a patient,
// group or record the doctor does not have is refused with code 1, and so is a group name he
// has already; only a record's writer may change it.

#include <map>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "base/KeyValue.h"
#include "base/Value.h"
#include "net/FormEncoding.h"

namespace net {
class DemoServer;
}
class DemoSession;
class DemoStore;

class DemoPatients {
 public:
  static constexpr const char* kDoctorPid = "10086";
  static constexpr const char* kCommands[] = {
      "patientList",   "patientHome",    "patientdelete", "groupList",       "groupAdd",     "groupDelete",
      "groupUserEdit", "treatmentIndex", "treatmentList", "patientSendmsg",  "getQrcode",    "treatmentSave",
      "treatDetailEdit", "treatmentEdit", "treatmentDetail"};
  // The doctor's QR code, under the server's root.
  static constexpr const char* kQrcodePath = "static/qrcode.png";

  // The store's section: each doctor's book and the ids the next record and entry take.
  static constexpr const char* kSection = "patients";

  // Pictures are addressed on `rootURL` ("http://127.0.0.1:PORT/"); what the doctors changed is
  // kept in `store` (for this object alone without one).
  explicit DemoPatients(std::string rootURL, std::shared_ptr<DemoStore> store = nullptr);

  // What inviting a number of one of the doctor's patients is refused with.
  static constexpr const char* kAlreadyPatient = "该患者已是您的患者";

  // Answers the commands on `server` with a new demo: those of a doctor's own patients for a
  // doctor `session` knows signed in, anybody else gets the log-in's refusal.
  static void install(net::DemoServer& server, const DemoSession& session, std::shared_ptr<DemoStore> store);
  // The texts of the treatment records the doctor `did` wrote, and of every course entry of them
  // (a record's own text its first), as `store` keeps them: none while his book is the seeds'.
  static std::vector<std::string> keptRecordsBy(const DemoStore& store, const std::string& did);
  static std::vector<std::string> keptCourseEntriesBy(const DemoStore& store, const std::string& did);

  // The reply to the command `m`. Runs on the server's threads.
  base::Value reply(const std::string& m, const net::form::Pairs& parameters);

 private:
  struct Patient {
    std::string id, realname, sex, age, gid;
    static auto fields() {
      return std::tuple(base::kv::field("id", &Patient::id), base::kv::field("realname", &Patient::realname),
                        base::kv::field("sex", &Patient::sex), base::kv::field("age", &Patient::age),
                        base::kv::field("gid", &Patient::gid));
    }
  };
  struct Served {
    std::string id, realname;
    bool hassend = false;
    static auto fields() {
      return std::tuple(base::kv::field("id", &Served::id), base::kv::field("realname", &Served::realname),
                        base::kv::field("hassend", &Served::hassend));
    }
  };
  struct Group {
    std::string id, name;
    static auto fields() {
      return std::tuple(base::kv::field("id", &Group::id), base::kv::field("name", &Group::name));
    }
  };
  struct Record {
    std::string id, patientId, did, realname, updatetime, content, sickname, sickinfo;
    base::Value entries;
    static auto fields() {
      return std::tuple(base::kv::field("id", &Record::id), base::kv::field("patientId", &Record::patientId),
                        base::kv::field("did", &Record::did), base::kv::field("realname", &Record::realname),
                        base::kv::field("updatetime", &Record::updatetime),
                        base::kv::field("content", &Record::content), base::kv::field("sickname", &Record::sickname),
                        base::kv::field("sickinfo", &Record::sickinfo), base::kv::field("entries", &Record::entries));
    }
  };
  // One doctor's patients, groups and records.
  struct Book {
    std::vector<Patient> patients;
    std::vector<Patient> newPatients;
    std::vector<Served> served;
    std::vector<Group> groups;
    std::vector<Record> records;
    int nextGroupId = 1;
    static auto fields() {
      return std::tuple(base::kv::field("patients", &Book::patients), base::kv::field("newPatients", &Book::newPatients),
                        base::kv::field("served", &Book::served), base::kv::field("groups", &Book::groups),
                        base::kv::field("records", &Book::records), base::kv::field("nextGroupId", &Book::nextGroupId));
    }
  };
  // What a command changes: every doctor's book (a record is read wherever it is kept) and the
  // ids the next record and entry take.
  struct Kept {
    std::map<std::string, Book> books;
    int nextRecordId = 9003;
    int nextEntryId = 9103;
  };

  Book& bookOf(const std::string& did);
  // The list of `cat`: "1" the new patients, "2" the served ones, any other all patients.
  base::Value patientList(const Book& book, const std::string& cat) const;
  static base::Value groupUserEdit(Book& book, const net::form::Pairs& parameters);
  // The record writes and the entry read; nothing for another command.
  std::optional<base::Value> recordReply(const std::string& m, Book& book, const net::form::Pairs& parameters);
  // The record `id` wherever it is kept.
  Record* recordOf(const std::string& id);
  // The reply to `m`, the change it makes to kept_ left there.
  base::Value answer(const std::string& m, const net::form::Pairs& parameters);
  // Writes kept_ to the store; false when it cannot be written.
  bool keep() const;

  std::string rootURL_;
  std::shared_ptr<DemoStore> store_;
  std::mutex mutex_;
  Kept kept_;
};
