#pragma once
// The phone column of the question area's home: no list, one button that takes the next
// phone question on and opens it at once.

#include <memory>
#include <string>

#include "Tool/ApiAnswer.h"
#include "ui/View.h"

class PhoneReplyView : public ui::View {
 public:
  static std::shared_ptr<PhoneReplyView> create(ui::Rect frame);
  explicit PhoneReplyView(ui::Rect frame);

  void onclickRushQuestionButton();

 private:
  void addLoading();
  void removeLoading();
  void rushed(const ApiAnswer<std::string>& answer);
  // What the rushed question's acceptance means beyond this view, when no detail is opened.
  static void assigned();

  bool rushing_ = false;
};
