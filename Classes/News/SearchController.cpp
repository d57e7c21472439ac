/*
 * Runs a paged search and lists what it finds. The bar keeps the typed words in context_; the
 * search button, the header and the footer all end in search(), which takes a request from paging_
 * and sends it to the opener's source, the news API or the handbook. Answers that paging_ still
 * accepts meet in received(), which updates arrSearchList_ and switches between the table and the
 * no-results view. The table counts its rows from arrSearchList_, so a change of the list must be
 * followed by a reload or ListPaging::showRows.
 */
#include "News/SearchController.h"

#include <cstddef>
#include <utility>

#include "Account/DoctorInfo.h"
#include "Literature/LiteratureScreens.h"
#include "News/ArticleModel.h"
#include "News/ConsultDetailController.h"
#include "News/NewsKeys.h"
#include "News/NewsTexts.h"
#include "News/SearchCell.h"
#include "References/ReferencesScreens.h"
#include "Tool/ApiPaths.h"
#include "Tool/BasicFunctions.h"
#include "Tool/CommonTool.h"
#include "Tool/HudHelper.h"
#include "base/Dispatch.h"
#include "base/KeyValue.h"
#include "base/Paths.h"
#include "base/Settings.h"
#include "services/Analytics.h"
#include "ui/NavigationController.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/Screen.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

namespace {

namespace searchTexts = NewsTexts::Search;
namespace newsKeys = NewsKeys;

constexpr double kNoResultsHeight = 0.6;

// The analytics event of a search button press by kind; none for other kinds.
const char* searchEvent(const std::string& flag) {
  if (flag == newsKeys::kConsultFlag) return "zxsearch";
  if (flag == newsKeys::kPillFlag) return "ydsearch";
  if (flag == newsKeys::kCheckBookFlag) return "scsearch";
  if (flag == newsKeys::kGuideFlag) return "znsearch";
  return nullptr;
}

}  // namespace

void SearchController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  // The bar stands under the navigation bar.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<SearchController>();
  const double width = view()->bounds().width();
  searchBar_ = ui::SearchBar::create({0, 0, width, ui::SearchBar::kHeight});
  searchBar_->setPlaceholder(placeholderText_);
  // The bar and the table get the screen as a weak pointer: the screen owns them, and strong
  // references back would keep all three alive in a cycle.
  searchBar_->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(self));
  view()->addSubview(searchBar_);
  tbSearch_ =
      ui::TableView::create({0, ui::SearchBar::kHeight, width, view()->bounds().height() - ui::SearchBar::kHeight});
  tbSearch_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tbSearch_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tbSearch_);

  const std::string pid = DoctorInfo::doctorInfo().pid;
  // A visitor without a pid searches as "0". The id is read once, when the view loads, while
  // openGuide() reads the pid afresh.
  userID_ = pid.empty() ? "0" : pid;
  auto weak = weakSelf<SearchController>();
  // The header starts over from the first page, the footer asks for the next. Both blocks hang on
  // a table the screen owns, hence the weak capture.
  tbSearch_->setRefreshHeader(ui::RefreshHeader::create([weak] {
    if (auto screen = weak.lock()) screen->search(true);
  }));
  tbSearch_->setRefreshFooter(ui::RefreshFooter::create([weak] {
    if (auto screen = weak.lock()) screen->searchConsultList();
  }));
}

void SearchController::viewDidAppear(bool animated) {
  BasicViewController::viewDidAppear(animated);
  // The keyboard opens at once, the first time: a field takes the focus only in a window.
  if (focused_) return;
  focused_ = true;
  searchBar_->becomeFirstResponder();
}

void SearchController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // Nothing can be placed until the table exists. The bar is created before it, so this one check
  // covers both.
  if (!tbSearch_) return;
  const ui::Rect bounds = view()->bounds();
  searchBar_->setFrame({0, 0, bounds.width(), ui::SearchBar::kHeight});
  tbSearch_->setFrame({0, ui::SearchBar::kHeight, bounds.width(), bounds.height() - ui::SearchBar::kHeight});
}

