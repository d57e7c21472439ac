#include "Tool/CommonTool.h"

#include <utility>
#include <vector>

#include "ui/Application.h"

namespace {

// A scalar as changeType() gives it; containers start empty and are filled by clean().
base::Value shallowClean(const base::Value& value) {
  if (value.is_object()) return base::Value::object();
  if (value.is_array()) return base::Value::array();
  if (value.is_null() || value.is_discarded()) return "";
  return value;
}

// Cleans `source` into `target` (an empty container of the same kind) without recursion,
// so a reply nested a million levels deep cannot overflow the stack. Each container is
// filled whole before pointers into it are taken, so none of them moves afterwards.
void clean(const base::Value& source, base::Value& target) {
  std::vector<std::pair<const base::Value*, base::Value*>> pending{{&source, &target}};
  while (!pending.empty()) {
    auto [from, to] = pending.back();
    pending.pop_back();
    if (from->is_object()) {
      // The source's keys are unique, so they are appended without the map's linear
      // look-up per key, which would make a wide object quadratic.
      auto& members = to->get_ref<base::Value::object_t&>();
      members.reserve(from->size());
      for (const auto& [key, child] : from->items()) members.emplace_back(key, shallowClean(child));
      auto target = members.begin();
      for (const auto& [key, child] : from->items()) {
        if (child.is_structured()) pending.emplace_back(&child, &target->second);
        ++target;
      }
    } else {
      for (const auto& child : *from) to->push_back(shallowClean(child));
      for (std::size_t i = 0; i < from->size(); ++i)
        if ((*from)[i].is_structured()) pending.emplace_back(&(*from)[i], &(*to)[i]);
    }
  }
}

}  // namespace

base::Value CommonTool::nullDic(const base::Value& dictionary) {
  auto result = base::Value::object();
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
  if (value.is_structured()) clean(value, result);
  return result;
}

int CommonTool::backAlertViewNumber() { return static_cast<int>(ui::Application::shared().standingAlertCount()); }
