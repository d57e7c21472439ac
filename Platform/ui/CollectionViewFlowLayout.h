#pragma once
// Lays a collection view's items out in lines, section after section: each section's header,
// its inset, lines of items separated by the line spacing, its footer. Items fill a line
// left to right (top to bottom when scrolling horizontally) at least the inter-item spacing
// apart; a full line spreads its items so the first and last touch the insets, a line of one
// item centres it, and a section's last line keeps the minimum spacing from its start.
// Items are centred across their line. Sizes and spacings come from the delegate when it is
// a CollectionViewDelegateFlowLayout, else from the properties here.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/CollectionViewLayoutAttributes.h"
#include "ui/Geometry.h"

namespace ui {

class CollectionView;

class CollectionViewFlowLayout : public std::enable_shared_from_this<CollectionViewFlowLayout> {
 public:
  enum class ScrollDirection { Vertical, Horizontal };

  static std::shared_ptr<CollectionViewFlowLayout> create();
  CollectionViewFlowLayout() = default;
  virtual ~CollectionViewFlowLayout() = default;

  Size itemSize() const { return itemSize_; }
  void setItemSize(Size size) {
    itemSize_ = size;
    invalidateLayout();
  }
  double minimumLineSpacing() const { return lineSpacing_; }
  void setMinimumLineSpacing(double spacing) {
    lineSpacing_ = spacing;
    invalidateLayout();
  }
  double minimumInteritemSpacing() const { return interitemSpacing_; }
  void setMinimumInteritemSpacing(double spacing) {
    interitemSpacing_ = spacing;
    invalidateLayout();
  }
  EdgeInsets sectionInset() const { return sectionInset_; }
  void setSectionInset(EdgeInsets insets) {
    sectionInset_ = insets;
    invalidateLayout();
  }
  Size headerReferenceSize() const { return headerSize_; }
  void setHeaderReferenceSize(Size size) {
    headerSize_ = size;
    invalidateLayout();
  }
  Size footerReferenceSize() const { return footerSize_; }
  void setFooterReferenceSize(Size size) {
    footerSize_ = size;
    invalidateLayout();
  }
  ScrollDirection scrollDirection() const { return direction_; }
  void setScrollDirection(ScrollDirection direction) {
    direction_ = direction;
    invalidateLayout();
  }

  // The collection view this layout serves (set by the collection view).
  std::shared_ptr<CollectionView> collectionView() const { return collectionView_.lock(); }
  // The next layout pass asks sizes and counts afresh.
  void invalidateLayout();
  bool isValid() const { return valid_; }

  // Computes every element's place from the collection view's counts.
  virtual void prepareLayout();
  virtual Size collectionViewContentSize() const { return contentSize_; }
  virtual std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& rect) const;
  virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& path) const;
  virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryView(
      const std::string& kind, const IndexPath& path) const;

 private:
  friend class CollectionView;
  struct Line {
    std::size_t first;  // index into the section's items
    std::size_t end;
    double start;  // along the scroll direction
    double extent;
  };
  struct Section {
    std::vector<CollectionViewLayoutAttributes> items;
    std::vector<Line> lines;
    std::optional<CollectionViewLayoutAttributes> header;
    std::optional<CollectionViewLayoutAttributes> footer;
    double start = 0;
    double end = 0;
  };

  Size itemSize_{50, 50};
  double lineSpacing_ = 10;
  double interitemSpacing_ = 10;
  EdgeInsets sectionInset_;
  Size headerSize_;
  Size footerSize_;
  ScrollDirection direction_ = ScrollDirection::Vertical;
  std::weak_ptr<CollectionView> collectionView_;
  bool valid_ = false;
  std::vector<Section> sections_;
  Size contentSize_;
};

}  // namespace ui
