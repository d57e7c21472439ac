#pragma once
// Hears a paging image collection settle on a picture and the single tap on one.

namespace ui {

class PagingImageCollection;

class PagingImageCollectionDelegate {
 public:
  virtual ~PagingImageCollectionDelegate() = default;
  virtual void didShowImageAtIndex(PagingImageCollection&, int /*index*/) {}
  virtual void didTapImageAtIndex(PagingImageCollection&, int /*index*/) {}
};

}  // namespace ui
