/*
 * Loads one column of questions page by page and shows it as rows, with the place deciding which
 * API call, messages and no-data rule apply. First loads, pull-downs and further pages go through
 * send(), which takes a page request from paging_, and come back through received(), which brings
 * the page into questionListArray_ and settles header, footer and no-data view. On the home a
 * switched-off question area stops first loads and refreshes before any request.
 */
#include "Questions/QuestionAreaTableView.h"

#include "Questions/QuestionAreaInfoViewController.h"
#include "Questions/QuestionAreaTableViewCell.h"
#include "Questions/QuestionColumnsScreen.h"
#include "Questions/QuestionsKeys.h"
#include "Questions/QuestionsTexts.h"
#include "Questions/ReusableCell.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/CommonTool.h"
#include "Tool/NoDataView.h"
#include "Tool/PagedTableView.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ToolTexts.h"
#include "Tool/UIViewControllerHUD.h"
#include "base/NotificationCenter.h"
#include "ui/NavigationController.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"

namespace {

namespace listTexts = QuestionsTexts::List;

}  // namespace

// Lists are to be made here rather than by the constructor alone: the refresh set-up needs the
// shared pointer, and noDataView_ is set only here, while showNoData and applyNoDataRule use it
// without a check.
std::shared_ptr<QuestionAreaTableView> QuestionAreaTableView::create(ui::Rect frame, Place place, std::string act) {
  auto list = std::make_shared<QuestionAreaTableView>(frame, place, std::move(act));
  // The columns hear of changed questions while they live, and no longer.
  if (place != Place::ExpertReplies)
    PagedTableView::refreshOn(list, QuestionsKeys::kReload, &QuestionAreaTableView::beginRefresh);
  list->noDataView_ = PagedTableView::setUp(list, &QuestionAreaTableView::beginRefresh, &QuestionAreaTableView::loadMore);
  return list;
}

QuestionAreaTableView::QuestionAreaTableView(ui::Rect frame, Place place, std::string act)
    : ui::TableView(frame), place_(place), act_(std::move(act)) {
  setBackgroundColor(ui::Color::clearColor());
  setSeparatorStyle(SeparatorStyle::None);
  setRowHeight(QuestionAreaTableViewCell::kHeight);
}

bool QuestionAreaTableView::isPhoneColumn() const { return act_ == QuestionsKeys::kPhoneAct; }

void QuestionAreaTableView::getHomeColumnAllData() {
  if (isPhoneColumn()) return;
  if (QuestionsKeys::isQuestionAreaOff()) return showNoData();
  send(Load::First);
}

void QuestionAreaTableView::getMyReplyData() { send(Load::First); }

void QuestionAreaTableView::tableHeaderBeginRefresh() {
  if (auto header = refreshHeader()) header->beginRefreshing();
}

void QuestionAreaTableView::beginRefresh() {
  auto header = refreshHeader();
  if (isPhoneColumn()) {
    // A pull has already started the header, so it is stopped here; no request follows whose
    // answer would do it.
    if (header) header->endRefreshing();
    return;
  }
  if (place_ == Place::Home && QuestionsKeys::isQuestionAreaOff()) {
    // The rows held stay in the array behind the no-data view; the home is still told 0.
    showNoData();
    if (header) header->endRefreshing();
    postCount("0");
    return;
  }
  send(Load::Refresh);
}

void QuestionAreaTableView::loadMore() {
  if (isPhoneColumn()) {
    if (auto footer = refreshFooter()) footer->endRefreshing();
    return;
  }
  send(Load::More);
}

void QuestionAreaTableView::request(int page, ApiDone<QuestionsApi::Page> done) {
  switch (place_) {
    case Place::Home:
      return QuestionsApi::questionList(act_, page, std::move(done));
    case Place::MyReplies:
      return QuestionsApi::myReplies(act_, page, std::move(done));
    case Place::ExpertReplies:
      return QuestionsApi::expertReplies(page, std::move(done));
  }
}

void QuestionAreaTableView::send(Load load) {
  // Only a further page moves on to next(); a first load and a refresh both ask for first(), and
  // differ just in how received() handles messages, header, count and scrolling.
  const ListPaging::Request sent = load == Load::More ? paging_.next() : paging_.first();
  std::weak_ptr<QuestionAreaTableView> weak = weakSelf<QuestionAreaTableView>();
  request(sent.page, [weak, load, sent](const ApiAnswer<QuestionsApi::Page>& answer) {
    auto list = weak.lock();
    if (!list) return;
    // An answer that paging_ no longer takes is dropped with the rows untouched, but the footer
    // that asked for it must still stop.
    if (!list->paging_.arrived(sent)) {
      if (load == Load::More) {
        if (auto footer = list->refreshFooter()) footer->endRefreshing();
      }
      return;
    }
    list->received(load, sent, answer);
  });
}

