/*
 * Asks the club host for the newest version and turns the reply into a Version: versionOf runs as
 * the callback of an answered request, while a failed one reaches the same done through
 * ApiReply::failing.
 */
#include "Shell/ShellApi.h"

#include "Tool/ApiPaths.h"
#include "Tool/ApiReply.h"
#include "base/Settings.h"
#include "base/Value.h"
#include "net/OperationManager.h"

namespace {

ApiAnswer<ShellApi::Version> versionOf(const base::Value& reply) {
  ShellApi::Version version;
  // A currentVersion sent as a number leaves the optional unset, yet the answer still counts as
  // accepted.
  if (const base::Value& current = base::member(reply, "currentVersion"); current.is_string())
    version.currentVersion = current.get<std::string>();
  version.versionInfo = base::stringMember(reply, "versionInfo");
  version.isforceUpdate = base::boolValue(base::member(reply, "isforceUpdate"));
  return ApiAnswer<ShellApi::Version>::accepted(version);
}

}  // namespace

void ShellApi::checkVersion(ApiDone<Version> done) {
  const std::string url = ApiPaths::onHost(base::Settings::shared().clubHostURL(), ApiPaths::kClubScript);
  base::Value parameters = base::Value::object();
  parameters["command"] = "update_versions_ios";
  net::OperationManager::create()->GET(url, parameters, ApiReply::answering<Version>(done, versionOf),
                                       ApiReply::failing(done));
}
