#pragma once
// "添加快捷回复": a new quick reply for the store the list came from, typed and saved as
// typed. The save button stays disabled while the text is on its way.

#include <memory>
#include <string>
#include <variant>

#include "Tool/ApiAnswer.h"
#include "Tool/BasicViewController.h"

namespace ui {
class Button;
}
class PlaceholderTextView;

class AddQuickReplyViewController : public BasicViewController {
 public:
  // The list's origin, which picks the store.
  void setWherefrom(std::string wherefrom) { wherefrom_ = std::move(wherefrom); }

  void viewDidLoad() override;

 private:
  void RightDown();
  void saved(const ApiAnswer<std::monostate>& answer);

  std::string wherefrom_;
  std::shared_ptr<PlaceholderTextView> textView_;
  std::shared_ptr<ui::Button> saveButton_;
};
