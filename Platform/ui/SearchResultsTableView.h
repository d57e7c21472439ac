#pragma once
// The results table of a search display controller: a plain table that shows the label
// "无结果" (a direct subview) whenever its data source gives no rows.

#include <memory>

#include "ui/TableView.h"

namespace ui {

class Label;

class SearchResultsTableView : public TableView {
 public:
  static constexpr const char* kNoResultsText = "无结果";

  explicit SearchResultsTableView(Rect frame = {});
  std::shared_ptr<Label> noResultsLabel() const { return noResults_; }
  void layoutSubviews() override;

 protected:
  void didRebuildRows() override;

 private:
  std::shared_ptr<Label> noResults_;
};

}  // namespace ui
