/*
 * Fills a grouped table of fixed rows from two title arrays and the stored doctor record. The
 * arrays set the row counts and titles, while the record supplies the values and decides where the
 * phone row leads. The record is read anew for each cell and again on a tap, so no copy of it is
 * held here that could go stale.
 */
#include "Account/AccountSecurityViewController.h"

#include "Account/AccountTexts.h"
#include "Account/BindPhoneViewController.h"
#include "Account/BindSuccessViewController.h"
#include "Account/DoctorInfo.h"
#include "Account/UpdateViewController.h"
#include "Tool/SettingTableViewCell.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

namespace {

namespace accountSecurityTexts = AccountTexts::AccountSecurity;

constexpr double kRowHeight = 44;
constexpr double kHeaderHeight = 16;

// As small as a grouped table allows: exactly 0 would mean its default.
constexpr double kFooterHeight = 0.01;

}  // namespace

void AccountSecurityViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(accountSecurityTexts::kTitle);
  // The titles are set before the table gets its data source, because the row counts come from
  // these arrays.
  topArray_ = {"账号"};
  midArray_ = {"手机号", "修改密码"};
  auto root = view();
  auto table = ui::TableView::create(root->bounds(), ui::TableView::Style::Grouped);
  auto self = selfAs<AccountSecurityViewController>();
  table->setDataSource(self);
  table->setDelegate(self);
  root->addSubview(table);
  // Held weakly, so the controller does not keep the table alive; users must lock it and allow for
  // null.
  tableView_ = table;
}

void AccountSecurityViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  if (auto table = tableView_.lock()) table->reloadData();
}

int AccountSecurityViewController::numberOfSections(ui::TableView&) { return 2; }

int AccountSecurityViewController::numberOfRowsInSection(ui::TableView&, int section) {
  return static_cast<int>(section == 0 ? topArray_.size() : midArray_.size());
}

std::shared_ptr<ui::TableViewCell> AccountSecurityViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                         const ui::IndexPath& path) {
  // Null when there is no cell to reuse or it is of another type; a new one is made then.
  auto cell = std::dynamic_pointer_cast<SettingTableViewCell>(
      table.dequeueReusableCell(SettingTableViewCell::kReuseIdentifier));
  if (!cell) cell = SettingTableViewCell::create();
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  // A reused cell may come from the account row, which hides the arrow, so both views are shown
  // again before the section decides.
  cell->userIdLabel()->setHidden(false);
  cell->ismoreImageView()->setHidden(false);
  if (path.section == 0) {
    cell->nameLabel()->setText(topArray_.at(static_cast<std::size_t>(path.row)));
    cell->userIdLabel()->setText(doctor.username);
    cell->ismoreImageView()->setHidden(true);
  } else {
    cell->nameLabel()->setText(midArray_.at(static_cast<std::size_t>(path.row)));
    // The phone row tells only whether a number is stored, not the number. The password row sets
    // an empty text to clear what a reused cell showed.
    cell->userIdLabel()->setText(
        path.row == 0 ? (doctor.phone.empty() ? accountSecurityTexts::kUnboundText : accountSecurityTexts::kBoundText)
                      : "");
  }
  return cell;
}

std::optional<double> AccountSecurityViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

std::optional<double> AccountSecurityViewController::heightForHeaderInSection(ui::TableView&, int) {
  return kHeaderHeight;
}

std::optional<double> AccountSecurityViewController::heightForFooterInSection(ui::TableView&, int) {
  return kFooterHeight;
}

void AccountSecurityViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  // The account row opens nothing; it is deselected first so that its highlight does not stay.
  if (path.section == 0) return;
  auto navigation = navigationController();
  if (!navigation) return;
  // Row numbers follow the order of midArray_: 0 is the phone, 1 the password. Reordering the
  // titles means changing this test and the one in cellForRowAtIndexPath.
  if (path.row == 1) {
    navigation->pushViewController(AllocDeallocViewController::create<UpdateViewController>(), true);
  } else if (DoctorInfo::doctorInfo().phone.empty()) {
    navigation->pushViewController(AllocDeallocViewController::create<BindPhoneViewController>(), true);
  } else {
    navigation->pushViewController(AllocDeallocViewController::create<BindSuccessViewController>(), true);
  }
}
