#include "References/PharmaController.h"

#include <cstddef>
#include <iterator>

#include "News/NewsScreens.h"
#include "References/HandbookRows.h"
#include "References/HandbookTabs.h"
#include "References/PhaSecondaryController.h"
#include "References/PharmaSecModel.h"
#include "References/ReferencesKeys.h"
#include "References/ReferencesTexts.h"
#include "Tool/CommonTool.h"
#include "Tool/HudHelper.h"
#include "Tool/UIBarButtonItemZV.h"
#include "Tool/UIColorExtension.h"
#include "base/Dispatch.h"
#include "base/KeyValue.h"
#include "services/Analytics.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshFooter.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"

namespace {

namespace texts = ReferencesTexts::Pharma;
namespace keys = ReferencesKeys;

struct TabOf {
  int id;
  const char* cacheFile;
  const char* event;
  // A page after the first closes the categories listed before it.
  bool closesOnLaterPage;
};
constexpr TabOf kTabs[PharmaController::kTabCount] = {
    {1, "westPill.arch", "WesternMedicine", false},
    {184, "chinaPill.arch", "ChineseMedicine", true},
};

}  // namespace

const std::vector<std::shared_ptr<PharmaModel>>& PharmaController::categories(TabIndex tab) const {
  return tabs_[static_cast<std::size_t>(tab)].categories;
}

int PharmaController::page(TabIndex tab) const { return tabs_[static_cast<std::size_t>(tab)].paging.page(); }

void PharmaController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(texts::kTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  navigationItem()->setRightBarButtonItem(UIBarButtonItemZV::itemWithNorImage(
      keys::kSearchPicture, "", selfAs<PharmaController>(), &PharmaController::searchAction));
  initScrollerView();
  initTbScrollView();
  load(West, true);
  load(China, true);
  services::Analytics::shared()->event(keys::kPharmaEvent);
}

void PharmaController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  for (const auto& tab : tabs_)
    if (tab.table) tab.table->reloadData();
}

// ---- The bars ----

void PharmaController::initScrollerView() {
  const double width = ui::Screen::main().bounds().width();
  scrollTitle_ = ui::ScrollView::create({0, 0, width, kTitleBarHeight});
  view()->addSubview(scrollTitle_);
  titleView_ = ui::View::create({0, 0, width, kTitleBarHeight});
  scrollTitle_->addSubview(titleView_);
  auto buttons = HandbookTabs::addTitleButtons(*titleView_, texts::kTabs, 0);
  auto self = selfAs<PharmaController>();
  for (const auto& button : buttons)
    button->addTarget(self, &PharmaController::btnDidClickAction, ui::Control::TouchUpInside);
  btnDidClickAction(*buttons.front());
}

void PharmaController::initTbScrollView() {
  const auto screen = ui::Screen::main().bounds().size;
  const double height = screen.height - kTabBarHeight - kNavigationBarHeight;
  tbScrollView_ = HandbookTabs::pager({0, kTitleBarHeight, screen.width, height}, kTabCount);
  auto self = selfAs<PharmaController>();
  tbScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self));
  view()->addSubview(tbScrollView_);
  std::weak_ptr<PharmaController> weak = self;
  for (int i = 0; i < kTabCount; ++i) {
    const auto tab = static_cast<TabIndex>(i);
    auto table = ui::TableView::create({screen.width * i, 0, screen.width, height}, ui::TableView::Style::Grouped);
    table->setTag((i + 1) * keys::kTableTagStep);
    table->setBackgroundColor(ui::Color::whiteColor());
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

void PharmaController::btnDidClickAction(ui::Button& button) {
  HandbookTabs::select(*titleView_, button);
  const int place = button.tag() / keys::kTitleTagStep;
  if (place < 1 || place > kTabCount) return;
  services::Analytics::shared()->event(kTabs[place - 1].event);
  if (tbScrollView_)
    tbScrollView_->setContentOffset({(place - 1) * ui::Screen::main().bounds().width(), 0}, true);
}

void PharmaController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  if (&scrollView != tbScrollView_.get()) return;
  const int place = HandbookTabs::restingPage(scrollView);
  if (place < 1 || place > kTabCount) return;
  auto button = std::dynamic_pointer_cast<ui::Button>(titleView_->viewWithTag(place * keys::kTitleTagStep));
  if (!button) return;
  HandbookTabs::select(*titleView_, *button);
  services::Analytics::shared()->event(kTabs[place - 1].event);
}

