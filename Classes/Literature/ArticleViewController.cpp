/*
 * Runs a paged literature search and keeps its results on screen. The return key, the filter
 * boxes, the pull controls and the field picker all feed requestSearchConnection(), which reads
 * the search state from the members and gets a numbered request from paging_. A reply passes
 * through received() to accepted() or failed() only if paging_ still takes that request as
 * current. dataArray_, lineHeights_ and heights_ are parallel, one entry per row, and must grow
 * and empty together. viewDidLoad() builds the views the other methods use without checking.
 */
#include "Literature/ArticleViewController.h"

#include <utility>
#include <vector>

#include "Literature/ArticleFields.h"
#include "Literature/ArticleRootView.h"
#include "Literature/ArticleSearchRow.h"
#include "Literature/ArticleSecViewController.h"
#include "Literature/ArticleTableViewCell.h"
#include "Literature/ComboBoxView.h"
#include "Literature/DataBase.h"
#include "Literature/LiteratureTexts.h"
#include "Literature/MedicineViewController.h"
#include "Tool/CommonTool.h"
#include "Tool/HudHelper.h"
#include "Tool/UIColorExtension.h"
#include "base/Dispatch.h"
#include "base/Text.h"
#include "base/UserDefaults.h"
#include "services/Analytics.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"

namespace {

namespace literatureTexts = LiteratureTexts;
namespace fields = ArticleFields;

constexpr double kFontSize = 14;
constexpr const char* kAnyType = "";

// The paper-type box: titles, the `DBID` each sends, and its event.
struct PaperType {
  const char* title;
  const char* dbid;
  const char* event;
};
// The position in this table is the index the box reports: viewDidLoad() hands over the titles in
// this order and selectAtIndex() looks the choice up by it.
constexpr PaperType kPaperTypes[] = {{literatureTexts::kAllPapers, kAnyType, "quanbulunwen"},
                                     {"期刊论文", "WF_QK", "qikanlunwen"},
                                     {"会议论文", "WF_HY", "huiyilunwen"},
                                     {"学位论文", "WF_XW", "xueweilunwen"}};
// The sort box: titles and the sort key each sends.
struct SortOrder {
  const char* title;
  const char* key;
};
constexpr SortOrder kSortOrders[] = {{"时间", "date"}, {"相关度", "relevance"}, {"被引次数", "CitedCount"}};
// Both keys must match entries of kSortOrders. A fresh screen sorts by relevance, while a search
// coming back from the field picker starts by date.
constexpr const char* kRelevanceKey = "relevance";
constexpr const char* kDateKey = "date";

ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::blackColor()); }
ui::Color headerGrey() { return ui::Color::rgba(0.97, 0.97, 0.97); }

void event(const char* name) {
  if (name) services::Analytics::shared()->event(name);
}

// Looks up a box's choice with the bounds checked: for the three sort orders 0 to 2 give an entry,
// while -1 or 3 gives null and the caller keeps its old value.
template <typename T, std::size_t N>
const T* entry(const T (&table)[N], int index) {
  return index >= 0 && static_cast<std::size_t>(index) < N ? &table[index] : nullptr;
}

}  // namespace

void ArticleViewController::loadView() {
  // The screen owns the view and the view owns this callback, so a strong pointer here would keep
  // both alive for good.
  auto weak = weakSelf<ArticleViewController>();
  setView(std::make_shared<ArticleRootView>(ui::Screen::main().bounds(), [weak](const ui::Touch& touch) {
    if (auto screen = weak.lock()) screen->touchesBegan(touch);
  }));
}

