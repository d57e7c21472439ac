/*
 * Reads the demo private key from the main bundle's resources on each call and decrypts with it;
 * without a key, nullopt.
 */
#include "support/DemoKey.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "base/Rsa.h"

namespace testing_support {

std::optional<std::string> decryptWithDemoKey(const std::string& base64) {
  auto pem = base::files::read(base::Bundle::main().resourcePath() / "demo" / "demo-only-rsa-private.pem");
  if (!pem) return std::nullopt;
  return base::rsa::decryptBase64(base64, *pem);
}

}  // namespace testing_support
