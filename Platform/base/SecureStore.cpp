#include "base/SecureStore.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "base/Files.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Paths.h"
#include "base/ReadLimits.h"
#include "base/Storage.h"
#include "base/Value.h"

namespace base {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;
constexpr int kFormatVersion = 1;
constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

fs::path keyPath(const fs::path& folder) { return folder / "key"; }
fs::path storePath(const fs::path& folder) { return folder / "store.json"; }

void cleanse(std::string& bytes) {
  if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
  bytes.clear();
}

bool randomBytes(std::string& bytes, std::size_t n) {
  bytes.assign(n, '\0');
  return RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(n)) == 1;
}

std::string hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

std::optional<std::string> unhex(std::string_view text) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  if (text.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int high = digit(text[i]), low = digit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<char>(high * 16 + low));
  }
  return out;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* bytesOf(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// Ciphertext followed by the 16-byte tag; the key name is authenticated with it,
// so a sealed secret moved under another name does not open.
std::optional<std::string> seal(const std::string& key, const std::string& nonce, std::string_view name,
                                std::string_view plain) {
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonce.size()), nullptr) != 1 ||
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytesOf(key), bytesOf(nonce)) != 1)
    return std::nullopt;
  int n = 0;
  if (EVP_EncryptUpdate(ctx.get(), nullptr, &n, bytesOf(name), static_cast<int>(name.size())) != 1) return std::nullopt;
  std::string out(plain.size() + kTagBytes, '\0');
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  int written = 0;
  if (EVP_EncryptUpdate(ctx.get(), dst, &n, bytesOf(plain), static_cast<int>(plain.size())) != 1) return std::nullopt;
  written += n;
  if (EVP_EncryptFinal_ex(ctx.get(), dst + written, &n) != 1) return std::nullopt;
  written += n;
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes), dst + written) != 1)
    return std::nullopt;
  out.resize(static_cast<std::size_t>(written) + kTagBytes);
  return out;
}

std::optional<std::string> open(const std::string& key, const std::string& nonce, std::string_view name,
                                std::string_view sealed) {
  if (nonce.size() != kNonceBytes || sealed.size() < kTagBytes) return std::nullopt;
  std::string_view cipher = sealed.substr(0, sealed.size() - kTagBytes);
  std::string tag(sealed.substr(cipher.size()));
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonce.size()), nullptr) != 1 ||
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytesOf(key), bytesOf(nonce)) != 1)
    return std::nullopt;
  int n = 0;
  if (EVP_DecryptUpdate(ctx.get(), nullptr, &n, bytesOf(name), static_cast<int>(name.size())) != 1) return std::nullopt;
  std::string plain(cipher.size(), '\0');
  auto* dst = reinterpret_cast<unsigned char*>(plain.data());
  int written = 0;
  if (EVP_DecryptUpdate(ctx.get(), dst, &n, bytesOf(cipher), static_cast<int>(cipher.size())) != 1) {
    cleanse(plain);
    return std::nullopt;
  }
  written += n;
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag.data()) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), dst + written, &n) != 1) {
    cleanse(plain);
    return std::nullopt;
  }
  plain.resize(static_cast<std::size_t>(written + n));
  return plain;
}

// The secret of the store's entry `name` ({"nonce", "sealed"}), opened with `key`; nothing when
// it does not open.
std::optional<std::string> openEntry(const std::string& key, const std::string& name, const Value& entry) {
  const Value& nonce = member(entry, "nonce");
  const Value& sealed = member(entry, "sealed");
  auto nonceBytes = nonce.is_string() ? unhex(nonce.get<std::string>()) : std::nullopt;
  auto sealedBytes = sealed.is_string() ? unhex(sealed.get<std::string>()) : std::nullopt;
  return nonceBytes && sealedBytes ? open(key, *nonceBytes, name, *sealedBytes) : std::nullopt;
}

