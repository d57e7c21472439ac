/*
 * Keeps one store of texts or pictures for the whole process. The single-item setters go through
 * the list setters, which replace one list, clear the other and raise the change count.
 */
#include "ui/Pasteboard.h"

#include "ui/Image.h"

namespace ui {

Pasteboard& Pasteboard::general() {
  static Pasteboard pasteboard;
  return pasteboard;
}

std::optional<std::string> Pasteboard::string() const {
  if (strings_.empty()) return std::nullopt;
  return strings_.front();
}

void Pasteboard::setString(std::string text) { setStrings({std::move(text)}); }

void Pasteboard::setStrings(std::vector<std::string> texts) {
  strings_ = std::move(texts);
  images_.clear();
  ++changeCount_;
}

std::shared_ptr<const Image> Pasteboard::image() const { return images_.empty() ? nullptr : images_.front(); }

void Pasteboard::setImage(std::shared_ptr<const Image> image) {
  std::vector<std::shared_ptr<const Image>> images;
  // A null image leaves the list empty, so it clears the pasteboard and still counts as a change.
  if (image) images.push_back(std::move(image));
  setImages(std::move(images));
}

void Pasteboard::setImages(std::vector<std::shared_ptr<const Image>> images) {
  images_ = std::move(images);
  strings_.clear();
  ++changeCount_;
}

void Pasteboard::reset() {
  strings_.clear();
  images_.clear();
  changeCount_ = 0;
}

}  // namespace ui
