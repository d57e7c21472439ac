#pragma once
// The clinic-service flags of the log-in reply ("xiaozhan"), kept in "clinicInfo.arch"
// and read anew on every clinicInfo().

#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "base/KeyValue.h"
#include "base/KeyedArchiver.h"
#include "base/Value.h"

struct ClinicInfo : base::Archivable {
  int dati = 0;
  int yuyue = 0;
  int phone = 0;
  int family = 0;
  int iszj = 0;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("dati", &ClinicInfo::dati), kv::field("yuyue", &ClinicInfo::yuyue),
                      kv::field("phone", &ClinicInfo::phone), kv::field("family", &ClinicInfo::family),
                      kv::field("iszj", &ClinicInfo::iszj));
  }

  static constexpr std::string_view kClassName = "ClinicInfo";
  std::string className() const override { return std::string(kClassName); }
  void encodeWithCoder(base::Coder& coder) const override;
  static std::shared_ptr<ClinicInfo> initWithCoder(const base::Coder& coder);

  // The stored flags, or empty ones.
  static ClinicInfo clinicInfo();
  // Both saves use only their argument; false when nothing was written.
  bool saveClinicInfoWithDict(const base::Value& dict) const;
  bool saveClinicInfo(const ClinicInfo& info) const;
  static void removeClinicInfo();
};
