#pragma once
// The chat's more panel: a grid of tools, four to a row, each an icon over its text. The
// chat screen fills it for the conversation at hand; a touch on a tool posts
// "im_moreView" with the tool's text and this panel as the sender, so a screen acts only
// on its own panel.

#include <memory>
#include <vector>

#include "base/Value.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegateFlowLayout.h"
#include "ui/View.h"

namespace ui {
class CollectionView;
}

class ChatToolMoreView : public ui::View,
                         public ui::CollectionViewDataSource,
                         public ui::CollectionViewDelegateFlowLayout {
 public:
  static constexpr double kItemHeight = 100;

  static std::shared_ptr<ChatToolMoreView> create(ui::Rect frame);
  explicit ChatToolMoreView(ui::Rect frame);

  std::shared_ptr<ui::CollectionView> collectionView() const { return collectionView_; }
  // The items, {"icon": picture name, "text": title}, in order.
  const std::vector<base::Value>& dataSource() const { return dataSource_; }
  void setDataSource(std::vector<base::Value> items);

  int numberOfItemsInSection(ui::CollectionView&, int section) override;
  std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                 const ui::IndexPath& path) override;
  std::optional<ui::Size> sizeForItemAtIndexPath(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                 const ui::IndexPath&) override;

  void layoutSubviews() override;

 private:
  void awakeFromNib();

  std::shared_ptr<ui::CollectionView> collectionView_;
  std::vector<base::Value> dataSource_;
};
