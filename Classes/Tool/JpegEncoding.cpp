/*
 * Encodes a list of pictures on several threads, the calling one included, and returns once all
 * have finished.
 */
#include "Tool/JpegEncoding.h"

#include <algorithm>
#include <thread>

#include "ui/Image.h"

namespace JpegEncoding {

std::vector<std::string> encode(const std::vector<std::shared_ptr<const ui::Image>>& images, double quality) {
  std::vector<std::string> jpegs(images.size());
  // Needed before the clamp below, whose upper bound would otherwise be 0, under its lower bound
  // of 1.
  if (images.empty()) return jpegs;
  // With 8 hardware threads and 9 pictures this gives 4; an unknown count, reported as 0, gives 1.
  const std::size_t workers =
      std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 1, std::min(kThreads, images.size()));
  auto encodeEvery = [&](std::size_t first) {
    // Strides keep the indices apart, so no lock is needed: of 4 workers, the first takes 0, 4 and
    // 8.
    for (std::size_t i = first; i < images.size(); i += workers)
      if (images[i]) jpegs[i] = images[i]->jpegData(quality);
  };
  std::vector<std::thread> threads;
  for (std::size_t first = 1; first < workers; ++first) threads.emplace_back(encodeEvery, first);
  encodeEvery(0);
  for (auto& thread : threads) thread.join();
  return jpegs;
}

}  // namespace JpegEncoding
