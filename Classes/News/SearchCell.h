#pragma once
// The row of a search result: the record's title, whatever kind of record it is.

#include <memory>

#include "News/ArticleModel.h"
#include "References/ReferencesScreens.h"
#include "ui/TableViewCell.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

class SearchCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "SearchCell";

  // A pooled row of the table, or a new one.
  static std::shared_ptr<SearchCell> cellWithTableView(ui::TableView& tableView);
  SearchCell();

  const ArticleModel& articleModel() const { return articleModel_; }
  void setArticleModel(ArticleModel model);
  const SubCheckBookModel& subCheckModel() const { return subCheckModel_; }
  void setSubCheckModel(SubCheckBookModel model);

  void layoutSubviews() override;

 private:
  ArticleModel articleModel_;
  SubCheckBookModel subCheckModel_;
  std::shared_ptr<ui::Label> lbTitle_;
};
