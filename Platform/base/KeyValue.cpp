/*
 * Supplies the text, boolean and raw reads that KeyValue.h's templates call for fields and
 * elements; a raw Value refuses null, so the field stays.
 */
#include "base/KeyValue.h"

namespace base::kv::detail {

bool read(std::string& out, const Value& v) {
  if (v.is_string()) {
    out = v.get_ref<const std::string&>();
    return true;
  }
  if (!isScalar(v)) return false;
  out = stringValue(v);
  return true;
}

bool read(bool& out, const Value& v) {
  if (!isScalar(v)) return false;
  out = boolValue(v);
  return true;
}

bool read(Value& out, const Value& v) {
  if (v.is_null()) return false;
  out = v;
  return true;
}

}  // namespace base::kv::detail
