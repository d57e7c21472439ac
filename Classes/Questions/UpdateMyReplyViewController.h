#pragma once
// Rewrites one of the doctor's replies that the server still lets change: the reply's text
// without its "<b>" markers to edit, and "提交". After the server takes the new text, the
// question's detail beneath reloads and the question lists refresh.

#include <memory>
#include <string>
#include <variant>

#include "Tool/ApiAnswer.h"
#include "Tool/BasicViewController.h"

class PlaceholderTextView;

class UpdateMyReplyViewController : public BasicViewController {
 public:
  // Set by the detail before the push: its column, the question, the reply and its text.
  void setTag(std::string tag) { tag_ = std::move(tag); }
  void setQuestionId(std::string questionId) { questionId_ = std::move(questionId); }
  void setRid(std::string rid) { rid_ = std::move(rid); }
  void setPlaceHolder(std::string placeHolder) { placeHolder_ = std::move(placeHolder); }

  void viewDidLoad() override;

 private:
  void onclickSubmitButton();
  void submitted(const ApiAnswer<std::monostate>& answer);

  std::string tag_;
  std::string questionId_;
  std::string rid_;
  std::string placeHolder_;
  bool sending_ = false;
  std::shared_ptr<PlaceholderTextView> textview_;
};
