#pragma once
// The clinic-service flags inside the doctor's record ("xiaozhan" of the log-in reply).
// Never stored on its own: DoctorInfo::xiaoZhan() builds it anew from the record.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct XiaoZhan {
  std::string dati;
  std::string yuyue;
  std::string phone;
  std::string iszj;
  std::string family;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("dati", &XiaoZhan::dati), kv::field("yuyue", &XiaoZhan::yuyue),
                      kv::field("phone", &XiaoZhan::phone), kv::field("iszj", &XiaoZhan::iszj),
                      kv::field("family", &XiaoZhan::family));
  }
};
