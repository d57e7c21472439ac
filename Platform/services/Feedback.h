#pragma once
// The feedback service: its application key and voice-input switch, and the feedback
// screen through which the user writes to the makers. What is sent is kept, oldest
// first, in Library/Feedback.json.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class ViewController;
}

namespace services {

class Feedback {
 public:
  struct Message {
    std::string text;
    double time = 0;  // seconds since 1970
  };

  static std::shared_ptr<Feedback> shared();

  void setAppkey(const std::string& key) { appKey_ = key; }
  const std::string& appKey() const { return appKey_; }
  void setVoiceInputEnabled(bool enabled) { voiceInput_ = enabled; }
  bool voiceInputEnabled() const { return voiceInput_; }

  // A new feedback screen to present: a text view and a send button, in a navigation
  // controller whose bar closes it.
  std::shared_ptr<ui::ViewController> feedbackViewController();

  // Keeps a message; false for a blank text (base::text::isBlank), or when it cannot be stored,
  // errno saying why (base/Storage.h, writeFaultOf, tells what of the storage).
  bool send(const std::string& text);
  // What was sent; a damaged file reads as nothing sent (and is logged).
  std::vector<Message> messages() const;
  std::filesystem::path file() const;

 private:
  Feedback() = default;

  std::string appKey_;
  bool voiceInput_ = false;
};

}  // namespace services
