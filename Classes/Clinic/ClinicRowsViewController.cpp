/*
 * Shows a fixed list of titles as a grouped table and gives derived screens shared helpers for
 * pushing pages and building an apply button. A title's index is its section number, so the order
 * passed to the constructor decides what each number given to openSection means. viewDidLoad makes
 * the screen the table's data source and delegate, and a tap then travels through
 * didSelectRowAtIndexPath to the derived class. The footer from applyFooter is only returned, so
 * the derived screen must attach it.
 */
#include "Clinic/ClinicRowsViewController.h"

#include "Clinic/ClinicTexts.h"
#include "Clinic/MyClinicIngViewController.h"
#include "Clinic/ReservationPlusApplyForViewController.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/SettingTableViewCell.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Screen.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

void ClinicRowsViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<ClinicRowsViewController>();
  tableView_ = ui::TableView::create(view()->bounds(), ui::TableView::Style::Grouped);
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);
  view()->addSubview(tableView_);
}

// The frame set in viewDidLoad reflects the bounds at that moment, so each layout pass fits the
// table again. The null check covers a pass that comes before the table exists.
void ClinicRowsViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (tableView_) tableView_->setFrame(view()->bounds());
}

int ClinicRowsViewController::numberOfSections(ui::TableView&) { return static_cast<int>(columnArr_.size()); }

int ClinicRowsViewController::numberOfRowsInSection(ui::TableView&, int) { return 1; }

std::shared_ptr<ui::TableViewCell> ClinicRowsViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& path) {
  // The cast gives null both for an empty reuse queue and for a cell of another type; either way a
  // new cell is made.
  auto cell = std::dynamic_pointer_cast<SettingTableViewCell>(
      table.dequeueReusableCell(SettingTableViewCell::kReuseIdentifier));
  if (!cell) cell = SettingTableViewCell::create();
  // A reused cell may still show another section's title, so the text is set every time. With
  // three titles, sections 0 to 2 are valid; at() throws std::out_of_range for others.
  cell->nameLabel()->setText(columnArr_.at(static_cast<std::size_t>(path.section)));
  return cell;
}

std::optional<double> ClinicRowsViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

std::optional<double> ClinicRowsViewController::heightForHeaderInSection(ui::TableView&, int) { return kHeaderHeight; }

std::optional<double> ClinicRowsViewController::heightForFooterInSection(ui::TableView&, int) { return kFooterHeight; }

void ClinicRowsViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  openSection(path.section);
}

// Without a navigation controller nothing is pushed and the page is simply dropped.
void ClinicRowsViewController::open(const std::shared_ptr<ui::ViewController>& page) {
  if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

// The width is read from the screen once, when the footer is built, and both the footer and the
// button frame are derived from it.
std::shared_ptr<ui::View> ClinicRowsViewController::applyFooter(const char* image, const char* highlightedImage) {
  const double width = ui::Screen::main().bounds().width();
  auto footer = ui::View::create({0, 0, width, ReservationPlusApplyForViewController::kButtonFooterHeight});
  footer->setBackgroundColor(ui::Color::clearColor());
  auto button =
      ui::Button::create(ui::Button::Type::Custom, ReservationPlusApplyForViewController::applyButtonFrame(width));
  button->setTitle(std::string(ClinicTexts::Apply::kButton));
  button->setTitleColor(ui::Color::whiteColor());
  button->setBackgroundImage(ui::Image::named(image));
  if (highlightedImage) button->setBackgroundImage(ui::Image::named(highlightedImage), ui::Control::Highlighted);
  button->addTarget(selfAs<ClinicRowsViewController>(), &ClinicRowsViewController::applyTapped,
                    ui::Control::TouchUpInside);
  footer->addSubview(button);
  return footer;
}

void ClinicRowsViewController::openUnderReview() {
  auto review = AllocDeallocViewController::create<MyClinicIngViewController>();
  review->setFrom(1);
  open(review);
}