// Makes one of the three filter boxes. It needs view() to exist, and the box stays hidden until
// accepted() gets records to narrow.
std::shared_ptr<ComboBoxView> ArticleViewController::makeFilterBox(int tag, double x, double width,
                                                                   std::vector<std::string> titles) {
  auto self = selfAs<ArticleViewController>();
  auto weak = weakSelf<ArticleViewController>();
  // Starting one box height down puts the box in the second row, directly under the search row.
  auto box = ComboBoxView::create({x, fields::kBoxHeight, width, fields::kBoxHeight});
  box->setTag(tag);
  box->setBackgroundColor(ui::Color::whiteColor());
  box->arrowImgName = fields::kArrow;
  box->titlesList = std::move(titles);
  box->delegate = std::weak_ptr<ComboBoxViewDelegate>(self);
  box->supView = view();
  box->isThird = tag == kSortTag;
  // The year range arrives here and not through selectAtIndex(), which ignores the time box. Both
  // dates are stored before the search is sent, because the request reads them from the members.
  box->blockStr = [weak](const std::string& start, const std::string& end) {
    auto screen = weak.lock();
    if (!screen) return;
    screen->StartDate_ = start;
    screen->endDate_ = end;
    screen->requestSearchConnection(true);
  };
  // The dark overlay follows the box's list. backView_ is made after the boxes in viewDidLoad(),
  // so it is looked up when the callback runs and not captured here.
  box->viewHidden = [weak](bool hidden, const ui::Rect&) {
    if (auto screen = weak.lock()) screen->backView_->setHidden(hidden);
  };
  box->defaultSettings(0);
  box->setBorderColor(hex("#666666"));
  box->setHidden(true);
  view()->addSubview(box);
  return box;
}

void ArticleViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  // Keeps the content from extending under the bars, so y = 0 is the top of the visible area.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<ArticleViewController>();
  total_ = 0;
  removeAllRecords();
  view()->setBackgroundColor(ui::Color::rgba(0.94, 0.94, 0.96));
  const ui::Rect bounds = view()->bounds();
  const double width = bounds.width();
  const double row = fields::kBoxHeight;

  const ArticleSearchRow searchRow = ArticleSearchRow::build(view(), std::weak_ptr<ComboBoxViewDelegate>(self),
                                                             std::weak_ptr<ui::TextFieldDelegate>(self));
  comBox_ = searchRow.fieldBox;
  searchTF_ = searchRow.field;

  // Three equal columns: a 375-point screen gives boxes 125 wide at 0, 125 and 250.
  const double third = width / 3;
  std::vector<std::string> types;
  for (const auto& type : kPaperTypes) types.emplace_back(type.title);
  std::vector<std::string> orders;
  for (const auto& order : kSortOrders) orders.emplace_back(order.title);
  typeBox_ = makeFilterBox(kTypeTag, 0, third, std::move(types));
  timeBox_ = makeFilterBox(kTimeTag, third, third, {literatureTexts::kTime});
  box_ = makeFilterBox(kSortTag, 2 * third, third, std::move(orders));

  // The list starts under two rows, the search row and the filter boxes.
  const double below = 2 * row;
  TBTableView_ = ui::TableView::create({0, below, width, bounds.height() - below});
  TBTableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  TBTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  TBTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  TBTableView_->setHidden(true);
  view()->addSubview(TBTableView_);

  // Has the table's frame and is added after it, so it darkens the results but leaves the filter
  // boxes above free to be tapped.
  backView_ = ui::View::create({0, below, width, bounds.height() - below});
  backView_->setTag(kOverlayTag);
  backView_->setBackgroundColor(ui::Color::blackColor());
  backView_->setAlpha(0.7);
  backView_->setHidden(true);
  auto tap = ui::TapGestureRecognizer::create();
  tap->addTarget(self, &ArticleViewController::overlayTapped);
  backView_->addGestureRecognizer(tap);
  view()->addSubview(backView_);

  // Added last, it lies over the whole search row. Once accepted() shows it, a tap there opens the
  // field picker instead of reaching the text field.
  button_ = ui::Button::create(ui::Button::Type::Custom, {0, 0, width, row});
  button_->setAccessibilityLabel(literatureTexts::kChangeSearch);
  button_->setHidden(true);
  button_->addTarget(self, &ArticleViewController::openFieldPicker, ui::Control::TouchUpInside);
  view()->addSubview(button_);

  auto& defaults = base::UserDefaults::standard();
  // Stores each field's title under its key; pickedInPicker() reads it back to turn the picked key
  // into a title for the box.
  for (const auto& field : fields::kFields) defaults.setObject(base::Value(field.title), field.key);
  defaults.synchronize();
  setTitle(literatureTexts::kTitle);
  // Has to come after the table is made, since it attaches the pull controls to it.
  refresh();
  initInfoString();
}

