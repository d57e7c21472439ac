#pragma once
// A vertical list of sections of rows, asked of a data source and shaped by a delegate
// exactly when the phone would ask: counts and heights on reloadData (every row's height,
// or only the shown rows' when heights are estimated), cells and section views only for
// what the viewport shows, on layout. Cells that scroll out go back to a pool (of each
// identifier, no more than the table has shown at once) and come out again through
// dequeueReusableCell. Updates (insert, delete, move, reload) are checked
// against the data source's new counts as the phone checks them; a mismatch, an index out
// of range, a negative count or height or a missing cell is reported as an error line and
// the table recovers (by reloading, skipping or showing an empty cell), never crashes.
//
// Layout from the top: tableHeaderView, then per section its header, rows and footer, then
// tableFooterView. Plain tables keep the header of the section at the top in view (floating);
// grouped ones scroll it away. Default header and footer heights: 22 in a plain table where
// the data source gives a title (0 otherwise: a delegate's view needs its height), 18 in a
// grouped one.
//
// A tap on a row (not on a control inside it) selects it through the delegate; a leftward
// swipe on an editable row shows its delete button, whose tap commits the delete.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ui/IndexPath.h"
#include "ui/ListUpdate.h"
#include "ui/ListViewParts.h"
#include "ui/ScrollView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {

class TableViewHeaderFooterView;
class TableViewIndex;

class TableView : public ScrollView {
 public:
  enum class Style { Plain, Grouped };
  enum class ScrollPosition { None, Top, Middle, Bottom };
  enum class RowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
  enum class SeparatorStyle { None, SingleLine, SingleLineEtched };
  using CellFactory = std::function<std::shared_ptr<TableViewCell>(const std::string& reuseIdentifier)>;
  using HeaderFooterFactory = std::function<std::shared_ptr<TableViewHeaderFooterView>(const std::string&)>;

  // The search symbol among section index titles.
  static constexpr const char* kIndexSearch = "{search}";
  static constexpr double kDefaultRowHeight = 44;
  static constexpr double kPlainSectionHeight = 22;
  static constexpr double kGroupedSectionHeight = 18;
  static constexpr double kAnimationDuration = 0.3;

  static std::shared_ptr<TableView> create(Rect frame = {}, Style style = Style::Plain);
  explicit TableView(Rect frame = {}, Style style = Style::Plain);
  ~TableView() override;

