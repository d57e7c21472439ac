#include "News/SearchController.h"

#include "ui/SearchBar.h"

void SearchController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  searchBar_ = ui::SearchBar::create({0, 0, view()->bounds().width(), ui::SearchBar::kHeight});
  searchBar_->setPlaceholder(placeholderText_);
  view()->addSubview(searchBar_);
}
