/*
 * Shows the news as a pager of tables, one per column, under a bar of column buttons, with a
 * second bar of sub-columns that share one table. Every list keeps its rows, paging and cache file
 * in lists_, whether or not its table shows it at the moment. A tap, a swipe or a pull ends in
 * load, which asks the service, or reads the cache when there is no connection; received then
 * brings the reply into the list and its table. Header, footer, empty view and messages belong to
 * what is shown, so isShown guards them against replies for a sub-column the doctor has left.
 */
#include "News/ConsultController.h"

#include <cstddef>
#include <iterator>

#include "Account/DoctorInfo.h"
#include "News/ArticleModel.h"
#include "News/ConsultCell.h"
#include "News/ConsultDetailController.h"
#include "News/NewsKeys.h"
#include "News/NewsTexts.h"
#include "News/SearchController.h"
#include "Tool/BasicFunctions.h"
#include "Tool/CommonTool.h"
#include "Tool/HudHelper.h"
#include "Tool/UIColorExtension.h"
#include "base/Dispatch.h"
#include "base/KeyValue.h"
#include "services/Analytics.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"

namespace {

namespace consultTexts = NewsTexts::Consult;
namespace newsKeys = NewsKeys;

// What tells one list from another in a request, and the file its first rows are kept in. The
// files must differ, or one list would come back with another's rows.
struct ListOf {
  int id;
  int type;
  const char* cacheFile;
};
// The request type of the columns and of "全部"; the other sub-columns are asked as 1.
constexpr int kColumnType = 2;
constexpr int kSubColumnType = 1;
// By column: "医学进展" stands for its sub-column "全部".
constexpr ListOf kColumns[newsKeys::kColumnCount] = {
    {0, kColumnType, "consult_1.arch"},  {1, kColumnType, "consult_2.arch"},  {15, kColumnType, "consult_3.arch"},
    {31, kColumnType, "consult_4.arch"}, {16, kColumnType, "consult_5.arch"}, {17, kColumnType, "consult_6.arch"},
    {10, kColumnType, "consult_7.arch"}, {30, kColumnType, "consult_8.arch"},
};
// The sub-columns after "全部".
constexpr ListOf kSubColumns[newsKeys::kSubColumnCount - 1] = {
    {2, kSubColumnType, "consult_2_1.arch"}, {9, kSubColumnType, "consult_2_2.arch"},
    {3, kSubColumnType, "consult_2_3.arch"}, {4, kSubColumnType, "consult_2_4.arch"},
    {5, kSubColumnType, "consult_2_5.arch"},
};
// The loader of each plain column, by column.
constexpr void (ConsultController::*kLoaders[newsKeys::kColumnCount])() = {
    &ConsultController::loadOneData,  nullptr,
    &ConsultController::loadThreeData, &ConsultController::loadFourData,
    &ConsultController::loadFiveData,  &ConsultController::loadSixData,
    &ConsultController::loadSevenData, &ConsultController::loadEightData,
};

constexpr const char* kSearchPicture = "search_glass";
constexpr const char* kArrowPicture = "more_arrow";
constexpr int kVisibleColumns = 5;
constexpr double kTitleFont = 14;
constexpr double kSubTitleFont = 13;
constexpr double kSeparatorTop = 10;
constexpr double kSeparatorHeight = 28;
constexpr double kLine = 0.5;
// Above the pager with both bars shown; the column bar is then one point lower.
constexpr double kBothBarsHeight = 82;
constexpr double kTitleBarWithSubBar = 47;
constexpr double kNavigationBarHeight = 64;
constexpr double kBarMoveSeconds = 0.5;
constexpr double kFailedMessageSeconds = 0.8;
constexpr double kNoMoreMessageSeconds = 0.5;
// The widths on which the column bar follows the selection.
constexpr double kNarrow = 320;
constexpr double kMiddle = 375;
constexpr double kWide = 414;
constexpr double kWideShift = 24;
// No header or footer in the grouped tables.
constexpr double kNoSectionSpace = 0.00001;

ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::grayColor()); }

