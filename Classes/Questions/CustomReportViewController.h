#pragma once
// "其他举报原因": reports a question for a reason the doctor writes, of at least five
// Chinese characters (letters count half). A report the server takes goes back past the
// question's detail to the screen it was opened from, whose lists then reload.

#include <memory>
#include <string>
#include <variant>

#include "Tool/ApiAnswer.h"
#include "Tool/BasicViewController.h"

class PlaceholderTextView;

class CustomReportViewController : public BasicViewController {
 public:
  // Set by the question's detail before the push.
  void setQuestionId(std::string questionId) { questionId_ = std::move(questionId); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  void onclickReportButton();
  void onclickCancelButton();
  void closeButton();
  void reported(const ApiAnswer<std::monostate>& answer);

  std::string questionId_;
  bool sending_ = false;
  // The screen this one was opened from (the question's detail), found when it first shows.
  std::weak_ptr<ui::ViewController> opener_;
  std::shared_ptr<PlaceholderTextView> textView_;
};
