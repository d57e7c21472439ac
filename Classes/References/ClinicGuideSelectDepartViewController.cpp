/*
 * Shows a two-level list out of one flat vector. The accepted reply is kept whole in
 * `dataSource_`, while `sortedDataSource_` holds just the rows on show: the first-level entries,
 * with the children of an open one spliced in right behind it. A tap either opens or closes such a
 * row or hands an id to the caller and leaves the screen. The table reads its count and cells from
 * the vector, so a change of the vector is followed by a reload.
 */
#include "References/ClinicGuideSelectDepartViewController.h"

#include "References/ClinicDepartSecondTableViewCell.h"
#include "References/ClinicGuideSelectDepartTableViewCell.h"
#include "References/ReferencesApi.h"
#include "References/ReferencesKeys.h"
#include "References/ReferencesTexts.h"
#include "Tool/ScreenMessage.h"
#include "services/Analytics.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

namespace {

// The event of a first-level row's tap, by its name; none for other names.
const char* eventOf(const std::string& name) {
  if (name == "内科") return "Internalmedicine";
  if (name == "外科") return "Surgery";
  if (name == "其他") return "else";
  return nullptr;
}

// Accepts an id or name sent as a string or as a number, so 12 and "12" both give "12"; a value of
// another type gives an empty text.
std::string textOf(const base::Value& entry, const char* key) {
  const base::Value& value = base::member(entry, key);
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number()) return value.dump();
  return {};
}

}  // namespace

void ClinicGuideSelectDepartViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(ReferencesTexts::Departments::kTitle);
  auto self = selfAs<ClinicGuideSelectDepartViewController>();
  tableView_ = ui::TableView::create(view()->bounds());
  tableView_->setTableFooterView(ui::View::create());
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tableView_);
  std::weak_ptr<ClinicGuideSelectDepartViewController> weak = self;
  // The answer may come after the screen was left; the weak pointer lets it go by then, and the
  // request doesn't keep the screen alive.
  ReferencesApi::guideOffices([weak](const ApiAnswer<base::Value>& answer) {
    if (auto screen = weak.lock()) screen->received(answer);
  });
}

void ClinicGuideSelectDepartViewController::received(const ApiAnswer<base::Value>& answer) {
  if (ScreenMessage::showNotAccepted(answer)) return;
  dataSource_ = answer.value();
  sortedDataSource_.clear();
  for (const auto& entry : dataSource_)
    sortedDataSource_.push_back({textOf(entry, "id"), textOf(entry, "name"),
                                 ClinicGuideSelectDepartModel::kFirstLevel, false});
  tableView_->reloadData();
}

int ClinicGuideSelectDepartViewController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(sortedDataSource_.size());
}

std::shared_ptr<ui::TableViewCell> ClinicGuideSelectDepartViewController::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
  const auto& row = sortedDataSource_.at(static_cast<std::size_t>(path.row));
  // Whatever is not marked first level is drawn as a child; `toggle` relies on the same split when
  // it looks for the end of a group.
  if (row.type == ClinicGuideSelectDepartModel::kFirstLevel)
    return ClinicGuideSelectDepartTableViewCell::dequeue(table, row.name);
  return ClinicDepartSecondTableViewCell::dequeue(table, row.name);
}

std::optional<double> ClinicGuideSelectDepartViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                                     const ui::IndexPath&) {
  return kRowHeight;
}

void ClinicGuideSelectDepartViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= sortedDataSource_.size()) return;
  const std::size_t row = static_cast<std::size_t>(path.row);
  // A copy, so that the id passed on to `handBack` doesn't depend on the vector while the receiver
  // runs.
  const ClinicGuideSelectDepartModel model = sortedDataSource_[row];
  if (const char* event = eventOf(model.name)) services::Analytics::shared()->event(event);
  // The "all" row is first level too but has nothing to open, so it falls through and is handed
  // back like a child.
  if (model.type == ClinicGuideSelectDepartModel::kFirstLevel && model.id != ReferencesKeys::kAllDepartments) {
    toggle(row);
    return;
  }
  handBack(model.id);
}

void ClinicGuideSelectDepartViewController::toggle(std::size_t row) {
  auto& model = sortedDataSource_[row];
  if (model.open) {
    model.open = false;
    std::size_t end = row + 1;
    // The group ends at the next first-level row or at the end of the list. With A (open), a1, a2,
    // B and `row` 0, `end` stops at 3 and rows 1 and 2 go; a row opened without children erases an
    // empty range.
    while (end < sortedDataSource_.size() && sortedDataSource_[end].type != ClinicGuideSelectDepartModel::kFirstLevel)
      ++end;
    sortedDataSource_.erase(sortedDataSource_.begin() + static_cast<std::ptrdiff_t>(row + 1),
                            sortedDataSource_.begin() + static_cast<std::ptrdiff_t>(end));
  } else {
    model.open = true;
    // Inserting can move the vector's storage and leave `model` dangling, so the name is copied
    // and `open` is set before the loop; `model` must not be used after the first insert.
    const std::string name = model.name;
    std::size_t at = row + 1;
    for (const auto& entry : dataSource_) {
      if (textOf(entry, "name") != name) continue;
      const base::Value& children = base::member(entry, "list");
      if (!children.is_array()) continue;
      for (const auto& child : children) {
        if (!child.is_object()) continue;
        // `at` moves on with each insert, which keeps the children in the reply's order: for row 2
        // they land at 3, 4, 5. Inserting at a fixed place would turn them round.
        sortedDataSource_.insert(sortedDataSource_.begin() + static_cast<std::ptrdiff_t>(at++),
                                 {textOf(child, "id"), textOf(child, "name"),
                                  ClinicGuideSelectDepartModel::kSecondLevel, false});
      }
    }
  }
  tableView_->reloadData();
}

void ClinicGuideSelectDepartViewController::handBack(const std::string& id) {
  if (!backStr_) return;
  // The receiver runs before the pop, so the guide list has already asked for the new department
  // when it comes back into view.
  backStr_(id);
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
