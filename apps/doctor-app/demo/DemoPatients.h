#pragma once
// The patients of the embedded demo server: each demo doctor's patients, patient groups and
// treatment records, answered for the chat module's patient commands ("patientList",
// "patientHome", "patientdelete", "groupList", "groupAdd", "groupDelete", "groupUserEdit",
// "treatmentIndex", "treatmentList") and kept for the run of the application. The first demo
// doctor has six patients (the chat's 张三 among them) in three groups, and 张晓燕 has two
// records; every other doctor starts with none. A command about a patient, group or record
// the doctor does not have is refused with code 1.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/Value.h"
#include "net/FormEncoding.h"

namespace net {
class DemoServer;
}

class DemoPatients {
 public:
  static constexpr const char* kDoctorPid = "10086";
  static constexpr const char* kCommands[] = {"patientList",   "patientHome",   "patientdelete",  "groupList",
                                              "groupAdd",      "groupDelete",   "groupUserEdit", "treatmentIndex",
                                              "treatmentList"};

  // Pictures are addressed on `rootURL` ("http://127.0.0.1:PORT/").
  explicit DemoPatients(std::string rootURL);

  // Answers the commands on `server` with a new demo.
  static void install(net::DemoServer& server);

  // The reply to the command `m`. Runs on the server's threads.
  base::Value reply(const std::string& m, const net::form::Pairs& parameters);

 private:
  struct Patient {
    std::string id, realname, sex, age, gid;
  };
  struct Group {
    std::string id, name;
  };
  struct Record {
    std::string id, patientId, did, realname, updatetime, content, sickname, sickinfo;
    base::Value entries;
  };
  // One doctor's patients, groups and records.
  struct Book {
    std::vector<Patient> patients;
    std::vector<Group> groups;
    std::vector<Record> records;
    int nextGroupId = 1;
  };

  Book& bookOf(const std::string& did);
  base::Value patientList(const Book& book) const;
  static base::Value groupUserEdit(Book& book, const net::form::Pairs& parameters);

  std::string rootURL_;
  std::mutex mutex_;
  std::map<std::string, Book> books_;
};
