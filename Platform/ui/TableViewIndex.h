#pragma once
// The section index along a table's right edge: its titles top to bottom; a touch on a title
// scrolls the table to that title's section.

#include <memory>
#include <string>
#include <vector>

#include "ui/View.h"

namespace ui {

class TableView;

class TableViewIndex : public View {
 public:
  static constexpr double kWidth = 15;

  explicit TableViewIndex(std::weak_ptr<TableView> table);

  const std::vector<std::string>& titles() const { return titles_; }
  void setTitles(std::vector<std::string> titles) { titles_ = std::move(titles); }
  // The title under a point (this view's coordinates), or -1.
  int titleIndexAt(Point p) const;

  void touchesBegan(const Touch& touch) override;
  void touchesMoved(const Touch& touch) override;
  void inspect(InspectorLine& line) const override;

 private:
  void touched(const Touch& touch);

  std::weak_ptr<TableView> table_;
  std::vector<std::string> titles_;
  int lastIndex_ = -1;
};

}  // namespace ui
