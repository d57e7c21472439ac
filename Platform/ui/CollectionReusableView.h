#pragma once
// A view a collection view hands out again by reuse identifier: its cells and its section
// headers and footers.

#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {

class CollectionReusableView : public View {
 public:
  explicit CollectionReusableView(Rect frame = {}) : View(frame) {}

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  // Called when the collection view hands the view out again; reset what an item set on it.
  virtual void prepareForReuse() {}

 private:
  friend class CollectionView;
  std::string reuseIdentifier_;
};

}  // namespace ui
