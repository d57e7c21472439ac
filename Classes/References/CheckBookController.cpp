#include "References/CheckBookController.h"

#include <cstddef>

#include "News/NewsScreens.h"
#include "References/CheckBookModel.h"
#include "References/CheckCell.h"
#include "References/HandbookRows.h"
#include "References/HandbookTabs.h"
#include "References/ReferencesKeys.h"
#include "References/ReferencesTexts.h"
#include "References/SecondCheckController.h"
#include "Tool/CommonTool.h"
#include "Tool/UIBarButtonItemZV.h"
#include "Tool/UIColorExtension.h"
#include "base/KeyValue.h"
#include "services/Analytics.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshFooter.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"

namespace {

namespace texts = ReferencesTexts::CheckBook;
namespace keys = ReferencesKeys;

struct TabOf {
  const char* id;
  const char* cacheFile;
  const char* event;
};
constexpr TabOf kTabs[CheckBookController::kTabCount] = {
    {"504", "chemistry.arch", "Chemicalexamination"},
    {"521", "physics.arch", "Physicalexamination"},
    {"474", "test.arch", "Laboratorytests"},
};
constexpr const char* kLineColour = "#dddddd";

}  // namespace

const base::Value& CheckBookController::rows(TabIndex tab) const { return tabs_[static_cast<std::size_t>(tab)].rows; }

int CheckBookController::page(TabIndex tab) const { return tabs_[static_cast<std::size_t>(tab)].paging.page(); }

void CheckBookController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  services::Analytics::shared()->event(keys::kCheckBookEvent);
  setTitle(texts::kTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  navigationItem()->setRightBarButtonItem(UIBarButtonItemZV::itemWithNorImage(
      keys::kSearchPicture, "", selfAs<CheckBookController>(), &CheckBookController::searchAction));
  scrollTitleHeight_ = ui::LayoutConstraint::create(view(), kTitleBarHeight);
  lineHeight_ = ui::LayoutConstraint::create(view(), kLineHeight);
  lineBottomFromScrollTitle_ = ui::LayoutConstraint::create(view(), kLineBottomFromScrollTitle);
  initScrollerView();
  initTbScrollView();
  view()->layoutIfNeeded();
  for (int i = 0; i < kTabCount; ++i) load(static_cast<TabIndex>(i), true);
}

void CheckBookController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (!scrollTitle_) return;
  const double width = view()->bounds().width();
  const double bar = scrollTitleHeight_->constant();
  scrollTitle_->setFrame({0, 0, width, bar});
  line_->setFrame({0, bar + lineBottomFromScrollTitle_->constant(), width, lineHeight_->constant()});
}

// ---- The bars ----

void CheckBookController::initScrollerView() {
  const double width = ui::Screen::main().bounds().width();
  scrollTitle_ = ui::ScrollView::create({0, 0, width, kTitleBarHeight});
  scrollTitle_->setPagingEnabled(true);
  view()->addSubview(scrollTitle_);
  titleView_ = ui::View::create({0, 0, width, kTitleBarHeight});
  scrollTitle_->addSubview(titleView_);
  line_ = ui::View::create({0, kTitleBarHeight + kLineBottomFromScrollTitle, width, kLineHeight});
  line_->setBackgroundColor(UIColorExtension::colorWithHexString(kLineColour).value_or(ui::Color::grayColor()));
  view()->addSubview(line_);
  auto buttons = HandbookTabs::addTitleButtons(*titleView_, texts::kTabs, kDividerTop);
  auto self = selfAs<CheckBookController>();
  for (const auto& button : buttons)
    button->addTarget(self, &CheckBookController::chooseTitleAction, ui::Control::TouchUpInside);
  chooseTitleAction(*buttons.front());
}

