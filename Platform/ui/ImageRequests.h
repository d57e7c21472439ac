#pragma once
// The pictures one owner (a screen, a picker, a view) waits for from the image pipeline:
// a completion runs only while its owner keeps the set, and a decode still under way when
// the set goes (or is cancelled) is dropped. Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ui/Geometry.h"
#include "ui/ImagePipeline.h"

namespace ui {

class ImageRequests {
 public:
  using Completion = ImagePipeline::Completion;

  ImageRequests() = default;
  ~ImageRequests();
  ImageRequests(const ImageRequests&) = delete;
  ImageRequests& operator=(const ImageRequests&) = delete;
  ImageRequests(ImageRequests&&) noexcept = default;
  ImageRequests& operator=(ImageRequests&& other) noexcept;

  // As the pipeline's decodeData() and decodeFile(): at once when the picture was decoded
  // before, else later on the main run loop.
  void decodeData(const std::string& label, std::string bytes, Size shownAt, Completion completion);
  void decodeFile(const std::filesystem::path& file, Size shownAt, Completion completion);
  // Runs `done` once none of the set's decodes is under way: at once when none is.
  void whenDone(std::function<void()> done);
  bool isPending() const;
  // Nothing the set waits for arrives any more; what was waiting for it to be done is forgotten.
  void cancelAll();

 private:
  struct State;
  State& state();
  // Starts a decode through `start`, which hands the pipeline the completion it is given.
  void track(const std::function<ImagePipeline::Ticket(ImagePipeline&, Completion)>& start, Completion completion);

  // Made at the first request: most views never ask for one.
  std::shared_ptr<State> state_;
};

}  // namespace ui
