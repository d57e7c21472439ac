#pragma once
// Secrets by key (remembered passwords), encrypted at rest with AES-256-GCM under a
// per-install key. The key and the store are owner-only files in Library/SecureStore/, a
// folder of the home's own, written under the home's write rule; no secret is ever written
// in clear text. A key that is not the home's own (a link, a file with other names, anything
// but a regular file) is never used nor changed: the next write puts a new one in its place.

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace base {

class SecureStore {
 public:
  static SecureStore& shared();
  // An instance of its own over the same files, as a later launch would see them.
  SecureStore() = default;
  ~SecureStore();
  SecureStore(const SecureStore&) = delete;
  SecureStore& operator=(const SecureStore&) = delete;

  // Stores `secret` under `key` and writes the store; false (and nothing changed) when
  // the key is empty or the store cannot be written.
  bool set(const std::string& key, std::string_view secret);
  std::optional<std::string> get(const std::string& key);
  // True when the key is gone from the store on disk. A removal needs no new room: on a full
  // phone the store is written where it stands, or removed whole (kDidDropSecretsNotification).
  bool remove(const std::string& key);
  // Posted (the store as sender) when a removal took the store's file whole, its rewrite where it
  // stands having failed, and the secrets it kept besides could not be written again: they hold
  // for this run only, and go out again with the next write that succeeds. "keys": their names;
  // "error": what the failed write left in errno.
  static constexpr const char* kDidDropSecretsNotification = "base.SecureStoreDidDropSecrets";
  // The secrets a file of a store's folder holds sealed (the store, or a temporary of one), each
  // with its key, opened with the folder's key: what a check that a secret is gone reads.
  static std::vector<std::pair<std::string, std::string>> secretsSealedIn(const std::filesystem::path& file);
  // Whether secrets kept before in this home could not be read back: their key missing,
  // damaged, unreadable or not the home's own, or the store not opening with it. So until a
  // write replaces them.
  bool secretsLost();

 private:
  // Reads the store of the current sandbox home, once per home.
  void load();
  bool save();
  // save() for a store a secret left; when there is no room for it, written in place, or removed.
  // `dropped`: the secrets a removal of the whole store left to this run alone, and `error` why.
  bool saveWithout(std::vector<std::string>& dropped, int& error);
  // save() after the store's file went whole: the names of the secrets it could not write, `error`
  // saying why.
  std::vector<std::string> saveAfterRemoval(int& error);
  bool removeLocked(const std::string& key, std::vector<std::string>& dropped, int& error);
  // The store's file as save() writes it; nothing when a secret cannot be sealed.
  std::optional<std::string> sealedStore();
  void wipe();

  std::mutex mutex_;
  std::filesystem::path folder_;
  std::map<std::string, std::string> secrets_;
  std::string key_;  // 32 bytes once read or made
  bool lost_ = false;
};

}  // namespace base