// ---- The search bar ----

void SearchController::searchBarTextDidBeginEditing(ui::SearchBar& searchBar) {
  searchBar.setShowsCancelButton(true, true);
}

void SearchController::textDidChange(ui::SearchBar& searchBar, const std::string&) {
  // A text past the limit (a paste, most often) is taken cut to it, and the bar shows the cut,
  // as a composer shows its own: the search goes out for what the doctor sees.
  std::string typed = searchBar.text();
  // The limit is exclusive: a text that measures exactly kLongestQuery is already cut.
  if (textLimitLength(typed) >= kLongestQuery) {
    typed = truncatedUnderTextLimit(typed, kLongestQuery);
    searchBar.setText(typed);
  }
  context_ = std::move(typed);
}

void SearchController::searchBarSearchButtonClicked(ui::SearchBar& searchBar) {
  // The old rows go before the new request leaves, and the reload keeps the table in step with the
  // emptied list. An empty list also lets a failed answer bring up the network error view.
  arrSearchList_.clear();
  paging_.clear();
  tbSearch_->reloadData();
  searchBar.resignFirstResponder();
  searchBar.setShowsCancelButton(false, true);
  if (const char* event = searchEvent(flag_)) services::Analytics::shared()->event(event);
  search(true);
}

void SearchController::searchBarCancelButtonClicked(ui::SearchBar& searchBar) {
  searchBar.setText("");
  searchBar.resignFirstResponder();
  searchBar.setShowsCancelButton(false, true);
}

// ---- The request and its reply ----

void SearchController::searchConsultList() { search(false); }

void SearchController::search(bool first) {
  auto weak = weakSelf<SearchController>();
  // A query of blanks alone asks for nothing, as an empty one: refused alike, never sent.
  if (CommonTool::isBlankString(context_)) {
    // Whatever was asked before no longer counts.
    paging_.drop();
    HudHelper::showError(searchTexts::kEmptyQuery);
    // The refresh controls stop when the message goes, not at once. hideHUD() stands outside the
    // check of the screen, so the message is taken down even if the screen was closed meanwhile.
    base::dispatch::after(kMessageSeconds, [weak] {
      if (auto screen = weak.lock()) screen->endRefreshing();
      HudHelper::hideHUD();
    });
    return;
  }
  // Both callbacks capture this request, so arrived() can judge an answer by the request it
  // belongs to; one it turns down is dropped before it touches the list or the views.
  const ListPaging::Request request = first ? paging_.first() : paging_.next();
  auto done = [weak, request](const ApiAnswer<NewsApi::ArticlePage>& answer) {
    auto screen = weak.lock();
    if (!screen || !screen->paging_.arrived(request)) return;
    screen->received(request, answer);
  };
  // A source goes before the kind, whatever the flag. It answers with its own row type and so
  // needs a callback of its own, while the other two requests share `done`.
  if (source_.search) {
    source_.search(context_, request.page, [weak, request](const ApiAnswer<NewsScreens::SearchSource::Rows>& answer) {
      auto screen = weak.lock();
      if (!screen || !screen->paging_.arrived(request)) return;
      screen->receivedFromSource(request, answer);
    });
  } else if (flag_ == newsKeys::kConsultFlag)
    NewsApi::searchNews(context_, request.page, done);
  else
    ReferencesScreens::searchHandbook(context_, userID_, request.page, channel_, done);
}

