#include "base/SecureStore.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/ReadLimits.h"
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

// The per-install key, or "" when missing or not a key. A key file found open to
// others is closed to them; what its owner may do with it (read-only, say) stays.
std::string readKey(const fs::path& path) {
  auto bytes = files::read(path, files::SizeCap::Record);
  if (!bytes) return {};
  std::string key;
  if (bytes->size() == kKeyBytes) key.assign(bytes->data(), bytes->size());
  cleanse(*bytes);
  std::error_code ec;
  constexpr fs::perms kOthers = fs::perms::group_all | fs::perms::others_all;
  if (!key.empty() && (fs::status(path, ec).permissions() & kOthers) != fs::perms::none) {
    logOnce(LogLevel::Warning, "securestore-perms:" + path.string(),
            "secure store: " + path.string() + " was open to others; made owner-only");
    fs::permissions(path, kOthers, fs::perm_options::remove, ec);
  }
  return key;
}

}  // namespace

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

  key_ = readKey(keyPath(folder));
  auto bytes = files::read(storePath(folder), files::SizeCap::Record);
  if (!bytes) return;
  const std::string where = storePath(folder).string();
  if (key_.empty()) {
    logOnce(LogLevel::Warning, "securestore-key:" + where,
            "secure store: the key of " + where + " is missing; its secrets cannot be read and will be replaced");
    return;
  }
  Value doc = parseJson(*bytes);
  const Value& entries = member(doc, "entries");
  bool intact = member(doc, "version") == kFormatVersion && entries.is_object();
  if (intact) {
    for (const auto& [name, entry] : entries.items()) {
      const Value& nonce = member(entry, "nonce");
      const Value& sealed = member(entry, "sealed");
      auto nonceBytes = nonce.is_string() ? unhex(nonce.get<std::string>()) : std::nullopt;
      auto sealedBytes = sealed.is_string() ? unhex(sealed.get<std::string>()) : std::nullopt;
      auto plain = nonceBytes && sealedBytes ? open(key_, *nonceBytes, name, *sealedBytes) : std::nullopt;
      if (!plain) {
        intact = false;
        break;
      }
      secrets_[name] = std::move(*plain);
    }
  }
  if (!intact) {
    for (auto& [name, secret] : secrets_) cleanse(secret);
    secrets_.clear();
    logOnce(LogLevel::Warning, "securestore-damaged:" + where,
            "secure store: " + where + " is damaged; read as empty and replaced on the next write");
  }
}

bool SecureStore::save() {
  std::error_code ec;
  files::createDirectories(folder_);
  fs::permissions(folder_, fs::perms::owner_all, ec);
  if (key_.empty()) {
    std::string key;
    if (!randomBytes(key, kKeyBytes) || !files::writeAtomically(keyPath(folder_), key, kOwnerOnly)) {
      cleanse(key);
      logError() << "secure store: cannot make the key in " << folder_.string();
      return false;
    }
    key_ = std::move(key);
  }
  Value entries = Value::object();
  for (const auto& [name, secret] : secrets_) {
    std::string nonce;
    auto sealed = randomBytes(nonce, kNonceBytes) ? seal(key_, nonce, name, secret) : std::nullopt;
    if (!sealed) {
      logError() << "secure store: cannot encrypt " << name;
      return false;
    }
    entries[name] = Value{{"nonce", hex(nonce)}, {"sealed", hex(*sealed)}};
  }
  Value doc{{"version", kFormatVersion}, {"entries", std::move(entries)}};
  return files::writeAtomically(storePath(folder_), doc.dump(), kOwnerOnly);
}

bool SecureStore::set(const std::string& key, std::string_view secret) {
  if (key.empty()) return false;
  std::lock_guard lock(mutex_);
  load();
  std::optional<std::string> previous;
  if (auto it = secrets_.find(key); it != secrets_.end()) previous = it->second;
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

bool SecureStore::remove(const std::string& key) {
  std::lock_guard lock(mutex_);
  load();
  auto it = secrets_.find(key);
  if (it == secrets_.end()) return true;
  std::string secret = std::move(it->second);
  secrets_.erase(it);
  if (save()) {
    cleanse(secret);
    return true;
  }
  secrets_[key] = std::move(secret);
  return false;
}

}  // namespace base