// The column a table stands for, from its tag: the tag is the column times kTableTagStep. A tag
// that is no multiple of the step, or lies outside the columns, gives 0, which the table callbacks
// take as a table not theirs.
int columnOfTable(const ui::TableView& tableView) {
  const int column = tableView.tag() / newsKeys::kTableTagStep;
  return tableView.tag() % newsKeys::kTableTagStep == 0 && column >= 1 && column <= newsKeys::kColumnCount ? column : 0;
}

}  // namespace

void ConsultController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  services::Analytics::shared()->event(newsKeys::kConsultEvent);
  const std::string pid = DoctorInfo::doctorInfo().pid;
  userID_ = pid.empty() ? "0" : pid;
  setTitle(consultTexts::kTitle);
  // The bars stand under the navigation bar.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  // Comes before the bars: choosing the first sub-column compares it with selectedSubColumn_, and
  // choosing the first column looks into its list.
  initPages();
  auto searchButton = ui::Button::create(ui::Button::Type::Custom);
  searchButton->setImage(ui::Image::named(kSearchPicture));
  searchButton->sizeToFit();
  searchButton->addTarget(selfAs<ConsultController>(), &ConsultController::searchAction, ui::Control::TouchUpInside);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(searchButton));

  const double width = ui::Screen::main().bounds().width();
  // These three only hold numbers: the height of the sub-column bar (0 while it is hidden), the
  // height of the column bar and the top of the pager. viewDidLayoutSubviews turns them into
  // frames, so the bars move by changing them and laying out again.
  subTitleViewWidth_ = ui::LayoutConstraint::create(view(), 0);
  scrollTitleHeight_ = ui::LayoutConstraint::create(view(), kTitleBarHeight);
  scrollTbFromTop_ = ui::LayoutConstraint::create(view(), kTitleBarHeight);
  scrollTitle_ = ui::ScrollView::create({0, 0, width - kArrowWidth, kTitleBarHeight});
  view()->addSubview(scrollTitle_);
  btnArrow_ = ui::Button::create(ui::Button::Type::Custom, {width - kArrowWidth, 0, kArrowWidth, kTitleBarHeight});
  btnArrow_->setImage(ui::Image::named(kArrowPicture));
  view()->addSubview(btnArrow_);
  subTitleView_ = ui::View::create({0, kTitleBarHeight, width, 0});
  subTitleView_->setHidden(true);
  view()->addSubview(subTitleView_);
  tbScollView_ = ui::ScrollView::create({0, kTitleBarHeight, width, view()->bounds().height() - kTitleBarHeight});
  tbScollView_->setTag(newsKeys::kPagerTag);
  tbScollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(selfAs<ConsultController>()));
  view()->addSubview(tbScollView_);

  // The tables must stand before initScrollerView, which chooses the first column and so scrolls
  // the pager and asks for that column's table. The refresh headers come only with refresh(), so
  // that choice starts no load; loadOneData does it instead.
  initSubTitleView();
  initTbScrollView();
  initScrollerView(scrollTitle_);
  loadOneData();
  refresh();
  isConnectionAvailable();
}

void ConsultController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // A layout may come before viewDidLoad has built the views. The pager is the last of them made,
  // so once it is there the two bars are too.
  if (!tbScollView_) return;
  const double width = view()->bounds().width();
  ui::Rect bar = scrollTitle_->frame();
  bar.size.height = scrollTitleHeight_->constant();
  scrollTitle_->setFrame(bar);
  subTitleView_->setFrame({0, scrollTitleHeight_->constant(), width, subTitleViewWidth_->constant()});
  const double top = scrollTbFromTop_->constant();
  tbScollView_->setFrame({0, top, width, view()->bounds().height() - top});
}

// ---- Set-up ----

