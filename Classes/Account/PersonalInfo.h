#pragma once
// The doctor's editable profile as the profile request returns it, kept in
// "personalInfo.arch" and read anew on every personalInfo().

#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "base/KeyValue.h"
#include "base/KeyedArchiver.h"
#include "base/Value.h"

struct PersonalInfo : base::Archivable {
  std::string birth_day;
  std::string city;
  std::string cityName;
  std::string hospital;
  std::string job;
  std::string job_id;
  std::string phone;
  std::string photo;
  std::string profess_job;
  std::string profess_job_id;
  std::string subject_id;
  std::string subject2_id;
  std::string profession;
  std::string province;
  std::string provinceName;
  std::string realname;
  std::string school;
  std::string sex;
  std::string special;
  std::string subject;
  std::string subject2;
  std::string synopsis;
  std::string training_hospital;

  static auto fields() {
    namespace kv = base::kv;
    using P = PersonalInfo;
    return std::tuple(
        kv::field("birth_day", &P::birth_day), kv::field("city", &P::city), kv::field("cityName", &P::cityName),
        kv::field("hospital", &P::hospital), kv::field("job", &P::job), kv::field("job_id", &P::job_id),
        kv::field("phone", &P::phone), kv::field("photo", &P::photo), kv::field("profess_job", &P::profess_job),
        kv::field("profess_job_id", &P::profess_job_id), kv::field("subject_id", &P::subject_id),
        kv::field("subject2_id", &P::subject2_id), kv::field("profession", &P::profession),
        kv::field("province", &P::province), kv::field("provinceName", &P::provinceName),
        kv::field("realname", &P::realname), kv::field("school", &P::school), kv::field("sex", &P::sex),
        kv::field("special", &P::special), kv::field("subject", &P::subject), kv::field("subject2", &P::subject2),
        kv::field("synopsis", &P::synopsis), kv::field("training_hospital", &P::training_hospital));
  }

  static constexpr std::string_view kClassName = "PersonalInfo";
  std::string className() const override { return std::string(kClassName); }
  void encodeWithCoder(base::Coder& coder) const override;
  static std::shared_ptr<PersonalInfo> initWithCoder(const base::Coder& coder);

  // The stored profile, or an empty one.
  static PersonalInfo personalInfo();
  // Both saves use only their argument; false when nothing was written, errno saying why, and
  // then the profile saved is the one read until the application ends.
  bool savePersonalInfoWithDict(const base::Value& dict) const;
  bool savePersonalInfo(const PersonalInfo& info) const;
  // False when there was no file.
  static bool removePersonInfo();
};
