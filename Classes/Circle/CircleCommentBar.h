#pragma once
// The comment bar under a circle list, which the real-name feed and both post pages show: a
// white bar holding an input and the send button "评论". It rises over the keyboard and drops
// with it, and grows upwards with its text until its tallest size, which it keeps from then
// on. It checks a text before it goes. Its delegate hears the input's editing and the send.

#include <memory>
#include <string>

#include "ui/TextViewDelegate.h"

namespace base {
struct Notification;
}  // namespace base
namespace ui {
class Button;
class View;
}  // namespace ui
class PlaceholderTextView;

// Who writes in a comment bar.
class CircleCommentBarDelegate : public ui::TextViewDelegate {
 public:
  // "评论" was tapped.
  virtual void commentBarSend(ui::Button& send) = 0;
};

class CircleCommentBar {
 public:
  // Its place under the list, its height and its tallest size.
  static constexpr double kBottomRoom = 106;
  static constexpr double kHeight = 43;
  static constexpr double kTallest = 80;
  static constexpr double kLongestComment = 200;

  // A bar at its first frame, not yet in a view.
  static std::shared_ptr<CircleCommentBar> create(const std::shared_ptr<CircleCommentBarDelegate>& delegate);

  const std::shared_ptr<ui::View>& view() const { return view_; }
  const std::shared_ptr<PlaceholderTextView>& input() const { return input_; }
  const std::shared_ptr<ui::Button>& send() const { return send_; }

  // Up over the keyboard that the will-show `notice` announces, in the keyboard's time.
  void lift(const base::Notification& notice);
  // Down again with the keyboard.
  void drop(const base::Notification& notice) const;
  // The input fitted to its text above the keyboard, the bar growing upwards; once the text
  // is taller than kTallest the bar takes its tallest size and keeps it.
  void fit();
  // The bar and the input at their first frames.
  void reset() const;

  // What the send checks found.
  enum class Check { Accepted, Empty, Blank, TooLong };
  // The comment the input holds, as it goes out: without the blank characters at either end
  // (the one blank rule), so the line break the return key left after the words goes nowhere.
  std::string comment() const;
  // An empty or blank text, or a comment longer than kLongestComment (the text cut to it),
  // is refused with its message; "请输入0~200字" stays `longMessageSeconds`.
  Check check(double longMessageSeconds) const;
  // The same checks, the long message standing a second.
  bool accepts() const;

 private:
  std::shared_ptr<ui::View> view_;
  std::shared_ptr<PlaceholderTextView> input_;
  std::shared_ptr<ui::Button> send_;
  double keyboardHeight_ = 0;
  bool tallest_ = false;
};
