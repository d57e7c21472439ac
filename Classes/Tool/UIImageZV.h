#pragma once
// Pictures of the bundle by name: an "_os7" variant on older systems, and stretchable
// pictures with caps at a fraction of their size.

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Image;
}

namespace UIImageZV {

// On systems below 8 the picture named with "_os7" appended, when the bundle has one;
// otherwise the picture of the name.
std::shared_ptr<const ui::Image> imageWithName(const std::string& name);
// The same picture laid out from its file's header at once, its pixels decoded when first
// read: a full-screen picture a screen shows before anything draws it.
std::shared_ptr<const ui::Image> imageWithNameLazily(const std::string& name);
// The same picture decoded off the main thread (a large one no screen needs at once);
// `completion` runs on the main run loop.
void loadImageWithName(const std::string& name, std::function<void(std::shared_ptr<const ui::Image>)> completion);
// That picture stretchable, with a left cap of its width times `leftRatio` and a top cap
// of its height times `topRatio`, each cut to a whole number.
std::shared_ptr<const ui::Image> resizableImageWithName(const std::string& name, double leftRatio = 0.5,
                                                        double topRatio = 0.5);

}  // namespace UIImageZV
