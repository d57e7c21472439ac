/*
 * Runs one collection list: it loads pages, shows their items as rows and removes items by swipe
 * or in a batch. loadData() sends a request and applyPage() accepts its answer only if paging_
 * still expects it, then updates arrCollected_, the array behind the rows. Removal mode is kept in
 * the items themselves: their flags are changed and the table is reloaded, and the cells draw what
 * they find. Answers hold the controller weakly, and a row goes only once the server has accepted
 * its removal.
 */
#include "Literature/CollectedController.h"

#include <algorithm>

#include "Account/DoctorInfo.h"
#include "Literature/CollectionMessage.h"
#include "Literature/LiteratureTexts.h"
#include "Tool/HudHelper.h"
#include "Tool/UIBarButtonItemZV.h"
#include "base/Dispatch.h"
#include "base/KeyValue.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"

namespace {

namespace collectionsTexts = LiteratureTexts::Collections;

using CollectionMessage::briefly;
using Message = CollectionMessage::Kind;

// The reference points into the model, so it is good only while the item or another owner keeps
// that model alive. A null model must not get here.
const std::string& idOf(const CollectedItem& item) {
  return std::visit([](const auto& model) -> const std::string& { return model->id; }, item);
}
bool isMarked(const CollectedItem& item) {
  return std::visit([](const auto& model) { return model->needCancel; }, item);
}
void setMarks(const CollectedItem& item, bool isShow, bool needCancel) {
  std::visit(
      [&](const auto& model) {
        model->isShow = isShow;
        model->needCancel = needCancel;
      },
      item);
}
// Leaves the choice of marked rows as it is, unlike setMarks(), which sets both flags.
void setShown(const CollectedItem& item, bool isShow) {
  std::visit([&](const auto& model) { model->isShow = isShow; }, item);
}
void flipMark(const CollectedItem& item) {
  std::visit([](const auto& model) { model->needCancel = !model->needCancel; }, item);
}

std::string doctor() { return DoctorInfo::doctorInfo().pid; }

}  // namespace

// A row can have several types. With three rows, row 0 gives {0}, row 1 gives {1} and row 2 gives
// {2, 1}; a single row gives {0, 2}.
std::vector<int> CollectedController::lineTypes(int row, int rows) {
  std::vector<int> types;
  if (row == 0) types.push_back(0);
  if (row == rows - 1) types.push_back(2);
  if (row > 0 && row < rows) types.push_back(1);
  return types;
}

CollectedController::~CollectedController() {
  // Stops hearing the guides it listed; a page that took one over keeps it.
  const auto me = weak_from_this();
  // During destruction the weak pointers to this object have expired, so lock() could not tell
  // whose they are. Comparing ownership in both directions still works: if neither orders before
  // the other, they share one owner, and the guide was listening to this list.
  for (const auto& item : arrCollected_) {
    const auto* guide = std::get_if<std::shared_ptr<ClinicGuideModel>>(&item);
    if (!guide || !*guide) continue;
    const auto& observer = (*guide)->multiTaskDelegate();
    if (!observer.owner_before(me) && !me.owner_before(observer)) (*guide)->setMultiTaskDelegate({});
  }
}

void CollectedController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<CollectedController>();
  cellLineTool_.setFlag(CellLineTool::kCollectionFlag);
  tbCollected_ = ui::TableView::create(view()->bounds());
  tbCollected_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tbCollected_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tbCollected_);
  // The first load starts before the header and footer are attached, so code that handles an
  // answer has to check both for null.
  loadData(true);
  tbCollected_->setRefreshHeader(ui::RefreshHeader::create(self, &CollectedController::refresh));
  tbCollected_->setRefreshFooter(ui::RefreshFooter::create(self, &CollectedController::loadMore));
}

void CollectedController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (tbCollected_) tbCollected_->setFrame(view()->bounds());
}

// ---- Pages ----

void CollectedController::refresh() {
  // Removal mode ends before the reload, because the first page replaces the items that carry the
  // marks.
  cancelAction();
  loadData(true);
}

