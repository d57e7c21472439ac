/*
 * Shows the notice types the server returns as rows and opens the notices of the chosen one.
 * Loading the view and each appearance start a request; the answer to the newest one replaces the
 * whole row list, gets its pictures by position and reloads the table. The table callbacks read
 * that list by row number, so a change of the list has to be followed by a reload. A failed or
 * refused answer leaves the rows as they were.
 */
#include "Messaging/MessageAssitantViewController.h"

#include <array>

#include "Messaging/ChatListCell.h"
#include "Messaging/ListTimeText.h"
#include "Messaging/MessageAssistantInfoViewController.h"
#include "Messaging/MessagingApi.h"
#include "Messaging/MessagingKeys.h"
#include "Messaging/MessagingTexts.h"
#include "Tool/ScreenMessage.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

namespace {

// Matched to the reply by position alone: reordering these names changes which type gets which
// picture.
constexpr std::array<const char*, 6> kIcons{"im_questionArea", "consult",        "doctor_oneday",
                                            "employ_center",   "clinical_guide", "doctor_family_message"};

}  // namespace

std::string MessageAssitantViewController::iconAt(std::size_t index) {
  return index < kIcons.size() ? kIcons[index] : MessagingKeys::kAssistantImage;
}

void MessageAssitantViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(MessagingTexts::kAssistantName);
  tableView_ = ui::TableView::create(view()->bounds());
  tableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  tableView_->setTableFooterView(ui::View::create());
  auto self = selfAs<MessageAssitantViewController>();
  // The controller owns the table through tableView_, so the table gets weak pointers back; strong
  // ones could keep both alive for good.
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tableView_);
  dataSource_.clear();
  loadDataSource();
}

void MessageAssitantViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (tableView_) tableView_->setFrame(view()->bounds());
}

void MessageAssitantViewController::viewDidAppear(bool animated) {
  BasicViewController::viewDidAppear(animated);
  loadDataSource();
}

void MessageAssitantViewController::loadDataSource() {
  // The ticket is taken before the request goes out. If a second request starts while the first is
  // still open, the first answer is dropped, even when the second one fails later.
  const RequestGeneration::Ticket request = latestRequest_.start();
  std::weak_ptr<MessageAssitantViewController> weak = weakSelf<MessageAssitantViewController>();
  MessagingApi::msgList([weak, request](const ApiAnswer<MessagingApi::MessageList>& answer) {
    auto self = weak.lock();
    // The screen shows the newest list: the first showing asks twice.
    if (!self || !self->latestRequest_.isLatest(request)) return;
    // A failed request ends without a word and keeps the old rows; a refused one keeps them too
    // but shows the server's text.
    if (answer.isFailed()) return;
    if (answer.isRefused()) {
      ScreenMessage::showMessage(answer.text());
      return;
    }
    self->dataSource_ = answer.value().types;
    // Sets every icon from the row's place, replacing anything the reply put there. This has to
    // precede the reload, since the cells look their picture up by this name.
    for (std::size_t i = 0; i < self->dataSource_.size(); ++i) self->dataSource_[i].icon = iconAt(i);
    self->tableView_->reloadData();
  });
}

int MessageAssitantViewController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(dataSource_.size());
}

std::shared_ptr<ui::TableViewCell> MessageAssitantViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& path) {
  auto cell = ChatListCell::dequeue(table);
  const MessageAssistantModel& type = dataSource_.at(static_cast<std::size_t>(path.row));
  cell->setName(type.title);
  // A type row has no picture address, only a local image, which goes in as the placeholder.
  cell->setImageURL({});
  cell->setPlaceholderImage(ui::Image::named(type.icon));
  cell->setDetailMsg(type.detail);
  cell->setTime(ListTimeText::stringWithTimestamp(type.timestamp));
  cell->setUnreadCount(type.msgnum);
  return cell;
}

std::optional<double> MessageAssitantViewController::heightForRowAtIndexPath(ui::TableView& table,
                                                                           const ui::IndexPath& path) {
  return ChatListCell::tableViewHeightForRowAtIndexPath(table, path);
}

void MessageAssitantViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  auto notices = AllocDeallocViewController::create<MessageAssistantInfoViewController>();
  // The model is set before the push, so the new screen knows its type by the time its view loads.
  notices->setModel(dataSource_.at(static_cast<std::size_t>(path.row)));
  if (auto navigation = navigationController()) navigation->pushViewController(notices, true);
}
