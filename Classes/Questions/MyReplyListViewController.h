#pragma once
// "我的回复": the doctor's replies by their state in four columns ("被驳回", "已采纳",
// "已回复", "已删除"), one question list per column, with the number of rejected replies on
// the first. Going back to the question area's home makes it count them again.

#include <memory>
#include <string>
#include <vector>

#include "Questions/QuestionColumnsScreen.h"
#include "Tool/BasicViewController.h"
#include "ui/ScrollViewDelegate.h"

namespace ui {
class Button;
class Label;
class ScrollView;
class View;
}  // namespace ui
class QuestionAreaTableView;

class MyReplyListViewController : public BasicViewController,
                                  public QuestionColumnsScreen,
                                  public ui::ScrollViewDelegate {
 public:
  const std::string& indexName() const override { return indexName_; }

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void comeBack() override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

 private:
  void getColumnArrayData();
  void onClickButton(ui::Button& button);
  void showColumn(int index);

  std::string indexName_;
  std::shared_ptr<ui::View> columnView_;
  std::shared_ptr<ui::ScrollView> myReplyScrollView_;
  std::vector<std::shared_ptr<QuestionAreaTableView>> lists_;
  std::shared_ptr<ui::Label> editBadgeLabel_;
};
