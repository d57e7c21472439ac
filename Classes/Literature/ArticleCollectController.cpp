/*
 * Loads the collected records page by page into dataArray_ and shows them in one table whose
 * callbacks read that list by index. requesrCollection takes a request from paging_ and sends it;
 * applyPage drops a reply paging_ no longer accepts, and otherwise merges its rows and ends the
 * pull indicators. The removal marks live in the shared collectMode objects (isShow, needCancel),
 * so cells, button actions and removeMarked work on the same state. Both kinds of removal ask the
 * server first and take rows out through dropRows only after it agrees. Callbacks hold the
 * controller weakly, so an answer that comes after the screen is gone does nothing.
 */
#include "Literature/ArticleCollectController.h"

#include <algorithm>

#include "Account/DoctorInfo.h"
#include "Literature/ArticleMode.h"
#include "Literature/CollectedCell.h"
#include "Literature/LiteratureApi.h"
#include "Literature/CollectionMessage.h"
#include "Literature/LiteratureTexts.h"
#include "Literature/MedicineViewController.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/HudHelper.h"
#include "Tool/UIBarButtonItemZV.h"
#include "base/Dispatch.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {

namespace collectionsTexts = LiteratureTexts::Collections;

// Taken off the screen height for the table's first frame: a screen 667 high gives a table of 603.
// fitTable replaces that frame once rows arrive.
constexpr double kBarHeight = 64;

using CollectionMessage::briefly;
using Message = CollectionMessage::Kind;

// Read anew for each request, so a call goes out under the pid held at that moment.
std::string doctor() { return DoctorInfo::doctorInfo().pid; }

}  // namespace

// Only builds the screen; the first load comes from viewWillAppear. The table starts hidden and
// applyPage shows it with the first accepted answer, so no bare table is seen while that load is
// under way.
void ArticleCollectController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(LiteratureTexts::kTitle);
  setNavgationBar();
  const ui::Rect screen = ui::Screen::main().bounds();
  TBTableView_ = ui::TableView::create({0, 0, screen.width(), std::max(0.0, screen.height() - kBarHeight)});
  TBTableView_->setBackgroundColor(ui::Color::whiteColor());
  TBTableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::SingleLine);
  TBTableView_->setRowHeight(kRowHeight);
  auto self = selfAs<ArticleCollectController>();
  // The controller owns the table through TBTableView_, so the table gets weak references back;
  // strong ones would keep both alive for good.
  TBTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  TBTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  TBTableView_->setHidden(true);
  view()->addSubview(TBTableView_);
  view()->setBackgroundColor(ui::Color::rgba(0.92, 0.92, 0.95));
  refresh();
}

// Also brings the list up to date on return from a record's page, where the collection may have
// changed.
void ArticleCollectController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  requesrCollection(true);
}

void ArticleCollectController::refresh() {
  auto self = selfAs<ArticleCollectController>();
  TBTableView_->setRefreshHeader(ui::RefreshHeader::create(self, &ArticleCollectController::pullDown));
  TBTableView_->setRefreshFooter(ui::RefreshFooter::create(self, &ArticleCollectController::pullUp));
}

// Offline no request goes out, so no applyPage will follow to stop the header; it has to be ended
// here. pullUp does the same for the footer.
void ArticleCollectController::pullDown() {
  if (isNoConnection()) {
    briefly(Message::Error, LiteratureTexts::kUnreachable, kMessageSeconds);
    if (auto header = TBTableView_->refreshHeader()) header->endRefreshing();
    return;
  }
  requesrCollection(true);
}

void ArticleCollectController::pullUp() {
  if (isNoConnection()) {
    briefly(Message::Error, LiteratureTexts::kUnreachable, kMessageSeconds);
    if (auto footer = TBTableView_->refreshFooter()) footer->endRefreshing();
    return;
  }
  requesrCollection(false);
}

// A pull-up that is turned away has already set the footer spinning, so endRefreshing runs even
// though nothing is sent. The request travels with the callback, which lets applyPage tell the
// current load's reply from one that a later first page replaced.
void ArticleCollectController::requesrCollection(bool first) {
  // One load at a time: a next page waits for the load on its way; a first page replaces it.
  if (!first && paging_.isLoading()) return endRefreshing();
  const ListPaging::Request request = first ? paging_.first() : paging_.next();
  HudHelper::showMessageWaitetoView(view());
  auto weak = weakSelf<ArticleCollectController>();
  LiteratureCollectionsApi::zpClist(request.page, doctor(),
                                    [weak, request](const ApiAnswer<std::vector<collectMode>>& answer) {
                                      if (auto self = weak.lock()) self->applyPage(request, answer);
                                    });
}

