#pragma once
// The sign the API server checks: the lower-case hex MD5 of the signed values and the key.

#include <string>

namespace DemoSign {

std::string md5(const std::string& text);

}  // namespace DemoSign