// The per-install key, or "" when there is none to use. Only the home's own file is read: a
// link or a file with other names is refused and left as it is, so the next write puts a key
// in its place. A key file found open to others is closed to them; what its owner may do with
// it (read-only, say) stays. `lost`: something stands there but gives no key.
std::string readKey(const fs::path& path, bool& lost) {
  using State = files::OwnFile::State;
  auto own = files::readOwnFileInHome(path, kKeyBytes + 1);
  std::string key;
  std::string why;
  if (own.state == State::Refused) why = "is not this home's own file; it is not used";
  if (own.state == State::Unreadable) why = "cannot be read";
  if (own.state == State::Read && own.bytes.size() != kKeyBytes) why = "is no key";
  if (own.state == State::Read && why.empty()) key = own.bytes;
  cleanse(own.bytes);
  if (own.closedToOthers)
    logOnce(LogLevel::Warning, "securestore-perms:" + path.string(),
            "secure store: " + path.string() + " was open to others; made owner-only");
  lost = !why.empty();
  if (lost)
    logOnce(LogLevel::Warning, "securestore-key:" + path.string(),
            "secure store: " + path.string() + " " + why + "; the next write puts a new key in its place");
  return key;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> SecureStore::secretsSealedIn(const fs::path& file) {
  std::vector<std::pair<std::string, std::string>> out;
  auto key = files::read(keyPath(file.parent_path()), kKeyBytes + 1);
  auto bytes = files::read(file, files::SizeCap::Record);
  if (key && key->size() == kKeyBytes && bytes) {
    const Value doc = parseJson(*bytes);
    const Value& entries = member(doc, "entries");
    if (entries.is_object())
      for (const auto& [name, entry] : entries.items())
        if (auto plain = openEntry(*key, name, entry)) out.emplace_back(name, std::move(*plain));
  }
  if (key) cleanse(*key);
  return out;
}

SecureStore& SecureStore::shared() {
  static SecureStore store;
  return store;
}

SecureStore::~SecureStore() { wipe(); }

void SecureStore::wipe() {
  for (auto& [name, secret] : secrets_) cleanse(secret);
  secrets_.clear();
  cleanse(key_);
}

void SecureStore::load() {
  fs::path folder = paths::library() / "SecureStore";
  if (folder == folder_) return;
  wipe();
  folder_ = folder;

  bool keyLost = false;
  key_ = readKey(keyPath(folder), keyLost);
  lost_ = keyLost;
  auto bytes = files::read(storePath(folder), files::SizeCap::Record);
  if (!bytes) return;
  const std::string where = storePath(folder).string();
  if (key_.empty()) {
    lost_ = true;
    logOnce(LogLevel::Warning, "securestore-key:" + where,
            "secure store: " + where + " has no key to open it; its secrets cannot be read and will be replaced");
    return;
  }
  Value doc = parseJson(*bytes);
  const Value& entries = member(doc, "entries");
  bool intact = member(doc, "version") == kFormatVersion && entries.is_object();
  if (intact) {
    for (const auto& [name, entry] : entries.items()) {
      auto plain = openEntry(key_, name, entry);
      if (!plain) {
        intact = false;
        break;
      }
      secrets_[name] = std::move(*plain);
    }
  }
  if (!intact) {
    lost_ = true;
    for (auto& [name, secret] : secrets_) cleanse(secret);
    secrets_.clear();
    logOnce(LogLevel::Warning, "securestore-damaged:" + where,
            "secure store: " + where + " is damaged; read as empty and replaced on the next write");
  }
}

std::optional<std::string> SecureStore::sealedStore() {
  Value entries = Value::object();
  for (const auto& [name, secret] : secrets_) {
    std::string nonce;
    auto sealed = randomBytes(nonce, kNonceBytes) ? seal(key_, nonce, name, secret) : std::nullopt;
    if (!sealed) {
      logError() << "secure store: cannot encrypt " << name;
      return std::nullopt;
    }
    entries[name] = Value{{"nonce", hex(nonce)}, {"sealed", hex(*sealed)}};
  }
  return Value{{"version", kFormatVersion}, {"entries", std::move(entries)}}.dump();
}

bool SecureStore::save() {
  // The folder is one of the home's own: a link out in its place goes aside, never followed.
  if (!files::createPrivateHomeFolder(folder_)) {
    logError() << "secure store: cannot make " << folder_.string();
    return false;
  }
  // A key that could not be used is replaced by its name, never written through.
  if (key_.empty()) {
    std::string key;
    if (!randomBytes(key, kKeyBytes) || !files::writeAtomically(keyPath(folder_), key, kOwnerOnly)) {
      cleanse(key);
      logError() << "secure store: cannot make the key in " << folder_.string();
      return false;
    }
    key_ = std::move(key);
  }
  const auto doc = sealedStore();
  if (!doc || !files::writeAtomically(storePath(folder_), *doc, kOwnerOnly)) return false;
  lost_ = false;
  return true;
}

std::vector<std::string> SecureStore::saveAfterRemoval(int& error) {
  std::vector<std::string> dropped;
  if (secrets_.empty() || save()) return dropped;
  error = errno;
  for (const auto& entry : secrets_) dropped.push_back(entry.first);
  logWarning() << "secure store: " << storePath(folder_).string() << " was removed and cannot be written again: "
               << std::strerror(error) << "; the " << dropped.size() << " secrets it kept besides hold for this run";
  return dropped;
}

bool SecureStore::saveWithout(std::vector<std::string>& dropped, int& error) {
  if (save()) return true;
  const int failure = errno;
  if (!storage::isNoRoom(failure) || key_.empty()) return false;
  // A store that went whole already holds the secret on no disk, and what it kept besides was
  // told when it went.
  if (!files::standsAsFile(storePath(folder_))) return true;
  // A removal never needs new room: the store, one secret shorter, is written where it stands.
  const auto doc = sealedStore();
  if (doc && files::rewriteInPlace(storePath(folder_), *doc)) {
    lost_ = false;
    return true;
  }
  // Not even there. A write, a cut or a flush that failed may leave the old bytes, the secret's
  // among them, on the disk: the whole file goes, and the secrets it kept besides are written
  // again into the room it left. When even that finds none they hold for this run, and are told.
  if (!files::removeFileInHome(storePath(folder_))) return false;
  dropped = saveAfterRemoval(error);
  return true;
}

bool SecureStore::set(const std::string& key, std::string_view secret) {
  if (key.empty()) return false;
  std::lock_guard lock(mutex_);
  load();
  std::optional<std::string> previous;
  if (auto it = secrets_.find(key); it != secrets_.end()) {
    // A secret kept as it stands is not written again: a start renews the session's secrets,
    // and one ended at a write must leave them as they were.
    if (it->second == secret && !lost_ && files::standsAsFile(storePath(folder_))) return true;
    previous = it->second;
  }
  secrets_[key] = std::string(secret);
  if (save()) {
    if (previous) cleanse(*previous);
    return true;
  }
  cleanse(secrets_[key]);
  if (previous)
    secrets_[key] = std::move(*previous);
  else
    secrets_.erase(key);
  return false;
}

std::optional<std::string> SecureStore::get(const std::string& key) {
  std::lock_guard lock(mutex_);
  load();
  auto it = secrets_.find(key);
  if (it == secrets_.end()) return std::nullopt;
  return it->second;
}

bool SecureStore::secretsLost() {
  std::lock_guard lock(mutex_);
  load();
  return lost_;
}

bool SecureStore::remove(const std::string& key) {
  std::vector<std::string> dropped;
  int error = 0;
  bool gone = false;
  {
    std::lock_guard lock(mutex_);
    gone = removeLocked(key, dropped, error);
  }
  // Posted once the store is free again: whoever hears it may read it.
  const int failure = errno;
  if (!dropped.empty())
    NotificationCenter::defaultCenter().post(kDidDropSecretsNotification, this,
                                             Value{{"keys", std::move(dropped)}, {"error", error}});
  errno = failure;
  return gone;
}

bool SecureStore::removeLocked(const std::string& key, std::vector<std::string>& dropped, int& error) {
  load();
  auto it = secrets_.find(key);
  if (it == secrets_.end()) {
    // A store that does not open may still hold the secret, sealed: it goes whole (it gives
    // nothing back to anyone), and what this run keeps is written after it.
    if (!lost_ || !files::standsAsFile(storePath(folder_))) return true;
    // One reached through a link out of the home is not this home's store, and is left as it is.
    if (!files::removeFileInHome(storePath(folder_))) return errno == ELOOP || errno == EPERM;
    dropped = saveAfterRemoval(error);
    return true;
  }
  std::string secret = std::move(it->second);
  secrets_.erase(it);
  if (saveWithout(dropped, error)) {
    cleanse(secret);
    return true;
  }
  secrets_[key] = std::move(secret);
  return false;
}

}  // namespace base