void CheckBookController::initTbScrollView() {
  const auto screen = ui::Screen::main().bounds().size;
  const double height = screen.height - kTitleBarHeight - kNavigationBarHeight;
  tbScrollView_ = HandbookTabs::pager({0, kTitleBarHeight, screen.width, height}, kTabCount);
  auto self = selfAs<CheckBookController>();
  tbScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self));
  view()->addSubview(tbScrollView_);
  std::weak_ptr<CheckBookController> weak = self;
  const ui::Color background = UIColorExtension::colorWithHexString(kTableBackground).value_or(ui::Color::whiteColor());
  for (int i = 0; i < kTabCount; ++i) {
    const auto tab = static_cast<TabIndex>(i);
    auto table = ui::TableView::create({screen.width * i, 0, screen.width, height});
    table->setTag((i + 1) * keys::kTableTagStep);
    table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    table->setBackgroundColor(background);
    table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    HandbookRows::addRefreshers(
        *table,
        [weak, tab] {
          if (auto shown = weak.lock()) shown->refresh(tab);
        },
        [weak, tab] {
          if (auto shown = weak.lock()) shown->loadMore(tab);
        });
    tbScrollView_->addSubview(table);
    tabs_[static_cast<std::size_t>(i)].table = std::move(table);
  }
}

void CheckBookController::chooseTitleAction(ui::Button& button) {
  btnDidClickAction(button);
  const int place = button.tag() / keys::kTitleTagStep;
  if (tbScrollView_ && place >= 1 && place <= kTabCount)
    tbScrollView_->setContentOffset({(place - 1) * ui::Screen::main().bounds().width(), 0}, true);
}

void CheckBookController::btnDidClickAction(ui::Button& button) {
  HandbookTabs::select(*titleView_, button);
  const int place = button.tag() / keys::kTitleTagStep;
  if (button.tag() % keys::kTitleTagStep == 0 && place >= 1 && place <= kTabCount)
    services::Analytics::shared()->event(kTabs[place - 1].event);
}

void CheckBookController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  if (&scrollView != tbScrollView_.get()) return;
  const int place = HandbookTabs::restingPage(scrollView);
  if (auto button = std::dynamic_pointer_cast<ui::Button>(titleView_->viewWithTag(place * keys::kTitleTagStep)))
    btnDidClickAction(*button);
}

void CheckBookController::searchAction() {
  auto search = NewsScreens::search(texts::kSearchTitle, keys::kCheckBookFlag, keys::kCheckBookSearchChannel,
                                    texts::kSearchPlaceholder);
  if (auto navigation = navigationController()) navigation->pushViewController(search, true);
}

// ---- The lists ----

void CheckBookController::refresh(TabIndex tab) { load(tab, true); }

void CheckBookController::loadMore(TabIndex tab) { load(tab, false); }

void CheckBookController::load(TabIndex index, bool first) {
  Tab& tab = tabs_[static_cast<std::size_t>(index)];
  if (isNoConnection()) {
    tab.paging.drop();
    takeCachedRows(index);
    tab.table->reloadData();
    HandbookRows::endRefreshing(*tab.table);
    tab.paging.setPage(static_cast<int>(tab.rows.size()) / ReferencesApi::kHandbookPageSize + 1);
    markEmpty(index);
    return;
  }
  const auto asked = tab.paging.start(first);
  if (!asked) {
    // The page under way comes first.
    if (auto footer = tab.table->refreshFooter()) footer->endRefreshing();
    return;
  }
  auto weak = weakSelf<CheckBookController>();
  ReferencesApi::checkCategories(kTabs[index].id, asked->page,
                                 [weak, index, load = *asked](const ApiAnswer<ReferencesApi::HandbookPage>& answer) {
                                   if (auto self = weak.lock()) self->received(index, load, answer);
                                 });
}

