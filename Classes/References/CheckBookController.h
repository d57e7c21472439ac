#pragma once
// The examination handbook, "检查手册": chemical ("化学检查") and physical ("物理检查")
// examinations and laboratory test sheets ("化验单") side by side, each tab a paged list of
// categories under title buttons; a category opens its examinations in the channel of its
// tab. Each tab keeps every row it has loaded in a file of its own ("chemistry.arch",
// "physics.arch", "test.arch"), which takes the tab's place offline or when the server
// refuses, and fills it when a request fails while it is empty. The search button opens the
// examination search.

#include <memory>
#include <optional>

#include "References/HandbookTabsController.h"
#include "Tool/CellLineTool.h"
#include "base/Value.h"

namespace ui {
class LayoutConstraint;
class View;
}  // namespace ui

class CheckBookController : public HandbookTabsController {
 public:
  enum TabIndex { Chemistry = 0, Physics = 1, Test = 2 };
  static constexpr int kTabCount = 3;
  static constexpr double kTitleBarHeight = 48.6;
  static constexpr double kLineHeight = 0.5;
  static constexpr double kLineBottomFromScrollTitle = -0.4;
  static constexpr double kNavigationBarHeight = 64;
  static constexpr double kDividerTop = 10;
  static constexpr const char* kTableBackground = "#EFEFF4";

  // The rows of a tab, as the server sent them but for nulls, kept as empty texts.
  const base::Value& rows(int tab) const;
  // The title bar's height, the hairline's height and its distance from the bar.
  const std::shared_ptr<ui::LayoutConstraint>& scrollTitleHeight() const { return scrollTitleHeight_; }
  const std::shared_ptr<ui::LayoutConstraint>& lineHeight() const { return lineHeight_; }
  const std::shared_ptr<ui::LayoutConstraint>& lineBottomFromScrollTitle() const { return lineBottomFromScrollTitle_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // Opens the examination search.
  void searchAction();

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 protected:
  const char* tabEvent(int tab) const override;
  std::size_t rowCount(int tab) const override;
  void request(int tab, int page, ApiDone<ReferencesApi::HandbookPage> done) override;
  // The tab's rows become those of its copy.
  void showCopy(int tab) override;
  void accepted(int tab, const ListPaging::Request& load, const ReferencesApi::HandbookPage& page) override;
  // The page's rows are added under those shown; the last row before them loses its closing line.
  void showTaken(int tab, std::size_t kept) override;

 private:
  base::Value rows_[kTabCount] = {base::Value::array(), base::Value::array(), base::Value::array()};
  std::shared_ptr<ui::View> line_;
  std::shared_ptr<ui::LayoutConstraint> scrollTitleHeight_;
  std::shared_ptr<ui::LayoutConstraint> lineHeight_;
  std::shared_ptr<ui::LayoutConstraint> lineBottomFromScrollTitle_;
  CellLineTool cellLineTool_;
};
