#pragma once
// The question area's home screen, one column per question list; a push notice opens it
// on the column of questions put to the doctor or of follow-up questions.

#include "Tool/BasicViewController.h"

class QuestionAreaViewController : public BasicViewController {
 public:
  // Which column the screen starts on.
  enum PushType { kFirstColumn = 0, kQuestionsToMe = 1, kFollowUps = 2 };

  // The column selected when the column bar is built: 0 the first, 1 the second-to-last
  // ("对我提问"), 2 the last ("对我追问").
  void setPushType(int pushType) { pushType_ = pushType; }
  int pushType() const { return pushType_; }

 private:
  int pushType_ = kFirstColumn;
};
