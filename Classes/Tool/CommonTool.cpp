/*
 * Gathers stateless helpers that screens call on their own. The null clean-up is the one part with
 * several steps: nullDic(), nullArr() and changeType() make the outer container and clean() fills
 * it through a work list, with shallowClean() converting one value at a time. The rest test text,
 * ask the system about permissions and alerts, or look up a view's controller or a file's size.
 */
#include "Tool/CommonTool.h"

#include <utility>
#include <vector>

#include "Tool/NSStringZV.h"
#include "base/Text.h"
#include "media/Camera.h"
#include "media/PhotoLibrary.h"
#include "ui/Application.h"
#include "ui/Device.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace {

// A scalar as changeType() gives it; containers start empty and are filled by clean().
base::Value shallowClean(const base::Value& value) {
  if (value.is_object()) return base::Value::object();
  if (value.is_array()) return base::Value::array();
  // A discarded value, the mark of a failed parse, is treated like null.
  if (value.is_null() || value.is_discarded()) return "";
  return value;
}

// Cleans `source` into `target` (an empty container of the same kind) without recursion,
// so a reply nested a million levels deep cannot overflow the stack. Each container is
// filled whole before pointers into it are taken, so none of them moves afterwards.
void clean(const base::Value& source, base::Value& target) {
  // Pairs still to be filled, source beside its empty copy. For {"a": null, "b": [null]} the first
  // round writes {"a": "", "b": []} and queues b; the second turns b into [""].
  std::vector<std::pair<const base::Value*, base::Value*>> pending{{&source, &target}};
  while (!pending.empty()) {
    auto [from, to] = pending.back();
    pending.pop_back();
    if (from->is_object()) {
      auto& members = to->get_ref<base::Value::object_t&>();
      members.reserve(from->size());
      for (const auto& [key, child] : from->items()) members.emplace(key, shallowClean(child));
      // Source and copy hold the same keys in the same order, so one iterator steps along with the
      // source loop; it must advance for scalars too, or children would land under the wrong key.
      auto target = members.begin();
      for (const auto& [key, child] : from->items()) {
        if (child.is_structured()) pending.emplace_back(&child, &target->second);
        ++target;
      }
    } else {
      for (const auto& child : *from) to->push_back(shallowClean(child));
      // A second loop, since push_back may move earlier elements and leave queued pointers
      // dangling.
      for (std::size_t i = 0; i < from->size(); ++i)
        if ((*from)[i].is_structured()) pending.emplace_back(&(*from)[i], &(*to)[i]);
    }
  }
}

}  // namespace

base::Value CommonTool::nullDic(const base::Value& dictionary) {
  auto result = base::Value::object();
  // The type test matters: clean() treats whatever is not an object as an array.
  if (dictionary.is_object()) clean(dictionary, result);
  return result;
}

base::Value CommonTool::nullArr(const base::Value& array) {
  auto result = base::Value::array();
  if (array.is_array()) clean(array, result);
  return result;
}

base::Value CommonTool::changeType(const base::Value& value) {
  auto result = shallowClean(value);
  // For a container, shallowClean() has just made the empty one of the same kind that clean()
  // expects; a scalar is already finished.
  if (value.is_structured()) clean(value, result);
  return result;
}

int CommonTool::backAlertViewNumber() { return static_cast<int>(ui::Application::shared().standingAlertCount()); }

bool CommonTool::isBlankString(const base::Value& value) {
  if (value.is_null()) return true;
  // Numbers, booleans, objects and arrays, even empty ones, are not blank. The type test must come
  // before the string is taken out.
  return value.is_string() && isBlankString(value.get_ref<const std::string&>());
}

bool CommonTool::isBlankString(const std::string& text) {
  return base::text::isBlank(text);
}

// True means that no special character was found: "ab1" gives true, "a_b" false.
bool CommonTool::checkStrIsSpecial(std::string_view text) {
  // Any byte outside ASCII belongs to a character that is no letter or digit of the rule.
  for (char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

// Looks at the characters and not at the length, so "7" passes as well.
bool CommonTool::checkPhoneStr(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool CommonTool::stringContainsEmoji(std::string_view text) { return NSStringZV::stringContainsEmoji(text); }

namespace {

bool refused(media::AuthorizationStatus status) {
  return status == media::AuthorizationStatus::Restricted || status == media::AuthorizationStatus::Denied;
}

}  // namespace

bool CommonTool::isAllowPhoto() { return !refused(media::PhotoLibrary::shared()->authorizationStatus()); }

bool CommonTool::isAllowTakePhoto() { return !refused(media::Camera::authorizationStatus()); }

bool CommonTool::isSystemVersioniOS8() { return ui::Device::current().systemVersionNumber() >= 8.0; }

bool CommonTool::isAllowedNotification() {
  auto& application = ui::Application::shared();
  // The two registration forms keep their settings apart, so the version picks which one to ask;
  // zero means no kind of notice is enabled.
  if (isSystemVersioniOS8()) return application.currentUserNotificationTypes() != 0;
  return application.enabledRemoteNotificationTypes() != 0;
}

std::shared_ptr<ui::ViewController> CommonTool::findNearsetViewController(const std::shared_ptr<ui::View>& view) {
  // The view itself is skipped: passing a screen's root view finds the controller of a screen
  // around it, or null. A null view gives null as well.
  for (auto current = view ? view->superview() : nullptr; current; current = current->superview())
    if (auto controller = current->viewController()) return controller;
  return nullptr;
}

std::uint64_t CommonTool::fileSizeForPath(const std::filesystem::path& path) {
  std::error_code error;
  // The error_code form reports failure without throwing and then returns the largest value, which
  // is why the error is tested before the size is used.
  const auto size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<std::uint64_t>(size);
}
