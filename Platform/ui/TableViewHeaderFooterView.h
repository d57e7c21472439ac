#pragma once
// The view above or below a table section: a text label for a title, a content view for
// anything else. Tables make one for a section title; delegates may hand out their own,
// taken from TableView::dequeueReusableHeaderFooterView.

#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {

class Label;

class TableViewHeaderFooterView : public View {
 public:
  static std::shared_ptr<TableViewHeaderFooterView> create(std::string reuseIdentifier = "");
  explicit TableViewHeaderFooterView(std::string reuseIdentifier = "");

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  virtual void prepareForReuse() {}
  std::shared_ptr<View> contentView() const { return contentView_; }
  std::shared_ptr<Label> textLabel();

  void layoutSubviews() override;

 private:
  void attach();

  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_;
};

}  // namespace ui
