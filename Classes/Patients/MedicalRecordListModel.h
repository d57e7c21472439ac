#pragma once
// One treatment record of a patient's record list, every field as the server's text.

#include <string>

struct MedicalRecordListModel {
  std::string medicalRecordId;  // the server's `id`
  std::string did;              // the doctor who wrote the record
  std::string updatetime;       // seconds since 1970, as text
  std::string content;
  std::string realname;  // the name shown in the row
};