void CollectedController::loadMore() {
  // Only the removal mode is left: the rows listed stay as they are under the next page.
  if (choosing_) cancelAction();
  loadData(false);
}

void CollectedController::loadData(bool first) {
  // One load at a time: a next page waits for the load on its way; a first page replaces it.
  if (!first && paging_.isLoading()) return endRefreshing();
  const ListPaging::Request request = first ? paging_.first() : paging_.next();
  addLoading();
  auto weak = weakSelf<CollectedController>();
  // The request travels with its callback, so applyPage() can tell a replaced load's answer from
  // the awaited one and knows which page it holds.
  auto done = [weak, request](const ApiAnswer<ApiPage<base::Value>>& answer) {
    if (auto self = weak.lock()) self->applyPage(request, answer);
  };
  if (isNews())
    NewsScreens::collectionList(request.page, doctor(), std::move(done));
  else
    ReferencesScreens::collectionList(request.page, doctor(), channel_, std::move(done));
}

void CollectedController::applyPage(const ListPaging::Request& request,
                                    const ApiAnswer<ApiPage<base::Value>>& answer) {
  // Comes before the check for a replaced load, so that each answer is matched with the
  // addLoading() of its own request, even when its rows are dropped.
  removeLoading();
  if (!paging_.arrived(request)) return;
  if (answer.isFailed()) {
    endRefreshing();
    // A failure keeps the rows already listed; the error view is shown only when there are none.
    if (arrCollected_.empty()) addSubviewWithNoData(tbCollected_, kNetworkErrorTag);
    return;
  }
  auto footer = tbCollected_->refreshFooter();
  if (footer) footer->setHidden(false);
  if (answer.isRefused()) {
    briefly(Message::Plain, collectionsTexts::kLoadRefused, kMessageSeconds);
    return endRefreshing();
  }
  const auto& rows = answer.value().rows;
  // The old rows are cleared only now that a good answer is here, so a failed or refused refresh
  // leaves the list as it was.
  if (request.page == ListPaging::kFirstPage) arrCollected_.clear();
  // Taken after the clearing and before the new rows: 0 for a first page, or 20 when a next page
  // joins 20 listed rows. showRows() gets it below with the final count, say 20 and 30.
  const std::size_t kept = arrCollected_.size();
  if (!rows.empty()) {
    removeErrorView(tbCollected_, kNetworkErrorTag);
    std::vector<CollectedItem> fresh;
    for (const auto& row : rows) fresh.push_back(itemOf(row));
    // The callback gives appendNew() the id of an item, and an empty string for a null entry
    // instead of dereferencing it.
    paging_.appendNew(arrCollected_, fresh, [](const CollectedItem& item) {
      return std::visit([](const auto& entry) { return entry ? entry->id : std::string(); }, item);
    });
  }
  // The whole list decides, not this page: an empty next page leaves the table and the batch
  // button, while an empty first page brings up the empty view.
  if (!arrCollected_.empty()) {
    setNavgationBar();
    tbCollected_->setHidden(false);
    if (contentView_) contentView_->setHidden(true);
  } else {
    removeErrorView(tbCollected_, kNetworkErrorTag);
    setNavgationBarWithNothing();
  }
  // An empty page hides the footer, until a later answer that has not failed shows it again above.
  // The message is kept for later pages, as an empty first page already has its own view.
  if (rows.empty()) {
    removeErrorView(tbCollected_, kNetworkErrorTag);
    if (request.page != ListPaging::kFirstPage) briefly(Message::Plain, collectionsTexts::kNoMore, kMessageSeconds);
    if (footer) footer->setHidden(true);
  }
  paging_.took(request, !rows.empty());
  ListPaging::showRows(*tbCollected_, 0, kept, arrCollected_.size());
  endRefreshing();
}