void ConsultController::initPages() {
  // Each column takes the slot one below its number. The progress column's own slot doubles as its
  // first sub-column, hence the subColumn mark on it.
  for (int column = 1; column <= newsKeys::kColumnCount; ++column) {
    const ListOf& of = kColumns[column - 1];
    lists_[static_cast<std::size_t>(column - 1)] = {.id = of.id,
                                                    .type = of.type,
                                                    .cacheFile = of.cacheFile,
                                                    .column = column,
                                                    .subColumn = column == newsKeys::kProgressColumn};
  }
  // The other sub-columns follow behind the columns; subColumnIndex counts on this order.
  for (std::size_t i = 0; i < std::size(kSubColumns); ++i)
    lists_[newsKeys::kColumnCount + i] = {.id = kSubColumns[i].id,
                                      .type = kSubColumns[i].type,
                                      .cacheFile = kSubColumns[i].cacheFile,
                                      .column = newsKeys::kProgressColumn,
                                      .subColumn = true};
  selectedSubColumn_ = 0;
}

void ConsultController::initSubTitleView() {
  const double width = ui::Screen::main().bounds().width();
  // With six sub-columns on a screen 375 wide, a button is 62.5 - 2 = 60.5 wide and the next
  // starts one point after it, so the last ends at 368.
  const double buttonWidth = width / newsKeys::kSubColumnCount - 2;
  auto self = selfAs<ConsultController>();
  for (int i = 0; i < newsKeys::kSubColumnCount; ++i) {
    auto button =
        ui::Button::create(ui::Button::Type::Custom, {(buttonWidth + 1) * i, 0, buttonWidth, kSubTitleBarHeight});
    button->setTag((i + 1) * newsKeys::kButtonTagStep);
    button->setBackgroundColor(ui::Color::clearColor());
    button->setTitle(consultTexts::kSubColumns[i]);
    button->setTitleColor(hex("#333333"));
    button->setTitleColor(hex("#0dc4cd"), ui::Control::Selected);
    button->titleLabel()->setFont(ui::Font::systemFont(kSubTitleFont));
    subTitleView_->addSubview(button);
    // The first sub-column is already the selected one, so this only marks its button and returns
    // before it needs the table, which is not built yet.
    if (i == 0) chooseSubTitleAction(*button);
    button->addTarget(self, &ConsultController::chooseSubTitleAction, ui::Control::TouchUpInside);
  }
  auto line = ui::View::create({0, 0, width, kLine});
  line->setBackgroundColor(hex("#dddddd"));
  subTitleView_->addSubview(line);
}

void ConsultController::initTbScrollView() {
  const auto screen = ui::Screen::main().bounds().size;
  auto self = selfAs<ConsultController>();
  for (int i = 0; i < newsKeys::kColumnCount; ++i) {
    const int column = i + 1;
    // Taken from the screen, less the column bar and the navigation bar. The progress column loses
    // the sub-column bar as well, or its last rows would lie below the screen's edge. Later
    // layouts resize the pager but not these tables.
    double height = screen.height - kTitleBarHeight - kNavigationBarHeight;
    if (column == newsKeys::kProgressColumn) height -= kSubTitleBarHeight;
    auto table = ui::TableView::create({screen.width * i, 0, screen.width, height}, ui::TableView::Style::Grouped);
    table->setTag(column * newsKeys::kTableTagStep);
    table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tbScollView_->addSubview(table);
    tables_[static_cast<std::size_t>(i)] = table;
  }
  auto line = ui::View::create({0, 0, screen.width * newsKeys::kColumnCount, kLine});
  line->setBackgroundColor(hex("#e8e8e8"));
  tbScollView_->addSubview(line);
  // No content height: the pager moves sideways only and leaves the vertical scrolling to the
  // tables.
  tbScollView_->setContentSize({screen.width * newsKeys::kColumnCount, 0});
  tbScollView_->setPagingEnabled(true);
  tbScollView_->setBounces(false);
}

