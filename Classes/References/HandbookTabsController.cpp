/*
 * Drives several paged lists side by side, one table and one paging state per entry of tabs_.
 * Title taps and a pager coming to rest both end in chooseTab(), and only a tap scrolls the pager.
 * Opening, pull-down and pull-up go through load(), which shows the stored copy when offline and
 * otherwise sends a request whose reply reaches received() with its tab index and load. The
 * subclass holds the rows and supplies them through hooks such as rowCount(), showCopy() and
 * accepted(), so the rows must be updated before their count is read. buildTabs() has to run
 * before the other methods, as they use the tables and bars it makes.
 */
#include "References/HandbookTabsController.h"

#include "References/HandbookRows.h"
#include "References/HandbookTabs.h"
#include "References/ReferencesKeys.h"
#include "services/Analytics.h"
#include "ui/Button.h"
#include "ui/RefreshFooter.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

namespace referencesKeys = ReferencesKeys;

int HandbookTabsController::page(int tab) const { return tabs_.at(static_cast<std::size_t>(tab)).paging.nextPage(); }

// Needs at least one title, because the first button is chosen without a check. The pager is
// created before the title bar but added to the view after it.
void HandbookTabsController::buildTabs(std::span<const char* const> titles, double height, double dividerTop,
                                       double pagerHeight, ui::TableView::Style style) {
  const double width = ui::Screen::main().bounds().width();
  auto self = selfAs<HandbookTabsController>();
  // Sized before the loop, which stores each table in its slot by index.
  tabs_.resize(titles.size());
  tbScrollView_ = HandbookTabs::pager({0, height, width, pagerHeight}, static_cast<int>(titles.size()));
  tbScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self));
  std::weak_ptr<HandbookTabsController> weak = self;
  for (int i = 0; i < tabCount(); ++i) {
    // Tables stand next to each other in the pager: at a width of 320 the third one starts at 640.
    auto table = ui::TableView::create({width * i, 0, width, pagerHeight}, style);
    table->setTag((i + 1) * referencesKeys::kTableTagStep);
    table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    // The blocks capture the tab's index, so each table refreshes only its own list; the weak
    // reference avoids a cycle through the tables this screen owns.
    HandbookRows::addRefreshers(
        *table,
        [weak, i] {
          if (auto shown = weak.lock()) shown->refresh(i);
        },
        [weak, i] {
          if (auto shown = weak.lock()) shown->loadMore(i);
        });
    tbScrollView_->addSubview(table);
    tabs_[static_cast<std::size_t>(i)].table = std::move(table);
  }

  scrollTitle_ = ui::ScrollView::create({0, 0, width, height});
  view()->addSubview(scrollTitle_);
  titleView_ = ui::View::create({0, 0, width, height});
  scrollTitle_->addSubview(titleView_);
  auto buttons = HandbookTabs::addTitleButtons(*titleView_, titles, dividerTop);
  for (const auto& button : buttons)
    button->addTarget(self, &HandbookTabsController::chooseTitleAction, ui::Control::TouchUpInside);
  // The first tab is chosen as by a tap, before the pager stands.
  chooseTab(*buttons.front(), false);
  view()->addSubview(tbScrollView_);
}

void HandbookTabsController::loadAll() {
  for (int i = 0; i < tabCount(); ++i) load(i, true);
}

// Compares identity, not tags; a table that is not one of the tabs gives nothing.
std::optional<int> HandbookTabsController::tabOf(const ui::TableView& table) const {
  for (int i = 0; i < tabCount(); ++i)
    if (tabs_[static_cast<std::size_t>(i)].table.get() == &table) return i;
  return std::nullopt;
}

// ---- The bars ----

void HandbookTabsController::chooseTitleAction(ui::Button& button) { chooseTab(button, true); }

void HandbookTabsController::chooseTab(ui::Button& button, bool scroll) {
  HandbookTabs::select(*titleView_, button);
  // Tags count from 1 and tabs from 0. With a step of 100, tag 300 is place 3: it reports the
  // event of tab 2 and scrolls to twice the screen width. A tag that is no multiple of the step,
  // or is beyond the last tab, ends here with the button selected but no event sent.
  const int place = button.tag() / referencesKeys::kTitleTagStep;
  if (button.tag() % referencesKeys::kTitleTagStep != 0 || place < 1 || place > tabCount()) return;
  services::Analytics::shared()->event(tabEvent(place - 1));
  if (scroll) tbScrollView_->setContentOffset({(place - 1) * ui::Screen::main().bounds().width(), 0}, true);
}