// Sets the state a fresh screen searches with. The dates are not touched here; they start out
// empty.
void ArticleViewController::initInfoString() {
  selectKeywords_ = fields::kAnyField;
  ArticleType_ = kAnyType;
  selectoOrder_ = kRelevanceKey;
}

void ArticleViewController::refresh() {
  auto weak = weakSelf<ArticleViewController>();
  TBTableView_->setRefreshHeader(ui::RefreshHeader::create([weak] {
    if (auto screen = weak.lock()) screen->searchFromPull(false);
  }));
  TBTableView_->setRefreshFooter(ui::RefreshFooter::create([weak] {
    if (auto screen = weak.lock()) screen->searchFromPull(true);
  }));
}

// Pulling the header asks for the first page, pulling the footer for the next one. Without a
// connection no request goes out, so the pulled control is stopped here after the message has
// shown for half a second.
void ArticleViewController::searchFromPull(bool nextPage) {
  if (isNoConnection()) {
    HudHelper::showError(literatureTexts::kUnreachable);
    auto weak = weakSelf<ArticleViewController>();
    base::dispatch::after(kMessageSeconds, [weak, nextPage] {
      HudHelper::hideHUD();
      auto screen = weak.lock();
      if (!screen) return;
      // Only the control that was pulled is stopped. The table is reached through the screen,
      // which may be gone by now.
      if (nextPage) {
        if (auto footer = screen->TBTableView_->refreshFooter()) footer->endRefreshing();
      } else if (auto header = screen->TBTableView_->refreshHeader()) {
        header->endRefreshing();
      }
    });
    return;
  }
  requestSearchConnection(!nextPage);
}

void ArticleViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  if (!backView_->isHidden()) backView_->setHidden(true);
  view()->endEditing(true);
  // Only a term handed back by the picker starts a search here. Coming back from a detail leaves
  // the rows and filters as they were.
  if (!isArticleSec_) return;
  // The new search starts unfiltered. Titles and stored values are reset together, so that the
  // boxes show what the request sends.
  typeBox_->setTitle(literatureTexts::kAllPapers);
  ArticleType_ = kAnyType;
  timeBox_->setTitle(literatureTexts::kTime);
  StartDate_.clear();
  endDate_.clear();
  box_->setTitle(literatureTexts::kSort);
  selectoOrder_ = kDateKey;
  // Cleared before the search, so the next appearance does not send it again.
  isArticleSec_ = false;
  requestSearchConnection(true);
}

// ---- The search ----

std::int64_t ArticleViewController::startIndex(int page) {
  // Record indexes count from 1: with 20 records a page, page 1 starts at 1, page 2 at 21 and page
  // 3 at 41. The cast comes before the multiplication, which is thus done in 64 bits.
  return static_cast<std::int64_t>(page - 1) * LiteratureApi::kPageSize + 1;
}

void ArticleViewController::requestSearchConnection(bool first) {
  // A request sent while another is out keeps the indicator already showing, so there is never a
  // second one to hide.
  if (!waiting_) waiting_ = HudHelper::showMessageWaitetoView(view());
  const ListPaging::Request request = first ? paging_.first() : paging_.next();
  LiteratureApi::SearchQuery query;
  query.startIndex = startIndex(request.page);
  query.field = selectKeywords_;
  // Read from the field at each request, so a next page also goes out with the text as it stands
  // at that moment.
  query.text = searchTF_->text();
  query.dbid = ArticleType_;
  query.start = StartDate_;
  query.end = endDate_;
  query.type = selectoOrder_;
  auto weak = weakSelf<ArticleViewController>();
  LiteratureApi::zpSearch(query, [weak, request](const ApiAnswer<LiteratureApi::SearchPage>& answer) {
    auto screen = weak.lock();
    // An outdated reply stops here and leaves the waiting indicator alone, since the newer request
    // still needs it.
    if (!screen || !screen->paging_.arrived(request)) return;
    // A first page asked starts the list's pages again, whatever its reply brings.
    if (!request.next) screen->paging_.clear();
    screen->received(request, answer);
  });
}

