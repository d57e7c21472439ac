#pragma once
// The social-share service: its configuration (application key, Sina Weibo sign-on,
// WeChat and QQ identifiers, targets hidden when their application is missing, the
// completion toast), per-target titles and links, a share sheet over a screen, direct
// shares to one target and the hand-back from the target applications. A share to a
// target whose application is not installed is refused; one to an installed target
// completes on the main queue with kSuccess (or the failure code set for tests).
// Which applications are installed comes from the setting ShareInstalledApplications
// (a list of "wechat", "qq", "sina") unless a test sets it.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/ShareContent.h"

namespace ui {
class ActionSheet;
class ViewController;
}

namespace services {

class ShareDelegate;

class Share : public std::enable_shared_from_this<Share> {
 public:
  // Targets.
  static constexpr const char* kSina = "sina";
  static constexpr const char* kQzone = "qzone";
  static constexpr const char* kQQ = "qq";
  static constexpr const char* kWechatSession = "wxsession";
  static constexpr const char* kWechatTimeline = "wxtimeline";
  // Their applications.
  static constexpr const char* kWechatApp = "wechat";
  static constexpr const char* kQQApp = "qq";
  static constexpr const char* kSinaApp = "sina";
  // Response codes.
  static constexpr int kSuccess = 200;
  static constexpr int kUnknownTarget = 404;
  static constexpr int kFailed = 500;
  static constexpr int kNotInstalled = 501;
  static constexpr const char* kSheetTitle = "分享到";
  static constexpr const char* kCancelTitle = "取消";

  struct WeChatSettings {
    std::string appId, appSecret, url;
  };
  struct QQSettings {
    std::string appId, appKey, url;
  };
  struct TargetData {
    std::string title, url;
  };
  // A share as it went out: the target, the content with its title and link resolved,
  // whether a screen presented it, and the code it ended with.
  struct Post {
    std::string target;
    ShareContent content;
    bool presented = false;
    int code = 0;
  };

  static std::shared_ptr<Share> shared();
  ~Share();

  void setAppKey(const std::string& key) { appKey_ = key; }
  const std::string& appKey() const { return appKey_; }
  void openSinaSSO(const std::string& redirectURL) { sinaRedirect_ = redirectURL; }
  const std::optional<std::string>& sinaRedirectURL() const { return sinaRedirect_; }
  void setWeChat(const std::string& appId, const std::string& appSecret, const std::string& url);
  const WeChatSettings& weChat() const { return weChat_; }
  void setQQ(const std::string& appId, const std::string& appKey, const std::string& url);
  const QQSettings& qq() const { return qq_; }
  void hideNotInstalledPlatforms(const std::vector<std::string>& targets) { hiddenWhenMissing_ = targets; }
  const std::vector<std::string>& hiddenWhenMissing() const { return hiddenWhenMissing_; }
  // The toast shown after a share: hidden or not, and where it stands.
  void setToast(bool hidden, int position);
  bool toastHidden() const { return toastHidden_; }
  int toastPosition() const { return toastPosition_; }

  // The title and link a share to `target` carries, over the content's own.
  void setTargetData(const std::string& target, const std::string& title, const std::string& url);
  TargetData targetData(const std::string& target) const;

  bool isInstalled(const std::string& target) const;
  bool isWeChatInstalled() const { return isInstalled(kWechatSession); }
  bool isQQInstalled() const { return isInstalled(kQQ); }
  // The name a target is shown under; "" for a target the service does not know.
  static std::string displayName(const std::string& target);

  // The sheet over `controller`'s view: the targets in the given order, leaving out
  // unknown ones and the hidden ones whose application is missing, then a cancel
  // button. Choosing a target shares `content` to it; the delegate hears the end.
  std::shared_ptr<ui::ActionSheet> presentShareSheet(const std::shared_ptr<ui::ViewController>& controller,
                                                     const std::string& appKey, const ShareContent& content,
                                                     const std::vector<std::string>& targets,
                                                     std::weak_ptr<ShareDelegate> delegate);
  // Shares `content` to one target, presented over `controller` (may be null).
  void post(const std::string& target, const ShareContent& content,
            const std::shared_ptr<ui::ViewController>& controller, std::function<void(const ShareResponse&)> completion);
  // A URL handed back by a target application: true when it belongs to a configured
  // target (the WeChat identifier, "tencent" and the QQ identifier, or "wb" and the
  // application key as its scheme).
  bool handleOpenURL(const std::string& url);

  const std::vector<Post>& posts() const { return posts_; }
  const std::vector<std::string>& handledURLs() const { return handledURLs_; }

  // Settable: which applications are installed, and the code shares end with.
  void setApplicationInstalled(const std::string& application, bool installed);
  void setResultCode(int code) { resultCode_ = code; }

 private:
  class Sheet;
  Share() = default;

  std::string appKey_;
  std::optional<std::string> sinaRedirect_;
  WeChatSettings weChat_;
  QQSettings qq_;
  std::vector<std::string> hiddenWhenMissing_;
  bool toastHidden_ = false;
  int toastPosition_ = 0;
  std::map<std::string, TargetData> targetData_;
  std::optional<std::set<std::string>> installed_;
  int resultCode_ = kSuccess;
  std::vector<Post> posts_;
  std::vector<std::string> handledURLs_;
  std::shared_ptr<Sheet> sheet_;
};

}  // namespace services
