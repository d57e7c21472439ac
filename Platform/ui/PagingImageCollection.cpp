/*
 * Shows pictures side by side in a horizontal paging collection view, where an item is as large as
 * the pager and holds one zooming page. The Adapter links the two sides: it answers the collection
 * view by asking the pager's data source, and turns the end of a swipe or a single tap into a
 * delegate call. Both directions share the current index. A move from code stores it and then
 * scrolls, while settled() reads it back from the content offset after a swipe. Layout uses it to
 * bring the same picture back into place when the size changes.
 */
#include "ui/PagingImageCollection.h"

#include <algorithm>
#include <cmath>

#include "ui/CollectionView.h"
#include "ui/CollectionViewDelegateFlowLayout.h"
#include "ui/PagingImageCollectionDataSource.h"
#include "ui/PagingImageCollectionDelegate.h"
#include "ui/ZoomingImagePage.h"

namespace ui {

namespace {

constexpr const char* kPageIdentifier = "ImagePage";

// One item of the pager: a zooming page as large as the item.
class ImagePageCell : public CollectionViewCell {
 public:
  ImagePageCell() : page_(ZoomingImagePage::create()) {}
  std::shared_ptr<ZoomingImagePage> page() const { return page_; }
  void prepareForReuse() override { page_->setZoomScale(page_->minimumZoomScale()); }
  void layoutSubviews() override {
    CollectionViewCell::layoutSubviews();
    // The page joins the content view on the first layout; the check keeps later passes from
    // adding it again.
    if (page_->superview() != contentView()) contentView()->addSubview(page_);
    page_->setFrame(contentView()->bounds());
  }

 private:
  std::shared_ptr<ZoomingImagePage> page_;
};

}  // namespace

// Refers to the pager by plain reference, so it must not be used after the pager is gone; the
// pager holds the adapter, not the other way round.
struct PagingImageCollection::Adapter : CollectionViewDataSource, CollectionViewDelegateFlowLayout {
  explicit Adapter(PagingImageCollection& owner) : owner(owner) {}

  int numberOfItemsInSection(CollectionView&, int) override {
    auto ds = owner.dataSource();
    // A data source that has gone away and a negative count both give an empty pager.
    return ds ? std::max(0, ds->numberOfImages(owner)) : 0;
  }
  std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& view, const IndexPath& path) override {
    auto cell = std::static_pointer_cast<ImagePageCell>(view.dequeueReusableCell(kPageIdentifier, path));
    int index = path.item();
    // The page keeps this action, and the pager holds its pages through the collection view, so a
    // strong pointer here would form a cycle. Setting the action anew for each cell handed out
    // makes a reused page report its new index.
    std::weak_ptr<View> weak = owner.weak_from_this();
    cell->page()->setSingleTapAction([weak, index] {
      auto self = std::static_pointer_cast<PagingImageCollection>(weak.lock());
      if (!self) return;
      if (auto d = self->delegate()) d->didTapImageAtIndex(*self, index);
    });
    if (auto ds = owner.dataSource()) ds->configurePage(owner, *cell->page(), index);
    return cell;
  }
  std::optional<Size> sizeForItemAtIndexPath(CollectionView& view, CollectionViewFlowLayout&,
                                             const IndexPath&) override {
    return view.bounds().size;
  }
  void scrollViewDidEndDecelerating(ScrollView&) override { owner.settled(); }

  PagingImageCollection& owner;
};

std::shared_ptr<PagingImageCollection> PagingImageCollection::create(Rect frame) {
  return std::make_shared<PagingImageCollection>(frame);
}

PagingImageCollection::PagingImageCollection(Rect frame) : View(frame) {
  setBackgroundColor(Color::blackColor());
  auto layout = CollectionViewFlowLayout::create();
  layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
  // With no spacing, item k starts at exactly k times the width, which setCurrentIndex() and
  // settled() count on.
  layout->setMinimumLineSpacing(0);
  layout->setMinimumInteritemSpacing(0);
  collection_ = CollectionView::create({0, 0, frame.width(), frame.height()}, layout);
  collection_->setPagingEnabled(true);
  collection_->setShowsHorizontalScrollIndicator(false);
  collection_->setShowsVerticalScrollIndicator(false);
  collection_->setBackgroundColor(Color::blackColor());
  collection_->registerClass(kPageIdentifier, [] { return std::make_shared<ImagePageCell>(); });
  adapter_ = std::make_shared<Adapter>(*this);
  collection_->setDataSource(adapter_);
  collection_->setDelegate(adapter_);
}

PagingImageCollection::~PagingImageCollection() = default;

// Called from layout and not from the constructor, because weak_from_this() stays expired until
// make_shared has finished.
void PagingImageCollection::attach() {
  if (!weak_from_this().expired() && collection_->superview().get() != this) addSubview(collection_);
}

void PagingImageCollection::setDataSource(std::weak_ptr<PagingImageCollectionDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
  reloadData();
}

void PagingImageCollection::reloadData() {
  collection_->reloadData();
  int count = collection_->numberOfItemsInSection(0);
  // Keeps the position where it can: with index 7 and 5 pictures left, it becomes 4.
  current_ = count == 0 ? 0 : std::clamp(current_, 0, count - 1);
  setCurrentIndex(current_);
}

int PagingImageCollection::numberOfImages() { return collection_->numberOfItemsInSection(0); }

void PagingImageCollection::setCurrentIndex(int index, bool animated) {
  int count = numberOfImages();
  if (index < 0 || index >= count) return;
  current_ = index;
  collection_->setContentOffset({index * collection_->bounds().width(), 0}, animated);
}

std::shared_ptr<ZoomingImagePage> PagingImageCollection::pageAtIndex(int index) {
  auto cell = std::dynamic_pointer_cast<ImagePageCell>(collection_->cellForItemAtIndexPath({0, index}));
  if (!cell) return nullptr;
  // Lays the cell out first, so that the caller gets a page that already has its place and size.
  cell->layoutIfNeeded();
  return cell->page();
}

void PagingImageCollection::settled() {
  double width = collection_->bounds().width();
  if (width <= 0) return;
  // Rounds to the nearest page: a width of 320 and an offset of 650 give 2.03, so index 2. A swipe
  // that springs back to the same picture tells the delegate nothing.
  int index = static_cast<int>(std::lround(collection_->contentOffset().x / width));
  index = std::clamp(index, 0, std::max(0, numberOfImages() - 1));
  if (index == current_) return;
  current_ = index;
  // The delegate may drop the last outside reference to the pager during the call.
  auto keep = weak_from_this().lock();
  if (auto d = delegate()) d->didShowImageAtIndex(*this, index);
}

void PagingImageCollection::layoutSubviews() {
  attach();
  // Passes with an unchanged size stop here, so the offset is not set back to the current picture
  // while a swipe is under way.
  if (laidOutFor_ == bounds().size) return;
  laidOutFor_ = bounds().size;
  collection_->setFrame(bounds());
  collection_->collectionViewLayout()->invalidateLayout();
  collection_->layoutIfNeeded();
  collection_->setContentOffset({current_ * bounds().width(), 0});
}

}  // namespace ui
