// Arbitrary bytes as the settings file named by DOCTOR_APP_SETTINGS: the settings must take
// a JSON object's keys over the shipped ones and ignore anything else, never crash; every
// accessor must answer for any value a key holds.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "base/Files.h"
#include "base/Settings.h"
#include "base/Value.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = [] {
    auto path = fuzz::ScratchHome::path() / "settings.json";
    ::setenv("DOCTOR_APP_SETTINGS", path.c_str(), 1);
    return path;
  }();
  if (!base::files::writeAtomically(file, fuzz::text(data, size))) std::abort();

  auto& settings = base::Settings::shared();
  const base::Value merged = settings.dictionary();
  const base::Value written = base::parseJson(fuzz::text(data, size));
  if (written.is_object()) {
    for (const auto& [key, value] : written.items())
      if (base::member(merged, key) != value) std::abort();
  }
  for (const auto& [key, value] : merged.items()) {
    settings.string(key);
    settings.boolean(key);
    base::Settings::isSecretKey(key);
  }
  settings.apiBaseURL();
  settings.imHubOpenAccounts();
  settings.rsaPublicKeyPEM();
  return 0;
}