// The flag chooses the model type, and any flag not named here gives an article. A guide also gets
// this list as its observer, which the destructor takes back.
CollectedItem CollectedController::itemOf(const base::Value& row) {
  if (flag_ == kGuideFlag) {
    auto guide = std::make_shared<ClinicGuideModel>(base::kv::from<ClinicGuideModel>(row));
    guide->setMultiTaskDelegate(weakSelf<CollectedController>());
    return guide;
  }
  if (flag_ == kPillFlag) return std::make_shared<PharmaThirdModel>(base::kv::from<PharmaThirdModel>(row));
  if (flag_ == kCheckBookFlag) return std::make_shared<SubCheckBookModel>(base::kv::from<SubCheckBookModel>(row));
  return std::make_shared<ArticleModel>(base::kv::from<ArticleModel>(row));
}

void CollectedController::endRefreshing() {
  // Does nothing before the view has loaded, when there is no table yet.
  if (!tbCollected_) return;
  if (auto header = tbCollected_->refreshHeader()) header->endRefreshing();
  if (auto footer = tbCollected_->refreshFooter()) footer->endRefreshing();
}

// ---- The bar and the empty view ----

void CollectedController::setNavgationBar() {
  navigationItem()->setRightBarButtonItem(UIBarButtonItemZV::itemWithDrection(
      1, collectionsTexts::kBatch, {}, ui::Color::whiteColor(), ui::Color::whiteColor(), selfAs<CollectedController>(),
      &CollectedController::removeAction));
}

void CollectedController::setNavgationBarWithNothing() {
  navigationItem()->setRightBarButtonItem(nullptr);
  addSubViewWithoutData();
}

void CollectedController::addSubViewWithoutData() {
  tbCollected_->setHidden(true);
  // Built on first need and then reused; applyPage() hides it again when rows arrive.
  if (!contentView_) contentView_ = noDataView(view(), kEmptyRatio, collectionsTexts::kNoCollection);
  contentView_->setHidden(false);
}

void CollectedController::showBackArrow() {
  // Puts back the arrow that removal mode replaced with its cancel button.
  navigationItem()->setLeftBarButtonItem(UIBarButtonItemZV::itemWithNorImage(
      "back_arrow_normal", "back_arrow_selected", selfAs<BasicViewController>(), &BasicViewController::comeBack));
}

// ---- The removal mode ----

void CollectedController::removeAction(ui::Button& sender) {
  // Kept so that cancelAction() and the answer to a batch removal can reset the title of this same
  // button. The pointer is weak, so a button replaced in the bar is simply skipped.
  rightBtn_ = std::dynamic_pointer_cast<ui::Button>(sender.shared_from_this());
  // The title is the button's state: the first touch finds the batch title and enters removal
  // mode, the next finds the delete title and sends the removal.
  const std::string title = sender.currentTitle();
  if (title == collectionsTexts::kBatch) {
    sender.setTitle(std::string(collectionsTexts::kDelete));
    navigationItem()->setLeftBarButtonItem(UIBarButtonItemZV::itemWithDrection(
        0, collectionsTexts::kCancel, {}, ui::Color::whiteColor(), ui::Color::whiteColor(),
        selfAs<CollectedController>(), &CollectedController::cancelAction));
    choosing_ = true;
    for (const auto& item : arrCollected_) setShown(item, true);
    tbCollected_->reloadData();
    return;
  }
  if (title == collectionsTexts::kDelete) removeMarked();
}

// Also runs from refresh() when no removal mode is on; then it only restores the resting state,
// and a missing button is passed over.
void CollectedController::cancelAction() {
  choosing_ = false;
  showBackArrow();
  if (auto button = rightBtn_.lock()) button->setTitle(std::string(collectionsTexts::kBatch));
  for (const auto& item : arrCollected_) setMarks(item, false, false);
  tbCollected_->reloadData();
}

void CollectedController::sendRemoval(const std::vector<std::string>& ids, ApiDone<std::string> done) {
  if (isNews())
    NewsScreens::removeCollected(ids, doctor(), std::move(done));
  else
    ReferencesScreens::deleteCollections(ids, channel_, doctor(), std::move(done));
}

