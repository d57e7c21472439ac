#pragma once
// The row of a news list, 90 points high: the article's picture (the "placeholder" picture
// until it has come, and for good when it cannot), the title, the time as the server words
// it and the number of praises.

#include <memory>

#include "News/ArticleModel.h"
#include "Tool/ImageViewLoader.h"
#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class LayoutConstraint;
class TableView;
}  // namespace ui

class ConsultCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ConsultCell";
  static constexpr double kHeight = 90;

  // A pooled row of the table, or a new one.
  static std::shared_ptr<ConsultCell> cellWithTableView(ui::TableView& tableView);
  ConsultCell();

  const ArticleModel& articleModel() const { return articleModel_; }
  void setArticleModel(ArticleModel model);

  void layoutSubviews() override;

 private:
  ArticleModel articleModel_;
  std::shared_ptr<ui::ImageView> icon_;
  std::shared_ptr<ui::Label> lbContent_;
  std::shared_ptr<ui::Label> lbDate_;
  std::shared_ptr<ui::Label> lbPrise_;
  // The picture's distance from the row's left edge: closer on the narrowest screens.
  std::shared_ptr<ui::LayoutConstraint> iconFromLeft_;
  ImageViewLoader loader_;
};
