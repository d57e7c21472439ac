/*
 * Lets the user narrow a job search row by row and then starts it. Each table row pairs a
 * condition with its current choice; tapping one pushes the matching picker, whose callback stores
 * the choice in choices_, rewrites the row's text in arrEdit_ and reloads the table. The search
 * button copies choices_ into JobsApi::Conditions, with " " for what was left open, and pushes the
 * result screen. The rows are filled in viewDidLoad, so a picker's result can be taken only after
 * that.
 */
#include "Jobs/HIghSearchEmployViewSetController.h"

#include <utility>

#include "Jobs/AreaViewController.h"
#include "Jobs/HighSearchEmploySetTableViewCell.h"
#include "Jobs/JobsTexts.h"
#include "Jobs/PositionController.h"
#include "Jobs/SalaryViewController.h"
#include "Jobs/SearchResultController.h"
#include "Tool/ScreenButtons.h"
#include "Tool/UIColorExtension.h"
#include "base/Value.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

namespace {

namespace highSearchTexts = JobsTexts::HighSearch;

constexpr double kFooterHeight = 0.01;

struct RowInfo {
  const char* title;
  const char* list;  // the list picker's resource; null for the two-column pickers
};
// The order must follow the Row values: openPicker reads this table by Row, and arrEdit_ is filled
// from it in the same order and indexed by Row in setDesc. A row moved here alone would get the
// wrong title and picker.
constexpr RowInfo kRows[] = {
    {highSearchTexts::kWorkPlace, nullptr},
    {highSearchTexts::kPosition, nullptr},
    {highSearchTexts::kSalary, highSearchTexts::kSalaryList},
    {highSearchTexts::kStudy, highSearchTexts::kStudyList},
    {highSearchTexts::kWorkYear, highSearchTexts::kWorkYearList},
    {highSearchTexts::kWorkType, highSearchTexts::kWorkTypeList},
    {highSearchTexts::kEnterprise, highSearchTexts::kEnterpriseList},
};

bool blank(const std::optional<std::string>& text) { return !text || text->empty(); }

// The value sent for a condition: " " for a blank one.
std::string sent(std::optional<std::string>& value) {
  // The placeholder is written back into the choice, not only returned, so after a search an open
  // condition holds " ", which no longer counts as blank and is sent as it is the next time.
  if (blank(value)) value = " ";
  return *value;
}

}  // namespace

void HIghSearchEmployViewSetController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(JobsTexts::kHighSearchTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  for (const auto& row : kRows) arrEdit_.push_back({row.title, highSearchTexts::kNoLimit});
  auto self = selfAs<HIghSearchEmployViewSetController>();
  tbSearchBar_ = ui::TableView::create();
  tbSearchBar_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tbSearchBar_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tbSearchBar_);
  searchButton_ =
      ScreenButtons::filledButton(highSearchTexts::kSearchButton, {},
                                  UIColorExtension::colorWithHexString("#0dc3ce").value_or(ui::Color::blackColor()));
  searchButton_->addTarget(self, &HIghSearchEmployViewSetController::searchAction, ui::Control::TouchUpInside);
  view()->addSubview(searchButton_);
  viewDidLayoutSubviews();
  tbSearchBar_->reloadData();
}

void HIghSearchEmployViewSetController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (!tbSearchBar_) return;
  const ui::Rect bounds = view()->bounds();
  // The height comes from the same constants as the height callbacks below, and the button hangs
  // under the table, so a change of row height or row count moves the button too.
  const double tableHeight = kHeaderHeight + kRowHeight * static_cast<int>(RowCount);
  tbSearchBar_->setFrame({0, 0, bounds.width(), tableHeight});
  searchButton_->setFrame({kButtonMargin, tableHeight + kButtonMargin, bounds.width() - 2 * kButtonMargin, kButtonHeight});
}

// ---- The pickers' results ----

void HIghSearchEmployViewSetController::setDesc(Row row, const Text& text) {
  // A blank choice brings back the no-limit text. at() throws if viewDidLoad has not filled the
  // rows yet.
  arrEdit_.at(static_cast<std::size_t>(row)).desc = blank(text) ? std::string(highSearchTexts::kNoLimit) : *text;
}

// The ids go to the search, the names only to the row. Province "浙江" with id "11" and city "杭州"
// with id "87" shows "杭州" and keeps both ids; equal ids "1" and "1" show the province's name and
// empty the city id, which searchAction then sends as " ". Without a province name the row goes
// back to no limit, whatever the city is called.
void HIghSearchEmployViewSetController::takeWorkPlace(const Text& provinceName, const std::string& provinceID,
                                                      const Text& cityName, const std::string& cityID) {
  std::string desc = cityName.value_or("");
  choices_.provinceName = provinceName;
  choices_.provinceID = provinceID;
  choices_.cityName = cityName;
  choices_.cityID = cityID;
  if (blank(cityName) && !blank(provinceName)) desc = *provinceName;
  // A city that is the province itself (a municipality) narrows nothing more.
  if (!choices_.provinceID || !choices_.cityID || *choices_.provinceID == *choices_.cityID) {
    choices_.cityID = std::string();
    desc = provinceName.value_or("");
  }
  if (blank(provinceName)) desc.clear();
  setDesc(WorkPlace, desc);
  reload();
}

// The name is both the row's text and the condition itself: searchAction sends it as the position.
void HIghSearchEmployViewSetController::takePosition(const Text& name) {
  choices_.position = name;
  setDesc(Position, name);
  reload();
}