void ArticleCollectController::applyPage(const ListPaging::Request& request,
                                         const ApiAnswer<std::vector<collectMode>>& answer) {
  // A superseded reply leaves before the overlay is hidden, because the load that replaced it is
  // still waiting under that overlay.
  if (!paging_.arrived(request)) return;
  HudHelper::hideHUDForView(view());
  if (answer.isFailed()) {
    addSubviewWithNoData(view(), kNetworkErrorTag);
    return endRefreshing();
  }
  // A refusal still means the server was reached, so the network placeholder goes before the
  // refusal is checked. The rows already listed stay as they are.
  removeErrorView(view(), kNetworkErrorTag);
  if (answer.isRefused()) return endRefreshing();
  TBTableView_->setHidden(false);
  const auto& rows = answer.value();
  // Cleared only now, with an accepted answer in hand, so a failed or refused reload keeps the old
  // rows. kept is counted after the clearing: it is 0 for page 1, and 20 when a next page arrives
  // under 20 listed rows.
  if (request.page == ListPaging::kFirstPage) dataArray_.clear();
  const std::size_t kept = dataArray_.size();
  if (!rows.empty()) {
    removeErrorView(view(), kNoCollectionTag);
    std::vector<std::shared_ptr<collectMode>> fresh;
    // Each record gets its own shared object, because the cells and arrRemove_ point to the same
    // one and a mark set through a cell must be seen by removeMarked.
    for (const auto& row : rows) fresh.push_back(std::make_shared<collectMode>(row));
    paging_.appendNew(dataArray_, fresh, [](const std::shared_ptr<collectMode>& record) { return record->id; });
    fitTable();
  }
  // Decided by the whole list, not by this page: an empty page 2 under 20 rows still comes here,
  // while an empty page 1 goes to the other branch.
  if (!dataArray_.empty()) {
    view()->setBackgroundColor(ui::Color::rgba(0.92, 0.92, 0.95));
    TBTableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::SingleLine);
    // The empty branch takes the button away, so it is put back when rows return. An existing
    // button is left alone, since a new one would lose the delete title if the reload came during
    // the removal mode.
    if (!navigationItem()->rightBarButtonItem()) setNavgationBar();
    if (rows.empty()) {
      pullsHidden_ = true;
      briefly(Message::Success, LiteratureTexts::CollectedLiterature::kNoMore, kMessageSeconds);
    }
    paging_.took(request, !rows.empty());
    ListPaging::showRows(*TBTableView_, 0, kept, dataArray_.size());
  } else {
    // Nothing listed: page 1 comes next.
    paging_.clear();
    view()->setBackgroundColor(ui::Color::whiteColor());
    // An empty frame takes the table out of the way of the placeholder; fitTable gives it a size
    // again when rows arrive.
    TBTableView_->setFrame({});
    navigationItem()->setRightBarButtonItem(nullptr);
    addSubviewWithNoData(view(), kNoCollectionTag);
    TBTableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    TBTableView_->reloadData();
  }
  endRefreshing();
}

// Ends both indicators whichever pull began, since a first page can supersede a next page whose
// footer is still spinning.
void ArticleCollectController::endRefreshing() {
  auto header = TBTableView_->refreshHeader();
  auto footer = TBTableView_->refreshFooter();
  if (header) {
    header->endRefreshing();
    if (pullsHidden_) header->setHidden(true);
  }
  if (footer) {
    footer->endRefreshing();
    if (pullsHidden_) footer->setHidden(true);
  }
}

void ArticleCollectController::fitTable() {
  // As high as its rows, but never past the visible area, so every row stays reachable.
  const double width = ui::Screen::main().bounds().width();
  // With rows 63 high, 3 records give a table of 189. 10 records would need 630, so in a view 603
  // high the table stays at 603 and scrolls.
  const double rows = kRowHeight * static_cast<double>(dataArray_.size());
  TBTableView_->setFrame({0, 0, width, std::min(rows, view()->bounds().height())});
}

// ---- The bar ----

