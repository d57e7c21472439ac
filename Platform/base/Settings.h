#pragma once
// The settings the phone kept as constants (addresses, keys, version): the info
// dictionary of Resources/Info.json, merged under the JSON file named by
// DOCTOR_APP_SETTINGS and under the overrides set() makes for this process. The files are read
// once, and looked at again only once the kernel tells of a change to one of them (or the
// variable or the bundle names another), so a reader may ask for a key per row of a list.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "base/FileStamp.h"
#include "base/FileWatch.h"
#include "base/Value.h"

namespace base {

class Settings {
 public:
  static Settings& shared();

  // The merged value of a key; null when no layer has it.
  Value value(const std::string& key);
  // The text of a key ("" when missing); a number reads as its text.
  std::string string(const std::string& key);
  // A boolean, or the lenient truth of a number or a text; false when missing.
  bool boolean(const std::string& key);
  // Every key with its merged value.
  Value dictionary();

  // Overrides a key above both files for the life of the process (tests, --api-base).
  // A null value drops the override again.
  void set(const std::string& key, Value value);

  std::string version() { return string("CFBundleShortVersionString"); }
  std::string channel() { return string("Channel"); }
  std::string apiBaseURL() { return string("APIBaseURL"); }
  std::string clubHostURL() { return string("ClubHostURL"); }
  std::string pictureHostURL() { return string("PictureHostURL"); }
  std::string expertHostURL() { return string("ExpertHostURL"); }
  std::string appStoreURL() { return string("AppStoreURL"); }
  std::string apiKey() { return string("APIKey"); }
  std::string expertKey() { return string("ExpertKey"); }
  std::string rsaPublicKeyPEM() { return string("RSAPublicKeyPEM"); }
  std::string imAppKey() { return string("IMAppKey"); }
  std::string imCertName() { return string("IMCertName"); }
  bool imHubOpenAccounts() { return boolean("IMHubOpenAccounts"); }

  // Whether the value of a key must never be logged (names holding Key, Secret, PEM, ...).
  static bool isSecretKey(const std::string& key);

 private:
  Settings() = default;

  // One JSON file of the merged view, read again only when it changes.
  struct Source {
    std::filesystem::path path;
    std::optional<files::Stamp> stamp;  // none while it is missing
    std::string bytes;
    std::int64_t readAtNs = 0;
    Value object = Value::object();
  };

  void refresh();
  // Re-reads `source` from `path` when it changed; true when its object changed.
  bool reload(Source& source, const std::filesystem::path& path, const char* what);
  void merge();

  std::mutex mutex_;
  bool loaded_ = false;
  FileWatch watch_;
  // The files watch_ watches: the bundle's Info.json and the override file.
  std::filesystem::path infoRoot_;
  std::filesystem::path infoPath_;
  std::string overridePath_;
  Source info_;
  Source overrides_;
  Value programmatic_ = Value::object();
  Value merged_ = Value::object();
};

}  // namespace base