void PharmaController::searchAction() {
  auto search = NewsScreens::search(texts::kSearchTitle, keys::kPillFlag, keys::kPillSearchChannel,
                                    texts::kSearchPlaceholder);
  if (auto navigation = navigationController()) navigation->pushViewController(search, true);
}

// ---- The lists ----

void PharmaController::refresh(TabIndex tab) { load(tab, true); }

void PharmaController::loadMore(TabIndex tab) { load(tab, false); }

void PharmaController::load(TabIndex index, bool first) {
  Tab& tab = tabs_[static_cast<std::size_t>(index)];
  if (isNoConnection()) {
    tab.paging.drop();
    if (tab.categories.empty()) takeCachedRows(index);
    tab.table->reloadData();
    HandbookRows::endRefreshing(*tab.table);
    tab.paging.setPage(static_cast<int>(tab.categories.size()) / ReferencesApi::kHandbookPageSize + 1);
    markEmpty(index);
    return;
  }
  const auto asked = tab.paging.start(first);
  if (!asked) {
    // The page under way comes first.
    if (auto footer = tab.table->refreshFooter()) footer->endRefreshing();
    return;
  }
  auto weak = weakSelf<PharmaController>();
  ReferencesApi::codexCategories(kTabs[index].id, asked->page,
                                 [weak, index, load = *asked](const ApiAnswer<ReferencesApi::HandbookPage>& answer) {
                                   if (auto self = weak.lock()) self->received(index, load, answer);
                                 });
}

void PharmaController::received(TabIndex index, const HandbookPaging::Load& load,
                                const ApiAnswer<ReferencesApi::HandbookPage>& answer) {
  Tab& tab = tabs_[static_cast<std::size_t>(index)];
  if (!tab.paging.arrived(load)) return;
  if (answer.isFailed()) {
    if (tab.categories.empty()) takeCachedRows(index);
    markEmpty(index);
  } else {
    HandbookRows::showLoader(*tab.table, true);
    if (answer.isAccepted()) {
      accepted(index, load, answer.value());
    } else {
      if (tab.categories.empty()) takeCachedRows(index);
      if (!tab.categories.empty()) removeErrorView(tab.table, kNetworkErrorTag);
      auto weak = weakSelf<PharmaController>();
      HandbookRows::showLoadFailed(*this, tab.table, [weak, index] {
        auto self = weak.lock();
        return self && self->categories(index).empty();
      });
    }
  }
  tab.table->reloadData();
  HandbookRows::endRefreshing(*tab.table);
}

void PharmaController::accepted(TabIndex index, const HandbookPaging::Load& load,
                                const ReferencesApi::HandbookPage& page) {
  Tab& tab = tabs_[static_cast<std::size_t>(index)];
  if (load.page == 1) {
    tab.categories.clear();
  } else if (kTabs[index].closesOnLaterPage) {
    for (const auto& category : tab.categories) category->opened = false;
  }
  if (!page.rows.empty()) {
    for (const auto& row : page.rows) tab.categories.push_back(std::make_shared<PharmaModel>(base::kv::from<PharmaModel>(row)));
    writeCache(index);
  }
  if (!tab.categories.empty()) removeErrorView(tab.table, kNetworkErrorTag);
  if (page.rows.empty()) {
    HudHelper::showError(texts::kNoMore);
    base::dispatch::after(kNoMoreSeconds, [] { HudHelper::hideHUD(); });
    HandbookRows::showLoader(*tab.table, false);
  }
  tab.paging.accepted(load);
}

void PharmaController::takeCachedRows(TabIndex index) {
  Tab& tab = tabs_[static_cast<std::size_t>(index)];
  const auto stored = dictWithPath(kTabs[index].cacheFile);
  if (!stored) return;
  for (const auto& row : ReferencesApi::handbookPageFrom(*stored, "name").rows)
    tab.categories.push_back(std::make_shared<PharmaModel>(base::kv::from<PharmaModel>(row)));
}

void PharmaController::writeCache(TabIndex index) {
  base::Value rows = base::Value::array();
  for (const auto& category : tabs_[static_cast<std::size_t>(index)].categories)
    rows.push_back(base::kv::toValue(*category));
  base::Value copy = base::Value::object();
  // A property list holds no null: nulls are kept as empty texts.
  copy["list"] = CommonTool::nullArr(rows);
  saveDataWithDict(copy, kTabs[index].cacheFile);
}

