#pragma once
// The patient commands of the chat module (see AccountApi), one function per command. Each
// is a GET of "index.interface.php" with `a` "chat" and its `m`, carrying `timestamp`,
// `bind` (the doctor's pid followed by the command's own values), `did` and `sign` (of the
// time stamp and `bind`). The doctor a command concerns is the signed-in one.

#include <string>
#include <variant>
#include <vector>

#include "Patients/PatientGroupModel.h"
#include "Tool/ApiAnswer.h"
#include "base/Value.h"

class PatientsApi {
 public:
  // "patientHome" of the patient `uid`: accepted with the id of the patient's group
  // (`data.gid`); a reply without it is refused as a bad reply, since nothing may be moved
  // from a group that is not known.
  static void patientHome(const std::string& uid, ApiDone<std::string> done);
  // "groupList": the doctor's groups in the server's order; an item that is no object is
  // left out, and a `data` that is no list gives none.
  static void groupList(ApiDone<std::vector<PatientGroupModel>> done);
  // "groupUserEdit": moves the patient `uid` from the group `lastgid` to `newgid`. Nothing
  // is sent, and the answer is a refusal, when any of them is empty.
  static void groupUserEdit(const std::string& uid, const std::string& lastgid, const std::string& newgid,
                            ApiDone<std::monostate> done);

  // What an accepted reply becomes.
  static ApiAnswer<std::string> groupIdOf(const base::Value& reply);
  static std::vector<PatientGroupModel> groupsFrom(const base::Value& data);
};