void CollectedController::removeMarked() {
  // One batch at a time: a second touch is ignored until the answer to the first has come.
  if (removing_) return;
  arrRemove_.clear();
  for (const auto& item : arrCollected_)
    if (isMarked(item)) arrRemove_.push_back(item);
  if (arrRemove_.empty()) return briefly(Message::Error, collectionsTexts::kChooseFirst, kMessageSeconds);
  std::vector<std::string> ids;
  for (const auto& item : arrRemove_) ids.push_back(idOf(item));
  auto weak = weakSelf<CollectedController>();
  removing_ = true;
  // The answer works on its own copy of the items sent, so marks changed while the request is on
  // its way do not affect which rows go.
  sendRemoval(ids, [weak, removed = arrRemove_](const ApiAnswer<std::string>& answer) {
    auto self = weak.lock();
    if (!self) return;
    // Reset before the early returns below; otherwise a failed or refused batch would block every
    // later one. Those returns leave the mode and marks in place, so the touch can be repeated.
    self->removing_ = false;
    if (answer.isFailed()) return briefly(Message::Error, collectionsTexts::kBatchFailed, kErrorSeconds);
    if (answer.isRefused()) return briefly(Message::Plain, collectionsTexts::kBatchRefused, kMessageSeconds);
    auto& rows = self->arrCollected_;
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](const CollectedItem& item) {
                                return std::find(removed.begin(), removed.end(), item) != removed.end();
                              }),
               rows.end());
    self->arrRemove_.clear();
    self->choosing_ = false;
    for (const auto& item : rows) setShown(item, false);
    // With rows left, the button goes back to its batch title; with none,
    // setNavgationBarWithNothing() takes it out of the bar and shows the empty view.
    if (!rows.empty()) {
      if (auto button = self->rightBtn_.lock()) button->setTitle(std::string(collectionsTexts::kBatch));
      self->tbCollected_->reloadData();
    } else {
      self->tbCollected_->reloadData();
      self->setNavgationBarWithNothing();
    }
    self->showBackArrow();
  });
}

// ---- One item ----

std::optional<std::size_t> CollectedController::indexOf(const CollectedItem& item) const {
  // Variants are equal when they hold the same type and the same pointer, so this finds the very
  // object, not one with an equal id. After a refresh has built new models, an older item is not
  // found.
  const auto found = std::find(arrCollected_.begin(), arrCollected_.end(), item);
  if (found == arrCollected_.end()) return std::nullopt;
  return static_cast<std::size_t>(found - arrCollected_.begin());
}

void CollectedController::removeOne(const CollectedItem& item) {
  auto weak = weakSelf<CollectedController>();
  // The item is captured by value, which keeps its model alive until the answer even if the list
  // drops it meanwhile.
  sendRemoval({idOf(item)}, [weak, item](const ApiAnswer<std::string>& answer) {
    auto self = weak.lock();
    if (!self) return;
    if (answer.isFailed()) return briefly(Message::Error, collectionsTexts::kRemoveFailed, kMessageSeconds);
    if (answer.isRefused()) return briefly(Message::Error, collectionsTexts::kRemoveRefused, kMessageSeconds);
    // The rows may have changed since the swipe: the item's row goes, if it is still there.
    const std::optional<std::size_t> index = self->indexOf(item);
    if (!index) return;
    // The array shrinks first, so numberOfRowsInSection() already gives the lower count when the
    // table deletes the row.
    self->arrCollected_.erase(self->arrCollected_.begin() + static_cast<std::ptrdiff_t>(*index));
    self->tbCollected_->deleteRowsAtIndexPaths({ui::IndexPath{0, static_cast<int>(*index)}},
                                               ui::TableView::RowAnimation::Fade);
    if (self->arrCollected_.empty()) self->setNavgationBarWithNothing();
  });
}

// Takes away the local row only and sends no removal. The detail pages get it as their callback,
// and an item no longer listed is ignored.
void CollectedController::dropItem(const CollectedItem& item) {
  const std::optional<std::size_t> index = indexOf(item);
  if (!index) return;
  arrCollected_.erase(arrCollected_.begin() + static_cast<std::ptrdiff_t>(*index));
  tbCollected_->reloadData();
}

