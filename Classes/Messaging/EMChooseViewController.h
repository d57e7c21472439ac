#pragma once
// A list to choose one or several items from, grouped by letter: its delegate gives the
// items and takes the choice, blocks say how an item is grouped, ordered, drawn and
// picked. Without a pick block, touching rows in editing mode collects them in the order
// touched, and the navigation bar's button hands them over and leaves.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/IndexPath.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/ViewController.h"

namespace ui {
class Button;
class IndexedCollation;
class TableView;
}  // namespace ui

class EMChooseViewController;

class EMChooseViewControllerDelegate {
 public:
  virtual ~EMChooseViewControllerDelegate() = default;
  // The items to choose from; nothing when this delegate gives none.
  virtual std::optional<std::vector<std::any>> viewControllerLoadDataSource(EMChooseViewController&) {
    return std::nullopt;
  }
  virtual void viewControllerDidFinishSelectedSources(EMChooseViewController&, const std::vector<std::any>&) {}
};

class EMChooseViewController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
 public:
  static constexpr double kDefaultRowHeight = 50;
  static constexpr double kHeaderHeight = 22;
  static constexpr const char* kCellIdentifier = "Cell";

  static std::shared_ptr<EMChooseViewController> create();
  EMChooseViewController();

  void setDelegate(std::weak_ptr<EMChooseViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<ui::TableView> tableView() const { return tableView_; }
  const std::vector<std::vector<std::any>>& dataSource() const { return dataSource_; }
  const std::vector<std::string>& sectionTitles() const { return sectionTitles_; }
  const std::vector<ui::IndexPath>& selectedIndexPaths() const { return selectedIndexPaths_; }

  bool mulChoice = false;
  bool defaultEditing = false;
  bool showAllIndex = false;

  std::function<std::string(const std::any& item)> objectComparisonStringBlock;
  // Negative when the first item goes before the second, as a comparison result says it.
  std::function<int(const std::any& first, const std::any& second)> comparisonObjectSelector;
  std::function<void(EMChooseViewController&)> viewDidLoadBlock;
  // Kept, never called.
  std::function<std::vector<std::any>()> loadDataSourceBlock;
  // The block the system calls cellForRowAtIndexPath, which names the data-source call here.
  std::function<std::shared_ptr<ui::TableViewCell>(ui::TableView&, const ui::IndexPath&)> cellForRowAtIndexPathBlock;
  std::function<double(const std::any& item)> heightForRowAtIndexPathCompletion;
  std::function<void(const std::any& item)> didSelectRowAtIndexPathCompletion;

  void viewDidLoad() override;

  void loadDataSource();
  // One group per section title, each item in its title's group (in the order given)
  // when the string block is set; each group then ordered by the comparator when set.
  std::vector<std::vector<std::any>> sortRecords(const std::vector<std::any>& items);
  // The section of a string by its upper-cased first letter; -1 for an empty string.
  int sectionForString(const std::string& text) const;

  void chooseAction(ui::Button& sender);
  void doneAction(ui::Button& sender);

  int numberOfSections(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::vector<std::string> sectionIndexTitles(ui::TableView&) override;
  int sectionForSectionIndexTitle(ui::TableView&, const std::string& title, int index) override;
  bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return true; }
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;
  ui::TableViewCell::EditingStyle editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didDeselectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  const std::any& item(const ui::IndexPath& path) const;
  bool showsSection(int section) const;

  std::weak_ptr<EMChooseViewControllerDelegate> delegate_;
  std::shared_ptr<ui::TableView> tableView_;
  const ui::IndexedCollation* indexCollation_ = nullptr;
  std::vector<std::vector<std::any>> dataSource_;
  std::vector<std::string> sectionTitles_;
  std::vector<ui::IndexPath> selectedIndexPaths_;
};