void PharmaController::markEmpty(TabIndex index) {
  Tab& tab = tabs_[static_cast<std::size_t>(index)];
  if (tab.categories.empty())
    addSubviewWithNoData(tab.table, kNetworkErrorTag);
  else
    removeErrorView(tab.table, kNetworkErrorTag);
}

std::optional<PharmaController::TabIndex> PharmaController::tabOf(const ui::TableView& table) const {
  for (int i = 0; i < kTabCount; ++i)
    if (tabs_[static_cast<std::size_t>(i)].table.get() == &table) return static_cast<TabIndex>(i);
  return std::nullopt;
}

// ---- The tables ----

int PharmaController::numberOfSections(ui::TableView& table) {
  const auto tab = tabOf(table);
  return tab ? static_cast<int>(categories(*tab).size()) : 0;
}

int PharmaController::numberOfRowsInSection(ui::TableView& table, int section) {
  const auto tab = tabOf(table);
  if (!tab || section < 0 || static_cast<std::size_t>(section) >= categories(*tab).size()) return 0;
  const PharmaModel& category = *categories(*tab)[static_cast<std::size_t>(section)];
  return category.opened ? static_cast<int>(category.subCategories().size()) : 0;
}

std::shared_ptr<ui::TableViewCell> PharmaController::cellForRowAtIndexPath(ui::TableView& table,
                                                                           const ui::IndexPath& path) {
  auto cell = SubListCell::cellWithTableView(table);
  const auto tab = tabOf(table);
  if (!tab) return cell;
  const auto subs = categories(*tab).at(static_cast<std::size_t>(path.section))->subCategories();
  if (static_cast<std::size_t>(path.row) < subs.size())
    cell->setPharmaModel(base::kv::from<PharmaModel>(subs[static_cast<std::size_t>(path.row)]));
  if (*tab == China) {
    auto touched = ui::View::create();
    touched->setBackgroundColor(UIColorExtension::colorWithHexString(kTouchedChinaRow).value_or(ui::Color::grayColor()));
    cell->setSelectedBackgroundView(touched);
  }
  return cell;
}

std::optional<double> PharmaController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

std::optional<double> PharmaController::heightForHeaderInSection(ui::TableView&, int) {
  return PhaHeaderView::kHeight;
}

std::optional<double> PharmaController::heightForFooterInSection(ui::TableView&, int) { return kNoFooter; }

std::shared_ptr<ui::View> PharmaController::viewForHeaderInSection(ui::TableView& table, int section) {
  const auto tab = tabOf(table);
  if (!tab || section < 0 || static_cast<std::size_t>(section) >= categories(*tab).size()) return nullptr;
  auto header = PhaHeaderView::headerWithTableView(table, categories(*tab)[static_cast<std::size_t>(section)]);
  header->setTag((*tab + 1) * keys::kTableTagStep * 10);
  header->setDelegate(std::weak_ptr<PhaHeaderViewDelegate>(selfAs<PharmaController>()));
  return header;
}

void PharmaController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  const auto tab = tabOf(table);
  if (!tab || path.section < 0 || static_cast<std::size_t>(path.section) >= categories(*tab).size()) return;
  const auto subs = categories(*tab)[static_cast<std::size_t>(path.section)]->subCategories();
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= subs.size()) return;
  const auto sub = base::kv::from<PharmaSecModel>(subs[static_cast<std::size_t>(path.row)]);
  openDrugList(sub.id, sub.name);
}

void PharmaController::headerViewDidClicked(PhaHeaderView&, PharmaModel& model) {
  if (model.subCategories().empty()) return openDrugList(model.id, model.name);
  for (const auto& tab : tabs_)
    for (const auto& category : tab.categories)
      if (category.get() == &model) tab.table->reloadData();
}

void PharmaController::subListCell(SubListCell&, const std::shared_ptr<ui::ViewController>& screen) {
  if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

void PharmaController::reloadDataWithSubListCell(SubListCell&) {
  for (const auto& tab : tabs_) tab.table->reloadData();
}

void PharmaController::openDrugList(int id, const std::string& name) {
  auto list = AllocDeallocViewController::create<PhaSecondaryController>();
  list->setGetId(id);
  list->setTitle(name);
  if (auto navigation = navigationController()) navigation->pushViewController(list, true);
}
