/*
 * Starts one decode for each stored picture and returns a list with placeholders where none has
 * come yet. A callback that runs before the hand-over fills the list; a later one goes to arrived
 * with its index, and place can then put the picture into the caller's list and tile.
 */
#include "Tool/StoredPictures.h"

#include "ui/Image.h"
#include "ui/ImageRequests.h"
#include "ui/ImageView.h"

namespace StoredPictures {

Images restore(const std::vector<base::Bytes>& stored, const std::string& label, ui::ImageRequests& requests,
               Arrived arrived) {
  // Shared because callbacks may outlive this call. The caller receives a copy of the list, so a
  // later write here would not reach it.
  auto images = std::make_shared<Images>(stored.size(), ui::Image::empty());
  // A picture the pipeline holds already comes back before the caller has the list to put it in.
  auto handedOver = std::make_shared<bool>(false);
  for (std::size_t i = 0; i < stored.size(); ++i) {
    requests.decodeData(label, std::string(stored[i].begin(), stored[i].end()), {},
                        [images, handedOver, i, arrived](std::shared_ptr<const ui::Image> image) {
                          // A null image leaves the placeholder standing, and arrived is not
                          // called.
                          if (!image) return;
                          if (!*handedOver)
                            (*images)[i] = std::move(image);
                          else if (arrived)
                            arrived(i, std::move(image));
                        });
  }
  *handedOver = true;
  return *images;
}

void place(Images& pictures, ui::View& row, int tagStep, std::size_t index, std::shared_ptr<const ui::Image> image) {
  if (index >= pictures.size()) return;
  pictures[index] = image;
  // With tagStep 100, index 0 is tag 100 and index 2 is tag 300; the + 1 keeps the first tile off
  // tag 0. Without a matching image view the list still keeps the picture.
  if (auto tile = std::dynamic_pointer_cast<ui::ImageView>(row.viewWithTag(tagStep * static_cast<int>(index + 1))))
    tile->setImage(std::move(image));
}

}  // namespace StoredPictures