// A failure leaves the listed rows alone and shows the network error view only when there are
// none. An accepted page is merged into the list, and a refusal puts the no-results view in place
// of the table. Each of these paths ends the refresh controls.
void SearchController::received(const ListPaging::Request& request, const ApiAnswer<NewsApi::ArticlePage>& answer) {
  if (answer.isFailed()) {
    if (contentView_) contentView_->setHidden(true);
    if (arrSearchList_.empty()) addSubviewWithNoData(view(), kNetworkErrorTag);
    endRefreshing();
    return;
  }
  // An earlier search may have hidden the footer at its last page. This must come before
  // accepted(), which may hide it again for this answer.
  if (auto footer = tbSearch_->refreshFooter()) footer->setHidden(false);
  if (answer.isAccepted()) {
    // Counted before accepted() changes the list: the rows that stay where they are. With 20 rows
    // listed and 20 new ones on page 2, showRows gets 20 and 40; a page that replaces the list
    // gives 0 here.
    const std::size_t kept = ListPaging::replaces(request) ? 0 : arrSearchList_.size();
    accepted(request, answer.value());
    // The row that was last loses its closing line.
    ListPaging::showRows(*tbSearch_, 0, kept, arrSearchList_.size(), true);
  } else {
    removeContainView();
    addSubViewWithoutData();
    tbSearch_->reloadData();
  }
  endRefreshing();
}

void SearchController::receivedFromSource(const ListPaging::Request& request,
                                          const ApiAnswer<NewsScreens::SearchSource::Rows>& answer) {
  // A refusal or failure has no rows to convert, so only the answer's type changes and received()
  // treats it like any other.
  if (!answer.isAccepted()) return received(request, answer.as<NewsApi::ArticlePage>());
  NewsApi::ArticlePage found;
  for (const auto& row : answer.value()) {
    // Each source row is turned into a record with just a `title`, which lets it take the same
    // path as a server row.
    base::Value shown = base::Value::object();
    shown["title"] = row.title;
    found.rows.push_back(std::move(shown));
  }
  // Lent to resultOf() for the length of received(): it finds a row's `open` here by index, so
  // found.rows must keep the order of the source's rows. The results copy `open`, so the list can
  // be cleared afterwards.
  sourceRows_ = answer.value();
  received(request, ApiAnswer<NewsApi::ArticlePage>::accepted(std::move(found)));
  sourceRows_.clear();
}

void SearchController::accepted(const ListPaging::Request& request, const NewsApi::ArticlePage& answer) {
  std::vector<Result> found;
  if (!answer.rows.empty()) {
    removeContainView();
    // The index counts the rows as they came, not the results kept, because resultOf() looks up
    // the source's row by it. Rows that give no result are left out.
    for (std::size_t i = 0; i < answer.rows.size(); ++i)
      if (auto result = resultOf(answer.rows[i], i)) found.push_back(std::move(*result));
  }
  // Whether the server sent rows is passed separately from `found`, as the two can differ: 20 rows
  // under an unknown flag leave `found` empty although the page was not.
  paging_.takeById(request, arrSearchList_, found, !answer.rows.empty(),
                   [](const Result& result) { return base::stringMember(result.row, "id"); });
  // The merged list decides, not this page alone: an empty page 3 leaves the rows of pages 1 and 2
  // in view.
  if (!arrSearchList_.empty()) {
    if (contentView_) contentView_->setHidden(true);
    tbSearch_->setHidden(false);
  } else {
    removeContainView();
    addSubViewWithoutData();
  }
  // An empty first page is already told by the no-results view. An empty later page means the end
  // of the list, so a message says so and the footer goes until an answer that is no failure
  // brings it back in received().
  if (answer.rows.empty() && request.page != ListPaging::kFirstPage) {
    HudHelper::showMessage(searchTexts::kNoMoreRows);
    base::dispatch::after(kMessageSeconds, [] { HudHelper::hideHUD(); });
    if (auto footer = tbSearch_->refreshFooter()) footer->setHidden(true);
  }
}

