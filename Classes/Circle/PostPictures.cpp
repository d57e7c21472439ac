/*
 * Turns a tapped tile's tag into a picture index, opens the browser there and then answers the
 * browser's questions from the urls kept by open.
 */
#include "Circle/PostPictures.h"

#include "Circle/PhotoContainer.h"
#include "Circle/PhotoView.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/PickerBrowserViewController.h"

// Tag 3000 gives 3000 / 1000 - 1 = 2; a tag below 1000 gives -1, which open refuses.
int PostPictures::indexOfTile(int tileTag) { return tileTag / PhotoContainer::kFirstTileTag - 1; }

void PostPictures::open(std::vector<std::string> imgs, const std::shared_ptr<PhotoContainer>& grid, int tileTag,
                        bool fadeIn) {
  const int index = indexOfTile(tileTag);
  if (imgs.empty() || index < 0 || static_cast<std::size_t>(index) >= imgs.size()) return;
  arrUrl_ = std::move(imgs);
  grid_ = grid;
  auto browser = AllocDeallocViewController::create<PickerBrowserViewController>();
  browser->setEditing(false);
  if (fadeIn) browser->setStatus(PickerBrowserViewController::kFade);
  // The browser gets a weak pointer, so the owner must keep this object while the browser shows;
  // shared_from_this also needs it to be held by a shared_ptr.
  browser->setDataSource(std::weak_ptr<PickerBrowserViewControllerDataSource>(shared_from_this()));
  browser->setCurrentIndexPath(ui::IndexPath::forItem(index, 0));
  browser->show();
}

int PostPictures::numberOfItemsInSection(PickerBrowserViewController&, int) {
  return static_cast<int>(arrUrl_.size());
}

media::PickerPhoto PostPictures::photoAtIndexPath(PickerBrowserViewController&, const ui::IndexPath& indexPath) {
  media::PickerPhoto photo;
  const auto item = static_cast<std::size_t>(indexPath.item());
  if (item >= arrUrl_.size()) return photo;
  photo.url = arrUrl_[item];
  // Once the grid is gone, or past its nine tiles, the photo carries its url alone.
  if (auto grid = grid_.lock(); grid && item < grid->tiles().size()) {
    const auto& tile = grid->tiles()[item];
    photo.sourceView = tile;
    photo.thumbnail = tile->image();
  }
  return photo;
}