void CheckBookController::received(TabIndex index, const HandbookPaging::Load& load,
                                   const ApiAnswer<ReferencesApi::HandbookPage>& answer) {
  Tab& tab = tabs_[static_cast<std::size_t>(index)];
  if (!tab.paging.arrived(load)) return;
  if (answer.isFailed()) {
    if (tab.rows.empty()) takeCachedRows(index);
    markEmpty(index);
  } else {
    HandbookRows::showLoader(*tab.table, true);
    if (answer.isAccepted()) {
      accepted(index, load, answer.value());
    } else {
      takeCachedRows(index);
      if (!tab.rows.empty()) removeErrorView(tab.table, kNetworkErrorTag);
      auto weak = weakSelf<CheckBookController>();
      HandbookRows::showLoadFailed(*this, tab.table, [weak, index] {
        auto self = weak.lock();
        return self && self->rows(index).empty();
      });
    }
  }
  tab.table->reloadData();
  HandbookRows::endRefreshing(*tab.table);
}

void CheckBookController::accepted(TabIndex index, const HandbookPaging::Load& load,
                                   const ReferencesApi::HandbookPage& page) {
  Tab& tab = tabs_[static_cast<std::size_t>(index)];
  if (load.page == 1) tab.rows = base::Value::array();
  if (!page.rows.empty()) {
    // A property list holds no null: rows keep empty texts in their place from the start,
    // so the whole copy is written as it stands.
    for (const auto& row : page.rows) tab.rows.push_back(CommonTool::changeType(row));
    saveData(tab.rows, kTabs[index].cacheFile);
  }
  if (!tab.rows.empty()) removeErrorView(tab.table, kNetworkErrorTag);
  if (page.rows.empty()) HandbookRows::showNoMore(tab.table, false);
  tab.paging.accepted(load);
}

void CheckBookController::takeCachedRows(TabIndex index) {
  Tab& tab = tabs_[static_cast<std::size_t>(index)];
  tab.rows = base::Value::array();
  if (const auto stored = mArrayWithPath(kTabs[index].cacheFile)) {
    base::Value list = base::Value::object();
    list["list"] = *stored;
    for (auto& row : ReferencesApi::handbookPageFrom(list, "name").rows) tab.rows.push_back(std::move(row));
  }
}

void CheckBookController::markEmpty(TabIndex index) {
  Tab& tab = tabs_[static_cast<std::size_t>(index)];
  if (tab.rows.empty())
    addSubviewWithNoData(tab.table, kNetworkErrorTag);
  else
    removeErrorView(tab.table, kNetworkErrorTag);
}

std::optional<CheckBookController::TabIndex> CheckBookController::tabOf(const ui::TableView& table) const {
  for (int i = 0; i < kTabCount; ++i)
    if (tabs_[static_cast<std::size_t>(i)].table.get() == &table) return static_cast<TabIndex>(i);
  return std::nullopt;
}

// ---- The tables ----

int CheckBookController::numberOfRowsInSection(ui::TableView& table, int) {
  const auto tab = tabOf(table);
  return tab ? static_cast<int>(rows(*tab).size()) : 0;
}

std::shared_ptr<ui::TableViewCell> CheckBookController::cellForRowAtIndexPath(ui::TableView& table,
                                                                              const ui::IndexPath& path) {
  auto cell = CheckCell::cellWithTableView(table);
  const auto tab = tabOf(table);
  if (!tab) return cell;
  const base::Value& list = rows(*tab);
  cell->setCheckBookModel(base::kv::from<CheckBookModel>(list.at(static_cast<std::size_t>(path.row))));
  HandbookRows::drawLines(*cell, *cell->lbName(), cellLineTool_, path.row, static_cast<int>(list.size()));
  return cell;
}

std::optional<double> CheckBookController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return HandbookRows::kRowHeight;
}

void CheckBookController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  const auto tab = tabOf(table);
  if (!tab || path.row < 0 || static_cast<std::size_t>(path.row) >= rows(*tab).size()) return;
  const auto category = base::kv::from<CheckBookModel>(rows(*tab).at(static_cast<std::size_t>(path.row)));
  auto list = AllocDeallocViewController::create<SecondCheckController>();
  list->setChannel(table.tag() / ReferencesKeys::kTableTagStep);
  list->setGetId(category.id);
  list->setTitle(category.name);
  if (auto navigation = navigationController()) navigation->pushViewController(list, true);
}