void ArticleCollectController::setNavgationBar() {
  navigationItem()->setRightBarButtonItem(UIBarButtonItemZV::itemWithDrection(
      1, collectionsTexts::kBatch, {}, ui::Color::whiteColor(), ui::Color::whiteColor(),
      selfAs<ArticleCollectController>(), &ArticleCollectController::removeAction));
}

void ArticleCollectController::setNavgationBarWithNothing() {
  navigationItem()->setRightBarButtonItem(nullptr);
}

void ArticleCollectController::showBackArrow() {
  navigationItem()->setLeftBarButtonItem(UIBarButtonItemZV::itemWithNorImage(
      "back_arrow_normal", "back_arrow_selected", selfAs<BasicViewController>(), &BasicViewController::comeBack));
}

// Takes the table out of editing, as with a row left open by a swipe, before the base class
// handles the way back.
void ArticleCollectController::comeBack() {
  TBTableView_->setEditing(false, true);
  BasicViewController::comeBack();
}

// ---- The removal mode ----

void ArticleCollectController::removeAction(ui::Button& sender) {
  // Kept so that cancelAction and the batch answer can set the title back later; held weakly, so a
  // button that has left the bar is not kept alive by it.
  rightBtn_ = std::dynamic_pointer_cast<ui::Button>(sender.shared_from_this());
  // The title itself is the mode: the batch title enters the removal mode, and any other title
  // means a press removes. Each way out of the mode must therefore put the batch title back or
  // take the button away.
  if (sender.currentTitle() == collectionsTexts::kBatch) {
    sender.setTitle(std::string(collectionsTexts::kDelete));
    navigationItem()->setLeftBarButtonItem(UIBarButtonItemZV::itemWithDrection(
        0, collectionsTexts::kCancel, {}, ui::Color::whiteColor(), ui::Color::whiteColor(),
        selfAs<ArticleCollectController>(), &ArticleCollectController::cancelAction));
    // Set on the records rather than on the cells, because cellForRowAtIndexPath hands the record
    // to whatever cell the table gives it.
    for (const auto& row : dataArray_) row->isShow = true;
    TBTableView_->reloadData();
    return;
  }
  removeMarked();
}

void ArticleCollectController::cancelAction() {
  showBackArrow();
  if (auto button = rightBtn_.lock()) button->setTitle(std::string(collectionsTexts::kBatch));
  // The marks go together with the mode. A needCancel left standing would be collected by a later
  // removeMarked although nobody chose it that time.
  for (const auto& row : dataArray_) {
    row->isShow = false;
    row->needCancel = false;
  }
  TBTableView_->reloadData();
}

// Splits the list in one pass. The returned rows are positions before the removal, in rising
// order: from lids a, b, c, d, dropping b and d returns 1 and 3 and keeps a and c in order. An
// unlisted lid adds nothing, and a lid that stands twice loses both rows.
std::vector<int> ArticleCollectController::dropRows(const std::vector<std::string>& lids) {
  std::vector<int> dropped;
  std::vector<std::shared_ptr<collectMode>> kept;
  for (std::size_t i = 0; i < dataArray_.size(); ++i) {
    if (std::find(lids.begin(), lids.end(), dataArray_[i]->lid) != lids.end())
      dropped.push_back(static_cast<int>(i));
    else
      kept.push_back(dataArray_[i]);
  }
  dataArray_ = std::move(kept);
  return dropped;
}

void ArticleCollectController::removeMarked() {
  if (removing_) return;
  // Rebuilt from the marks at each press, so records chosen before a refused attempt and unmarked
  // since are not sent.
  arrRemove_.clear();
  for (const auto& row : dataArray_)
    if (row->needCancel) arrRemove_.push_back(row);
  if (arrRemove_.empty()) return briefly(Message::Error, collectionsTexts::kChooseFirst, kMessageSeconds);
  std::vector<std::string> lids;
  for (const auto& row : arrRemove_) lids.push_back(row->lid);
  auto weak = weakSelf<ArticleCollectController>();
  // Raised only after the check for an empty choice. The answer is what lowers it, so raising it
  // before that early return would leave every later press ignored.
  removing_ = true;
  LiteratureCollectionsApi::zpDelshoucang(lids, true, doctor(), [weak, lids](const ApiAnswer<int>& answer) {
    auto self = weak.lock();
    if (!self) return;
    self->removing_ = false;
    // After a failure or a refusal the mode, the marks and the button's title stay as they were,
    // so another press sends the same choice again.
    if (answer.isFailed()) return briefly(Message::Error, collectionsTexts::kBatchFailed, kErrorSeconds);
    if (answer.isRefused()) return briefly(Message::Plain, collectionsTexts::kBatchRefused, kMessageSeconds);
    self->dropRows(lids);
    self->arrRemove_.clear();
    self->fitTable();
    for (const auto& row : self->dataArray_) row->isShow = false;
    self->TBTableView_->reloadData();
    // With rows left the button returns to its batch title; with none there is nothing to choose,
    // so it leaves the bar.
    if (!self->dataArray_.empty()) {
      if (auto button = self->rightBtn_.lock()) button->setTitle(std::string(collectionsTexts::kBatch));
    } else {
      self->setNavgationBarWithNothing();
    }
    self->showBackArrow();
  });
}

