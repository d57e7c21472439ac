// Arbitrary bytes as a server reply: whatever JSON they hold, the clean-up must give an
// object with the reply's keys in order and no null left at any depth, and reading the
// envelope must not fail.

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "Tool/ApiReply.h"
#include "Tool/CommonTool.h"
#include "base/Value.h"

namespace {

bool holdsNull(const base::Value& root) {
  std::vector<const base::Value*> pending{&root};
  while (!pending.empty()) {
    const base::Value* value = pending.back();
    pending.pop_back();
    if (value->is_null() || value->is_discarded()) return true;
    if (value->is_structured())
      for (const auto& child : *value) pending.push_back(&child);
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  auto reply = fuzz::reply(fuzz::text(data, size));
  auto cleaned = CommonTool::nullDic(reply);
  if (!cleaned.is_object() || holdsNull(cleaned)) std::abort();
  if (reply.is_object()) {
    if (cleaned.size() != reply.size()) std::abort();
    auto kept = cleaned.items().begin();
    for (const auto& [key, value] : reply.items()) {
      if (kept.key() != key) std::abort();
      if (value.is_string() && kept.value() != value) std::abort();
      ++kept;
    }
  } else if (!cleaned.empty()) {
    std::abort();
  }
  ApiReply::answer(cleaned);
  ApiReply::message(cleaned);
  return 0;
}