// Does nothing when no indicator shows. The reset lets the next request put up a new one.
void ArticleViewController::hideWaiting() {
  if (!waiting_) return;
  HudHelper::hideHUDForView(view());
  waiting_.reset();
}

// Sorts the reply into three cases: a failed call goes to failed(), a refused one shows its text
// and leaves the rows alone, and the rest goes to accepted().
void ArticleViewController::received(const ListPaging::Request& request,
                                     const ApiAnswer<LiteratureApi::SearchPage>& answer) {
  hideWaiting();
  if (answer.isFailed()) {
    failed();
    return;
  }
  TBTableView_->setHidden(false);
  if (answer.isRefused()) {
    HudHelper::showError(answer.text());
    return;
  }
  accepted(request, answer.value());
}

void ArticleViewController::accepted(const ListPaging::Request& request, const LiteratureApi::SearchPage& page) {
  const bool firstPage = request.page == ListPaging::kFirstPage;
  // Kept before total_ is overwritten, to tell below whether the header's count has to be redrawn.
  const std::int64_t shownTotal = total_;
  total_ = page.total;
  // Without a record list only the total is taken over; the rows stay.
  if (!page.records) return;
  const std::vector<ArticleMode>& records = *page.records;
  removeErrorView(TBTableView_, kNetworkErrorTag);
  // An empty result does not hide the boxes, so a filter that matched nothing can still be
  // changed.
  if (!records.empty()) setFiltersHidden(false);
  if (request.page == ListPaging::kFirstPage) {
    // The old rows go before the new ones are added, even when the first page is empty; that is
    // how an empty search reaches the placeholder branch below.
    removeAllRecords();
    // New results start at their top.
    TBTableView_->setContentOffset({0, 0});
  }
  if (!records.empty()) {
    setRefreshHidden(false);
    appendRecords(records);
  }
  // Overrides the line above when one page holds everything: a total of 20 hides the pull
  // controls, 21 leaves them.
  if (total_ <= LiteratureApi::kPageSize) setRefreshHidden(true);
  if (!dataArray_.empty()) {
    // With rows still listed, an empty page can only be a later one, as a first page has just
    // emptied the list. The end is reached, so pulling is switched off.
    if (records.empty()) {
      setRefreshHidden(true);
      HudHelper::showSuccess(literatureTexts::kNoMore);
      base::dispatch::after(kMessageSeconds, [] { HudHelper::hideHUD(); });
    }
    button_->setHidden(false);
    // Records that this page is in and whether it held anything, after its rows have been added;
    // the next page asked follows from it.
    paging_.took(request, !records.empty());
    // Rows appended above are in the table already; the head shows a total that changed.
    if (records.empty() || (!firstPage && total_ != shownTotal)) TBTableView_->reloadData();
    endRefreshing();
  } else {
    // No rows at all: the placeholder takes their place, and the reload clears the previous
    // search's rows from the table.
    setRefreshHidden(true);
    addSubviewWithNoData(TBTableView_, kNoSearchResultTag);
    TBTableView_->setBackgroundColor(ui::Color::clearColor());
    TBTableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    TBTableView_->reloadData();
  }
}

// Drops the rows of the last search, so that old results do not stand under an error. With no rows
// listed, only the placeholder is needed.
void ArticleViewController::failed() {
  if (!dataArray_.empty()) {
    removeAllRecords();
    setRefreshHidden(true);
    TBTableView_->setBackgroundColor(ui::Color::clearColor());
    TBTableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    TBTableView_->reloadData();
    setFiltersHidden(true);
  }
  // The placeholder shows where the rows would be.
  TBTableView_->setHidden(false);
  // accepted() removes the placeholder by this same tag once a reply with a record list arrives.
  addSubviewWithNoData(TBTableView_, kNetworkErrorTag);
}

