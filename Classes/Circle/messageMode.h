#pragma once
// The circle's unread counters, as decimal texts: notices and new posts of each feed, and
// whether the doctor's profile is complete enough for a real-name post.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct messageMode {
  std::string sunread;
  std::string is_doctor;
  std::string snew;
  std::string nnew;
  std::string nunread;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("sunread", &messageMode::sunread),
                      kv::field("is_doctor", &messageMode::is_doctor),
                      kv::field("snew", &messageMode::snew),
                      kv::field("nnew", &messageMode::nnew),
                      kv::field("nunread", &messageMode::nunread));
  }
};