void ConsultController::initScrollerView(const std::shared_ptr<ui::ScrollView>& bar) {
  const double width = bar->bounds().width() / kVisibleColumns;
  const double height = bar->bounds().height();
  titleView_ = ui::View::create();
  auto self = selfAs<ConsultController>();
  double right = 0;
  for (int i = 0; i < newsKeys::kColumnCount; ++i) {
    auto button = ui::Button::create(ui::Button::Type::Custom, {width * i, 0, width, height});
    button->setTag((i + 1) * newsKeys::kButtonTagStep);
    button->setTitle(consultTexts::kColumns[i]);
    button->setTitleColor(hex("#666666"));
    button->setTitleColor(hex("#0dc4cd"), ui::Control::Selected);
    button->titleLabel()->setFont(ui::Font::systemFont(kTitleFont));
    auto separator = ui::View::create({width, kSeparatorTop, kLine, kSeparatorHeight});
    separator->setBackgroundColor(hex("#dddddd"));
    button->addSubview(separator);
    button->setBackgroundColor(ui::Color::clearColor());
    button->addTarget(self, &ConsultController::chooseTitleAction, ui::Control::TouchUpInside);
    titleView_->addSubview(button);
    // Needs titleView_ set, whose buttons it clears; the other buttons are added later and start
    // unselected.
    if (i == 0) chooseTitleAction(*button);
    right = button->frame().maxX();
  }
  titleView_->setFrame({0, 0, right, kTitleBarHeight});
  bar->addSubview(titleView_);
  bar->setContentSize({right, 0});
  bar->setBounces(false);
  bar->setPagingEnabled(true);
}

// The callbacks hold the controller weakly, since it owns the tables that own them. They keep the
// column and not a list: which list a pull is for depends on the sub-column selected at that
// moment.
void ConsultController::refresh() {
  auto weak = weakSelf<ConsultController>();
  for (int column = 1; column <= newsKeys::kColumnCount; ++column) {
    auto table = tableOf(column);
    table->setRefreshHeader(ui::RefreshHeader::create([weak, column] {
      if (auto self = weak.lock()) self->pullDown(column);
    }));
    table->setRefreshFooter(ui::RefreshFooter::create([weak, column] {
      if (auto self = weak.lock()) self->pullUp(column);
    }));
  }
}

// ---- The lists ----

std::size_t ConsultController::subColumnIndex(int index) {
  // The first sub-column shares the progress column's slot, the others come after all the columns:
  // with eight columns, index 1 is slot 8 and index 5 is slot 12.
  if (index == 0) return newsKeys::kProgressColumn - 1;
  return static_cast<std::size_t>(newsKeys::kColumnCount + index - 1);
}

std::size_t ConsultController::shownIndex(int column) const {
  return column == newsKeys::kProgressColumn ? subColumnIndex(selectedSubColumn_)
                                             : static_cast<std::size_t>(column - 1);
}

ConsultController::ArticleList& ConsultController::columnList(int column) {
  return lists_[static_cast<std::size_t>(column - 1)];
}

ConsultController::ArticleList& ConsultController::subColumnList(int index) { return lists_[subColumnIndex(index)]; }

ConsultController::ArticleList& ConsultController::shownList(int column) { return lists_[shownIndex(column)]; }

// Whether the list is the one its own table shows, not whether that table is on the screen. A
// plain column's list is therefore always shown; a sub-column's only while it is selected. It
// compares addresses, so `list` must be an element of lists_ and not a copy.
bool ConsultController::isShown(const ArticleList& list) const { return &lists_[shownIndex(list.column)] == &list; }

std::shared_ptr<ui::TableView> ConsultController::tableOf(int column) const {
  return tables_[static_cast<std::size_t>(column - 1)];
}

void ConsultController::loadOneData() { loadNext(columnList(1), kColumnType); }
void ConsultController::loadThreeData() { loadNext(columnList(3), kColumnType); }
void ConsultController::loadFourData() { loadNext(columnList(4), kColumnType); }
void ConsultController::loadFiveData() { loadNext(columnList(5), kColumnType); }
void ConsultController::loadSixData() { loadNext(columnList(6), kColumnType); }
void ConsultController::loadSevenData() { loadNext(columnList(7), kColumnType); }
void ConsultController::loadEightData() { loadNext(columnList(8), kColumnType); }

// Finds the sub-column by its request id, 9 for example giving index 2; an id that none of them
// has loads nothing.
void ConsultController::loadTwoDataWithid(int id, int type) {
  for (int index = 0; index < newsKeys::kSubColumnCount; ++index) {
    ArticleList& list = subColumnList(index);
    if (list.id != id) continue;
    loadNext(list, type);
    return;
  }
}