  Style style() const { return style_; }
  void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
  std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
  // Also the scroll view delegate.
  void setDelegate(std::weak_ptr<TableViewDelegate> delegate);
  std::shared_ptr<TableViewDelegate> tableDelegate() const { return delegate_.lock(); }

  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double height);
  // Above 0: rows take this height (or the delegate's estimate) until they are first shown.
  double estimatedRowHeight() const { return estimatedRowHeight_; }
  void setEstimatedRowHeight(double height) { estimatedRowHeight_ = std::max(0.0, height); }
  double sectionHeaderHeight() const;
  void setSectionHeaderHeight(double height) { sectionHeaderHeight_ = height; }
  double sectionFooterHeight() const;
  void setSectionFooterHeight(double height) { sectionFooterHeight_ = height; }
  SeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(SeparatorStyle style) { separatorStyle_ = style; }
  const Color& separatorColor() const { return separatorColor_; }
  void setSeparatorColor(Color color) { separatorColor_ = std::move(color); }
  const EdgeInsets& separatorInset() const { return separatorInset_; }
  void setSeparatorInset(EdgeInsets insets) { separatorInset_ = insets; }
  std::optional<Color> sectionIndexColor() const { return sectionIndexColor_; }
  void setSectionIndexColor(std::optional<Color> color) { sectionIndexColor_ = std::move(color); }
  std::optional<Color> sectionIndexBackgroundColor() const { return sectionIndexBackgroundColor_; }
  void setSectionIndexBackgroundColor(std::optional<Color> color) { sectionIndexBackgroundColor_ = std::move(color); }

  std::shared_ptr<View> tableHeaderView() const { return tableHeaderView_; }
  void setTableHeaderView(std::shared_ptr<View> view);
  std::shared_ptr<View> tableFooterView() const { return tableFooterView_; }
  void setTableFooterView(std::shared_ptr<View> view);
  std::shared_ptr<View> backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> view);

  // Asks the data source and delegate afresh; visible cells go back to the pool, the
  // selection is cleared.
  void reloadData();
  void reloadSectionIndexTitles();
  int numberOfSections() const;
  int numberOfRowsInSection(int section) const;
  const std::vector<std::string>& sectionIndexTitles() const { return indexTitles_; }

  // Geometry in content coordinates; an empty rectangle for what does not exist.
  Rect rectForSection(int section) const;
  Rect rectForHeaderInSection(int section) const;
  Rect rectForFooterInSection(int section) const;
  Rect rectForRowAtIndexPath(const IndexPath& path) const;
  std::optional<IndexPath> indexPathForRowAtPoint(Point p) const;
  std::vector<IndexPath> indexPathsForRowsInRect(const Rect& rect) const;
  std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
  // The cell shown for a row, or nullptr when it is not in view.
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& path);
  std::vector<std::shared_ptr<TableViewCell>> visibleCells();
  std::vector<IndexPath> indexPathsForVisibleRows();
  std::shared_ptr<View> headerViewForSection(int section);
  std::shared_ptr<View> footerViewForSection(int section);
  void scrollToRowAtIndexPath(const IndexPath& path, ScrollPosition position, bool animated);

  // Cells: a pooled cell with this identifier, or nullptr; with an index path, a registered
  // identifier always gives a cell (made by its factory when the pool is empty).
  std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
  std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier, const IndexPath& path);
  void registerClass(const std::string& identifier, CellFactory factory);
  template <typename Cell>
  void registerClass(const std::string& identifier) {
    registerClass(identifier,
                  [](const std::string& id) { return std::make_shared<Cell>(TableViewCell::Style::Default, id); });
  }
  std::shared_ptr<TableViewHeaderFooterView> dequeueReusableHeaderFooterView(const std::string& identifier);
  void registerHeaderFooterClass(const std::string& identifier, HeaderFooterFactory factory);

  // Batched changes: inside begin/endUpdates (or one call alone). Deletes and reloads name
  // rows as they were, inserts as they will be. endUpdates answers false after an error.
  void beginUpdates();
  bool endUpdates();
  void insertSections(const std::vector<int>& sections, RowAnimation animation);
  void deleteSections(const std::vector<int>& sections, RowAnimation animation);
  void reloadSections(const std::vector<int>& sections, RowAnimation animation);
  void insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, RowAnimation animation);
  void deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, RowAnimation animation);
  void reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, RowAnimation animation);
  void moveRowAtIndexPath(const IndexPath& from, const IndexPath& to);

  // Selection.
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
  bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
  void setAllowsSelectionDuringEditing(bool allows) { allowsSelectionDuringEditing_ = allows; }
  bool allowsMultipleSelectionDuringEditing() const { return allowsMultipleSelectionDuringEditing_; }
  void setAllowsMultipleSelectionDuringEditing(bool allows) { allowsMultipleSelectionDuringEditing_ = allows; }
  std::optional<IndexPath> indexPathForSelectedRow() const;
  std::vector<IndexPath> indexPathsForSelectedRows() const;
  // From code: the delegate hears nothing, as on the phone.
  void selectRowAtIndexPath(const std::optional<IndexPath>& path, bool animated, ScrollPosition position);
  void deselectRowAtIndexPath(const IndexPath& path, bool animated);

  // Editing.
  bool isEditing() const { return editing_; }
  virtual void setEditing(bool editing, bool animated = false);
  // The row whose delete button stands, after a swipe or a tap on its editing control.
  std::optional<IndexPath> rowShowingDeleteConfirmation() const { return confirming_; }

  // A touch on the index-th section index title.
  bool selectSectionIndexTitle(int index);

  void layoutSubviews() override;
  void inspect(InspectorLine& line) const override;

 protected:
  // After the counts and heights were asked afresh (reload or update).
  virtual void didRebuildRows() {}
  void didChangeContentOffset() override;
  bool shouldBeginDrag(Point translation) const override;
  void didMoveToSuperview() override;
  void didMoveToWindow() override;

 private:
  friend class TableViewCell;
  struct Model;

  static void reportError(const std::string& what);
  void ensureModel();
  void ensureCells();
  bool validRow(const IndexPath& path) const;
  bool validSection(int section) const;
  // Asks counts, heights and titles and lays the rows out from the top.
  void rebuildModel();
  // After a passed update: lays out again from the first section it changes, asking only what
  // it inserts or reloads.
  void updateModel(ListUpdate& update);
  // The rows of a section as the data source gives them (none for a negative count, reported).
  int askRows(int section);
  // Adds a section after the last, its items unmeasured.
  void appendSection(int rows, std::optional<std::string> header, std::optional<std::string> footer);
  void askRowHeightAt(const IndexPath& path);
  // The heights of a section's header, rows and footer.
  void askSectionHeights(int section);
  // After the rows changed: the index, the content size and the cells follow.
  void didChangeRows();
  double askRowHeight(const IndexPath& path);
  double askSectionHeight(int section, bool header);
  void updateContentSize();
  // Places the cells and section views the viewport shows, asking for those not yet shown.
  void layoutVisible();
  std::shared_ptr<TableViewCell> makeCell(const IndexPath& path);
  void configureCell(TableViewCell& cell, const IndexPath& path);
  void retireCell(const IndexPath& path, const std::shared_ptr<TableViewCell>& cell, bool notify);
  std::shared_ptr<View> makeSectionView(int section, bool header);
  void placeSectionViews(int firstSection, int lastSection);
  void placeIndex();
  void ensureRecognizers();
  void tapped(Point location);
  void userSelect(const IndexPath& path);
  void accessoryTapped(TableViewCell& cell);
  void showDeleteConfirmation(const IndexPath& path);
  void hideDeleteConfirmation();
  void commitDelete(const IndexPath& path);
  void refreshEditingControls(TableViewCell& cell, const IndexPath& path);
  void record(std::function<void(ListUpdate&)> change);
  bool applyUpdate(ListUpdate& update);

  Style style_;
  std::weak_ptr<TableViewDataSource> dataSource_;
  std::weak_ptr<TableViewDelegate> delegate_;
  double rowHeight_ = kDefaultRowHeight;
  double estimatedRowHeight_ = 0;
  std::optional<double> sectionHeaderHeight_;
  std::optional<double> sectionFooterHeight_;
  SeparatorStyle separatorStyle_ = SeparatorStyle::SingleLine;
  Color separatorColor_ = Color::rgb255(200, 199, 204);
  EdgeInsets separatorInset_{0, 15, 0, 0};
  std::optional<Color> sectionIndexColor_;
  std::optional<Color> sectionIndexBackgroundColor_;
  std::shared_ptr<View> tableHeaderView_;
  std::shared_ptr<View> tableFooterView_;
  std::shared_ptr<View> backgroundView_;

  std::unique_ptr<Model> model_;
  bool needsReload_ = true;
  bool cellsStale_ = true;
  bool layingOut_ = false;
  std::vector<std::string> indexTitles_;
  std::shared_ptr<TableViewIndex> index_;
  std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
  std::map<std::pair<int, bool>, std::shared_ptr<View>> sectionViews_;  // (section, header) → view
  ReuseQueue<TableViewCell> cells_;
  ReuseQueue<TableViewHeaderFooterView> headerFooterViews_;

  bool allowsSelection_ = true;
  bool allowsMultipleSelection_ = false;
  bool allowsSelectionDuringEditing_ = false;
  bool allowsMultipleSelectionDuringEditing_ = false;
  std::set<IndexPath> selected_;
  bool editing_ = false;
  std::optional<IndexPath> confirming_;

  ListBatch batch_;
  ListTap tap_;
};

}  // namespace ui
