/*
 * Offers share targets in a sheet, records each share and reports its result later on the main
 * queue. The fixed table ties a target to its application and shown name, and the sheet, the
 * installed check and the posting all look targets up there. A choice in the sheet ends in post(),
 * the same path a direct share takes. No application is opened here: a share is an entry in posts_
 * with a code. URLs that come back are matched by scheme against the configured identifiers.
 */
#include "services/Share.h"

#include <algorithm>

#include "base/Dispatch.h"
#include "base/Log.h"
#include "base/SandboxScoped.h"
#include "base/Settings.h"
#include "services/ShareDelegate.h"
#include "ui/ActionSheet.h"
#include "ui/ActionSheetDelegate.h"
#include "ui/ViewController.h"

namespace services {

namespace {

constexpr const char* kInstalledSetting = "ShareInstalledApplications";

// Target and application are separate because two targets can share one application: installing
// "qq" makes both "qq" and "qzone" available.
struct KnownTarget {
  const char* target;
  const char* application;
  const char* name;
};
constexpr KnownTarget kTargets[] = {
    {Share::kSina, Share::kSinaApp, "新浪微博"},       {Share::kQzone, Share::kQQApp, "QQ空间"},
    {Share::kQQ, Share::kQQApp, "QQ"},                 {Share::kWechatSession, Share::kWechatApp, "微信好友"},
    {Share::kWechatTimeline, Share::kWechatApp, "微信朋友圈"},
};

// The pointer leads into the static table, so it stays valid for the whole run; null means an
// unknown target.
const KnownTarget* find(const std::string& target) {
  for (const auto& known : kTargets)
    if (target == known.target) return &known;
  return nullptr;
}

}  // namespace

// The sheet on screen: what it shares, where, and whom to tell.
class Share::Sheet : public ui::ActionSheetDelegate {
 public:
  // Share owns this object through sheet_, so the pointer back to it is weak to avoid a cycle.
  Sheet(std::weak_ptr<Share> share, std::weak_ptr<ui::ViewController> controller, ShareContent content,
        std::vector<std::string> targets, std::weak_ptr<ShareDelegate> delegate)
      : share_(std::move(share)), controller_(std::move(controller)), content_(std::move(content)),
        targets_(std::move(targets)), delegate_(std::move(delegate)) {}

  void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override {
    auto share = share_.lock();
    if (!share) return;
    const int first = sheet.firstOtherButtonIndex();
    // Button indexes count from the first target button, so with that at 1, index 3 is
    // targets_[2]. Cancel and any index outside the list count as closing the sheet without a
    // share.
    const int chosen = index - first;
    if (index == sheet.cancelButtonIndex() || first < 0 || chosen < 0 || chosen >= static_cast<int>(targets_.size())) {
      if (auto delegate = delegate_.lock()) delegate->didCloseShareSheet();
      return;
    }
    // The completion runs later from the main queue, so it takes its own weak copy of the delegate
    // and does not touch this object, which a newer sheet may have replaced by then.
    std::weak_ptr<ShareDelegate> delegate = delegate_;
    share->post(targets_[static_cast<std::size_t>(chosen)], content_, controller_.lock(), [delegate](const ShareResponse& r) {
      if (auto d = delegate.lock()) d->didFinishShare(r);
    });
  }

