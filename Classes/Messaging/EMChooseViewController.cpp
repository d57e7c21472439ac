/*
 * Shows the delegate's items as a table grouped by letter and gives the chosen ones back. Loading
 * the view builds the button and the table, then fetches the items and sorts them into groups that
 * run parallel to the section titles, so one section number indexes both. Row touches add and
 * remove index paths, which are turned back into items only when the choice is handed over. The
 * blocks and flags are read during loading and in later table calls, so they belong in place
 * before the view loads.
 */
#include "Messaging/EMChooseViewController.h"

#include <algorithm>
#include <cctype>

#include "Tool/UIViewControllerHUD.h"
#include "base/LocalizedStrings.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/IndexedCollation.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

std::shared_ptr<EMChooseViewController> EMChooseViewController::create() {
  return std::make_shared<EMChooseViewController>();
}

EMChooseViewController::EMChooseViewController() { setEdgesForExtendedLayout(ui::RectEdgeNone); }

void EMChooseViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  indexCollation_ = &ui::IndexedCollation::currentCollation();
  // The button and the table get this object through a shared pointer, so it must already be owned
  // by one, as create() arranges.
  auto self = selfAs<EMChooseViewController>();

  auto button = ui::Button::create(ui::Button::Type::Custom, {0, 0, 60, 40});
  button->setBackgroundColor(ui::Color::clearColor());
  // When the table starts in editing mode there is no mode to enter, so a single tap on the button
  // finishes; otherwise the same button first starts the choosing and then ends it.
  if (defaultEditing) {
    button->setTitle(base::localizedString("down"));
    button->addTarget(self, &EMChooseViewController::doneAction, ui::Control::TouchUpInside);
  } else {
    button->setTitle(base::localizedString("choose"));
    button->setTitle(base::localizedString("down"), ui::Control::Selected);
    button->addTarget(self, &EMChooseViewController::chooseAction, ui::Control::TouchUpInside);
  }
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(button));

  tableView_ = ui::TableView::create(view()->bounds(), ui::TableView::Style::Plain);
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  tableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  tableView_->setBackgroundColor(ui::Color::whiteColor());
  tableView_->setTableFooterView(ui::View::create());
  tableView_->setAllowsMultipleSelectionDuringEditing(true);
  tableView_->setEditing(defaultEditing);
  view()->addSubview(tableView_);

  // Runs once the table exists but before the items are fetched, so the block can still set the
  // delegate or the grouping and ordering blocks that the load below uses.
  if (viewDidLoadBlock) viewDidLoadBlock(*this);
  loadDataSource();
}

// The delegate answers synchronously between showing and hiding the progress view. Without a
// delegate the method leaves before showing it, so none stays on screen. An answer of nothing adds
// no groups, and the table is reloaded either way.
void EMChooseViewController::loadDataSource() {
  auto delegate = delegate_.lock();
  if (!delegate) return;
  UIViewControllerHUD::showHudInView(*this, view(), base::localizedString("loadData"));
  const auto items = delegate->viewControllerLoadDataSource(*this);
  if (items) {
    for (auto& group : sortRecords(*items)) dataSource_.push_back(std::move(group));
  }
  UIViewControllerHUD::hideHud(*this);
  if (tableView_) tableView_->reloadData();
}

// Also replaces sectionTitles_, since a group's position has meaning only against the titles it
// was built from. Without the string block every group stays empty and the items are not shown.
std::vector<std::vector<std::any>> EMChooseViewController::sortRecords(const std::vector<std::any>& items) {
  const auto& collation = ui::IndexedCollation::currentCollation();
  sectionTitles_ = collation.sectionTitles();
  std::vector<std::vector<std::any>> groups(sectionTitles_.size());
  if (objectComparisonStringBlock) {
    for (const auto& entry : items) {
      const int section = sectionForString(objectComparisonStringBlock(entry));
      // A string that names no section has no group to join.
      if (section >= 0) groups[static_cast<std::size_t>(section)].push_back(entry);
    }
  }
  // The sort is stable, so items the comparator calls equal (0) keep the order the delegate gave
  // them.
  if (comparisonObjectSelector) {
    for (auto& group : groups)
      std::stable_sort(group.begin(), group.end(),
                       [this](const std::any& a, const std::any& b) { return comparisonObjectSelector(a, b) < 0; });
  }
  return groups;
}

int EMChooseViewController::sectionForString(const std::string& text) const {
  if (text.empty()) return -1;
  std::string upper = text;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes of non-ASCII text can be where char is signed.
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ui::IndexedCollation::currentCollation().sectionForObject(upper);
}