void ConsultController::pullDown(int column) {
  ArticleList& list = shownList(column);
  loadFirst(list);
}

void ConsultController::pullUp(int column) {
  // The progress column must leave here: it has no loader of its own in kLoaders, where a null
  // stands in its place, and its next page depends on the selected sub-column.
  if (column == newsKeys::kProgressColumn) {
    const ArticleList& list = shownList(column);
    loadTwoDataWithid(list.id, list.type);
    return;
  }
  (this->*kLoaders[column - 1])();
}

// Asks for the page after the rows held, unless one is already on its way: two at once could ask
// for the same page.
void ConsultController::loadNext(ArticleList& list, int type) {
  if (list.paging.isLoading()) {
    // The page under way comes first.
    if (auto footer = tableOf(list.column)->refreshFooter(); footer && isShown(list)) footer->endRefreshing();
    return;
  }
  load(list, type, false);
}

void ConsultController::loadFirst(ArticleList& list) {
  // A new first page replaces the page under way, whose reply is dropped; the counter
  // moves with the reply, so a failure leaves it where it was.
  if (auto footer = tableOf(list.column)->refreshFooter(); footer && list.paging.isLoading() && isShown(list))
    footer->endRefreshing();
  load(list, list.type, true);
}

// The one way to the service, for first and next pages alike. With no connection the cached rows
// are shown and nothing is sent.
void ConsultController::load(ArticleList& list, int type, bool first) {
  const ListPaging::Request request = first ? list.paging.first() : list.paging.next();
  if (isNoConnection()) {
    loadFromCache(list);
    return;
  }
  // The callback carries the slot, not the reference: the list lives in the controller, which may
  // be gone when the reply comes, and is looked up only once the controller is held again.
  const std::size_t index = static_cast<std::size_t>(&list - lists_.data());
  addLoading();
  auto weak = weakSelf<ConsultController>();
  NewsApi::articleList(list.id, type, request.page,
                       [weak, index, request](const ApiAnswer<NewsApi::ArticlePage>& answer) {
                         auto self = weak.lock();
                         if (!self) return;
                         // Runs before the reply is judged, so that a reply dropped as overtaken
                         // still takes back the loading sign its request put up.
                         self->removeLoading();
                         ArticleList& asked = self->lists_[index];
                         if (!asked.paging.arrived(request)) return;
                         self->received(asked, request, answer);
                       });
}

// The cached rows replace whatever the list held, so the table is loaded afresh rather than added
// to.
void ConsultController::loadFromCache(ArticleList& list) {
  takeCachedRows(list);
  tableOf(list.column)->reloadData();
  endRefreshing(list);
  markEmpty(list);
}

void ConsultController::received(ArticleList& list, const ListPaging::Request& request,
                                 const ApiAnswer<NewsApi::ArticlePage>& answer) {
  // Counted before the reply changes the rows. When 20 rows were held and a next page makes them
  // 30, showRows gets 20 and 30; a first page counts as 0 kept and so reloads the table.
  const std::size_t kept = ListPaging::replaces(request) ? 0 : list.rows.size();
  bool appended = false;
  if (answer.isFailed()) {
    failed(list);
  } else {
    // Must come before accepted, which hides the footer again when the page is empty.
    if (auto footer = tableOf(list.column)->refreshFooter(); footer && isShown(list)) footer->setHidden(false);
    if (answer.isAccepted()) {
      accepted(list, request, answer.value());
      appended = kept > 0;
    } else {
      // The cached rows now stand in place of the old ones, so `appended` stays false and the
      // table is reloaded.
      refused(list);
    }
  }
  // A next page of the list shown goes under its rows; anything else loads the table afresh.
  if (appended && isShown(list))
    ListPaging::showRows(*tableOf(list.column), 0, kept, list.rows.size());
  else
    tableOf(list.column)->reloadData();
  endRefreshing(list);
}

