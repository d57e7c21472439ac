#pragma once
// A modal list of choices rising from the bottom of the screen: the destructive button
// first, then the others, the cancel button last. While it stands, touches on the screens
// are refused.

#include <memory>
#include <string>
#include <vector>

#include "ui/View.h"

namespace ui {

class ActionSheetDelegate;

class ActionSheet : public View {
 public:
  static std::shared_ptr<ActionSheet> create(std::string title, std::weak_ptr<ActionSheetDelegate> delegate = {},
                                             std::string cancelButtonTitle = "",
                                             std::string destructiveButtonTitle = "",
                                             std::vector<std::string> otherButtonTitles = {});
  ActionSheet() = default;

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  void setDelegate(std::weak_ptr<ActionSheetDelegate> delegate) { delegate_ = std::move(delegate); }

  // Added after the buttons given at creation, before the cancel button.
  int addButtonWithTitle(const std::string& title);
  int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
  std::string buttonTitleAtIndex(int index) const;
  int cancelButtonIndex() const { return cancelIndex_; }
  int destructiveButtonIndex() const { return destructiveIndex_; }
  int firstOtherButtonIndex() const;

  // Stands over the view's window (the key window when the view is in none).
  void showInView(const std::shared_ptr<View>& view);
  bool isVisible() const { return !window_.expired(); }
  void pressButton(int index);
  bool pressButton(const std::string& title);
  void dismissWithClickedButtonIndex(int index, bool animated);

 private:
  void close(int index, bool clicked);

  std::string title_;
  std::weak_ptr<ActionSheetDelegate> delegate_;
  std::vector<std::string> buttons_;
  int cancelIndex_ = -1;
  int destructiveIndex_ = -1;
  std::weak_ptr<Window> window_;
};

}  // namespace ui
