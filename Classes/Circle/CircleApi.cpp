#include "Circle/CircleApi.h"

#include <memory>

#include "Tool/ApiOperationManager.h"
#include "Tool/ApiPaths.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSign.h"
#include "base/Settings.h"

namespace {
// The real-name feed.
constexpr const char* kRealName = "1";
constexpr int kFromShare = 3;
constexpr int kSourceWithItem = 1;
constexpr int kSourceWithoutItem = 2;
}  // namespace

void CircleApi::shareLink(const std::string& pid, const SharedLink& share, ApiDone<bool> done) {
  const std::string bind = pid + kRealName;
  base::Value parameters = base::Value::object();
  parameters["a"] = "dynamic";
  parameters["m"] = "dynamic_add";
  parameters["userid"] = pid;
  parameters["bind"] = bind;
  parameters["type"] = 1;
  parameters["sign"] = ApiSign::bind(bind);
  parameters["content"] = share.comment;
  parameters["image"] = "";
  parameters["source"] = kFromShare;
  parameters["share_source"] = share.itemId.empty() ? kSourceWithoutItem : kSourceWithItem;
  parameters["share_link"] = share.link;
  parameters["share_img"] = share.imageUrl;
  parameters["share_title"] = share.title;
  ApiOperationManager::manager()->POST(
      base::Settings::shared().apiBaseURL() + std::string(ApiPaths::kIndex), parameters, {},
      [done](const std::shared_ptr<net::HttpTask>&, const base::Value&) {
        if (done) done(ApiAnswer<bool>::accepted(true));
      },
      ApiReply::failing(done));
}