void HandbookTabsController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  // A table coming to rest after a vertical fling changes nothing.
  if (&scrollView != tbScrollView_.get()) return;
  // The pager already rests on the page, so the button is chosen without scrolling.
  const int place = HandbookTabs::restingPage(scrollView);
  if (auto button =
          std::dynamic_pointer_cast<ui::Button>(titleView_->viewWithTag(place * referencesKeys::kTitleTagStep)))
    chooseTab(*button, false);
}

// ---- The lists ----

void HandbookTabsController::refresh(int tab) { load(tab, true); }

void HandbookTabsController::loadMore(int tab) { load(tab, false); }

void HandbookTabsController::load(int index, bool first) {
  Tab& tab = tabs_.at(static_cast<std::size_t>(index));
  // Offline, a pull-up is answered like a pull-down, from the copy. showCopy() runs first because
  // the reload, the paging and the placeholder all depend on the rows it leaves.
  if (isNoConnection()) {
    showCopy(index);
    tab.table->reloadData();
    HandbookRows::endRefreshing(*tab.table);
    tab.paging.readRows(rowCount(index), ReferencesApi::kHandbookPageSize);
    markEmpty(index);
    return;
  }
  if (!first && tab.paging.isLoading()) {
    // The page under way comes first.
    if (auto footer = tab.table->refreshFooter()) footer->endRefreshing();
    return;
  }
  const ListPaging::Request asked = first ? tab.paging.first() : tab.paging.next();
  auto weak = weakSelf<HandbookTabsController>();
  // The load travels with its reply, so that received() can tell whether a newer one has taken its
  // place.
  request(index, asked.page, [weak, index, load = asked](const ApiAnswer<ReferencesApi::HandbookPage>& answer) {
    if (auto self = weak.lock()) self->received(index, load, answer);
  });
}

void HandbookTabsController::received(int index, const ListPaging::Request& load,
                                      const ApiAnswer<ReferencesApi::HandbookPage>& answer) {
  Tab& tab = tabs_.at(static_cast<std::size_t>(index));
  // A superseded reply changes neither the rows nor the refresh controls, which the newer load
  // will end.
  if (!tab.paging.arrived(load)) return;
  if (answer.isFailed()) {
    // A failed request falls back on the copy only when nothing is shown; rows already on screen
    // stay.
    if (rowCount(index) == 0) showCopy(index);
    markEmpty(index);
  } else {
    HandbookRows::showLoader(*tab.table, true);
    if (answer.isAccepted()) {
      // Read before accepted() changes the rows. If 20 are shown, a next page gives 20 and a
      // replacing load 0, which tells showTaken() how many rows stood before.
      const std::size_t kept = ListPaging::replaces(load) ? 0 : rowCount(index);
      accepted(index, load, answer.value());
      if (rowCount(index) > 0) removeErrorView(tab.table, kNetworkErrorTag);
      tab.paging.took(load, !answer.value().rows.empty());
      showTaken(index, kept);
      HandbookRows::endRefreshing(*tab.table);
      // Skips the full reload below, which serves the failed and the refused reply.
      return;
    } else {
      // Unlike a failed request, a refused reply calls for the copy even when rows are shown.
      showCopy(index);
      if (rowCount(index) > 0) removeErrorView(tab.table, kNetworkErrorTag);
      auto weak = weakSelf<HandbookTabsController>();
      // The placeholder waits for the message here, so markEmpty() is not used; the count is taken
      // again when the delay is over.
      HandbookRows::showLoadFailed(*this, tab.table, [weak, index] {
        auto self = weak.lock();
        return self && self->rowCount(index) == 0;
      });
    }
  }
  tab.table->reloadData();
  HandbookRows::endRefreshing(*tab.table);
}

// Works both ways, so a tab that was empty loses its placeholder once the copy has given it rows.
void HandbookTabsController::markEmpty(int index) {
  const auto& shown = table(index);
  if (rowCount(index) == 0)
    addSubviewWithNoData(shown, kNetworkErrorTag);
  else
    removeErrorView(shown, kNetworkErrorTag);
}
