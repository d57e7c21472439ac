// Arbitrary bytes as the data of a log-in reply: the key-value mapping of the doctor's
// record must take any JSON without a crash, the clinic flags must build from whatever
// "xiaozhan" holds, and a record that could be archived must read back as it was,
// without the IM password, which is kept in the secure store instead of the file.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "Account/DoctorInfo.h"
#include "Account/XiaoZhan.h"
#include "base/KeyValue.h"
#include "base/KeyedArchiver.h"
#include "base/Value.h"

namespace {
// Key order and integer signedness are not part of the record.
nlohmann::json comparable(DoctorInfo info) {
  if (std::isnan(info.stat)) info.stat = 0;
  return nlohmann::json::parse(base::kv::toValue(info).dump());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;

  DoctorInfo info = base::kv::from<DoctorInfo>(reply);
  const XiaoZhan flags = info.xiaoZhan();
  if (!info.xiaozhan.is_object() && !flags.dati.empty()) std::abort();

  // Refused when a text holds a NUL or a number lies beyond the archive's range.
  auto archive = base::KeyedArchiver::archivedDataWithRootObject(info);
  if (!archive) return 0;
  auto back = base::KeyedArchiver::unarchiveObjectWithData<DoctorInfo>(*archive);
  if (!back) std::abort();
  if (!back->huanxin_password.empty()) std::abort();
  if (std::isnan(info.stat) != std::isnan(back->stat)) std::abort();
  info.huanxin_password.clear();
  if (comparable(info) != comparable(*back)) std::abort();
  return 0;
}
