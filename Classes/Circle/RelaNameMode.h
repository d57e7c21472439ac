#pragma once
// A post of the real-name circle feed; so far only what other subsystems set: its id.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct RelaNameMode {
  std::string id;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("id", &RelaNameMode::id));
  }
};
