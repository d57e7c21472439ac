#pragma once
// The pager of a photo browser: a horizontal paging collection view with one zooming
// picture page per item, as wide and tall as itself. The data source fills the pages; the
// delegate hears which picture the user settled on (after a swipe, not after a move from
// code) and single taps. A page that scrolls away comes back unzoomed.

#include <memory>

#include "ui/View.h"

namespace ui {

class CollectionView;
class PagingImageCollectionDataSource;
class PagingImageCollectionDelegate;
class ZoomingImagePage;

class PagingImageCollection : public View {
 public:
  static std::shared_ptr<PagingImageCollection> create(Rect frame = {});
  explicit PagingImageCollection(Rect frame = {});
  ~PagingImageCollection() override;

  void setDataSource(std::weak_ptr<PagingImageCollectionDataSource> dataSource);
  void setDelegate(std::weak_ptr<PagingImageCollectionDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<PagingImageCollectionDataSource> dataSource() const { return dataSource_.lock(); }
  std::shared_ptr<PagingImageCollectionDelegate> delegate() const { return delegate_.lock(); }

  void reloadData();
  int numberOfImages();
  int currentIndex() const { return current_; }
  // Moves to a picture from code (the delegate hears nothing); out of range is ignored.
  void setCurrentIndex(int index, bool animated = false);
  // The page showing a picture, or nullptr when it is out of view.
  std::shared_ptr<ZoomingImagePage> pageAtIndex(int index);
  std::shared_ptr<CollectionView> collectionView() const { return collection_; }

  void layoutSubviews() override;

 private:
  struct Adapter;
  void attach();
  void settled();

  std::shared_ptr<CollectionView> collection_;
  std::shared_ptr<Adapter> adapter_;
  std::weak_ptr<PagingImageCollectionDataSource> dataSource_;
  std::weak_ptr<PagingImageCollectionDelegate> delegate_;
  int current_ = 0;
  Size laidOutFor_;
};

}  // namespace ui