// ---- One record ----

void ArticleCollectController::removeOne(const std::string& lid) {
  // The row stays in the list until the server agrees, so a failure needs only a message and
  // nothing has to be put back.
  auto weak = weakSelf<ArticleCollectController>();
  LiteratureCollectionsApi::zpDelshoucang({lid}, false, doctor(), [weak, lid](const ApiAnswer<int>& answer) {
    auto self = weak.lock();
    if (!self) return;
    if (answer.isFailed()) return briefly(Message::Error, collectionsTexts::kRemoveFailed, kMessageSeconds);
    if (answer.isRefused()) return briefly(Message::Error, collectionsTexts::kRemoveRefused, kMessageSeconds);
    // The list may have been reloaded since the swipe: the record's row goes, if it is there.
    std::vector<ui::IndexPath> paths;
    // dropRows shortens dataArray_ before the table is told, so numberOfRowsInSection already
    // gives the new count when the rows are deleted.
    for (int row : self->dropRows({lid})) paths.push_back({0, row});
    if (paths.empty()) return;
    self->TBTableView_->deleteRowsAtIndexPaths(paths, ui::TableView::RowAnimation::Fade);
    self->fitTable();
    if (self->dataArray_.empty()) self->setNavgationBarWithNothing();
  });
}

// ---- The table ----

int ArticleCollectController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(dataArray_.size());
}

std::shared_ptr<ui::TableViewCell> ArticleCollectController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                   const ui::IndexPath& path) {
  auto cell = CollectedCell::cellWithTableView(tableView);
  // A row outside the list gets the cell unfilled instead of a read past the end of dataArray_.
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= dataArray_.size()) return cell;
  cell->setArtMode(dataArray_[static_cast<std::size_t>(path.row)]);
  auto weak = weakSelf<ArticleCollectController>();
  // The item is a variant, and only one that holds a collectMode record is toggled; a second tap
  // takes the mark off again. The weak capture avoids a cycle of controller, table, cell and
  // block.
  cell->setResumeBlock([weak](const CollectedItem& marked) {
    auto self = weak.lock();
    const auto* row = std::get_if<std::shared_ptr<collectMode>>(&marked);
    if (!self || !row || !*row) return;
    (*row)->needCancel = !(*row)->needCancel;
    self->TBTableView_->reloadData();
  });
  return cell;
}

std::optional<double> ArticleCollectController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

bool ArticleCollectController::canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return path.row >= 0 && static_cast<std::size_t>(path.row) < dataArray_.size();
}

// Committing the swipe only starts the request; the row itself leaves in removeOne's answer.
void ArticleCollectController::commitEditingStyle(ui::TableView&, ui::TableViewCell::EditingStyle style,
                                                  const ui::IndexPath& path) {
  if (style != ui::TableViewCell::EditingStyle::Delete) return;
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= dataArray_.size()) return;
  removeOne(dataArray_[static_cast<std::size_t>(path.row)]->lid);
}

void ArticleCollectController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= dataArray_.size()) return;
  if (isNoConnection()) return briefly(Message::Error, LiteratureTexts::kRowOffline, kMessageSeconds);
  const auto& row = dataArray_[static_cast<std::size_t>(path.row)];
  ArticleMode model;
  // The record's lid serves as the ArticleID of the page's model. With DBID it is all that is
  // filled in here; the other fields stay empty.
  model.ArticleID = row->lid;
  model.DBID = row->DBID;
  auto page = AllocDeallocViewController::create<MedicineViewController>();
  page->setModel(std::move(model));
  page->setIsCollectList(true);
  if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}