std::shared_ptr<ui::ViewController> CollectedController::detailPage(const CollectedItem& item) {
  auto weak = weakSelf<CollectedController>();
  // The callback holds the list weakly, so a detail page that outlives it can still call this
  // without effect.
  auto removed = [weak, item] {
    if (auto self = weak.lock()) self->dropItem(item);
  };
  if (const auto* article = std::get_if<std::shared_ptr<ArticleModel>>(&item))
    return NewsScreens::collectedConsultDetail(**article, removed);
  if (const auto* check = std::get_if<std::shared_ptr<SubCheckBookModel>>(&item))
    return ReferencesScreens::collectedCheckDetail(channel_, **check, removed);
  if (const auto* pill = std::get_if<std::shared_ptr<PharmaThirdModel>>(&item))
    return ReferencesScreens::collectedPillDetail(channel_, **pill, removed);
  // The guide is passed as a shared pointer, so page and list work on one model, and its task is
  // set up before the page is made. A collectMode item matches none of these cases and opens no
  // page.
  if (const auto* guide = std::get_if<std::shared_ptr<ClinicGuideModel>>(&item)) {
    ReferencesScreens::setUpGuideTask(**guide, doctor());
    return ReferencesScreens::collectedGuideInfo(*guide, removed);
  }
  return nullptr;
}

// ---- The table ----

int CollectedController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(arrCollected_.size()); }

std::shared_ptr<ui::TableViewCell> CollectedController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                              const ui::IndexPath& path) {
  auto cell = CollectedCell::cellWithTableView(tableView);
  // A path outside the array gets a bare cell instead of reading past the end.
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= arrCollected_.size()) return cell;
  const CollectedItem& item = arrCollected_[static_cast<std::size_t>(path.row)];
  // The flag has to come before the model, because the model's setter draws at once and looks up
  // its slot by the flag.
  cell->setFlag(flag_);
  cell->setChannel(channel_);
  auto weak = weakSelf<CollectedController>();
  cell->setResumeBlock([weak](const CollectedItem& marked) {
    auto self = weak.lock();
    if (!self) return;
    // The cell hands back the model the list also holds, so flipping it here is enough for the
    // reload to draw the new mark.
    flipMark(marked);
    self->tbCollected_->reloadData();
  });
  std::visit(
      [&](const auto& model) {
        using Model = typename std::decay_t<decltype(model)>::element_type;
        // The type test is made at compile time, so each model type compiles only the call to its
        // own setter.
        if constexpr (std::is_same_v<Model, ClinicGuideModel>) cell->setGuideModel(model);
        if constexpr (std::is_same_v<Model, PharmaThirdModel>) cell->setPillModel(model);
        if constexpr (std::is_same_v<Model, SubCheckBookModel>) cell->setCheckBookModel(model);
        if constexpr (std::is_same_v<Model, ArticleModel>) cell->setArticleModel(model);
        if constexpr (std::is_same_v<Model, collectMode>) cell->setArtMode(model);
      },
      item);
  // Drawn for each use of the cell, since prepareForReuse() removed the lines of its former row
  // and the row's position may differ.
  cellLineTool_.addCellLines(*cell, lineTypes(path.row, static_cast<int>(arrCollected_.size())));
  return cell;
}

std::optional<double> CollectedController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

bool CollectedController::canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return path.row >= 0 && static_cast<std::size_t>(path.row) < arrCollected_.size();
}

void CollectedController::commitEditingStyle(ui::TableView&, ui::TableViewCell::EditingStyle style,
                                             const ui::IndexPath& path) {
  if (style != ui::TableViewCell::EditingStyle::Delete) return;
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= arrCollected_.size()) return;
  // The row stays in place until the server accepts; removeOne() then looks it up again, as its
  // index may have changed.
  removeOne(arrCollected_[static_cast<std::size_t>(path.row)]);
}

void CollectedController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  // Comes before the checks, so the highlight goes even when no page opens.
  tableView.deselectRowAtIndexPath(path, true);
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= arrCollected_.size()) return;
  auto page = detailPage(arrCollected_[static_cast<std::size_t>(path.row)]);
  auto navigation = navigationController();
  if (page && navigation) navigation->pushViewController(page, true);
}

// Nothing to do here: the rows show a title and a removal mark, but no download state.
void CollectedController::upDownTaskModel(ClinicGuideModel&) {}
