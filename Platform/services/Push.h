#pragma once
// The push service as the application sees it: it registers for kinds of notice,
// takes the device token, gives the device a registration identifier (made once
// per sandbox and kept under Library/), tags the device with tags and an alias,
// and is handed the notices that arrive. Everything it is told is kept for tests.

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Value.h"

namespace services {

class Push : public std::enable_shared_from_this<Push> {
 public:
  // Kinds of notice, combined as a mask.
  enum NoticeType : int { Badge = 1 << 0, Sound = 1 << 1, Alert = 1 << 2 };
  static constexpr int kSuccess = 0;

  using TagsCompletion = std::function<void(int code, const std::set<std::string>& tags, const std::string& alias)>;

  static std::shared_ptr<Push> shared();

  void registerForRemoteNotificationTypes(int types, std::vector<std::string> categories = {});
  void setupWithOption(const base::Value& launchOptions);
  void registerDeviceToken(const std::string& token);
  // Empty until a device token has been registered; then the same text for the life of the sandbox.
  std::string registrationID() const;
  // Tags the device; the completion comes on the main queue with kSuccess, or the
  // failure code set below, in which case the earlier tags and alias stay.
  void setTags(const std::set<std::string>& tags, const std::string& alias, TagsCompletion completion);
  void handleRemoteNotification(const base::Value& payload);

  int registeredTypes() const { return types_; }
  const std::vector<std::string>& categories() const { return categories_; }
  bool isSetUp() const { return setUp_; }
  const base::Value& launchOptions() const { return launchOptions_; }
  const std::string& deviceToken() const { return deviceToken_; }
  const std::set<std::string>& tags() const { return tags_; }
  const std::string& alias() const { return alias_; }
  const std::vector<base::Value>& receivedNotifications() const { return received_; }

  // Settable: the code the service answers tagging with (kSuccess by default).
  void setTagsResultCode(int code) { tagsResult_ = code; }

 private:
  Push() = default;
  std::filesystem::path registrationFile() const;

  int types_ = 0;
  std::vector<std::string> categories_;
  bool setUp_ = false;
  base::Value launchOptions_;
  std::string deviceToken_;
  std::set<std::string> tags_;
  std::string alias_;
  std::vector<base::Value> received_;
  int tagsResult_ = kSuccess;
};

}  // namespace services
