#pragma once
// Tells a collection view its sections, items, the cell of each item and the section
// headers and footers. Only the item count and the cells must be given.

#include <memory>
#include <string>

#include "ui/CollectionReusableView.h"
#include "ui/CollectionViewCell.h"
#include "ui/IndexPath.h"

namespace ui {

class CollectionView;

class CollectionViewDataSource {
 public:
  virtual ~CollectionViewDataSource() = default;

  virtual int numberOfSectionsInCollectionView(CollectionView&) { return 1; }
  virtual int numberOfItemsInSection(CollectionView&, int section) = 0;
  // Take the cell from CollectionView::dequeueReusableCell.
  virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, const IndexPath&) = 0;
  // A section header or footer (kind CollectionView::kSectionHeader or kSectionFooter) the layout gave a size.
  virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView&,
                                                                                    const std::string& /*kind*/,
                                                                                    const IndexPath&) {
    return nullptr;
  }
};

}  // namespace ui
