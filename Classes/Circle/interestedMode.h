/*
 * Holds a doctor's profile as plain texts and pairs each member with its key in one static table,
 * through which generic key-value code can reach the members without naming them.
 */
#pragma once
// A suggested doctor's fuller profile; the server may send it, no screen shows it.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

// Shares most of its keys with userInfoMode; business, subject_bus, address_bus and honor occur
// only here. A new record has every field empty, so an empty text cannot be told from a value that
// was never set.
struct interestedMode {
  std::string doctortype;
  std::string hospital;
  std::string userid;
  std::string business;
  std::string site;
  std::string subject_bus;
  std::string speciality;
  std::string nickname;
  std::string synopsis;
  std::string mobilephone;
  std::string sex;
  std::string school;
  std::string subject;
  // isdoc, isdoctor and is_doctor are three separate keys with a member each; a value under one
  // does not fill the others.
  std::string isdoc;
  std::string realname;
  std::string job;
  std::string department;
  std::string profession;
  std::string isdoctor;
  std::string phone;
  std::string address_bus;
  std::string user_type;
  std::string training_hospital;
  std::string photo;
  std::string isjob;
  std::string honor;
  std::string is_doctor;

  // Static because the entries point to members of the type, not of one object, so no record is
  // needed to ask for them. A new member needs its own entry here, or code that goes by this table
  // passes it over.
  static auto fields() {
    namespace kv = base::kv;
    // The compiler checks the member pointers but not the key texts: renaming a member without its
    // entry fails to compile, while a mistyped key still builds. The return type is deduced from
    // the entries, so the body has to stay in the header.
    return std::tuple(kv::field("doctortype", &interestedMode::doctortype),
                      kv::field("hospital", &interestedMode::hospital),
                      kv::field("userid", &interestedMode::userid),
                      kv::field("business", &interestedMode::business),
                      kv::field("site", &interestedMode::site),
                      kv::field("subject_bus", &interestedMode::subject_bus),
                      kv::field("speciality", &interestedMode::speciality),
                      kv::field("nickname", &interestedMode::nickname),
                      kv::field("synopsis", &interestedMode::synopsis),
                      kv::field("mobilephone", &interestedMode::mobilephone),
                      kv::field("sex", &interestedMode::sex),
                      kv::field("school", &interestedMode::school),
                      kv::field("subject", &interestedMode::subject),
                      kv::field("isdoc", &interestedMode::isdoc),
                      kv::field("realname", &interestedMode::realname),
                      kv::field("job", &interestedMode::job),
                      kv::field("department", &interestedMode::department),
                      kv::field("profession", &interestedMode::profession),
                      kv::field("isdoctor", &interestedMode::isdoctor),
                      kv::field("phone", &interestedMode::phone),
                      kv::field("address_bus", &interestedMode::address_bus),
                      kv::field("user_type", &interestedMode::user_type),
                      kv::field("training_hospital", &interestedMode::training_hospital),
                      kv::field("photo", &interestedMode::photo),
                      kv::field("isjob", &interestedMode::isjob),
                      kv::field("honor", &interestedMode::honor),
                      kv::field("is_doctor", &interestedMode::is_doctor));
  }
};
