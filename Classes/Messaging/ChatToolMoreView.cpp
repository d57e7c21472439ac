/*
 * Lays the tools out in a collection view that asks this panel for their number, cells and sizes.
 * The grid is built by create, and setDataSource and layoutSubviews rely on it being there. New
 * items replace the old ones whole and reload the grid.
 */
#include "Messaging/ChatToolMoreView.h"

#include "Messaging/ChatToolMoreCollectionViewCell.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/Screen.h"

std::shared_ptr<ChatToolMoreView> ChatToolMoreView::create(ui::Rect frame) {
  auto panel = std::make_shared<ChatToolMoreView>(frame);
  // Runs after construction because it takes a shared pointer to the panel itself.
  panel->awakeFromNib();
  return panel;
}

ChatToolMoreView::ChatToolMoreView(ui::Rect frame) : ui::View(frame) {}

void ChatToolMoreView::awakeFromNib() {
  setBackgroundColor(ui::Color::white(0.95));
  auto layout = ui::CollectionViewFlowLayout::create();
  layout->setMinimumLineSpacing(0);
  // Four quarter-width items fill a screen-wide row exactly; spacing between them would push the
  // fourth to the next row.
  layout->setMinimumInteritemSpacing(0);
  collectionView_ = ui::CollectionView::create(bounds(), layout);
  collectionView_->setBackgroundColor(ui::Color::clearColor());
  collectionView_->registerClass(ChatToolMoreCollectionViewCell::kReuseIdentifier,
                                 [] { return ChatToolMoreCollectionViewCell::create(); });
  auto self = selfAs<ChatToolMoreView>();
  // Weak, since the panel owns the grid and a strong reference back would keep both alive.
  collectionView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(self));
  collectionView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(self));
  addSubview(collectionView_);
}

void ChatToolMoreView::setDataSource(std::vector<base::Value> items) {
  dataSource_ = std::move(items);
  collectionView_->reloadData();
}

int ChatToolMoreView::numberOfItemsInSection(ui::CollectionView&, int) { return static_cast<int>(dataSource_.size()); }

std::shared_ptr<ui::CollectionViewCell> ChatToolMoreView::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                               const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<ChatToolMoreCollectionViewCell>(
      view.dequeueReusableCell(ChatToolMoreCollectionViewCell::kReuseIdentifier, path));
  if (!cell) return cell;
  const base::Value& item = dataSource_.at(static_cast<std::size_t>(path.item()));
  cell->loadData(item);
  cell->setDict(item);
  // The pointer only identifies the sender, so that a screen can tell its own panel's touches.
  cell->setPanel(this);
  return cell;
}

// The width follows the screen, not the panel: a screen 375 wide gives items of 93.75 by 100.
std::optional<ui::Size> ChatToolMoreView::sizeForItemAtIndexPath(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                                 const ui::IndexPath&) {
  // A quarter of the screen, as the single-precision value the layout file gives it.
  return ui::Size{static_cast<float>(ui::Screen::main().bounds().width() / 4), kItemHeight};
}

void ChatToolMoreView::layoutSubviews() { collectionView_->setFrame(bounds()); }