void ConsultController::accepted(ArticleList& list, const ListPaging::Request& request,
                                 const NewsApi::ArticlePage& answer) {
  // A page asked after the kept copy may repeat some of its rows.
  list.paging.takeById(request, list.rows, answer.rows, !answer.rows.empty(), ListPaging::idMember("id"));
  // An empty page leaves the kept copy as it was. After any other, the copy is written from the
  // top of the whole list, not from the new page alone.
  if (!answer.rows.empty()) writeCache(list);
  if (!list.rows.empty()) removeEmptyView(list);
  // The end of the list: the footer goes, so that no further page is pulled. It returns with the
  // next reply that did not fail, or when another sub-column is chosen.
  if (answer.rows.empty() && isShown(list)) {
    HudHelper::showMessage(consultTexts::kNoMoreRows);
    base::dispatch::after(kNoMoreMessageSeconds, [] { HudHelper::hideHUD(); });
    if (auto footer = tableOf(list.column)->refreshFooter()) footer->setHidden(true);
  }
}

// The service answered but did not accept the request. Unlike after a failure, the cached rows
// replace even rows already held; the message is kept from a list that is not shown.
void ConsultController::refused(ArticleList& list) {
  takeCachedRows(list);
  if (!list.rows.empty()) removeEmptyView(list);
  if (!isShown(list)) return;
  HudHelper::showMessage(consultTexts::kLoadFailed);
  // A sub-column shows its empty list at once; a column once the message has gone.
  if (list.subColumn) markEmpty(list);
  auto weak = weakSelf<ConsultController>();
  const std::size_t index = static_cast<std::size_t>(&list - lists_.data());
  const bool later = !list.subColumn;
  // The message is taken down even when the controller has gone. The empty view is decided afresh
  // after the wait, because rows may have come in the meantime.
  base::dispatch::after(kFailedMessageSeconds, [weak, index, later] {
    HudHelper::hideHUD();
    auto self = weak.lock();
    if (!self || !later) return;
    const ArticleList& shown = self->lists_[index];
    if (shown.rows.empty() && self->isShown(shown)) self->addSubviewWithNoData(self->tableOf(shown.column),
                                                                               newsKeys::kEmptyListTag);
  });
}

// No usable reply: rows already held stay as they are, and only an empty list falls back on the
// cache. No message is shown from here.
void ConsultController::failed(ArticleList& list) {
  if (!list.rows.empty()) return;
  takeCachedRows(list);
  markEmpty(list);
}

// The sub-columns share one table, so a late reply for one that was left must not stop the header
// or footer still turning for the one shown.
void ConsultController::endRefreshing(const ArticleList& list) {
  if (!isShown(list)) return;
  auto table = tableOf(list.column);
  if (auto footer = table->refreshFooter()) footer->endRefreshing();
  if (auto header = table->refreshHeader()) header->endRefreshing();
}

// Starts from an empty list, so a missing file or one that holds no array leaves no rows. Entries
// that are not objects are skipped and do not count towards kCachedRows.
void ConsultController::takeCachedRows(ArticleList& list) {
  list.rows = base::Value::array();
  if (auto stored = mArrayWithPath(list.cacheFile); stored && stored->is_array()) {
    for (const auto& row : *stored) {
      if (list.rows.size() == kCachedRows) break;
      if (row.is_object()) list.rows.push_back(row);
    }
  }
  // The rows no longer come from the pages asked so far, so the paging is told how many there are
  // now, along with the page size.
  list.paging.readRows(list.rows.size(), NewsApi::kPageSize);
}

void ConsultController::writeCache(const ArticleList& list) {
  // Only the first kCachedRows rows are kept. A shorter list is taken whole, as stepping that far
  // from its start would run past its end.
  const auto end = list.rows.size() < kCachedRows ? list.rows.end() : list.rows.begin() + kCachedRows;
  // A property list holds no null: the rows keep empty texts in their place.
  saveData(CommonTool::nullArr(base::Value(list.rows.begin(), end)), list.cacheFile);
}

// Brings the empty view in line with the rows, for the shown list only: a sub-column out of sight
// would otherwise cover or uncover another's rows in the table they share.
void ConsultController::markEmpty(const ArticleList& list) {
  if (!isShown(list)) return;
  if (list.rows.empty())
    addSubviewWithNoData(tableOf(list.column), newsKeys::kEmptyListTag);
  else
    removeEmptyView(list);
}

