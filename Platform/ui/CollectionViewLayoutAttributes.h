#pragma once
// Where one element of a collection view stands: an item's cell or a section's header or
// footer (a supplementary view of a kind).

#include <string>

#include "ui/Geometry.h"
#include "ui/IndexPath.h"

namespace ui {

struct CollectionViewLayoutAttributes {
  IndexPath indexPath;
  Rect frame;
  // Empty for an item's cell; the kind of a supplementary view otherwise.
  std::string kind;

  bool isCell() const { return kind.empty(); }
  bool operator==(const CollectionViewLayoutAttributes&) const = default;
};

}  // namespace ui
