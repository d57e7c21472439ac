#pragma once
// The patient commands of the chat module, one function per command, all built by request():
// a GET of "index.interface.php" with `a` "chat" and the command as `m`, carrying
// `timestamp` (taken once), `bind` (the doctor's pid followed by the command's own values),
// `sign` (MD5 of the time stamp, `bind` and the key), `did` and the command's parameters.
// The record commands differ where noted. A command is never sent with a value missing: it
// is refused at once instead. The doctor a command concerns is the signed-in one.

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Patients/MedicalRecordDetailListInfo.h"
#include "Patients/MedicalRecordListModel.h"
#include "Patients/PatientGroupModel.h"
#include "Patients/PatientModel.h"
#include "Tool/ApiAnswer.h"
#include "Tool/ApiReply.h"
#include "base/Value.h"

class PatientsApi {
 public:
  // Where the doctor's pid stands in `bind`; with None no `did` is sent either.
  enum class Doctor { First, Last, None };

  struct Request {
    std::string m;
    // The record reads bind their own values alone; the diagnosis edit binds the pid last.
    Doctor doctor = Doctor::First;
    std::vector<std::string> bound;
    // Values that must be there: a request missing one is never sent.
    std::vector<std::pair<std::string, std::string>> parameters;
    // Texts the doctor typed (or joined picture addresses), sent as they are, even empty.
    std::vector<std::pair<std::string, std::string>> texts = {};
    bool post = false;
    // Parameters that may be empty, bound and sent as they are: a patient in no group has no
    // old group to move from.
    std::vector<std::string> mayBeEmpty = {};
  };

  // "patientList": the counts and the patients in server order.
  struct PatientList {
    std::string newpatient;  // as sent
    int isopen = 0;
    std::string servered;  // the patients served, as sent with the new patients
    std::vector<PatientModel> list;
  };
  // "patientHome": the patient's group, sex and age as texts.
  struct PatientHome {
    std::string gid;
    std::string gname;
    std::string sex;
    std::string age;
  };
  // "treatmentIndex": the records, whether the doctor may add one (`iscreate` 0) and the
  // patient's basic condition.
  struct RecordList {
    std::vector<MedicalRecordListModel> data;
    int iscreate = 0;
    std::string sickinfo;
    // The reply held a list of records (one without says nothing of them).
    bool listed = false;
  };
  // "treatmentList": one record with its writer and course entries.
  struct RecordDetail {
    std::string did;
    std::string sickname;
    std::string sickinfo;
    std::vector<MedicalRecordDetailListInfo> list;
    // The reply held a list of entries (one without says nothing of them).
    bool listed = false;
  };
  // "treatmentDetail": one course entry's text and picture addresses.
  struct EntryDetail {
    std::string content;
    std::vector<std::string> imgs;
  };

  // The path of a command under the API base.
  static std::string pathOf(const std::string& m);
  // The parameters of `request` for the doctor `pid` at `timestamp`, in the order sent;
  // nothing when the doctor or a value is missing.
  static std::optional<base::Value> parametersOf(const Request& request, const std::string& pid,
                                                 const std::string& timestamp);
  // Sends `request` and hands a reply accepted by ApiReply (a `code` of 0) to `map`.
  template <typename T>
  static void request(const Request& request, ApiDone<T> done, ApiReply::Map<T> map);

  static void patientList(const std::string& cat, ApiDone<PatientList> done);
  static void patientHome(const std::string& uid, ApiDone<PatientHome> done);
  // The same command for the chat's group drawer: accepted with the patient's group id,
  // refused as a bad reply without one, since nothing may be moved from an unknown group.
  static void patientHome(const std::string& uid, ApiDone<std::string> done);
  static void patientdelete(const std::string& uid, ApiDone<std::monostate> done);
  static void patientSendmsg(const std::string& mobile, ApiDone<std::monostate> done);
  static void groupList(ApiDone<std::vector<PatientGroupModel>> done);
  // `name` is sent as typed and not signed.
  static void groupAdd(const std::string& name, ApiDone<std::monostate> done);
  static void groupDelete(const std::string& groupId, ApiDone<std::monostate> done);
  // Moves the patient `uid` from the group `lastgid` to `newgid`.
  static void groupUserEdit(const std::string& uid, const std::string& lastgid, const std::string& newgid,
                            ApiDone<std::monostate> done);
  // The address of the doctor's QR-code picture.
  static void getQrcode(ApiDone<std::string> done);
  static void treatmentIndex(const std::string& patientId, ApiDone<RecordList> done);
  // Binds the record and the patient alone; no `did`.
  static void treatmentList(const std::string& medicalRecordId, const std::string& patientId,
                            ApiDone<RecordDetail> done);
  // A new record of the patient; `imgs` the picture addresses joined by "|", or "".
  static void treatmentSave(const std::string& patientId, const std::string& sickname, const std::string& content,
                            const std::string& imgs, ApiDone<std::monostate> done);
  // A new course entry of the record; `content` may be empty when there are pictures.
  static void treatDetailEdit(const std::string& medicalRecordId, const std::string& content, const std::string& imgs,
                              ApiDone<std::monostate> done);
  // Replaces the record's diagnosis; binds the record, then the doctor's pid.
  static void treatmentEdit(const std::string& medicalRecordId, const std::string& sickname,
                            ApiDone<std::monostate> done);
  // One course entry; binds the record and the entry alone, no `did`.
  static void treatmentDetail(const std::string& treatmentid, const std::string& tdid, ApiDone<EntryDetail> done);

  // What accepted replies become; items that are no objects are left out, and a list that
  // is no list gives none.
  static PatientList patientListFrom(const base::Value& reply);
  static PatientHome patientHomeFrom(const base::Value& reply);
  static std::vector<PatientGroupModel> groupsFrom(const base::Value& data);
  static RecordList recordListFrom(const base::Value& reply);
  static RecordDetail recordDetailFrom(const base::Value& reply);
  // No pictures unless `imgs` of `detail` is a list; its items that are no texts are left out.
  static EntryDetail entryDetailFrom(const base::Value& reply);
  // Picture addresses: a list of texts, or one text of addresses joined by "|" (as a save sends
  // them); empty ones are none.
  static std::vector<std::string> addressesOf(const base::Value& value);
};
