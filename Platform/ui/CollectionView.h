#pragma once
// A grid of items in sections, placed by a flow layout, asked of a data source exactly when
// the phone would: counts on reload, cells and section views only for what the viewport
// shows. Cells come from classes registered by identifier and go back to a pool when they
// scroll out. Updates are checked against the data source's new counts; a mismatch, an
// index out of range or a missing cell is reported as an error line and the view recovers.
// A tap on an item selects it through the delegate; paging comes from the scroll view.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ui/CollectionViewCell.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/IndexPath.h"
#include "ui/ListUpdate.h"
#include "ui/ListViewParts.h"
#include "ui/ScrollView.h"

namespace ui {

class CollectionView : public ScrollView {
 public:
  enum class ScrollPosition { None, Top, CenteredVertically, Bottom, Left, CenteredHorizontally, Right };
  using CellFactory = std::function<std::shared_ptr<CollectionViewCell>()>;
  using SupplementaryFactory = std::function<std::shared_ptr<CollectionReusableView>()>;
  static constexpr const char* kSectionHeader = "UICollectionElementKindSectionHeader";
  static constexpr const char* kSectionFooter = "UICollectionElementKindSectionFooter";
  static constexpr double kAnimationDuration = 0.3;

  static std::shared_ptr<CollectionView> create(Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout);
  CollectionView(Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout);
  ~CollectionView() override;

  std::shared_ptr<CollectionViewFlowLayout> collectionViewLayout() const { return layout_; }
  void setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout);
  void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
  std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
  // Also the scroll view delegate; a CollectionViewDelegateFlowLayout shapes the flow layout.
  void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);
  std::shared_ptr<CollectionViewDelegate> collectionDelegate() const { return delegate_.lock(); }
  std::shared_ptr<View> backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> view);

  void registerClass(const std::string& identifier, CellFactory factory);
  template <typename Cell>
  void registerClass(const std::string& identifier) {
    registerClass(identifier, [] { return std::make_shared<Cell>(); });
  }
  void registerSupplementaryClass(const std::string& kind, const std::string& identifier, SupplementaryFactory factory);
  // A pooled cell, or a new one of the registered class; an unregistered identifier is an
  // error and gives a plain cell.
  std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier, const IndexPath& path);
  std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(const std::string& kind,
                                                                           const std::string& identifier,
                                                                           const IndexPath& path);

  void reloadData();
  int numberOfSections() const { return static_cast<int>(counts_.size()); }
  int numberOfItemsInSection(int section) const;

  std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
  std::vector<IndexPath> indexPathsForVisibleItems();
  std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& path);
  std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;
  std::optional<IndexPath> indexPathForItemAtPoint(Point p);
  std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& path);
  void scrollToItemAtIndexPath(const IndexPath& path, ScrollPosition position, bool animated);

  // Changes: inside performBatchUpdates or one call alone. The completion hears whether the
  // update applied (false after an error, which reloads instead).
  bool performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = {});
  void insertSections(const std::vector<int>& sections);
  void deleteSections(const std::vector<int>& sections);
  void reloadSections(const std::vector<int>& sections);
  void insertItemsAtIndexPaths(const std::vector<IndexPath>& paths);
  void deleteItemsAtIndexPaths(const std::vector<IndexPath>& paths);
  void reloadItemsAtIndexPaths(const std::vector<IndexPath>& paths);
  void moveItemAtIndexPath(const IndexPath& from, const IndexPath& to);

  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
  std::vector<IndexPath> indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }
  // From code: the delegate hears nothing.
  void selectItemAtIndexPath(const std::optional<IndexPath>& path, bool animated, ScrollPosition position);
  void deselectItemAtIndexPath(const IndexPath& path, bool animated);

  void layoutSubviews() override;

 protected:
  void didChangeContentOffset() override;
  void didMoveToSuperview() override;
  void didMoveToWindow() override;

 private:
  static void reportError(const std::string& what);
  void ensureModel();
  void ensureCells();
  void rebuildModel();
  void layoutVisible();
  void retireCell(const IndexPath& path, const std::shared_ptr<CollectionViewCell>& cell);
  void record(const std::function<void(ListUpdate&)>& change);
  bool applyUpdate(ListUpdate& update);
  void ensureRecognizers();
  void userSelect(const IndexPath& path);
  bool validItem(const IndexPath& path) const;

  std::shared_ptr<CollectionViewFlowLayout> layout_;
  std::weak_ptr<CollectionViewDataSource> dataSource_;
  std::weak_ptr<CollectionViewDelegate> delegate_;
  std::shared_ptr<View> backgroundView_;
  std::vector<int> counts_;
  bool needsReload_ = true;
  bool cellsStale_ = true;
  bool layingOut_ = false;
  std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visible_;
  std::map<std::pair<std::string, IndexPath>, std::shared_ptr<CollectionReusableView>> supplementary_;
  ReuseQueue<CollectionViewCell> cells_;
  // By kind and identifier.
  ReuseQueue<CollectionReusableView, std::pair<std::string, std::string>> supplementaryViews_;
  bool allowsSelection_ = true;
  bool allowsMultipleSelection_ = false;
  std::set<IndexPath> selected_;
  ListBatch batch_;
  ListTap tap_;
};

}  // namespace ui