void ConsultController::removeEmptyView(const ArticleList& list) {
  if (!isShown(list)) return;
  auto table = tableOf(list.column);
  // Removing a view changes the table's own list of subviews, so the loop goes over a copy.
  auto subviews = table->subviews();
  for (const auto& subview : subviews)
    if (subview->tag() == newsKeys::kEmptyListTag) subview->removeFromSuperview();
}

// viewDidLoad calls this for the alert alone; load asks about the connection itself each time.
bool ConsultController::isConnectionAvailable() {
  if (!isNoConnection()) return true;
  showKnownAlert(consultTexts::kOffline);
  return false;
}

// ---- The bars ----

void ConsultController::chooseTitleAction(ui::Button& button) {
  // Reached by a tap, by a swipe that came to rest and once at set-up. The sub-column bar is
  // settled first, since it changes where the pager stands.
  if (button.titleForState(ui::Control::Normal) == consultTexts::kColumns[newsKeys::kProgressColumn - 1])
    showSubTitleView();
  else
    hideSubTitleView();
  for (const auto& subview : titleView_->subviews())
    if (auto other = std::dynamic_pointer_cast<ui::Button>(subview)) other->setSelected(false);
  button.setSelected(true);
  const int column = button.tag() / newsKeys::kButtonTagStep;
  if (column < 1 || column > newsKeys::kColumnCount) return;
  // Column 3 on a screen 375 wide lies at 750, where initTbScrollView put its table.
  tbScollView_->setContentOffset({(column - 1) * ui::Screen::main().bounds().width(), 0}, true);
  moveTitleBtn(button);
  const ArticleList& list = column == newsKeys::kProgressColumn ? subColumnList(0) : columnList(column);
  // A column that has rows is shown as it stands. An empty one loads through its header, the same
  // way as a pull by hand.
  if (!list.rows.empty()) return;
  if (auto header = tableOf(column)->refreshHeader()) header->beginRefreshing();
}

void ConsultController::chooseSubTitleAction(ui::Button& button) {
  // The bar also holds its dividing line, which the cast passes over.
  for (const auto& subview : subTitleView_->subviews())
    if (auto other = std::dynamic_pointer_cast<ui::Button>(subview)) other->setSelected(false);
  button.setSelected(true);
  const int index = button.tag() / newsKeys::kButtonTagStep - 1;
  // Choosing the selected sub-column again asks for nothing.
  if (index < 0 || index >= newsKeys::kSubColumnCount || index == selectedSubColumn_) return;
  // Must change before anything below: the table's rows and isShown both go by the selected
  // sub-column.
  selectedSubColumn_ = index;
  auto table = tableOf(newsKeys::kProgressColumn);
  // The sub-column's own rows stand while its first page is asked again.
  table->reloadData();
  ArticleList& list = subColumnList(index);
  if (!list.rows.empty()) removeEmptyView(list);
  // The sub-column left may have hidden the shared footer at its own end.
  if (auto footer = table->refreshFooter()) footer->setHidden(false);
  loadFirst(list);
}

// Scrolls the column bar so that the chosen button and its neighbours can be seen; on other screen
// widths the bar stays where it is.
void ConsultController::moveTitleBtn(ui::Button& button) {
  const double width = ui::Screen::main().bounds().width();
  if (width != kNarrow && width != kMiddle && width != kWide) return;
  const int tag = button.tag();
  const ui::Rect frame = button.frame();
  auto bar = scrollTitle_;
  // The tags are written out here as column times 100, so they must change together with
  // kButtonTagStep.
  if (tag == 100 || tag == 200) {
    ui::View::animate(kBarMoveSeconds, [bar] { bar->setContentOffset({0, 0}); });
  } else if (tag >= 300 && tag <= 600) {
    // Brings the button's right edge to the middle of the screen; on the widest screen the shift
    // leaves it 24 points further right.
    double x = frame.origin.x + frame.width() - width * 0.5;
    if (width == kWide) x -= kWideShift;
    ui::View::animate(kBarMoveSeconds, [bar, x] { bar->setContentOffset({x, 0}); });
  } else if (tag == 700) {
    // The seventh button starts at six button widths, so the bar moves by three and shows columns
    // 4 to 8.
    bar->setContentOffset({frame.origin.x - 3 * frame.width(), bar->contentOffset().y});
  } else if (tag == 800) {
    // The bar is the screen less the arrow, so this is its furthest position: eight button widths
    // less the five visible, again three.
    bar->setContentOffset({bar->contentSize().width - width + kArrowWidth, bar->contentOffset().y});
  }
}

