#pragma once
// The second literature search screen, "医学文献": the doctor picks the search field again and
// types a term or picks one of the ten newest terms of the search history; the screen hands
// the field key and the term back through `search` and pops itself. The back arrow hands
// nothing back. "清空历史记录" clears the history.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Literature/ComboBoxViewDelegate.h"
#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TextFieldDelegate.h"

namespace ui {
class Button;
class TableView;
class TextField;
}  // namespace ui
class ComboBoxView;

class ArticleSecViewController : public BasicViewController,
                                 public ui::TextFieldDelegate,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ComboBoxViewDelegate {
 public:
  static constexpr int kShownTerms = 10;
  static constexpr double kRowHeight = 38;
  static constexpr double kHeaderHeight = 20;
  static constexpr double kFooterHeight = 38;
  static constexpr int kClearTag = 1001;
  // The history never reaches lower than this far above the screen's bottom.
  static constexpr double kBottomRoom = 138;

  // Called with the field key and the term, just before the screen pops itself.
  std::function<void(const std::string& key, const std::string& term)> search;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void initInfoString();
  const std::string& selectKeywords() const { return selectKeywords_; }
  // The terms shown, newest first, at most ten; read once.
  const std::vector<std::string>& SearchLibrArray();
  void btnClickAction();

  void selectAtIndex(int index, ComboBoxView& box) override;
  bool textFieldShouldReturn(ui::TextField& textField) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  void scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) override;

 private:
  void touchesBegan(const ui::Touch& touch);
  void handBack(const std::string& term);

  std::string selectKeywords_;
  std::optional<std::vector<std::string>> searchLibrArray_;
  std::shared_ptr<ui::TextField> searchTF_;
  std::shared_ptr<ComboBoxView> comBox_;
  std::shared_ptr<ui::TableView> TBTableView_;
  std::optional<CellLineTool> cellLineTool_;
};
