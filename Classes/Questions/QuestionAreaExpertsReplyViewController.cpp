/*
 * Shows one list that fills the screen, starts loading it as soon as it is in place and keeps its
 * frame equal to the view's bounds at each layout.
 */
#include "Questions/QuestionAreaExpertsReplyViewController.h"

#include "Questions/QuestionAreaTableView.h"
#include "Questions/QuestionStack.h"
#include "Questions/QuestionsTexts.h"

void QuestionAreaExpertsReplyViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(QuestionsTexts::MyReplyList::kTitle);
  tableView_ =
      QuestionAreaTableView::create(view()->bounds(), QuestionAreaTableView::Place::ExpertReplies, std::string());
  view()->addSubview(tableView_);
  tableView_->getMyReplyData();
}

void QuestionAreaExpertsReplyViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  tableView_->setFrame(view()->bounds());
}

void QuestionAreaExpertsReplyViewController::comeBack() {
  // Done before the base class handles the going back, as the home is looked up from this screen.
  QuestionStack::recountRejectedOnHomeBeneath(*this);
  BasicViewController::comeBack();
}
