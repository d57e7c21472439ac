#pragma once
// The service grid as a table row: four tiles a line, a tap opening the tile's service, and
// reordering by a long press (the tile follows the finger and swaps places as it passes
// others; where it is let go the tile enters its delete state). It follows the choice model
// on the notifications ServiceSelectManage::kReloadCollectionView and kDelete.

#include <memory>
#include <optional>

#include "Clinic/ServiceSelectManage.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"
#include "ui/IndexPath.h"
#include "ui/TableViewCell.h"

namespace ui {
class CollectionView;
class GestureRecognizer;
}  // namespace ui

class ServiceMidTableViewCell : public ui::TableViewCell,
                                public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegate {
 public:
  static constexpr const char* kReuseIdentifier = "ServiceMidTableViewCell";
  static constexpr int kColumns = 4;
  static constexpr double kMoveDuration = 0.25;

  // A new cell that observes the grid's notifications for as long as it lives.
  static std::shared_ptr<ServiceMidTableViewCell> create();
  ServiceMidTableViewCell();

  // A tile on a screen `width` points wide: a quarter of it, 94 high on the 375-point
  // screen and scaled on others, both cut to whole points.
  static ui::Size itemSize(double width);

  const std::shared_ptr<ServiceSelectManage::List>& assets() const { return assets_; }
  void setAssets(std::shared_ptr<ServiceSelectManage::List> assets);
  std::shared_ptr<ui::CollectionView> collectionView() const { return collectionView_; }

  void layoutSubviews() override;

  int numberOfItemsInSection(ui::CollectionView&, int section) override;
  std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                const ui::IndexPath& path) override;
  void didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) override;

 private:
  void observe();
  void reloadCollection();
  void deleteService(const void* service);
  void openService(const std::string& name);
  void longPress(ui::GestureRecognizer& recognizer);
  void beginMove(const ui::IndexPath& path, ui::Point finger);
  void endMove(const std::optional<ui::IndexPath>& path);
  bool isLast(const ui::IndexPath& path) const;

  std::shared_ptr<ServiceSelectManage::List> assets_;
  std::shared_ptr<ui::CollectionView> collectionView_;
  // The tile being moved, its picture under the finger and the white cover over its place.
  std::optional<ui::IndexPath> source_;
  std::shared_ptr<ui::View> snapshot_;
  std::shared_ptr<ui::View> cover_;
};
