/*
 * Holds the state of push registration in memory and one random identifier on disk. The first
 * non-empty device token creates the identifier file, and later tokens leave it alone. The
 * identifier is given out only while a token is held, so a new process must register its token
 * before it can read the stored one.
 */
#include "services/Push.h"

#include <random>

#include "base/Dispatch.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/ReadLimits.h"
#include "base/SandboxScoped.h"

namespace services {

namespace {

std::string newIdentifier() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device random;
  std::string id;
  // Sixteen divides the range of random_device evenly, so each hex digit is equally likely; 24 of
  // them carry 96 bits.
  for (int i = 0; i < 24; ++i) id.push_back(kHex[random() % 16]);
  return id;
}

}  // namespace

std::shared_ptr<Push> Push::shared() {
  static base::SandboxScoped<Push> scoped;
  return scoped.get([] { return std::shared_ptr<Push>(new Push()); });
}

std::filesystem::path Push::registrationFile() const { return base::paths::library() / "PushRegistration"; }

void Push::registerForRemoteNotificationTypes(int types, std::vector<std::string> categories) {
  // Bits outside the three known kinds are dropped: 13 (8 + 4 + 1) is kept as 5, Alert and Badge.
  types_ = types & (Badge | Sound | Alert);
  categories_ = std::move(categories);
}

void Push::setupWithOption(const base::Value& launchOptions) {
  setUp_ = true;
  launchOptions_ = launchOptions;
}

void Push::registerDeviceToken(const std::string& token) {
  deviceToken_ = token;
  // An existing file is never rewritten, which keeps the identifier the same when the token
  // changes.
  if (token.empty() || base::files::exists(registrationFile())) return;
  if (!base::files::writeAtomically(registrationFile(), newIdentifier()))
    base::logError() << "push: cannot store the registration identifier";
}

std::string Push::registrationID() const {
  if (deviceToken_.empty()) return {};
  return base::files::read(registrationFile(), base::files::SizeCap::Record).value_or("");
}

void Push::setTags(const std::set<std::string>& tags, const std::string& alias, TagsCompletion completion) {
  // The code is read once, so the completion reports the result that decided whether the tags were
  // stored, even if the setting changes before it runs.
  const int code = tagsResult_;
  if (code == kSuccess) {
    tags_ = tags;
    alias_ = alias;
  }
  if (!completion) return;
  base::dispatch::async(base::dispatch::mainQueue(),
                        [completion = std::move(completion), code, tags, alias] { completion(code, tags, alias); });
}

void Push::handleRemoteNotification(const base::Value& payload) { received_.push_back(payload); }

}  // namespace services