std::optional<SearchController::Result> SearchController::resultOf(const base::Value& row, std::size_t index) {
  if (source_.search) {
    if (index >= sourceRows_.size()) return std::nullopt;
    return Result{row, nullptr, sourceRows_[index].open};
  }
  if (flag_ == newsKeys::kGuideFlag) {
    auto guide = std::make_shared<ClinicGuideModel>(base::kv::from<ClinicGuideModel>(row));
    // The guide is built once for its result and shared, so the object opened at a tap is the one
    // that has this screen as its delegate. The other kinds are read from the row only when
    // tapped.
    guide->setMultiTaskDelegate(weakSelf<SearchController>());
    return Result{row, std::move(guide), {}};
  }
  if (flag_ == newsKeys::kConsultFlag || flag_ == newsKeys::kPillFlag || flag_ == newsKeys::kCheckBookFlag)
    return Result{row, nullptr, {}};
  // An unknown flag gives no results, so its search ends in the no-results view even when rows
  // came.
  return std::nullopt;
}

void SearchController::endRefreshing() {
  // An answer does not tell whether the header, the footer or the search button asked for it, so
  // both controls are ended.
  if (auto footer = tbSearch_->refreshFooter()) footer->endRefreshing();
  if (auto header = tbSearch_->refreshHeader()) header->endRefreshing();
}

void SearchController::removeContainView() {
  if (containView()) containView()->removeFromSuperview();
}

void SearchController::addSubViewWithoutData() {
  tbSearch_->setHidden(true);
  // Built at the first empty result and kept; from then on it is only hidden and shown.
  if (!contentView_) contentView_ = noDataView(view(), kNoResultsHeight, searchTexts::kNoResults);
  contentView_->setHidden(false);
}

// ---- The table ----

int SearchController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(arrSearchList_.size()); }

std::shared_ptr<ui::TableViewCell> SearchController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                           const ui::IndexPath& path) {
  auto cell = SearchCell::cellWithTableView(tableView);
  const auto row = static_cast<std::size_t>(path.row);
  // Rows of each kind are read as an ArticleModel here, since the cell shows only the title; the
  // kind's own model is made when the row is tapped. An index past the end still returns a cell,
  // without setting its title.
  if (row < arrSearchList_.size()) cell->setArticleModel(base::kv::from<ArticleModel>(arrSearchList_[row].row));
  cellLineTool_.addCellLines(*cell, CellLineTool::listLineTypes(path.row, static_cast<int>(arrSearchList_.size())));
  return cell;
}

std::optional<double> SearchController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

void SearchController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  const auto row = static_cast<std::size_t>(path.row);
  if (path.row < 0 || row >= arrSearchList_.size()) return;
  const Result& result = arrSearchList_[row];
  auto navigation = navigationController();
  if (!navigation) return;
  // A row's own `open` goes before the kind, and a null page from it opens nothing.
  if (result.open) {
    if (auto page = result.open()) navigation->pushViewController(page, true);
  } else if (flag_ == newsKeys::kConsultFlag) {
    ArticleModel article = base::kv::from<ArticleModel>(result.row);
    auto detail = AllocDeallocViewController::create<ConsultDetailController>();
    detail->setTitle(NewsTexts::Consult::kArticleTitle);
    // Read before the next line moves the article away.
    detail->setThemeid(article.id);
    detail->setArticleModel(std::move(article));
    navigation->pushViewController(detail, true);
  } else if (flag_ == newsKeys::kCheckBookFlag) {
    navigation->pushViewController(
        ReferencesScreens::checkDetail(channel_, base::kv::from<SubCheckBookModel>(result.row)), true);
  } else if (flag_ == newsKeys::kPillFlag) {
    navigation->pushViewController(
        ReferencesScreens::pillDetail(channel_, base::kv::from<PharmaThirdModel>(result.row)), true);
  } else if (flag_ == newsKeys::kGuideFlag && result.guide) {
    openGuide(result.guide);
  }
}

void SearchController::openGuide(const std::shared_ptr<ClinicGuideModel>& guide) {
  // The task is set up before the guide's page is made from the same object. The pid is the
  // present one, so a login since the view loaded counts; unlike userID_ it stays empty for a
  // visitor.
  ReferencesScreens::setUpGuideTask(*guide, DoctorInfo::doctorInfo().pid);
  if (auto navigation = navigationController()) navigation->pushViewController(ReferencesScreens::guideInfo(guide), true);
}
