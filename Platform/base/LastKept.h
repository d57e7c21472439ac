#pragma once
// What was made of the last text asked for, kept for the next call with the same text: for
// things that cost more to make than to use (a key read from its PEM text). Another text
// makes anew; nothing made (a null pointer) is made again next time. Safe from any thread.

#include <mutex>
#include <string>

namespace base {

template <typename Made>
class LastKept {
 public:
  template <typename Make>
  Made of(const std::string& text, Make&& make) {
    std::lock_guard lock(mutex_);
    if (!made_ || text != text_) {
      made_ = make(text);
      text_ = text;
    }
    return made_;
  }

 private:
  std::mutex mutex_;
  std::string text_;
  Made made_{};
};

}  // namespace base