 private:
  std::weak_ptr<Share> share_;
  std::weak_ptr<ui::ViewController> controller_;
  ShareContent content_;
  std::vector<std::string> targets_;
  std::weak_ptr<ShareDelegate> delegate_;
};

std::shared_ptr<Share> Share::shared() {
  static base::SandboxScoped<Share> scoped;
  return scoped.get([] { return std::shared_ptr<Share>(new Share()); });
}

Share::~Share() = default;

void Share::setWeChat(const std::string& appId, const std::string& appSecret, const std::string& url) {
  weChat_ = {appId, appSecret, url};
}

void Share::setQQ(const std::string& appId, const std::string& appKey, const std::string& url) {
  qq_ = {appId, appKey, url};
}

void Share::setToast(bool hidden, int position) {
  toastHidden_ = hidden;
  toastPosition_ = position;
}

void Share::setTargetData(const std::string& target, const std::string& title, const std::string& url) {
  // Both values are replaced together; an empty one sets no override, and post() then keeps the
  // content's own.
  targetData_[target] = {title, url};
}

Share::TargetData Share::targetData(const std::string& target) const {
  auto it = targetData_.find(target);
  return it == targetData_.end() ? TargetData{} : it->second;
}

std::string Share::displayName(const std::string& target) {
  const auto* known = find(target);
  return known ? known->name : "";
}

void Share::setApplicationInstalled(const std::string& application, bool installed) {
  // The first override copies the setting into a set, so that changing one application leaves the
  // others as configured. From then on isInstalled() reads the set alone and later changes to the
  // setting have no effect.
  if (!installed_) {
    installed_.emplace();
    for (const auto& app : base::Settings::shared().value(kInstalledSetting))
      if (app.is_string()) installed_->insert(app.get<std::string>());
  }
  if (installed)
    installed_->insert(application);
  else
    installed_->erase(application);
}

bool Share::isInstalled(const std::string& target) const {
  const auto* known = find(target);
  if (!known) return false;
  if (installed_) return installed_->count(known->application) > 0;
  for (const auto& app : base::Settings::shared().value(kInstalledSetting))
    if (app.is_string() && app.get<std::string>() == known->application) return true;
  return false;
}

std::shared_ptr<ui::ActionSheet> Share::presentShareSheet(const std::shared_ptr<ui::ViewController>& controller,
                                                          const std::string& appKey, const ShareContent& content,
                                                          const std::vector<std::string>& targets,
                                                          std::weak_ptr<ShareDelegate> delegate) {
  if (!appKey.empty()) appKey_ = appKey;
  std::vector<std::string> shown;
  for (const auto& target : targets) {
    if (!find(target)) continue;
    // Only targets named in hideNotInstalledPlatforms are left out when their application is
    // missing. Others still get a button, and choosing one ends with kNotInstalled.
    const bool hidden = std::find(hiddenWhenMissing_.begin(), hiddenWhenMissing_.end(), target) != hiddenWhenMissing_.end();
    if (hidden && !isInstalled(target)) continue;
    shown.push_back(target);
  }
  std::vector<std::string> titles;
  for (const auto& target : shown) titles.push_back(displayName(target));
  // The delegate object gets the filtered list, not the caller's, because button positions must
  // match its entries. The sheet_ member keeps it alive until the next sheet takes its place.
  sheet_ = std::make_shared<Sheet>(weak_from_this(), controller, content, shown, std::move(delegate));
  auto sheet = ui::ActionSheet::create(kSheetTitle, sheet_, kCancelTitle, "", titles);
  if (controller) sheet->showInView(controller->view());
  return sheet;
}

void Share::post(const std::string& target, const ShareContent& content,
                 const std::shared_ptr<ui::ViewController>& controller,
                 std::function<void(const ShareResponse&)> completion) {
  // The post starts with the configured result code, and the checks below replace it when the
  // share is refused. A refused share keeps the content as it was given.
  Post post{target, content, controller != nullptr, resultCode_};
  const auto* known = find(target);
  if (!known) {
    post.code = kUnknownTarget;
  } else if (!isInstalled(target)) {
    post.code = kNotInstalled;
  } else if (target != kSina) {
    // Sina Weibo takes the text alone (it carries its own link); the others a titled link.
    TargetData data = targetData(target);
    // A link is chosen in three steps: the target's own, then the content's, then the one
    // configured for the application. With no target link and an empty content link, "wxtimeline"
    // takes the WeChat url and "qzone" the QQ one.
    if (!data.title.empty()) post.content.title = data.title;
    if (!data.url.empty()) post.content.url = data.url;
    if (post.content.url.empty())
      post.content.url = known->application == std::string(kWechatApp) ? weChat_.url : qq_.url;
  }
  if (post.code != kSuccess) base::logInfo() << "share: to " << target << " ended with " << post.code;
  // Refused shares are recorded as well, with their code, and before the completion is queued.
  posts_.push_back(post);
  if (!completion) return;
  // The completion is queued, not called here, and owns copies of all it needs, since the
  // arguments may be gone when it runs.
  base::dispatch::async(base::dispatch::mainQueue(), [completion = std::move(completion), r = ShareResponse{target, post.code}] {
    completion(r);
  });
}

bool Share::handleOpenURL(const std::string& url) {
  const auto colon = url.find("://");
  if (colon == std::string::npos) return false;
  const std::string scheme = url.substr(0, colon);
  const bool ours = (!weChat_.appId.empty() && scheme == weChat_.appId) ||
                    (!qq_.appId.empty() && scheme == "tencent" + qq_.appId) ||
                    (!appKey_.empty() && scheme == "wb" + appKey_);
  if (ours) handledURLs_.push_back(url);
  return ours;
}

}  // namespace services
