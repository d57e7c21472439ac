#pragma once
// Tells a paging image collection how many pictures it pages through and fills the page of
// each (at once, or later when the picture has loaded).

namespace ui {

class PagingImageCollection;
class ZoomingImagePage;

class PagingImageCollectionDataSource {
 public:
  virtual ~PagingImageCollectionDataSource() = default;
  virtual int numberOfImages(PagingImageCollection&) = 0;
  // The page may have shown another picture before: set this one's (or a placeholder).
  virtual void configurePage(PagingImageCollection&, ZoomingImagePage& page, int index) = 0;
};

}  // namespace ui
