#pragma once
// The picture browser of a feed post: a tap on a grid tile opens the post's full-size
// pictures at that tile, each opening out of its tile. The row that shows the grid keeps
// one, as the browser's data source.

#include <memory>
#include <string>
#include <vector>

#include "Tool/PickerBrowserViewControllerDataSource.h"

class PhotoContainer;

class PostPictures : public PickerBrowserViewControllerDataSource,
                     public std::enable_shared_from_this<PostPictures> {
 public:
  // Opens the browser on `imgs` at the picture of the tile tagged `tileTag` of `grid`.
  // Nothing opens when there are no pictures or the tile has no full-size picture. With
  // `fadeIn` the picture fades in over the whole screen instead of opening out of its tile.
  void open(std::vector<std::string> imgs, const std::shared_ptr<PhotoContainer>& grid, int tileTag,
            bool fadeIn = false);
  // The index of the picture a tile shows (tags 1000, 2000, ...).
  static int indexOfTile(int tileTag);

  int numberOfItemsInSection(PickerBrowserViewController&, int section) override;
  media::PickerPhoto photoAtIndexPath(PickerBrowserViewController&, const ui::IndexPath& indexPath) override;

 private:
  std::vector<std::string> arrUrl_;
  std::weak_ptr<PhotoContainer> grid_;
};
