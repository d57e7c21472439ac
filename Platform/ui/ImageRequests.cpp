/*
 * Keeps the pipeline tickets of one owner in a shared state that completions reach only through a
 * weak pointer. Each decode goes through track(), which wraps the caller's completion so that its
 * ticket is struck off first, the caller is told next, and whenDone() callbacks run last if no
 * ticket is left. Destroying, replacing or cancelling the set gives the open tickets back to the
 * pipeline.
 */
#include "ui/ImageRequests.h"

#include <unordered_set>
#include <vector>

namespace ui {

struct ImageRequests::State {
  // The pipeline the tickets belong to: a test's next sandbox has a pipeline of its own.
  std::weak_ptr<ImagePipeline> pipeline;
  std::unordered_set<ImagePipeline::Ticket> tickets;
  std::vector<std::function<void()>> waiting;

  void finishIfDone() {
    if (!tickets.empty()) return;
    // The list is moved out before the calls, so a callback may use the set again without
    // disturbing this loop. Callbacks run once, even if one of them starts a new decode.
    auto done = std::move(waiting);
    waiting.clear();
    for (auto& callback : done) callback();
  }
};

ImageRequests::~ImageRequests() { cancelAll(); }

ImageRequests& ImageRequests::operator=(ImageRequests&& other) noexcept {
  if (this != &other) {
    // Dropping the old state alone would stop its completions but leave the pipeline decoding for
    // them.
    cancelAll();
    state_ = std::move(other.state_);
  }
  return *this;
}

ImageRequests::State& ImageRequests::state() {
  if (!state_) state_ = std::make_shared<State>();
  return *state_;
}

void ImageRequests::track(const std::function<ImagePipeline::Ticket(ImagePipeline&, Completion)>& start,
                          Completion completion) {
  auto pipeline = ImagePipeline::shared();
  auto& own = state();
  own.pipeline = pipeline;
  // The pipeline holds the completion, so a strong pointer here would keep the state alive after
  // its owner is gone.
  std::weak_ptr<State> weak = state_;
  // Filled once the pipeline answers; still 0 when the completion runs at once.
  auto ticket = std::make_shared<ImagePipeline::Ticket>(0);
  const ImagePipeline::Ticket started =
      start(*pipeline, [weak, ticket, completion = std::move(completion)](std::shared_ptr<const Image> image) {
        auto state = weak.lock();
        if (!state) return;
        state->tickets.erase(*ticket);
        if (completion) completion(std::move(image));
        // Checked after the completion, which may have started another decode; the waiting
        // callbacks then wait for that one too.
        state->finishIfDone();
      });
  *ticket = started;
  // A 0 means no completion is outstanding; inserted, it would never be erased and isPending()
  // would stay true.
  if (started) own.tickets.insert(started);
}

void ImageRequests::decodeData(const std::string& label, std::string bytes, Size shownAt, Completion completion) {
  track([&](ImagePipeline& pipeline,
            Completion wrapped) { return pipeline.decodeData(label, std::move(bytes), shownAt, std::move(wrapped)); },
        std::move(completion));
}

void ImageRequests::decodeFile(const std::filesystem::path& file, Size shownAt, Completion completion) {
  track([&](ImagePipeline& pipeline, Completion wrapped) { return pipeline.decodeFile(file, shownAt, std::move(wrapped)); },
        std::move(completion));
}

void ImageRequests::whenDone(std::function<void()> done) {
  if (!done) return;
  if (!isPending()) return done();
  state().waiting.push_back(std::move(done));
}

bool ImageRequests::isPending() const { return state_ && !state_->tickets.empty(); }

void ImageRequests::cancelAll() {
  if (!state_) return;
  if (auto pipeline = state_->pipeline.lock())
    for (auto ticket : state_->tickets) pipeline->cancel(ticket);
  // A cancelled completion never runs to erase its own ticket, so the set is emptied here.
  state_->tickets.clear();
  state_->waiting.clear();
}

}  // namespace ui
