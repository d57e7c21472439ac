#pragma once
// "我的回复" of an expert: every reply the expert has given, as one list paged ten at a
// time; a row opens its question as one of the expert's own replies.

#include <memory>

#include "Tool/BasicViewController.h"

class QuestionAreaTableView;

class QuestionAreaExpertsReplyViewController : public BasicViewController {
 public:
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void comeBack() override;

 private:
  std::shared_ptr<QuestionAreaTableView> tableView_;
};
