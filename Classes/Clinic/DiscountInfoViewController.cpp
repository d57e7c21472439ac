/*
 * Shows the family doctor's offer in a table whose titles are fixed at construction. Loading the
 * view starts the request; its answer fills four strings held by the screen and reloads the table,
 * and the cells read those strings by section.
 */
#include "Clinic/DiscountInfoViewController.h"

#include <iterator>

#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/DiscouyntInfoTableViewCell.h"
#include "Tool/ScreenMessage.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

namespace discountInfoTexts = ClinicTexts::DiscountInfo;

// `value` followed by its unit; nothing at all for a missing value.
std::string withUnit(const std::string& value, const char* unit) { return value.empty() ? value : value + unit; }

}  // namespace

DiscountInfoViewController::DiscountInfoViewController()
    : ClinicRowsViewController({std::begin(discountInfoTexts::kRows), std::end(discountInfoTexts::kRows)}) {}

void DiscountInfoViewController::viewDidLoad() {
  ClinicRowsViewController::viewDidLoad();
  setTitle(discountInfoTexts::kTitle);
  getDiscountInfo();
}

void DiscountInfoViewController::getDiscountInfo() {
  // The callback holds the screen weakly, so a pending request does not keep a closed screen
  // alive; an answer that comes after it is dropped.
  auto weak = weakSelf<DiscountInfoViewController>();
  ClinicApi::familyDiscount([weak](const ApiAnswer<ClinicApi::FamilyDiscount>& answer) {
    auto screen = weak.lock();
    // Must come before value() is read: on an answer that is not accepted, the texts stay as they
    // were.
    if (!screen || ScreenMessage::showNotAccepted(answer)) return;
    const ClinicApi::FamilyDiscount& offer = answer.value();
    screen->maxnum_ = withUnit(offer.maxnum, discountInfoTexts::kPlacesUnit);
    screen->timebegin_ = offer.timebegin;
    screen->timeend_ = offer.timeend;
    screen->price_ = withUnit(offer.price, discountInfoTexts::kDiscountUnit);
    if (auto table = screen->tableView()) table->reloadData();
  });
}

std::shared_ptr<ui::TableViewCell> DiscountInfoViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<DiscouyntInfoTableViewCell>(
      table.dequeueReusableCell(DiscouyntInfoTableViewCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<DiscouyntInfoTableViewCell>();
  cell->nameLabel()->setText(columnArr().at(static_cast<std::size_t>(path.section)));
  // In the order of the rows' titles.
  const std::string* values[] = {&maxnum_, &timebegin_, &timeend_, &price_};
  // Each title has a section of its own, so the section number picks both title and value. This
  // index is unchecked: a fifth title would need a fifth value here.
  cell->detailLabel()->setText(*values[path.section]);
  return cell;
}
