#pragma once
// Decrypts a password as the demo server checks it: with the demo-only private key of the bundle.

#include <optional>
#include <string>

namespace testing_support {

std::optional<std::string> decryptWithDemoKey(const std::string& base64);

}  // namespace testing_support
