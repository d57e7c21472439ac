/*
 * Supplies the titles, cells and target screens of a two-section menu. A title's position in its
 * list is also the row that screenForRow() understands, so the two must change together.
 */
#include "Contacts/FindColleaguesMenu.h"

#include "Contacts/ContactsTexts.h"
#include "Contacts/FriendAddressBookStateViewController.h"
#include "Contacts/SameDepartmentViewController.h"
#include "Tool/SettingTableViewCell.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace FindColleaguesMenu {

namespace {
// Equals the number of titles in topTitles(). The row goes on unchanged as the list's kind, so
// reordering the titles alone would open the wrong list.
constexpr int kListKinds = 3;
constexpr int kAddMode = 0;
}  // namespace

std::vector<std::string> topTitles() {
  namespace same = ContactsTexts::SameDepartment;
  return {same::kDepartmentTitle, same::kHospitalTitle, same::kCityTitle};
}

std::vector<std::string> midTitles() { return {ContactsTexts::AddNewFriend::kAddressBook}; }

std::shared_ptr<ui::TableViewCell> menuCell(ui::TableView& table, const std::string& title) {
  auto cell = std::dynamic_pointer_cast<SettingTableViewCell>(
      table.dequeueReusableCell(SettingTableViewCell::kReuseIdentifier));
  if (!cell) cell = SettingTableViewCell::create();
  cell->nameLabel()->setText(title);
  return cell;
}

std::shared_ptr<ui::ViewController> screenForRow(const ui::IndexPath& path) {
  if (path.section == 0 && path.row >= 0 && path.row < kListKinds)
    return SameDepartmentViewController::initWithNibName("SameDepartmentViewController", "", path.row);
  if (path.section == 1 && path.row == 0) {
    auto addressBook = AllocDeallocViewController::create<FriendAddressBookStateViewController>();
    // Set before the screen is handed over, because its viewDidLoad() may already send the
    // contacts for the purpose this type selects.
    addressBook->setType(kAddMode);
    return addressBook;
  }
  return nullptr;
}

}  // namespace FindColleaguesMenu
