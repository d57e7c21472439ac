#pragma once
// A patient as the patient lists, the patient page and the chat need one. A list item may
// lack a value (no id, no mobile number): the patient is shown, but a request that needs the
// missing value is not sent.

#include <string>

struct PatientModel {
  std::string patientId;   // the patient's server identifier, sent as `uid`
  std::string hxusername;  // the patient's IM user name
  std::string realname;
  std::string photo;
  std::string mobile;
  // An invitation text message was already sent: read from the list of patients served only.
  bool hassend = false;
};
