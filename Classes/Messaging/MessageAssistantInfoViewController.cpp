/*
 * Lists the assistant's notices of one type, page by page. The first load, pull-to-refresh and the
 * footer all go through request, which asks paging_ for the page and lets it reject answers that
 * have been overtaken. Accepted answers pass through apply, which updates dataSource_, the footer
 * and the choice between table and empty view. The table reads its rows straight from dataSource_,
 * so the data must change before the table is told.
 */
#include "Messaging/MessageAssistantInfoViewController.h"

#include "Messaging/MessageAssitantInfoTableViewCell.h"
#include "Messaging/MessagingTexts.h"
#include "Messaging/NoMessageView.h"
#include "Tool/ScreenMessage.h"
#include "ui/Application.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"

void MessageAssistantInfoViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(model_.title);
  auto self = selfAs<MessageAssistantInfoViewController>();
  tableView_ = ui::TableView::create(view()->bounds());
  tableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  tableView_->setTableFooterView(ui::View::create());
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  header_ = ui::RefreshHeader::create(self, &MessageAssistantInfoViewController::beginRefresh);
  footer_ = ui::RefreshFooter::create(self, &MessageAssistantInfoViewController::loadMore);
  tableView_->setRefreshHeader(header_);
  tableView_->setRefreshFooter(footer_);
  // Shown only while the server says more pages exist.
  footer_->setHidden(true);
  view()->addSubview(tableView_);
  nodataView_ = NoMessageView::create(view()->bounds());
  nodataView_->setHidden(true);
  view()->addSubview(nodataView_);
  dataSource_.clear();
  loadDataSource();
}

void MessageAssistantInfoViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // Layout may run before viewDidLoad has made the table. The empty view is created in the same
  // method, so one test covers both.
  if (!tableView_) return;
  tableView_->setFrame(view()->bounds());
  nodataView_->setFrame(view()->bounds());
}

// The table is hidden while the loading display is up; showRows reveals it, or the empty view,
// once an answer is accepted.
void MessageAssistantInfoViewController::loadDataSource() {
  tableView_->setHidden(true);
  addLoading();
  request(Load::First);
}

void MessageAssistantInfoViewController::beginRefresh() { request(Load::Refresh); }

void MessageAssistantInfoViewController::loadMore() { request(Load::More); }

// Only Load::More asks for the next page; a first load and a refresh both start over from the
// first. The request is captured with the answer's callback so that paging_ can tell which one is
// being answered. The weak pointer lets the screen go away while a call is running.
void MessageAssistantInfoViewController::request(Load load) {
  const ListPaging::Request sent = load == Load::More ? paging_.next() : paging_.first();
  std::weak_ptr<MessageAssistantInfoViewController> weak = weakSelf<MessageAssistantInfoViewController>();
  MessagingApi::message(model_.type, sent.page, [weak, load, sent](const ApiAnswer<MessagingApi::NoticePage>& answer) {
    auto self = weak.lock();
    if (!self) return;
    // This comes before the check for overtaken answers, so the loading display is removed even
    // when the first answer is dropped.
    if (load == Load::First) self->removeLoading();
    // A newer first page has replaced the rows this answer would change.
    if (!self->paging_.arrived(sent)) {
      // The rows stay as they are, but the footer would keep spinning if it were not stopped here.
      if (load == Load::More) self->footer_->endRefreshing();
      return;
    }
    self->apply(load, sent, answer);
  });
}

void MessageAssistantInfoViewController::apply(Load load, const ListPaging::Request& request,
                                               const ApiAnswer<MessagingApi::NoticePage>& answer) {
  // A refusal shows the server's own text, any other failure the network text. Rows and paging
  // state stay untouched, so the same page can be asked for again.
  if (!answer.isAccepted()) {
    ScreenMessage::showMessage(answer.isRefused() ? answer.text() : std::string(MessagingTexts::Assistant::kNetworkErrorText));
    endRefreshing(load);
    return;
  }
  // The count must be taken before paging_.take changes the rows. With 20 rows held and 10 more
  // arriving, kept is 20 and the new size 30; for an answer that replaces the list, kept is 0.
  const std::size_t kept = ListPaging::replaces(request) ? 0 : dataSource_.size();
  paging_.take(request, dataSource_, answer.value());
  paging_.showFooter(footer_.get());
  showRows();
  ListPaging::showRows(*tableView_, 0, kept, dataSource_.size());
  endRefreshing(load);
}

void MessageAssistantInfoViewController::showRows() {
  const bool empty = dataSource_.empty();
  tableView_->setHidden(empty);
  nodataView_->setHidden(!empty);
}

// A first load has no control to stop, as its loading display is already gone by the time the
// answer is applied.
void MessageAssistantInfoViewController::endRefreshing(Load load) {
  if (load == Load::Refresh) header_->endRefreshing();
  if (load == Load::More) footer_->endRefreshing();
}

int MessageAssistantInfoViewController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(dataSource_.size());
}

std::shared_ptr<ui::TableViewCell> MessageAssistantInfoViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                           const ui::IndexPath& path) {
  // The cast gives null both when no cell is waiting for reuse and when the cell is of another
  // type; either way a new one is made.
  auto cell = std::dynamic_pointer_cast<MessageAssitantInfoTableViewCell>(
      table.dequeueReusableCell(MessageAssitantInfoTableViewCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<MessageAssitantInfoTableViewCell>();
  cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
  cell->loadData(dataSource_.at(static_cast<std::size_t>(path.row)));
  return cell;
}

std::optional<double> MessageAssistantInfoViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                                 const ui::IndexPath& path) {
  // The height is worked out from the text alone, so no cell is needed to measure a row.
  return MessageAssitantInfoTableViewCell::heightForContent(dataSource_.at(static_cast<std::size_t>(path.row)).content);
}

void MessageAssistantInfoViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
}