// Adds a page to the three parallel lists and then tells the table. Only the rows added here are
// measured, so a long list costs no more per page than a short one.
void ArticleViewController::appendRecords(const std::vector<ArticleMode>& records) {
  // The width must be the one the rows are laid out in, or the kept heights will not fit the
  // wrapped text. The screen's width stands in when there is no table.
  const double width = TBTableView_ ? TBTableView_->bounds().width() : ui::Screen::main().bounds().width();
  const int before = static_cast<int>(dataArray_.size());
  // A record is the pair of its database and its number there.
  paging_.appendNew(dataArray_, records, [](const ArticleMode& record) {
    // The database is part of the key, so WF_QK/12 and WF_HY/12 count as two records. A record
    // without a number gives an empty key.
    return record.ArticleID.empty() ? std::string() : record.DBID + '/' + record.ArticleID;
  });
  // Goes by what was really added and not by records.size(): with 20 rows before and 38 after,
  // rows 20 to 37 are measured.
  for (std::size_t row = static_cast<std::size_t>(before); row < dataArray_.size(); ++row) {
    lineHeights_.push_back(ArticleTableViewCell::lineHeights(dataArray_[row], width));
    heights_.push_back(ArticleTableViewCell::heightFor(lineHeights_.back()));
  }
  if (TBTableView_) ListPaging::showRows(*TBTableView_, 0, static_cast<std::size_t>(before), dataArray_.size());
}

// Clears all three together, because the row methods use one row number for each of them. The
// table is not told; the caller has to reload it or add rows.
void ArticleViewController::removeAllRecords() {
  dataArray_.clear();
  lineHeights_.clear();
  heights_.clear();
}

void ArticleViewController::setRefreshHidden(bool hidden) {
  if (auto header = TBTableView_->refreshHeader()) header->setHidden(hidden);
  if (auto footer = TBTableView_->refreshFooter()) footer->setHidden(hidden);
}

void ArticleViewController::endRefreshing() {
  if (auto footer = TBTableView_->refreshFooter()) footer->endRefreshing();
  if (auto header = TBTableView_->refreshHeader()) header->endRefreshing();
}

void ArticleViewController::setFiltersHidden(bool hidden) {
  for (const auto& box : {typeBox_, timeBox_, box_}) box->setHidden(hidden);
}

// ---- The keyboard and the boxes ----

bool ArticleViewController::textFieldShouldReturn(ui::TextField& textField) {
  // A blank query is neither sent nor stored, and the keyboard stays up for another try.
  if (CommonTool::isBlankString(textField.text())) {
    HudHelper::showError(literatureTexts::kBlankSearch);
    return false;
  }
  backView_->setHidden(true);
  requestSearchConnection(true);
  textField.resignFirstResponder();
  // The term enters the search history as soon as it is sent, whatever the reply brings.
  DataBase::sharedDemoDB()->insertArticleWithArticle(textField.text());
  return true;
}

bool ArticleViewController::textFieldShouldBeginEditing(ui::TextField&) {
  event("sousuo2");
  return true;
}

bool ArticleViewController::textFieldShouldClear(ui::TextField&) {
  // With the text gone the cover over the search row must go too, so the doctor can type;
  // openFieldPicker() would refuse a blank field anyway.
  button_->setHidden(true);
  return true;
}

// Takes the choices of the search-field box and of two filter boxes, told apart by tag.
void ArticleViewController::selectAtIndex(int index, ComboBoxView& box) {
  switch (box.tag()) {
    case fields::kFieldBoxTag:
      if (index >= 0 && static_cast<std::size_t>(index) < fields::kFields.size()) {
        const auto& field = fields::kFields[static_cast<std::size_t>(index)];
        selectKeywords_ = field.key;
        event(field.event);
      }
      // A new field alone sends nothing: the keyboard opens and the search waits for the return
      // key.
      searchTF_->becomeFirstResponder();
      return;
    case kTypeTag:
      // An index outside the table keeps the old type, but the search below is still sent.
      if (const auto* type = entry(kPaperTypes, index)) {
        ArticleType_ = type->dbid;
        event(type->event);
      }
      break;
    case kSortTag:
      if (const auto* order = entry(kSortOrders, index)) selectoOrder_ = order->key;
      break;
    // The time box ends here; its range comes through blockStr, which sends the search itself.
    default:
      return;
  }
  requestSearchConnection(true);
}