// The height constant also serves as the state: the full height means shown, 0 hidden. The new
// numbers reach the frames in viewDidLayoutSubviews, which the layout asked for at the end brings
// about at once.
void ConsultController::showSubTitleView() {
  if (subTitleViewWidth_->constant() == kSubTitleBarHeight) return;
  scrollTitleHeight_->setConstant(kTitleBarWithSubBar);
  subTitleView_->setHidden(false);
  subTitleViewWidth_->setConstant(kSubTitleBarHeight);
  scrollTbFromTop_->setConstant(kBothBarsHeight);
  view()->layoutIfNeeded();
}

void ConsultController::hideSubTitleView() {
  if (subTitleViewWidth_->constant() == 0) return;
  subTitleViewWidth_->setConstant(0);
  scrollTbFromTop_->setConstant(kTitleBarHeight);
  subTitleView_->setHidden(true);
  view()->layoutIfNeeded();
}

void ConsultController::searchAction() {
  auto search = AllocDeallocViewController::create<SearchController>();
  search->setTitle(NewsTexts::Search::kConsultTitle);
  search->setFlag(newsKeys::kConsultFlag);
  search->setPlaceholderText(NewsTexts::Search::kConsultPlaceholder);
  services::Analytics::shared()->event(newsKeys::kSearchEvent);
  if (auto navigation = navigationController()) navigation->pushViewController(search, true);
}

void ConsultController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  // The tables have this controller as their delegate too, so scrolling that is not the pager's is
  // turned away; a pager without width would mean a division by zero.
  if (&scrollView != tbScollView_.get() || scrollView.bounds().width() <= 0) return;
  // An offset of 750 at a width of 375 gives 2, and so column 3; its button is then chosen as if
  // tapped.
  const int column = static_cast<int>(scrollView.contentOffset().x / scrollView.bounds().width()) + 1;
  if (auto button = std::dynamic_pointer_cast<ui::Button>(titleView_->viewWithTag(column * newsKeys::kButtonTagStep)))
    chooseTitleAction(*button);
}

// ---- The tables ----

int ConsultController::numberOfRowsInSection(ui::TableView& tableView, int) {
  // Rows are counted from the list itself, so whoever changes a list's rows must end in reloadData
  // or showRows, as received and loadFromCache do, or the table asks for rows that are no longer
  // there.
  const int column = columnOfTable(tableView);
  return column ? static_cast<int>(shownList(column).rows.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> ConsultController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                            const ui::IndexPath& path) {
  const int column = columnOfTable(tableView);
  if (!column) return nullptr;
  auto cell = ConsultCell::cellWithTableView(tableView);
  cell->setArticleModel(base::kv::from<ArticleModel>(shownList(column).rows.at(static_cast<std::size_t>(path.row))));
  return cell;
}

std::optional<double> ConsultController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

std::optional<double> ConsultController::heightForHeaderInSection(ui::TableView&, int) { return kNoSectionSpace; }

std::optional<double> ConsultController::heightForFooterInSection(ui::TableView&, int) { return kNoSectionSpace; }

void ConsultController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  const int column = columnOfTable(tableView);
  if (!column) return;
  const base::Value& rows = shownList(column).rows;
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= rows.size()) return;
  ArticleModel article = base::kv::from<ArticleModel>(rows.at(static_cast<std::size_t>(path.row)));
  auto detail = AllocDeallocViewController::create<ConsultDetailController>();
  detail->setTitle(consultTexts::kArticleTitle);
  detail->setUrl(article.url);
  detail->setThemeid(article.id);
  // Comes last, since it moves the article away after its url and id were read.
  detail->setArticleModel(std::move(article));
  if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}