void QuestionAreaTableView::received(Load load, const ListPaging::Request& request,
                                     const ApiAnswer<QuestionsApi::Page>& answer) {
  auto header = refreshHeader();
  auto footer = refreshFooter();
  // An answer not accepted leaves the rows and the no-data view as they were. A refusal shows the
  // server's text, anything else a network message, and only the control that started the load is
  // stopped.
  if (!answer.isAccepted()) {
    if (answer.isRefused() && place_ == Place::ExpertReplies)
      ScreenMessage::showMessage(answer.text());
    else if (answer.isRefused())
      ScreenMessage::showMessageIfAny(answer.text());
    else if (load == Load::First && place_ == Place::MyReplies)
      ScreenMessage::showMessage(ToolTexts::ScreenMessage::kNetworkFailureText);
    else
      ScreenMessage::showNetworkFailure();
    if (load == Load::Refresh && header) header->endRefreshing();
    if (load == Load::More && footer) footer->endRefreshing();
    if (load == Load::Refresh && place_ == Place::MyReplies && answer.isRefused()) setContentOffset({0, 0});
    return;
  }
  const QuestionsApi::Page& page = answer.value();
  // Counted before takeById changes the array. With 20 rows held and a further page adding 5,
  // showRows gets 20 and 25; when the page replaces the rows, kept is 0.
  const std::size_t kept = ListPaging::replaces(request) ? 0 : questionListArray_.size();
  paging_.takeById(request, questionListArray_, page,
                   [](const QuestionListOneModel& question) { return question.questionId; });
  // The rows are shown first: a header or footer that goes moves the list, which then shows
  // rows, and only the questions just taken are there to show.
  ListPaging::showRows(*this, 0, kept, questionListArray_.size());
  if (footer) {
    paging_.showFooter(footer.get());
    if (load == Load::More) footer->endRefreshing();
  }
  if (load == Load::Refresh && header) header->endRefreshing();
  // A further page skips the rule, and so does an expert's list at every load.
  if (load != Load::More && place_ != Place::ExpertReplies) applyNoDataRule();
  // The number is the rows held after the refresh, not a total given by the server, and a first
  // load posts none.
  if (load == Load::Refresh && place_ == Place::Home) postCount(std::to_string(questionListArray_.size()));
  if (load == Load::Refresh && place_ == Place::MyReplies) setContentOffset({0, 0});
}

void QuestionAreaTableView::applyNoDataRule() {
  if (questionListArray_.empty())
    showNoData();
  else
    noDataView_->setHidden(true);
}

void QuestionAreaTableView::showNoData() {
  bringSubviewToFront(noDataView_);
  noDataView_->setHidden(false);
}

// The column's code goes along with the number because each home column posts under the same
// notification name.
void QuestionAreaTableView::postCount(const std::string& number) {
  base::NotificationCenter::defaultCenter().post(QuestionsKeys::kReloadBadgeView, this,
                                                 {{"columnName", act_}, {"number", number}});
}

int QuestionAreaTableView::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(questionListArray_.size());
}

std::shared_ptr<ui::TableViewCell> QuestionAreaTableView::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                const ui::IndexPath& path) {
  auto cell = reusableCell<QuestionAreaTableViewCell>(tableView);
  cell->loadData(questionListArray_.at(static_cast<std::size_t>(path.row)));
  return cell;
}

void QuestionAreaTableView::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  auto screen = CommonTool::findNearsetViewController(selfAs<ui::View>());
  if (!screen) return;
  auto columns = std::dynamic_pointer_cast<QuestionColumnsScreen>(screen);
  // A QuestionColumnsScreen is asked for its indexName(); on any other screen the list's own code
  // decides.
  const std::string column = columns ? columns->indexName() : act_;
  if (column == QuestionsKeys::kDeletedAct) {
    UIViewControllerHUD::showHint(*screen, listTexts::kDeletedHint);
    return;
  }
  auto detail = AllocDeallocViewController::create<QuestionAreaInfoViewController>();
  detail->setQuestionId(questionListArray_.at(static_cast<std::size_t>(path.row)).questionId);
  // Both kinds of reply list open the detail as kOwnReply; only the home uses kWaiting.
  detail->setFromType(place_ == Place::Home ? QuestionAreaInfoViewController::kWaiting
                                            : QuestionAreaInfoViewController::kOwnReply);
  detail->setColumnName(column);
  if (auto navigation = screen->navigationController()) navigation->pushViewController(detail, true);
}
