#pragma once
// What a photo browser page tells its browser: its picture arrived, or it asks to close.

class PhotoBrowserView;

class PhotoBrowserViewDelegate {
 public:
  virtual ~PhotoBrowserViewDelegate() = default;
  virtual void photoViewImageFinishLoad(PhotoBrowserView&, bool /*success*/) {}
  // `page` is the page that was tapped, or null when the browser closes by itself.
  virtual void photoViewDidEndZoom(PhotoBrowserView* /*page*/) {}
};
