/*
 * Keeps two layers over the contents controller's view, a dimming view and a results table, in
 * step with one active flag and the search bar's query. Activation adds the dimming; from then on
 * each text change shows, reloads or removes the table. Both layers are made on first need, then
 * only attached and detached. The controller owns the bar, while the bar's link back is weak.
 */
#include "ui/SearchDisplayController.h"

#include <algorithm>

#include "ui/SearchBar.h"
#include "ui/SearchDisplayDelegate.h"
#include "ui/SearchResultsTableView.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"

namespace ui {

std::shared_ptr<SearchDisplayController> SearchDisplayController::create(
    std::shared_ptr<SearchBar> searchBar, const std::shared_ptr<ViewController>& contentsController) {
  auto controller = std::make_shared<SearchDisplayController>(std::move(searchBar), contentsController);
  // Attaching takes a weak pointer to the controller, which is empty until a shared pointer owns
  // it, so the constructor cannot do this.
  controller->attachToSearchBar();
  return controller;
}

void SearchDisplayController::attachToSearchBar() {
  if (searchBar_) searchBar_->displayController_ = weak_from_this();
}

SearchDisplayController::SearchDisplayController(std::shared_ptr<SearchBar> searchBar,
                                                 const std::shared_ptr<ViewController>& contents)
    : searchBar_(std::move(searchBar)), contents_(contents) {}

SearchDisplayController::~SearchDisplayController() {
  // Both views sit in the contents controller's view, so they are taken out here rather than left
  // on a screen whose search is gone.
  if (table_) table_->removeFromSuperview();
  if (dimming_) dimming_->removeFromSuperview();
}

std::shared_ptr<TableView> SearchDisplayController::searchResultsTableView() {
  if (!table_) {
    table_ = std::make_shared<SearchResultsTableView>();
    // Sources set before the table existed wait in the fields and are handed over here; the
    // setters pass on later ones. The delegate hears last, when the table is already configured
    // and stored.
    table_->setDataSource(resultsDataSource_);
    table_->setDelegate(resultsDelegate_);
    table_->setKeyboardDismissMode(ScrollView::KeyboardDismissMode::OnDrag);
    if (auto d = delegate()) d->didLoadSearchResultsTableView(*this, *table_);
  }
  return table_;
}

void SearchDisplayController::setSearchResultsDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
  resultsDataSource_ = std::move(dataSource);
  if (table_) table_->setDataSource(resultsDataSource_);
}

void SearchDisplayController::setSearchResultsDelegate(std::weak_ptr<TableViewDelegate> delegate) {
  resultsDelegate_ = std::move(delegate);
  if (table_) table_->setDelegate(resultsDelegate_);
}

bool SearchDisplayController::isShowingResults() const { return table_ && table_->superview() && !table_->isHidden(); }

std::shared_ptr<View> SearchDisplayController::container(Rect* below) const {
  auto contents = contents_.lock();
  if (!contents) return nullptr;
  auto view = contents->view();
  Rect area = view->bounds();
  if (searchBar_ && searchBar_->superview()) {
    // The bar may live in another branch of the view tree, hence the conversion. In a 320 by 480
    // view with the bar's bottom at 64, the area is 320 by 416 starting at y 64. A bar ending
    // above the view leaves it whole, and one ending below it gives height 0.
    Rect bar = searchBar_->convertRectTo(searchBar_->bounds(), view.get());
    double top = std::max(area.minY(), bar.maxY());
    area = {area.minX(), top, area.width(), std::max(0.0, area.maxY() - top)};
  }
  *below = area;
  return view;
}

void SearchDisplayController::searchBarBeganEditing() {
  if (!active_) setActive(true, true);
}

void SearchDisplayController::setActive(bool active, bool) {
  if (active == active_) return;
  // Holds the controller until the method returns, even if a delegate call drops its last other
  // owner.
  auto keep = shared_from_this();
  auto d = delegate();
  if (active) {
    if (d) d->searchDisplayControllerWillBeginSearch(*this);
    // Set before the bar is made first responder, so a report that editing began finds the search
    // active and does not start it again. searchTextChanged() needs it too.
    active_ = true;
    if (searchBar_) searchBar_->setShowsCancelButton(true);
    Rect area;
    if (auto holder = container(&area)) {
      if (!dimming_) {
        dimming_ = View::create();
        dimming_->setBackgroundColor(Color::white(0, 0.4));
        auto tap = TapGestureRecognizer::create();
        // The controller owns the dimming view, which holds this action through its recognizer; a
        // strong pointer here would make a cycle.
        std::weak_ptr<SearchDisplayController> weak = weak_from_this();
        tap->addAction([weak](GestureRecognizer&) {
          if (auto self = weak.lock()) self->setActive(false, true);
        });
        dimming_->addGestureRecognizer(tap);
      }
      dimming_->setFrame(area);
      holder->addSubview(dimming_);
    }
    if (searchBar_ && !searchBar_->isFirstResponder()) searchBar_->becomeFirstResponder();
    // A bar that already holds words gets its results at once, without waiting for a change of
    // text.
    if (searchBar_ && !searchBar_->query().empty()) searchTextChanged();
    if (d) d->searchDisplayControllerDidBeginSearch(*this);
  } else {
    if (d) d->searchDisplayControllerWillEndSearch(*this);
    hideResults();
    if (dimming_) dimming_->removeFromSuperview();
    if (searchBar_) {
      searchBar_->setText("");
      searchBar_->setShowsCancelButton(false);
      searchBar_->searchField()->endEditing(true);
    }
    active_ = false;
    if (d) d->searchDisplayControllerDidEndSearch(*this);
  }
}

void SearchDisplayController::searchTextChanged() {
  if (!active_) return;
  auto keep = shared_from_this();
  // A blank text shows what an empty one shows: the screen below, dimmed.
  const std::string text = searchBar_ ? searchBar_->query() : std::string();
  if (text.empty()) {
    hideResults();
    return;
  }
  auto d = delegate();
  // Asked before the table is shown, so the delegate can prepare its data first. A false answer
  // skips only the reload; the table still appears with the rows it has.
  bool reload = !d || d->shouldReloadTableForSearchString(*this, text);
  showResults();
  if (reload) table_->reloadData();
}

void SearchDisplayController::showResults() {
  auto table = searchResultsTableView();
  // While the table is up, further typing neither lays it out again nor repeats the delegate's
  // show calls.
  if (isShowingResults()) return;
  Rect area;
  auto holder = container(&area);
  if (!holder) return;
  auto d = delegate();
  if (d) d->willShowSearchResultsTableView(*this, *table);
  table->setFrame(area);
  table->setHidden(false);
  holder->addSubview(table);
  if (d) d->didShowSearchResultsTableView(*this, *table);
}

void SearchDisplayController::hideResults() {
  // Also guarantees that table_ exists for the calls below.
  if (!isShowingResults()) return;
  auto d = delegate();
  if (d) d->willHideSearchResultsTableView(*this, *table_);
  table_->removeFromSuperview();
  if (d) d->didHideSearchResultsTableView(*this, *table_);
}

}  // namespace ui
