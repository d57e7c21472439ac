#pragma once
// The conversation of a question's detail as its table shows it: the cell of every row,
// and its height, which is that of the row's cell laid out as for display (pictures and
// time rows have fixed heights). One cell of each kind is kept to measure rows with, so
// asking every height costs layouts, not new cells.

#include <memory>
#include <string>
#include <vector>

#include "Questions/QuestionDetailRows.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

class QuestionAreaFromReplyTableViewCell;
class QuestionAreaReplyTableViewCell;
class QuestionDetailInfoTableViewCell;

class QuestionDetailTable : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  // The rows to show, follow-ups by `pid` on the doctor's side.
  void setRows(std::vector<QuestionDetailRows::Row> rows, std::string pid);
  const std::vector<QuestionDetailRows::Row>& rows() const { return rows_; }

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  bool isDoctors(const QuestionDetailRows::Row& row) const;

  std::vector<QuestionDetailRows::Row> rows_;
  std::string pid_;
  std::shared_ptr<QuestionDetailInfoTableViewCell> sizingCard_;
  std::shared_ptr<QuestionAreaReplyTableViewCell> sizingDoctor_;
  std::shared_ptr<QuestionAreaFromReplyTableViewCell> sizingAsker_;
};
