#pragma once
// A patient as the patient page and the chat need one.

#include <string>

struct PatientModel {
  std::string patientId;   // the patient's server identifier
  std::string hxusername;  // the patient's IM user name
  std::string realname;
  std::string photo;
  std::string mobile;
};
