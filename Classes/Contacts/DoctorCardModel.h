#pragma once
// What the server says of a doctor for the name card: name, title, picture, the number of
// the doctor's circle posts, workplace and introduction.

#include <string>

struct DoctorCardModel {
  std::string nickname;
  std::string job;
  std::string photo;
  std::string dynamiccount;  // a number, or numeric text
  std::string subject;
  std::string hospital;
  std::string synopsis;
};