// The first text is only for the row; the search sends the two bounds.
void HIghSearchEmployViewSetController::takeSalary(const Text& salary, const Text& salaryMin, const Text& salaryMax) {
  choices_.salary = salary;
  choices_.salaryMin = salaryMin;
  choices_.salaryMax = salaryMax;
  setDesc(Salary, salary);
  reload();
}

void HIghSearchEmployViewSetController::takeListChoice(Row row, const Text& text, const Text& id) {
  switch (row) {
    case Study:
      choices_.acadimic = text;
      choices_.acadimicID = id;
      break;
    case WorkYear:
      choices_.workYear = text;
      choices_.workYearID = id;
      break;
    case WorkType:
      choices_.workType = text;
      choices_.workTypeID = id;
      break;
    case Enterprise:
      choices_.enterpriseType = text;
      choices_.enterpriseTypeID = id;
      break;
    default:
      // Rows with a take function of their own end here, before their text could be overwritten.
      return;
  }
  setDesc(row, text);
  reload();
}

void HIghSearchEmployViewSetController::reload() {
  if (tbSearchBar_) tbSearchBar_->reloadData();
}

// ---- Pickers and the search ----

void HIghSearchEmployViewSetController::openPicker(Row row) {
  // The callbacks hold the screen weakly, so a picker does not keep it alive, and a choice that
  // arrives after the screen is gone is dropped.
  auto weak = weakSelf<HIghSearchEmployViewSetController>();
  const RowInfo& info = kRows[row];
  std::shared_ptr<ui::ViewController> picker;
  if (row == WorkPlace) {
    auto area = AllocDeallocViewController::create<AreaViewController>();
    area->setResumeBlock([weak](const Text& provinceName, const std::string& provinceID, const Text& cityName,
                                const std::string& cityID) {
      if (auto self = weak.lock()) self->takeWorkPlace(provinceName, provinceID, cityName, cityID);
    });
    picker = area;
  } else if (row == Position) {
    auto position = AllocDeallocViewController::create<PositionController>();
    auto take = [weak](const Text& name) {
      if (auto self = weak.lock()) self->takePosition(name);
    };
    // One handler serves all three callbacks, so whichever of them the picker calls has the same
    // effect here.
    position->setResumeBlock(take);
    position->setResumeBlock1(take);
    position->setResumeBlock2(take);
    picker = position;
  } else {
    // One picker class serves the five plain lists, told apart by their resource. The salary list
    // answers with three values through its second callback, the other four with a text and an id.
    auto list = AllocDeallocViewController::create<SalaryViewController>();
    list->setFlagPlist(info.list);
    if (row == Salary) {
      list->setResumeBlock2([weak](const Text& salary, const Text& salaryMin, const Text& salaryMax) {
        if (auto self = weak.lock()) self->takeSalary(salary, salaryMin, salaryMax);
      });
    } else {
      list->setResumeBlock([weak, row](const Text& text, const Text& id) {
        if (auto self = weak.lock()) self->takeListChoice(row, text, id);
      });
    }
    picker = list;
  }
  picker->setTitle(info.title);
  if (auto navigation = navigationController()) navigation->pushViewController(picker, true);
}

void HIghSearchEmployViewSetController::searchAction() {
  JobsApi::Conditions conditions;
  conditions.enterpriseTypeID = sent(choices_.enterpriseTypeID);
  conditions.acadimicID = sent(choices_.acadimicID);
  conditions.workYearID = sent(choices_.workYearID);
  conditions.salaryMin = sent(choices_.salaryMin);
  conditions.salaryMax = sent(choices_.salaryMax);
  conditions.workTypeID = sent(choices_.workTypeID);
  conditions.cityID = sent(choices_.cityID);
  conditions.position = sent(choices_.position);
  // The province has one more case than sent covers: an id that reads as 0, such as "0", is also
  // sent as " ".
  if (blank(choices_.provinceID) || base::intValue(*choices_.provinceID) == 0) choices_.provinceID = " ";
  conditions.provinceID = *choices_.provinceID;
  auto results = AllocDeallocViewController::create<SearchResultController>();
  results->setConditions(conditions);
  if (auto navigation = navigationController()) navigation->pushViewController(results, true);
}

// ---- The table ----

int HIghSearchEmployViewSetController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(arrEdit_.size());
}

std::shared_ptr<ui::TableViewCell> HIghSearchEmployViewSetController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                         const ui::IndexPath& path) {
  auto cell = HighSearchEmploySetTableViewCell::dequeued(table);
  if (!cell) cell = std::make_shared<HighSearchEmploySetTableViewCell>();
  // The lines depend on the row's place in the list, so they are set for a reused cell as well as
  // for a new one.
  cellLineTool_.addCellLines(*cell, CellLineTool::listLineTypes(path.row, static_cast<int>(arrEdit_.size())));
  cell->setModel(arrEdit_.at(static_cast<std::size_t>(path.row)));
  return cell;
}

std::optional<double> HIghSearchEmployViewSetController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

std::optional<double> HIghSearchEmployViewSetController::heightForHeaderInSection(ui::TableView&, int) {
  return kHeaderHeight;
}

std::optional<double> HIghSearchEmployViewSetController::heightForFooterInSection(ui::TableView&, int) {
  return kFooterHeight;
}

void HIghSearchEmployViewSetController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  // Keeps a row outside the Row values from being cast and used as an index into kRows.
  if (path.row < 0 || path.row >= RowCount) return;
  openPicker(static_cast<Row>(path.row));
}