void ArticleViewController::overlayTapped() {
  // The open flag is set first so that tapAction() runs as a tap on an open box. The overlay is
  // then hidden directly, whatever the box does.
  box_->setIsOpen(true);
  box_->tapAction();
  backView_->setHidden(true);
}

// A touch on the bare view puts away whatever is open: the keyboard, the field box's list and the
// overlay.
void ArticleViewController::touchesBegan(const ui::Touch&) {
  view()->endEditing(true);
  comBox_->hiddenAction();
  backView_->setHidden(true);
}

// ---- The field picker ----

void ArticleViewController::openFieldPicker() {
  if (CommonTool::isBlankString(searchTF_->text())) return;
  view()->endEditing(true);
  auto picker = AllocDeallocViewController::create<ArticleSecViewController>();
  auto weak = weakSelf<ArticleViewController>();
  // Held weakly, as the picker keeps this callback and must not keep the search screen alive.
  picker->search = [weak](const std::string& key, const std::string& term) {
    if (auto screen = weak.lock()) screen->pickedInPicker(key, term);
  };
  if (auto navigation = navigationController()) navigation->pushViewController(picker, true);
}

// Only stores the choice. The picker calls this just before it pops, and the flag set here makes
// viewWillAppear() reset the filters and send the search.
void ArticleViewController::pickedInPicker(const std::string& key, const std::string& term) {
  selectKeywords_ = key;
  searchTF_->setText(term);
  // Finds the title viewDidLoad() stored under this key; an unknown key leaves the box's title
  // blank.
  comBox_->setTitle(base::UserDefaults::standard().stringForKey(key).value_or(""));
  isArticleSec_ = true;
  // A reply still out belongs to the search the doctor has just replaced.
  paging_.clear();
  // That reply will be dropped before it can hide the indicator, so it is hidden here and the
  // coming search shows its own.
  hideWaiting();
}

// ---- The results ----

int ArticleViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(dataArray_.size()); }

std::shared_ptr<ui::TableViewCell> ArticleViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                              const ui::IndexPath& path) {
  auto cell = ArticleTableViewCell::cellWithTableView(tableView);
  const auto row = static_cast<std::size_t>(path.row);
  // One bound check covers both lists, as they have the same length. A negative row turns into a
  // huge number in the cast and fails it too.
  if (row < dataArray_.size()) cell->setModel(dataArray_[row], lineHeights_[row]);
  return cell;
}

std::optional<double> ArticleViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  const auto row = static_cast<std::size_t>(path.row);
  // Answers from the kept heights, so scrolling measures no text. A row outside the list gets no
  // height.
  return row < heights_.size() ? heights_[row] : 0.0;
}

std::optional<double> ArticleViewController::heightForHeaderInSection(ui::TableView&, int) { return kHeaderHeight; }

std::optional<double> ArticleViewController::heightForFooterInSection(ui::TableView&, int) { return 0.0; }

std::shared_ptr<ui::View> ArticleViewController::viewForHeaderInSection(ui::TableView& tableView, int) {
  auto label = ui::Label::create({0, 0, tableView.bounds().width(), kHeaderHeight});
  label->setFont(ui::Font::systemFont(kFontSize));
  label->setTextColor(hex("#666666"));
  // With no rows the header keeps its height but shows no count, so it does not contradict the
  // placeholder.
  if (!dataArray_.empty()) {
    label->setBackgroundColor(headerGrey());
    label->setText(base::text::format(literatureTexts::kFoundFormat, static_cast<long>(total_)));
  }
  return label;
}

void ArticleViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  const auto row = static_cast<std::size_t>(path.row);
  if (path.row < 0 || row >= dataArray_.size()) return;
  // Checked before the detail is made, so without a connection the doctor stays on the list with a
  // message.
  if (isNoConnection()) {
    HudHelper::showError(literatureTexts::kRowOffline);
    return;
  }
  auto detail = AllocDeallocViewController::create<MedicineViewController>();
  detail->setModel(dataArray_[row]);
  if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

// Puts the keyboard away once a flicked list starts to slow down, leaving the rows in full view.
void ArticleViewController::scrollViewWillBeginDecelerating(ui::ScrollView&) { searchTF_->resignFirstResponder(); }