// The first tap selects the button and starts editing; the second deselects it, ends editing and
// hands over the choice through doneAction.
void EMChooseViewController::chooseAction(ui::Button& sender) {
  sender.setSelected(!sender.isSelected());
  if (sender.isSelected()) {
    tableView_->setEditing(true, true);
  } else {
    tableView_->setEditing(false, true);
    doneAction(sender);
  }
}

// Items go out in the order of selectedIndexPaths_, and the list may be empty. The screen is
// popped even when the delegate is gone.
void EMChooseViewController::doneAction(ui::Button&) {
  if (auto delegate = delegate_.lock()) {
    std::vector<std::any> chosen;
    for (const auto& path : selectedIndexPaths_) chosen.push_back(item(path));
    delegate->viewControllerDidFinishSelectedSources(*this, chosen);
  }
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Both lookups are checked: a path outside the loaded groups throws std::out_of_range.
const std::any& EMChooseViewController::item(const ui::IndexPath& path) const {
  return dataSource_.at(static_cast<std::size_t>(path.section)).at(static_cast<std::size_t>(path.row));
}

bool EMChooseViewController::showsSection(int section) const {
  return showAllIndex || !dataSource_.at(static_cast<std::size_t>(section)).empty();
}

int EMChooseViewController::numberOfSections(ui::TableView&) { return static_cast<int>(dataSource_.size()); }

int EMChooseViewController::numberOfRowsInSection(ui::TableView&, int section) {
  return static_cast<int>(dataSource_.at(static_cast<std::size_t>(section)).size());
}

// A set block takes over completely, including the reuse of cells; the fallback is a cell with no
// item text filled in.
std::shared_ptr<ui::TableViewCell> EMChooseViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& path) {
  if (cellForRowAtIndexPathBlock) return cellForRowAtIndexPathBlock(table, path);
  auto cell = table.dequeueReusableCell(kCellIdentifier);
  if (!cell) cell = ui::TableViewCell::create(ui::TableViewCell::Style::Subtitle, kCellIdentifier);
  return cell;
}

// Hidden sections are left out, so a position in this list is not a section number. With titles A,
// B, C and B empty, the list is A, C, and C stands at position 1 though its section is 2.
std::vector<std::string> EMChooseViewController::sectionIndexTitles(ui::TableView&) {
  std::vector<std::string> titles;
  for (std::size_t i = 0; i < dataSource_.size() && i < sectionTitles_.size(); ++i)
    if (showsSection(static_cast<int>(i))) titles.push_back(sectionTitles_[i]);
  return titles;
}

// Looks the title up among all section titles and ignores the position passed in, because hidden
// sections shift it: C in the example above gives 2, not 1.
int EMChooseViewController::sectionForSectionIndexTitle(ui::TableView&, const std::string& title, int) {
  const auto found = std::find(sectionTitles_.begin(), sectionTitles_.end(), title);
  return found == sectionTitles_.end() ? -1 : static_cast<int>(found - sectionTitles_.begin());
}

std::optional<double> EMChooseViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return heightForRowAtIndexPathCompletion ? heightForRowAtIndexPathCompletion(item(path)) : kDefaultRowHeight;
}

// Uses the same test as viewForHeaderInSection, so a section without a header view reserves no
// height for one.
std::optional<double> EMChooseViewController::heightForHeaderInSection(ui::TableView&, int section) {
  return showsSection(section) ? kHeaderHeight : 0.0;
}

std::shared_ptr<ui::View> EMChooseViewController::viewForHeaderInSection(ui::TableView& table, int section) {
  if (!showsSection(section)) return nullptr;
  auto header = ui::View::create({0, 0, table.bounds().width(), kHeaderHeight});
  header->setBackgroundColor(ui::Color::white(0.88));
  auto label = ui::Label::create({10, 0, 100, kHeaderHeight});
  label->setBackgroundColor(ui::Color::clearColor());
  label->setText(sectionTitles_.at(static_cast<std::size_t>(section)));
  header->addSubview(label);
  return header;
}

ui::TableViewCell::EditingStyle EMChooseViewController::editingStyleForRowAtIndexPath(ui::TableView&,
                                                                                     const ui::IndexPath&) {
  // The multiple-choice check: the table selects rows in editing mode, it deletes none.
  return ui::TableViewCell::EditingStyle::None;
}

// With a pick block set nothing is collected, so doneAction would hand over an empty list.
// Otherwise a path is added only if absent, which keeps an item from being handed over twice.
void EMChooseViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  if (didSelectRowAtIndexPathCompletion) {
    didSelectRowAtIndexPathCompletion(item(path));
    return;
  }
  if (std::find(selectedIndexPaths_.begin(), selectedIndexPaths_.end(), path) == selectedIndexPaths_.end())
    selectedIndexPaths_.push_back(path);
}

// Removing a path that was never collected does nothing; the others keep their order.
void EMChooseViewController::didDeselectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  std::erase(selectedIndexPaths_, path);
}
