#pragma once
// The picture grid of a circle post: nine tiles (tags 1000, 2000, ... 9000) of which the
// first count show the post's small pictures, one 120-point tile for a single picture, else
// 60-point tiles 65 points apart, two columns for four pictures and three otherwise. It
// tells its owner beforehand how much room a count of pictures takes, and hands a tapped
// tile's tag to its owner.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/View.h"

class PhotoView;

class PhotoContainer : public ui::View {
 public:
  static constexpr int kTiles = 9;
  static constexpr int kFirstTileTag = 1000;

  static std::shared_ptr<PhotoContainer> create(ui::Rect frame = {});
  explicit PhotoContainer(ui::Rect frame = {});

  // The room the owner gives a grid of `count` pictures (1: 152 by 152; 0 gives -5 by -5,
  // which no owner uses; more than nine take the room of nine, the tiles the grid has).
  static ui::Size sizeWithPhotosCount(long count);

  const std::vector<std::string>& picUrls() const { return picUrls_; }
  // Shows the first nine of `urls`, hiding the other tiles; none hides the grid.
  void setPicUrls(std::vector<std::string> urls);
  // Asks again for the shown tiles' pictures that neither came nor are on their way.
  void askAgainForMissing();

  const std::vector<std::shared_ptr<PhotoView>>& tiles() const { return tiles_; }
  // A tap on a shown tile hands its tag to `tapped`.
  void setTileTapped(std::function<void(int tileTag)> tapped);

  void layoutSubviews() override;

 private:
  std::vector<std::string> picUrls_;
  std::vector<std::shared_ptr<PhotoView>> tiles_;
  std::function<void(int tileTag)> tileTapped_;
};
