/*
 * Carries one doctor's profile and the table that ties each member to its key. The members are
 * texts except user, and the table lists them in the order of their declaration. refshMessMode
 * nests the whole record, so a change to a key here also changes what that record covers.
 */
#pragma once
// A doctor's profile as the circle's replies send it: a post's author, a listed doctor, the
// doctor the unread counters suggest. Every field the server sends, in its declared order.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

// Numbers and flags stay texts as well, so whoever needs a number has to convert it and decide
// what an empty text means. Copying a record copies all its texts, which makes passing it by
// reference the cheaper choice.
struct userInfoMode {
  // The one member that is not a text: a base::Value leaves its content open instead of fixing
  // fields for it. Inside refshMessMode the key "user" therefore occurs at two levels, once for
  // this whole record and once for this member.
  base::Value user;
  std::string userid;
  std::string birth_day;
  std::string user_type;
  std::string profession;
  std::string hospital;
  std::string medal;
  std::string zdepart;
  std::string subject;
  std::string nickname;
  std::string synopsis;
  std::string realname;
  std::string photo;
  std::string appdate;
  std::string profess_job;
  std::string site3g;
  // Distinct from is_doctor and isdoc below: each has its own key and is filled from that key
  // alone, so reading one in place of another is not equivalent.
  std::string isdoctor;
  std::string sex;
  std::string school_name;
  std::string site;
  std::string isjob;
  std::string mobilephone;
  std::string insert_data;
  std::string approveid;
  // A text like its neighbours, so comparing two of them directly orders them by characters: "10"
  // comes before "9".
  std::string count;
  std::string cored;
  std::string city;
  std::string h_num;
  std::string school;
  std::string is_doctor;
  std::string province;
  std::string job;
  std::string training_hospital;
  std::string qq;
  // A key of its own beside subject, not a list continued; the same holds for site3g beside site
  // and school_name beside school.
  std::string subject2;
  std::string home_open;
  std::string home_free;
  std::string doc_alltek;
  std::string speciality;
  std::string phone;
  std::string doctortype;
  std::string department;
  std::string isdoc;
  std::string relation;

  // Each member must appear here exactly once under the key the server uses. Leaving one out still
  // compiles, and the member then simply stays at its default for code that works from this table.
  static auto fields() {
    namespace kv = base::kv;
    // A tuple and not an array, because the entry for user points to a base::Value and the others
    // to strings, which gives the entries different types. Keeping the order of the declarations
    // makes the two lists easy to compare when a field is added.
    return std::tuple(kv::field("user", &userInfoMode::user),
                      kv::field("userid", &userInfoMode::userid),
                      kv::field("birth_day", &userInfoMode::birth_day),
                      kv::field("user_type", &userInfoMode::user_type),
                      kv::field("profession", &userInfoMode::profession),
                      kv::field("hospital", &userInfoMode::hospital),
                      kv::field("medal", &userInfoMode::medal),
                      kv::field("zdepart", &userInfoMode::zdepart),
                      kv::field("subject", &userInfoMode::subject),
                      kv::field("nickname", &userInfoMode::nickname),
                      kv::field("synopsis", &userInfoMode::synopsis),
                      kv::field("realname", &userInfoMode::realname),
                      kv::field("photo", &userInfoMode::photo),
                      kv::field("appdate", &userInfoMode::appdate),
                      kv::field("profess_job", &userInfoMode::profess_job),
                      kv::field("site3g", &userInfoMode::site3g),
                      kv::field("isdoctor", &userInfoMode::isdoctor),
                      kv::field("sex", &userInfoMode::sex),
                      kv::field("school_name", &userInfoMode::school_name),
                      kv::field("site", &userInfoMode::site),
                      kv::field("isjob", &userInfoMode::isjob),
                      kv::field("mobilephone", &userInfoMode::mobilephone),
                      kv::field("insert_data", &userInfoMode::insert_data),
                      kv::field("approveid", &userInfoMode::approveid),
                      kv::field("count", &userInfoMode::count),
                      kv::field("cored", &userInfoMode::cored),
                      kv::field("city", &userInfoMode::city),
                      kv::field("h_num", &userInfoMode::h_num),
                      kv::field("school", &userInfoMode::school),
                      kv::field("is_doctor", &userInfoMode::is_doctor),
                      kv::field("province", &userInfoMode::province),
                      kv::field("job", &userInfoMode::job),
                      kv::field("training_hospital", &userInfoMode::training_hospital),
                      kv::field("qq", &userInfoMode::qq),
                      kv::field("subject2", &userInfoMode::subject2),
                      kv::field("home_open", &userInfoMode::home_open),
                      kv::field("home_free", &userInfoMode::home_free),
                      kv::field("doc_alltek", &userInfoMode::doc_alltek),
                      kv::field("speciality", &userInfoMode::speciality),
                      kv::field("phone", &userInfoMode::phone),
                      kv::field("doctortype", &userInfoMode::doctortype),
                      kv::field("department", &userInfoMode::department),
                      kv::field("isdoc", &userInfoMode::isdoc),
                      kv::field("relation", &userInfoMode::relation));
  }
};
