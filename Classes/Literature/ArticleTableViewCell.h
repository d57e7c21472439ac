#pragma once
// A row of the literature results: the record's title, then its conference, authors, source,
// keywords and year, each on as many lines as it needs, 10 points apart, an empty field
// leaving no line; a grey band under them parts the rows. The list measures each record's
// lines once (lineHeights()), keeps them, and hands them to the cell with the record, so
// neither the row's height nor its layout measures again.

#include <memory>
#include <string>
#include <vector>

#include "Literature/ArticleMode.h"
#include "ui/TableViewCell.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

class ArticleTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ArticleTableViewCell";
  static constexpr double kInset = 10;
  static constexpr double kGap = 10;
  static constexpr double kBand = 20;

  static std::shared_ptr<ArticleTableViewCell> cellWithTableView(ui::TableView& tableView);
  ArticleTableViewCell();

  const ArticleMode& model() const { return model_; }
  // The record and the heights of its lines, as lineHeights() gives them.
  void setModel(ArticleMode model, std::vector<double> lineHeights);

  // The record's lines as the row shows them, prefixes included, empty fields left out; the
  // first is the title when it has one.
  struct Line {
    std::string text;
    bool isTitle = false;
  };
  static std::vector<Line> linesOf(const ArticleMode& model);
  // The height of each line in `width` (the screen's): measured in the width less 20 points,
  // the title in the 16-point font, the others in the 14-point one.
  static std::vector<double> lineHeights(const ArticleMode& model, double width);
  // The row's height: each line plus 10, and 30.
  static double heightFor(const std::vector<double>& lineHeights);
  static double heightFor(const ArticleMode& model, double width) { return heightFor(lineHeights(model, width)); }

  void layoutSubviews() override;

 private:
  ArticleMode model_;
  std::vector<double> lineHeights_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> ConferenceLb_;
  std::shared_ptr<ui::Label> authorLabel_;
  std::shared_ptr<ui::Label> origionLabel_;
  std::shared_ptr<ui::Label> keyWordsLabel_;
  std::shared_ptr<ui::Label> dateLabel_;
  std::shared_ptr<ui::View> band_;
};
