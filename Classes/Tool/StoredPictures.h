#pragma once
// Pictures read back from a photo store for a row of tiles: decoded off the main thread,
// each an empty placeholder until it arrives. They are decoded whole, not at the tiles'
// size: the screens write their store back from the pictures they hold, and a store must
// not shrink to its tiles. A picture that does not decode stays the placeholder (and is
// written back as nothing, as before).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/PropertyList.h"

namespace ui {
class Image;
class ImageRequests;
class View;
}  // namespace ui

namespace StoredPictures {

using Images = std::vector<std::shared_ptr<const ui::Image>>;
using Arrived = std::function<void(std::size_t index, std::shared_ptr<const ui::Image> image)>;

// One picture for each of `stored`: those decoded before at once, the placeholder for the
// others, which go to `arrived` as they come through `requests`. `label` names them in the log.
Images restore(const std::vector<base::Bytes>& stored, const std::string& label, ui::ImageRequests& requests,
               Arrived arrived);
// Puts picture `index`, arrived, in its place in `pictures` and in the tile of `row` tagged
// `tagStep` × (index + 1).
void place(Images& pictures, ui::View& row, int tagStep, std::size_t index, std::shared_ptr<const ui::Image> image);

}  // namespace StoredPictures
