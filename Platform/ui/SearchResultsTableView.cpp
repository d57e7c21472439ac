/*
 * A plain table whose centred label is shown or hidden after each rebuild of the rows, by their
 * total over the sections.
 */
#include "ui/SearchResultsTableView.h"

#include "ui/Label.h"

namespace ui {

SearchResultsTableView::SearchResultsTableView(Rect frame) : TableView(frame, Style::Plain) {
  noResults_ = Label::create();
  noResults_->setText(kNoResultsText);
  noResults_->setFont(Font::boldSystemFont(20));
  noResults_->setTextColor(Color::rgb255(153, 153, 153));
  noResults_->setTextAlignment(TextAlignment::Center);
  noResults_->setHidden(true);
}

void SearchResultsTableView::didRebuildRows() {
  int rows = 0;
  for (int s = 0; s < numberOfSections(); ++s) rows += numberOfRowsInSection(s);
  noResults_->setHidden(rows > 0);
  // The label is attached here and not in the constructor, where no shared pointer owns the table
  // yet.
  if (!weak_from_this().expired() && noResults_->superview().get() != this) addSubview(noResults_);
  setNeedsLayout();
}

void SearchResultsTableView::layoutSubviews() {
  TableView::layoutSubviews();
  // Follows the scroll offset to stay 44 points below the visible top: offset 100 gives y 144.
  noResults_->setFrame({0, contentOffset().y + 44, bounds().width(), 44});
  if (noResults_->superview().get() == this) bringSubviewToFront(noResults_);
}

}  // namespace ui
