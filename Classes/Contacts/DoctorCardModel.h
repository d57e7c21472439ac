#pragma once
// What the server says of a doctor for the name card: name, title, picture, the number of
// the doctor's circle posts, workplace and introduction; and whether the doctor's profile is
// complete enough to publish in the circle's real-name feed.

#include <string>

struct DoctorCardModel {
  std::string nickname;
  std::string job;
  std::string photo;
  std::string dynamiccount;  // a number, or numeric text
  std::string subject;
  std::string hospital;
  std::string synopsis;
  std::string is_doctor;  // "1" (or another non-zero number) complete, "0" or "" not
};
