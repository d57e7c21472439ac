#pragma once
// The unread counters with the doctor they suggest, as one record; no screen fills it.

#include <tuple>

#include "Circle/messageMode.h"
#include "Circle/userInfoMode.h"
#include "base/KeyValue.h"

struct refshMessMode {
  userInfoMode user;
  messageMode message;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("user", &refshMessMode::user), kv::field("message", &refshMessMode::message));
  }
};
