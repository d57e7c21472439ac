/*
 * Shows one store's quick replies in a table, hands a touched text to the opener's callback, and
 * deletes a swiped one on the server before taking its row away. Each appearance asks for the list
 * again, and the answer passes through listed() into quickReplyArray_, which feeds the rows, the
 * edit check and the selection. The same whereFrom_ picks the store for listing and deleting and
 * is handed to the add screen, so it has to be set before the list appears. Replies hold the
 * screen weakly and do nothing once it is gone.
 */
#include "Questions/QuestionAreaQuickReplyViewController.h"

#include <algorithm>

#include "Questions/AddQuickReplyViewController.h"
#include "Questions/QuestionsTexts.h"
#include "Tool/PatientGroupSetTableViewCell.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ScreenStack.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

namespace {

namespace quickReplyTexts = QuestionsTexts::QuickReply;

}  // namespace

void QuestionAreaQuickReplyViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(quickReplyTexts::kTitle);
  auto self = selfAs<QuestionAreaQuickReplyViewController>();
  auto add = ScreenButtons::barPictureButton(quickReplyTexts::kAddImage);
  add->addTarget(self, &QuestionAreaQuickReplyViewController::openAddScreen, ui::Control::TouchUpInside);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(add));
  tableView_ = ui::TableView::create(view()->bounds());
  tableView_->setRowHeight(PatientGroupSetTableViewCell::kHeight);
  // The screen owns the table, so the table gets the screen only as weak pointers; shared ones
  // would keep both alive in a ring.
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tableView_);
}

void QuestionAreaQuickReplyViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  tableView_->setFrame(view()->bounds());
}

void QuestionAreaQuickReplyViewController::viewDidAppear(bool animated) {
  BasicViewController::viewDidAppear(animated);
  // Runs on every appearance, so the list is also asked for anew when the screen pushed by
  // openAddScreen has gone.
  getPatientsList();
}

void QuestionAreaQuickReplyViewController::comeBack() {
  tableView_->reloadData();
  BasicViewController::comeBack();
}

void QuestionAreaQuickReplyViewController::openAddScreen() {
  auto add = AllocDeallocViewController::create<AddQuickReplyViewController>();
  add->setWherefrom(whereFrom_);
  if (auto navigation = navigationController()) navigation->pushViewController(add, true);
}

void QuestionAreaQuickReplyViewController::getPatientsList() {
  // Taken before the request goes out: if the screen appears twice in quick succession, the first
  // reply carries an older ticket, fails isLatest and leaves the rows to the second.
  const RequestGeneration::Ticket generation = listGeneration_.start();
  std::weak_ptr<QuestionAreaQuickReplyViewController> weak = weakSelf<QuestionAreaQuickReplyViewController>();
  QuickReplyStore::list(QuickReplyStore::forOrigin(whereFrom_),
                        [weak, generation](const ApiAnswer<QuestionsApi::QuickReplies>& answer) {
                          auto screen = weak.lock();
                          // A newer list has been asked for since: this one is out of date.
                          if (!screen || !screen->listGeneration_.isLatest(generation)) return;
                          screen->listed(answer);
                        });
}

void QuestionAreaQuickReplyViewController::listed(const ApiAnswer<QuestionsApi::QuickReplies>& answer) {
  // Three outcomes: a failed request keeps the rows already held, an answer that is neither failed
  // nor accepted empties the list, and an accepted one replaces it.
  if (!answer.isFailed()) quickReplyArray_.clear();
  if (answer.isAccepted()) quickReplyArray_ = answer.value();
  ScreenMessage::showNotAcceptedQuietly(answer);
  tableView_->reloadData();
}

int QuestionAreaQuickReplyViewController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(quickReplyArray_.size());
}

std::shared_ptr<ui::TableViewCell> QuestionAreaQuickReplyViewController::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& path) {
  auto cell = PatientGroupSetTableViewCell::cellWithTableView(tableView);
  cell->groupLabel()->setText(quickReplyArray_.at(static_cast<std::size_t>(path.row)).content);
  return cell;
}

bool QuestionAreaQuickReplyViewController::canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  // A text the server gave no id can be chosen, but no deletion could name it.
  const auto row = static_cast<std::size_t>(path.row);
  return row < quickReplyArray_.size() && !quickReplyArray_[row].quickReplyId.empty();
}

void QuestionAreaQuickReplyViewController::commitEditingStyle(ui::TableView& tableView,
                                                              ui::TableViewCell::EditingStyle style,
                                                              const ui::IndexPath& path) {
  if (style != ui::TableViewCell::EditingStyle::Delete || !canEditRowAtIndexPath(tableView, path)) return;
  // A copy of the id, because a fetch may refill quickReplyArray_ before the answer comes, and
  // then neither the row nor a reference into the array would be sure to name this text.
  const std::string id = quickReplyArray_[static_cast<std::size_t>(path.row)].quickReplyId;
  addLoading();
  std::weak_ptr<QuestionAreaQuickReplyViewController> weak = weakSelf<QuestionAreaQuickReplyViewController>();
  QuickReplyStore::remove(QuickReplyStore::forOrigin(whereFrom_), id,
                          [weak, id](const ApiAnswer<std::monostate>& answer) {
                            if (auto screen = weak.lock()) screen->deleted(id, answer);
                          });
}

void QuestionAreaQuickReplyViewController::deleted(const std::string& quickReplyId,
                                                   const ApiAnswer<std::monostate>& answer) {
  // Comes first so that the loading sign put up by commitEditingStyle goes on every path,
  // including a deletion not accepted and a text no longer listed.
  removeLoading();
  if (ScreenMessage::showNotAcceptedQuietly(answer)) return;
  // The list may have been fetched anew meanwhile: the text goes by its id, wherever it
  // now stands, or not at all when it is no longer listed.
  auto found = std::find_if(quickReplyArray_.begin(), quickReplyArray_.end(),
                            [&](const QuickReplyModel& model) { return model.quickReplyId == quickReplyId; });
  if (found == quickReplyArray_.end()) return;
  // The row is worked out from the array as it is now: with texts A, B, C and B deleted, found -
  // begin() is 1. It must be taken before erase, which invalidates found.
  const int row = static_cast<int>(found - quickReplyArray_.begin());
  // The array shrinks before the table is told, so that numberOfRowsInSection already gives the
  // new count when the table removes the row.
  quickReplyArray_.erase(found);
  tableView_->deleteRowsAtIndexPaths({ui::IndexPath::forRow(row, 0)}, ui::TableView::RowAnimation::Fade);
}

void QuestionAreaQuickReplyViewController::didSelectRowAtIndexPath(ui::TableView& tableView,
                                                                   const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  if (!back_) return;
  back_(quickReplyArray_.at(static_cast<std::size_t>(path.row)).content);
  ScreenStack::popIfOnTop(*this);
}
