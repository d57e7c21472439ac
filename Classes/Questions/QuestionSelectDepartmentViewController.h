#pragma once
// "纠正科室": the first-level departments on the left, the second level of the one chosen
// on the right with the present choice marked, from the department lists among the
// resources. Opened from a question's detail with the question and its departments, the
// save button files the question under the chosen second-level department and goes back
// past the detail. Opened without a question (the home's drawer) the lists only browse.

#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Questions/FirstDepartmentModel.h"
#include "Tool/ApiAnswer.h"
#include "Tool/BasicViewController.h"
#include "base/Value.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class QuestionSelectDepartmentViewController : public BasicViewController,
                                               public ui::TableViewDataSource,
                                               public ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 44;

  // Set by the question's detail before the push: the question, its second-level and
  // first-level department ids.
  void setQuestionId(std::string questionId) { questionId_ = std::move(questionId); }
  void setSubject(std::string subject) { subject_ = std::move(subject); }
  void setSubject_pid(std::string subject_pid) { subject_pid_ = std::move(subject_pid); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  bool isFirstLevel(const ui::TableView& tableView) const;
  void getOwnSecondDepartment(const std::string& firstId);
  void reloadTables();
  void RightDown();
  void saved(const ApiAnswer<std::monostate>& answer);

  std::string questionId_;
  std::string subject_;
  std::string subject_pid_;
  std::vector<FirstDepartmentModel> firstDepartment_;
  base::Value secondDepartment_ = base::Value::object();
  std::vector<FirstDepartmentModel> secondDepartmentDic_;
  std::string sub1Id_;
  std::string sub2Id_;
  bool saving_ = false;
  // The question's second-level department is scrolled into view once, when first shown.
  bool scrollToSubject_ = true;
  // The screen this one was opened from (the question's detail), found when it first shows.
  std::weak_ptr<ui::ViewController> opener_;
  std::shared_ptr<ui::TableView> firstTableView_;
  std::shared_ptr<ui::TableView> secondTableView_;
};
