#pragma once
// Several pictures as JPEG at once, for the uploads and the drafts that hold up to nine:
// a few at a time on threads of their own. Call it away from the main thread.

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Image;
}

namespace JpegEncoding {

// Threads that encode one list together, at most.
inline constexpr std::size_t kThreads = 4;

// The pictures as JPEG at `quality` (0.0 to 1.0), in order; an empty text for a picture
// that could not be encoded.
std::vector<std::string> encode(const std::vector<std::shared_ptr<const ui::Image>>& images, double quality);

}  // namespace JpegEncoding
