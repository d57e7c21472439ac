#pragma once
// The menu both find-colleagues screens show: the colleagues of the same department,
// hospital and city (section 0, in the order of their kinds) and the phone's address book
// (section 1). Each row opens its own screen.

#include <memory>
#include <string>
#include <vector>

#include "ui/IndexPath.h"

namespace ui {
class TableView;
class TableViewCell;
class ViewController;
}  // namespace ui

namespace FindColleaguesMenu {

inline constexpr double kRowHeight = 44;

// "同科室", "同医院", "同城医友".
std::vector<std::string> topTitles();
// "通讯录/导入通讯录".
std::vector<std::string> midTitles();
// A menu row of `table` showing the title.
std::shared_ptr<ui::TableViewCell> menuCell(ui::TableView& table, const std::string& title);
// The colleague list whose kind is the row (`areaType` 0, 1, 2), or the address book in
// add mode; nothing for any other row.
std::shared_ptr<ui::ViewController> screenForRow(const ui::IndexPath& path);

}  // namespace FindColleaguesMenu
