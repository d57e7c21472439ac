#pragma once
// One picture of the photo browser as its opener builds it: where the full picture loads
// from, and the thumbnail on the opener's screen it grows out of and shrinks back into.

#include <filesystem>
#include <memory>
#include <string>

#include "ui/ImageView.h"

struct BrowserPhotoItem {
  // The picture's address (a reply's: fetched when it is http or https, never read from the device).
  std::string url;
  // Or a file on the device that the application itself names (a chat's picture), read in place of an address.
  std::filesystem::path file;
  // The full picture once a page has loaded it.
  std::shared_ptr<const ui::Image> image;
  // The picture opened first: its page grows out of the thumbnail.
  bool firstShow = false;
  // Position in the browser's list, set by the browser.
  int index = 0;

  // The thumbnail is the opener's (held weakly); its picture of the moment becomes the placeholder.
  void setSrcImageView(const std::shared_ptr<ui::ImageView>& view) {
    srcImageView_ = view;
    placeholder_ = view ? view->image() : nullptr;
  }
  std::shared_ptr<ui::ImageView> srcImageView() const { return srcImageView_.lock(); }
  const std::shared_ptr<const ui::Image>& placeholder() const { return placeholder_; }

 private:
  std::weak_ptr<ui::ImageView> srcImageView_;
  std::shared_ptr<const ui::Image> placeholder_;
};
