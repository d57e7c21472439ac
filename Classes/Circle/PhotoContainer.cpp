/*
 * Keeps a fixed set of tiles, made once in create, and shows, hides and places them as the urls
 * change. Tile i, picUrls_[i] and the tag 1000 * (i + 1) belong together; whoever turns a tag back
 * into an index relies on that order. setPicUrls loads the pictures and asks for a layout, and
 * layoutSubviews then sets the frames. The sizes given beforehand must agree with that layout.
 */
#include "Circle/PhotoContainer.h"

#include <algorithm>

#include "Circle/PhotoView.h"
#include "ui/TapGestureRecognizer.h"

namespace {
constexpr double kSingleTile = 120;
// The room is wider than the 120-point tile, which leaves 32 points free at the right and below.
constexpr double kSingleRoom = 152;
constexpr double kTile = 60;
constexpr double kStep = 65;
constexpr double kGap = kStep - kTile;
constexpr long kSquare = 4;

long columnsFor(long count) { return count == kSquare ? 2 : 3; }
}  // namespace

std::shared_ptr<PhotoContainer> PhotoContainer::create(ui::Rect frame) {
  auto container = std::make_shared<PhotoContainer>(frame);
  container->setBackgroundColor(ui::Color::clearColor());
  for (int i = 0; i < kTiles; ++i) {
    auto tile = PhotoView::create();
    tile->setTag(kFirstTileTag * (i + 1));
    container->addSubview(tile);
    container->tiles_.push_back(std::move(tile));
  }
  return container;
}

PhotoContainer::PhotoContainer(ui::Rect frame) : ui::View(frame) {}

ui::Size PhotoContainer::sizeWithPhotosCount(long count) {
  // More pictures than tiles show as the nine tiles do.
  count = std::min<long>(count, kTiles);
  if (count == 1) return {kSingleRoom, kSingleRoom};
  const long columns = count <= 2 ? count : columnsFor(count);
  // Dividing by three also suits the two-column square: 4 / 3 + 1 = 2 rows, giving 125 by 125.
  // Five pictures take 3 columns and 2 rows, 190 by 125.
  const long rows = count / 3 + (count % 3 != 0 ? 1 : 0);
  return {columns * kStep - kGap, rows * kStep - kGap};
}

void PhotoContainer::setPicUrls(std::vector<std::string> urls) {
  picUrls_ = std::move(urls);
  const auto count = static_cast<long>(picUrls_.size());
  if (count == 0) {
    setHidden(true);
    return;
  }
  setHidden(false);
  for (std::size_t i = 0; i < tiles_.size(); ++i) {
    tiles_[i]->setHidden(i >= picUrls_.size());
    if (i < picUrls_.size()) tiles_[i]->setPhoto(picUrls_[i]);
  }
  setNeedsLayout();
}

void PhotoContainer::askAgainForMissing() {
  for (std::size_t i = 0; i < tiles_.size() && i < picUrls_.size(); ++i)
    if (!tiles_[i]->holdsPhoto()) tiles_[i]->setPhoto(picUrls_[i]);
}

void PhotoContainer::setTileTapped(std::function<void(int tileTag)> tapped) {
  tileTapped_ = std::move(tapped);
  auto weak = weakSelf<PhotoContainer>();
  for (const auto& tile : tiles_) {
    // A tile that has its recognizer keeps it. The action reads tileTapped_ at the tap, so a later
    // call replaces the callback without a tap being handed on twice.
    if (!tile->gestureRecognizers().empty()) continue;
    tile->setUserInteractionEnabled(true);
    auto tap = ui::TapGestureRecognizer::create();
    const int tag = tile->tag();
    tap->addAction([weak, tag](ui::GestureRecognizer&) {
      auto grid = weak.lock();
      if (grid && grid->tileTapped_) grid->tileTapped_(tag);
    });
    tile->addGestureRecognizer(tap);
  }
}

void PhotoContainer::layoutSubviews() {
  ui::View::layoutSubviews();
  const auto count = static_cast<long>(picUrls_.size());
  if (count == 0) return;
  if (count == 1) {
    tiles_.front()->setFrame({0, 0, kSingleTile, kSingleTile});
    return;
  }
  const long columns = columnsFor(count);
  const long shown = std::min<long>(count, kTiles);
  // Fills row by row: the fourth picture (i = 3) lands at 65, 65 among four, but at 0, 65 among
  // five.
  for (long i = 0; i < shown; ++i)
    tiles_[static_cast<std::size_t>(i)]->setFrame(
        {static_cast<double>(i % columns) * kStep, static_cast<double>(i / columns) * kStep, kTile, kTile});
}
