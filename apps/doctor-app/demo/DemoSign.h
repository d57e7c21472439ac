#pragma once
// The sign the API server checks: the lower-case hex MD5 of the signed values and the key. A
// request whose sign is not that of what it names (a doctor's id among it) is refused, as the
// service refuses it, before anything is answered.

#include <string>

#include "base/Value.h"
#include "net/FormEncoding.h"

namespace DemoSign {

inline constexpr const char* kRefusalText = "签名错误";

std::string md5(const std::string& text);

// Whether the request's `sign` is the MD5 of `signedText` followed by `apiKey`.
bool holds(const net::form::Pairs& parameters, const std::string& signedText, const std::string& apiKey);

// What a wrong sign is answered with.
base::Value refusal();

}  // namespace DemoSign
