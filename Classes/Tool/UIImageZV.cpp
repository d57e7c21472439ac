/*
 * Finds pictures of the bundle by name, trying the "_os7" variant first on systems below 8 and the
 * plain name after it. The two loaders that return a picture share withOlderVariant;
 * loadImageWithName gets its pictures through callbacks, so it follows the same rule in its own
 * code.
 */
#include "Tool/UIImageZV.h"

#include <algorithm>
#include <cmath>

#include "ui/Device.h"
#include "ui/Image.h"

namespace UIImageZV {

namespace {

// The "_os7" variant on older systems when the bundle has one, else the picture of the name.
std::shared_ptr<const ui::Image> withOlderVariant(
    const std::string& name, std::shared_ptr<const ui::Image> (*load)(const std::string& name)) {
  if (ui::Device::current().systemVersionNumber() < 8) {
    auto older = load(name + "_os7");
    // A missing variant may show as null or as an empty picture; both fall through to the plain
    // name.
    if (older && !older->isEmpty()) return older;
  }
  return load(name);
}

}  // namespace

std::shared_ptr<const ui::Image> imageWithName(const std::string& name) {
  return withOlderVariant(name, &ui::Image::named);
}

std::shared_ptr<const ui::Image> imageWithNameLazily(const std::string& name) {
  return withOlderVariant(name, &ui::Image::namedLazily);
}

void loadImageWithName(const std::string& name, std::function<void(std::shared_ptr<const ui::Image>)> completion) {
  if (ui::Device::current().systemVersionNumber() >= 8) {
    ui::Image::loadNamed(name, std::move(completion));
    return;
  }
  // The name and the completion are captured by value, because the callback may run after this
  // function has returned. An empty variant starts a second load, and only one of the two loads
  // passes its picture to the completion.
  ui::Image::loadNamed(name + "_os7", [name, completion = std::move(completion)](std::shared_ptr<const ui::Image> older) {
    if (!older->isEmpty()) {
      if (completion) completion(std::move(older));
      return;
    }
    ui::Image::loadNamed(name, completion);
  });
}

std::shared_ptr<const ui::Image> resizableImageWithName(const std::string& name, double leftRatio, double topRatio) {
  auto image = imageWithName(name);
  auto size = image->size();
  // A picture 21 wide with a ratio of 0.5 gets a left cap of 10 and a right cap of 10, with one
  // point between. A ratio of 1 would make the right cap -1, which the max below lifts to 0.
  double left = std::trunc(size.width * leftRatio);
  double top = std::trunc(size.height * topRatio);
  // As a stretchable picture of the phone: the one point after the caps stretches.
  ui::EdgeInsets caps{top, left, std::max(0.0, size.height - top - 1), std::max(0.0, size.width - left - 1)};
  return image->resizableImage(caps, ui::Image::ResizingMode::Stretch);
}

}  // namespace UIImageZV
