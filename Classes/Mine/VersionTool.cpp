/*
 * Looks up the store's version and page address, and opens that page when the version is higher
 * than the installed one. updateVersion() builds on getVersionFromiTunes(), which stores both
 * fields before calling back, so the address it then reads belongs to the version just compared.
 * The caller must keep the tool alive until the answer arrives: the request holds it weakly, and
 * `done` is not called once it is gone.
 */
#include "Mine/VersionTool.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "Mine/MineApi.h"
#include "base/CheckedNumber.h"
#include "base/Settings.h"
#include "ui/Application.h"

namespace {

// The dot-separated numbers of a version; a part that is no number counts as 0.
std::vector<unsigned long long> versionNumbers(const std::string& version) {
  std::vector<unsigned long long> numbers;
  std::size_t at = 0;
  // With `<=` an empty last part still counts: "1." gives 1 and 0, and an empty string gives a
  // single 0.
  while (at <= version.size()) {
    std::size_t end = version.find('.', at);
    if (end == std::string::npos) end = version.size();
    const std::string_view part = std::string_view(version).substr(at, end - at);
    numbers.push_back(base::checkedNumber<unsigned long long>(part, base::NumberReading::Leading).value_or(0));
    at = end + 1;
  }
  return numbers;
}

}  // namespace

std::optional<std::pair<std::string, std::string>> VersionTool::readLookup(const base::Value& reply) {
  const base::Value& results = base::member(reply, "results");
  if (!results.is_array() || results.empty()) return std::nullopt;
  const base::Value& first = results.front();
  const base::Value& version = base::member(first, "version");
  if (!version.is_string() || version.get<std::string>().empty()) return std::nullopt;
  const base::Value& url = base::member(first, "trackViewUrl");
  // An address that is no string becomes empty, which updateVersion() takes as nothing to open.
  return std::pair(version.get<std::string>(), url.is_string() ? url.get<std::string>() : std::string());
}

int VersionTool::compareVersions(const std::string& a, const std::string& b) {
  const auto left = versionNumbers(a);
  const auto right = versionNumbers(b);
  // Runs to the longer length and fills the shorter with zeros: "1.2" equals "1.2.0", while "1.10"
  // against "1.9" is decided by 10 over 9 and gives 1.
  for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
    const unsigned long long l = i < left.size() ? left[i] : 0;
    const unsigned long long r = i < right.size() ? right[i] : 0;
    if (l != r) return l < r ? -1 : 1;
  }
  return 0;
}

void VersionTool::getVersionFromiTunes(std::function<void(std::optional<std::string> version)> done) {
  std::weak_ptr<VersionTool> weak = weak_from_this();
  MineApi::storeLookup([weak, done = std::move(done)](const ApiAnswer<base::Value>& answer) {
    auto self = weak.lock();
    if (!self) return;
    const auto found = answer.isAccepted() ? readLookup(answer.value()) : std::nullopt;
    if (found) {
      self->iTunesVersion_ = found->first;
      self->trackViewUrl_ = found->second;
    }
    if (done) done(found ? std::optional(found->first) : std::nullopt);
  });
}

void VersionTool::updateVersion(std::function<void(bool opened)> done) {
  std::weak_ptr<VersionTool> weak = weak_from_this();
  getVersionFromiTunes([weak, done = std::move(done)](std::optional<std::string> version) {
    auto self = weak.lock();
    // `self` is tested first because the later terms read through it.
    const bool newer = self && version && compareVersions(*version, base::Settings::shared().version()) > 0 &&
                       !self->trackViewUrl_.empty();
    const bool opened = newer && ui::Application::shared().openURL(self->trackViewUrl_);
    if (done) done(opened);
  });
}
