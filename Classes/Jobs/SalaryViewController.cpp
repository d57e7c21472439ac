/*
 * Loads one named list, marks the tapped entry and hands its values to a handler on save. The list
 * name does two jobs: it selects the resource when the view loads and the handler when the choice
 * is saved, so it must be set before loading and left unchanged afterwards.
 */
#include "Jobs/SalaryViewController.h"

#include <utility>

#include "Jobs/JobsTexts.h"
#include "Tool/PickerItems.h"
#include "Tool/ScreenButtons.h"
#include "base/KeyValue.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace {
namespace highSearchTexts = JobsTexts::HighSearch;
constexpr double kFontSize = 14;
}  // namespace

std::vector<SalaryModel> SalaryViewController::entries(const std::string& fileName) {
  return base::kv::arrayOf<SalaryModel>(PickerItems::resourceArray(fileName));
}

void SalaryViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<SalaryViewController>();
  navigationItem()->setRightBarButtonItem(
      ScreenButtons::barButton(highSearchTexts::kSaveImage, self, &SalaryViewController::saveAction));
  // Read once here; a later setFlagPlist would change the handler that saveAction picks but not
  // the rows shown.
  arrSalary_ = entries(flagPlist_);
  tbSalary_ = ui::TableView::create(view()->bounds());
  tbSalary_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tbSalary_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tbSalary_);
  tbSalary_->reloadData();
}

void SalaryViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (tbSalary_) tbSalary_->setFrame(view()->bounds());
}

void SalaryViewController::saveAction() {
  // The salary list returns its text with the lower bound, then the upper one; the other lists
  // return text and id. If the matching handler is not set, nothing is handed back and the screen
  // stays open.
  if (flagPlist_ == highSearchTexts::kSalaryList) {
    if (!resumeBlock2_) return;
    resumeBlock2_(salary_, salaryMin_, salaryMax_);
  } else {
    if (!resumeBlock_) return;
    resumeBlock_(salary_, oneID_);
  }
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

int SalaryViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(arrSalary_.size()); }

std::shared_ptr<ui::TableViewCell> SalaryViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                            const ui::IndexPath& path) {
  auto cell = table.dequeueReusableCell(kReuseIdentifier);
  // The font is set on new cells alone, as reused ones keep it; text and accessory depend on the
  // row and are set on each pass.
  if (!cell) {
    cell = ui::TableViewCell::create(ui::TableViewCell::Style::Default, kReuseIdentifier);
    cell->textLabel()->setFont(ui::Font::systemFont(kFontSize));
  }
  cellLineTool_.addCellLines(*cell, PickerItems::lineTypes(path.row, static_cast<int>(arrSalary_.size())));
  const SalaryModel& entry = arrSalary_.at(static_cast<std::size_t>(path.row));
  cell->textLabel()->setText(entry.desc);
  // An unmarked row gets an empty view, so a reused cell does not go on showing the mark of the
  // row it served before.
  cell->setAccessoryView(entry.isChoose ? ui::ImageView::create(ui::Image::named(highSearchTexts::kChosenImage))
                                        : ui::View::create());
  return cell;
}

std::optional<double> SalaryViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

void SalaryViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  const auto row = static_cast<std::size_t>(path.row);
  // The sign is tested on the original int, since the unsigned copy of a negative row would be a
  // huge number.
  if (path.row < 0 || row >= arrSalary_.size()) return;
  PickerItems::choose(arrSalary_, row);
  const SalaryModel& entry = arrSalary_[row];
  // All four values are stored whichever list is shown; saveAction later picks the ones its
  // handler takes.
  salary_ = entry.desc;
  oneID_ = entry.id;
  salaryMax_ = entry.salarymax;
  salaryMin_ = entry.salarymin;
  table.reloadData();
}
