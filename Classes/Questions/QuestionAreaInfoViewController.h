#pragma once
// A patient's question in full, as a conversation between the asker and the doctor: the
// question card, its pictures, the doctor's reply and the follow-ups, parted by time rows.
// Below it the answering bar, whose "+" opens the panel of actions the server grants
// (correct the department, quick replies, report, skip); for one of the doctor's own
// replies a bar that opens the reply editor, or says the reply can no longer change. Every
// opener sets the question, where it came from and its column, then pushes the screen.

#include <memory>
#include <string>

#include "Questions/QuestionDetail.h"
#include "Questions/QuestionInfoModel.h"
#include "Questions/QuestionsApi.h"
#include "Tool/BasicViewController.h"
#include "Tool/KeptSends.h"
#include "ui/ActionSheetDelegate.h"
#include "ui/TextViewDelegate.h"

namespace base {
struct Notification;
}
namespace ui {
class Button;
class GestureRecognizerDelegate;
class LayoutConstraint;
class TableView;
class View;
}  // namespace ui
class PlaceholderTextView;
class QuestionActionPanel;
class QuestionDetailTable;

class QuestionAreaInfoViewController : public BasicViewController,
                                       public ui::TextViewDelegate,
                                       public ui::ActionSheetDelegate {
 public:
  // Where the question was opened from.
  enum FromType { kWaiting = 0, kOwnReply = 1 };

  void setQuestionId(std::string questionId) { questionId_ = std::move(questionId); }
  const std::string& questionId() const { return questionId_; }
  void setFromType(int fromType) { fromType_ = fromType; }
  int fromType() const { return fromType_; }
  // The opener's column code: the detail's `act`, the answer's `tag`; "zhuiwen" answers a
  // follow-up, "zhuiwen" and "expert_zw" show the reply and the follow-ups.
  void setColumnName(std::string columnName) { columnName_ = std::move(columnName); }
  const std::string& columnName() const { return columnName_; }
  // The question as last loaded.
  const QuestionInfoModel& model() const { return model_; }

  // Loads the question again (the reply editor does after an edit); the rows shown stay
  // until the reply comes.
  void getQuestionInfo();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void textViewDidChange(ui::TextView& textView) override;
  void clickedButtonAtIndex(ui::ActionSheet& actionSheet, int buttonIndex) override;
  ~QuestionAreaInfoViewController() override;

 private:
  // The answer is kept from the tap of its send until the service holds it (Tool/KeptSends.h),
  // and offered again in the bar as the question opens; a bar left blank drops it. One whose
  // reply never came is looked up in the question's thread as the doctor's own view lists it.
  std::string sendKey() const;
  KeptSends::Lookup lookup() const;
  void offerKept();
  void viewWillDisappear(bool animated) override;
  void buildBar();
  // The keyboard's comings and goings, and the action panel's touches: only while shown.
  void observeWhileShown();
  void applyDetail(const QuestionDetail& detail);
  void keyboardWillShow(const base::Notification& notification);
  void keyboardWillHide(const base::Notification& notification);
  void keyBoardHidden();
  void onclickPlusButton();
  void onclickSendButton();
  void answered(const ApiAnswer<std::monostate>& answer);
  void updateMyReply();
  // The action panel's items, by name.
  void alertActionSheet(const base::Notification& notification);
  void onclickBottomViewButton(ui::Button& button);
  void openDepartmentCorrection();
  void openQuickReplies();
  void showReportSheet();
  void report(const std::string& reason);
  void reported(const ApiAnswer<std::monostate>& answer);
  void skip();
  void skipped(const ApiAnswer<std::monostate>& answer);
  // Where the table, the bars and the panel stand for the constraints' present values.
  void placeViews();
  // Changes the constraints and lays out in one 0.3-second animation.
  void animate(const std::function<void()>& changes);

  std::string questionId_;
  int fromType_ = kWaiting;
  std::string columnName_;
  std::string rid_;
  QuestionInfoModel model_;
  bool sending_ = false;
  bool reporting_ = false;
  bool skipping_ = false;

  std::shared_ptr<ui::GestureRecognizerDelegate> keyboardTapGate_;
  std::shared_ptr<QuestionDetailTable> rows_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::View> toolView_;
  std::shared_ptr<PlaceholderTextView> analyzeTextView_;
  std::shared_ptr<ui::Button> sendButton_;
  std::shared_ptr<ui::Button> plusButton_;
  std::shared_ptr<QuestionActionPanel> selectView_;
  std::shared_ptr<ui::View> editView_;
  std::shared_ptr<ui::View> questionCloseView_;
  std::shared_ptr<ui::LayoutConstraint> buttomViewLayout_;
  std::shared_ptr<ui::LayoutConstraint> selectViewButtomLayout_;
  std::shared_ptr<ui::LayoutConstraint> toolViewHightConstrant_;
  std::shared_ptr<ui::LayoutConstraint> firstHeightLayout_;
  std::shared_ptr<ui::LayoutConstraint> secondTextViewLayout_;
};
