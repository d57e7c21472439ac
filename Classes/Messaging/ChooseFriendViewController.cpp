/*
 * Lets the user pick a colleague from a sectioned list and send them the item as a card message,
 * followed by an optional note. One object serves two tables, the full list and the flat search
 * results, and isResults tells them apart in each callback where they differ. getFriendArray fills
 * friendListArray_, from which both the groups and the filtered results are built. A pick goes
 * through showShareAlert to sendTextMessage, then to sendCommentTextMessage if there is a note,
 * and ends in leave. Sending is asynchronous, so sharing_ and cardSharedTo_ carry the progress
 * from one reply or button press to the next.
 */
#include "Messaging/ChooseFriendViewController.h"

#include <algorithm>
#include <utility>

#include "Account/DoctorInfo.h"
#include "Contacts/ContactsScreens.h"
#include "Messaging/MessageExtension.h"
#include "Messaging/MessagingApi.h"
#include "Messaging/MessagingScreens.h"
#include "Messaging/MessagingTexts.h"
#include "Messaging/ShareAlertView.h"
#include "Tool/ImageViewLoader.h"
#include "Tool/SearchText.h"
#include "Tool/UIColorExtension.h"
#include "Tool/UIViewControllerHUD.h"
#include "base/NotificationCenter.h"
#include "base/Text.h"
#include "services/im/Client.h"
#include "services/im/Message.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/IndexedCollation.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/SearchBar.h"
#include "ui/SearchDisplayController.h"
#include "ui/TableView.h"

namespace shareTexts = MessagingTexts::Share;

namespace {

constexpr const char* kIndexColor = "#0dc3ce";
constexpr const char* kHeaderColor = "#f3f3f3";
constexpr const char* kHeaderTextColor = "#999999";
constexpr const char* kPlaceholderIcon = "default_share_icon";
// Opacity of the black laid over the whole screen behind the card.
constexpr double kDimAlpha = 0.42;
constexpr double kKeyboardAnimation = 0.1;
// keyboardWillShow compares the screen height with this for equality, so only a screen of exactly
// 480 takes its separate formula.
constexpr double kSmallScreenHeight = 480;

// Text that yields no colour gives white, so callers need no check of their own.
ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::whiteColor()); }

// An empty name is replaced by a text built from the id, so the messages still carry something
// that tells the person apart.
std::string nameOr(const std::string& name, const std::string& id) {
  return name.empty() ? base::text::format(shareTexts::kUnnamedFormat, id.c_str()) : name;
}

// Both sides of a share as the messages name them.
MessageExtension::Names namesFor(const FriendModel& colleague) {
  // The values are filled in by position: name and photo of the signed-in doctor first, then those
  // of the colleague. Swapping the pairs would still compile but reverse the two sides.
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  return {nameOr(doctor.realname, doctor.pid), doctor.photo, nameOr(colleague.realname, colleague.userId),
          colleague.avatarImageUrl};
}

// The message is addressed by `username`, while the fallback name in namesFor uses `userId`. Both
// the card and the note are built here and differ only in text and extension.
std::shared_ptr<services::im::Message> textTo(const FriendModel& colleague, const std::string& text, base::Value ext) {
  return services::im::Message::create(colleague.username, {services::im::MessageBody::makeText(text)}, std::move(ext),
                                       false);
}

}  // namespace

// The grouping is left to the contacts code. Callers here rely on getting one group per section
// title, empty ones included, because groups and titles are matched by position.
std::vector<std::vector<FriendModel>> ChooseFriendViewController::sortDataArray(const std::vector<FriendModel>& friends) {
  return ContactsScreens::sortFriends(friends);
}

// Ends both keyboard observations that viewDidLoad registered for this object.
ChooseFriendViewController::~ChooseFriendViewController() { base::NotificationCenter::defaultCenter().removeObserver(this); }

void ChooseFriendViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(shareTexts::kTitle);
  // With these empty, both tables have nothing to show until the colleagues arrive.
  friendListArray_.clear();
  sortedFriendListArray_.clear();
  filterData_.clear();
  getFriendArray();

  auto self = selfAs<ChooseFriendViewController>();
  auto root = view();
  const ui::Rect bounds = root->bounds();
  searchBar_ = ui::SearchBar::create({0, 0, bounds.width(), ui::SearchBar::kHeight});
  searchBar_->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(self));
  root->addSubview(searchBar_);
  // The table takes what the search bar leaves. A view lower than the bar gives height 0 instead
  // of a negative one; viewDidLayoutSubviews repeats the same sums for later sizes.
  tableView_ = ui::TableView::create(
      {0, ui::SearchBar::kHeight, bounds.width(), std::max(0.0, bounds.height() - ui::SearchBar::kHeight)});
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setTableFooterView(ui::View::create());
  root->addSubview(tableView_);
  setEdgesForExtendedLayout(ui::RectEdgeNone);

  // The results table gets this same object as source and delegate, which is why the table
  // callbacks first ask which table is calling.
  searchDisplayController_ = ui::SearchDisplayController::create(searchBar_, self);
  searchDisplayController_->setDelegate(std::weak_ptr<ui::SearchDisplayDelegate>(self));
  searchDisplayController_->setSearchResultsDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  searchDisplayController_->setSearchResultsDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  tableView_->setSectionIndexColor(hex(kIndexColor));

  // The observers hold the screen weakly, so the notification center does not keep it alive; a
  // notification that finds it gone does nothing.
  std::weak_ptr<ChooseFriendViewController> weak = self;
  auto& center = base::NotificationCenter::defaultCenter();
  center.addObserver(std::weak_ptr<void>(self), ui::Keyboard::kWillShowNotification,
                     [weak](const base::Notification& note) {
                       if (auto screen = weak.lock())
                         screen->keyboardWillShow(ui::Keyboard::frameEnd(note.userInfo).height());
                     });
  center.addObserver(std::weak_ptr<void>(self), ui::Keyboard::kWillHideNotification,
                     [weak](const base::Notification&) {
                       if (auto screen = weak.lock()) screen->keyboardWillHide();
                     });
}

void ChooseFriendViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // Layout may run before viewDidLoad has built the views. The search bar is created before the
  // table, so this one check covers both.
  if (!tableView_) return;
  const ui::Rect bounds = view()->bounds();
  searchBar_->setFrame({0, 0, bounds.width(), ui::SearchBar::kHeight});
  tableView_->setFrame(
      {0, ui::SearchBar::kHeight, bounds.width(), std::max(0.0, bounds.height() - ui::SearchBar::kHeight)});
}

void ChooseFriendViewController::getFriendArray() {
  // Without a signed-in doctor's id nothing is requested and the list stays empty.
  if (DoctorInfo::doctorInfo().pid.empty()) return;
  std::weak_ptr<ChooseFriendViewController> weak = weakSelf<ChooseFriendViewController>();
  // The screen may be gone by the time the answer comes, so it is held weakly and locked first.
  MessagingApi::getRelation([weak](const ApiAnswer<std::vector<FriendModel>>& answer) {
    auto self = weak.lock();
    // A refusal or a failure leaves the list as it stands, silently.
    if (!self || !answer.isAccepted()) return;
    // An accepted answer replaces the list as a whole, so loading again does not add anyone twice.
    self->friendListArray_.clear();
    for (const auto& colleague : answer.value()) {
      if (colleague.username == kAssistantUsername) continue;
      // Nobody to send to.
      if (colleague.username.empty()) continue;
      self->friendListArray_.push_back(colleague);
    }
    // Titles and groups belong together: group i is shown under title i. Both are set before the
    // reload, since the table callbacks read them with at(), which throws when an index is out of
    // range.
    self->sectionTitles_ = ui::IndexedCollation::currentCollation().sectionTitles();
    self->sortedFriendListArray_ = sortDataArray(self->friendListArray_);
    self->tableView_->reloadData();
  });
}

// MARK: - Tables

int ChooseFriendViewController::numberOfSections(ui::TableView& table) {
  // Empty groups count as sections too, so a section number is also an index into sectionTitles_.
  // Leaving them out here would shift the headers and the index jumps.
  return isResults(table) ? 1 : static_cast<int>(sortedFriendListArray_.size());
}

int ChooseFriendViewController::numberOfRowsInSection(ui::TableView& table, int section) {
  if (isResults(table)) return static_cast<int>(filterData_.size());
  return static_cast<int>(sortedFriendListArray_.at(static_cast<std::size_t>(section)).size());
}

std::shared_ptr<ui::TableViewCell> ChooseFriendViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& path) {
  // The results are one flat list, so only the row counts there; the full list needs section and
  // row.
  const auto& row = isResults(table) ? filterData_.at(static_cast<std::size_t>(path.row))
                                     : sortedFriendListArray_.at(static_cast<std::size_t>(path.section))
                                           .at(static_cast<std::size_t>(path.row));
  return ContactsScreens::friendCell(table, row);
}

std::vector<std::string> ChooseFriendViewController::sectionIndexTitles(ui::TableView& table) {
  if (isResults(table)) return {};
  // The strip starts with the search sign and then names only the groups that hold someone. With
  // colleagues under A and D alone it reads search, A, D.
  std::vector<std::string> titles{ui::TableView::kIndexSearch};
  for (std::size_t i = 0; i < sortedFriendListArray_.size(); ++i)
    if (!sortedFriendListArray_[i].empty()) titles.push_back(sectionTitles_.at(i));
  return titles;
}

int ChooseFriendViewController::sectionForSectionIndexTitle(ui::TableView&, const std::string& title, int) {
  // The strip position is ignored because it does not match the section number: with only A and D
  // filled, D stands at position 2 of the strip but is section 3. The title is looked up among all
  // titles instead, and one that is not there gives -1.
  const auto found = std::find(sectionTitles_.begin(), sectionTitles_.end(), title);
  return found == sectionTitles_.end() ? -1 : static_cast<int>(found - sectionTitles_.begin());
}

std::optional<double> ChooseFriendViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

std::optional<double> ChooseFriendViewController::heightForHeaderInSection(ui::TableView& table, int section) {
  // An empty group keeps its section but gets no header height, so it takes no room.
  // viewForHeaderInSection returns no view in the same cases, and the two must stay in step.
  if (isResults(table)) return 0.0;
  return sortedFriendListArray_.at(static_cast<std::size_t>(section)).empty() ? 0.0 : kHeaderHeight;
}

std::shared_ptr<ui::View> ChooseFriendViewController::viewForHeaderInSection(ui::TableView& table, int section) {
  // The results test has to come first: the results table has a section 0 even while no colleagues
  // are loaded, and at(0) on the empty groups would throw.
  if (isResults(table) || sortedFriendListArray_.at(static_cast<std::size_t>(section)).empty()) return nullptr;
  auto header = ui::View::create({0, 0, table.bounds().width(), kHeaderHeight});
  header->setBackgroundColor(hex(kHeaderColor));
  auto label = ui::Label::create({16, 0, 100, kHeaderHeight});
  label->setBackgroundColor(ui::Color::clearColor());
  label->setTextColor(hex(kHeaderTextColor));
  label->setText(sectionTitles_.at(static_cast<std::size_t>(section)));
  header->addSubview(label);
  return header;
}

void ChooseFriendViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  // Done before the checks below, so the highlight also goes when the tap leads to nothing.
  table.deselectRowAtIndexPath(path, true);
  // The search results only show who matches.
  if (isResults(table) || sharing_) return;
  showShareAlert(
      sortedFriendListArray_.at(static_cast<std::size_t>(path.section)).at(static_cast<std::size_t>(path.row)));
}

// MARK: - Search

bool ChooseFriendViewController::searchBarShouldBeginEditing(ui::SearchBar& searchBar) {
  // Shown here and hidden again by searchBarCancelButtonClicked.
  searchBar.setShowsCancelButton(true, true);
  return true;
}

void ChooseFriendViewController::textDidChange(ui::SearchBar&, const std::string& searchText) {
  // Each change filters the full list afresh rather than the last results, so deleting a letter
  // brings names back. Matches keep the order of friendListArray_, without groups.
  filterData_.clear();
  const std::string wanted = SearchText::query(searchText);
  for (const auto& colleague : friendListArray_)
    if (SearchText::finds(colleague.realname, wanted)) filterData_.push_back(colleague);
  // The results table reads filterData_ in its callbacks and must reload whenever that changes.
  if (searchDisplayController_) searchDisplayController_->searchResultsTableView()->reloadData();
}

void ChooseFriendViewController::searchBarSearchButtonClicked(ui::SearchBar& searchBar) {
  searchBar.resignFirstResponder();
}

void ChooseFriendViewController::searchBarCancelButtonClicked(ui::SearchBar& searchBar) {
  searchBar.setText({});
  searchBar.resignFirstResponder();
  searchBar.setShowsCancelButton(false, true);
}

void ChooseFriendViewController::didShowSearchResultsTableView(ui::SearchDisplayController&, ui::TableView& table) {
  table.setSeparatorStyle(ui::TableView::SeparatorStyle::None);
}

// MARK: - Sharing

void ChooseFriendViewController::showShareAlert(const FriendModel& colleague) {
  // The card is laid over the navigation controller's view and leave pops from that controller, so
  // without one no card opens.
  auto navigation = navigationController();
  if (!navigation) return;
  const ui::Rect screen = ui::Screen::main().bounds();
  // Sized to the screen rather than to this view, so that the dimming covers the navigation bar as
  // well.
  shareAlertView_ = ShareAlertView::create({0, 0, screen.width(), screen.height()});
  shareAlertView_->setBackgroundColor(ui::Color::white(0, kDimAlpha));
  alertImageLoader_.setImageWithURL(shareAlertView_->imageView(), imageUrl_, ui::Image::named(kPlaceholderIcon));
  shareAlertView_->titleLabel()->setText(titleStr_);
  navigation->view()->addSubview(shareAlertView_);
  // The screen owns the card and the card owns these blocks, so a strong reference to the screen
  // in them would keep both alive for good.
  std::weak_ptr<ChooseFriendViewController> weak = weakSelf<ChooseFriendViewController>();
  shareAlertView_->cancelBtnBlock = [weak] {
    if (auto self = weak.lock()) self->leave();
  };
  // The colleague is captured by value: the reference passed in points into
  // sortedFriendListArray_, which a later answer may replace while the card is open.
  shareAlertView_->sendBtnBlock = [weak, colleague](const std::string& note) {
    if (auto self = weak.lock()) self->sendTextMessage(colleague, note);
  };
}

// Sends the card and, once that succeeded, the note. If the card fails, the next press sends the
// card again. If the card went out but the note could not be stored, cardSharedTo_ names this
// colleague, and the next press goes straight to sendCommentTextMessage, so the card does not
// arrive twice.
void ChooseFriendViewController::sendTextMessage(const FriendModel& colleague, const std::string& commentText) {
  // One share at a time: the card stands until it went out.
  if (colleague.username.empty() || sharing_) return;
  // The card went out already; its note, which the phone could not keep then, goes alone.
  if (cardSharedTo_ == colleague.username) return sendCommentTextMessage(colleague, commentText);
  // Set before the send starts, so a second press during the wait is turned away. It stays true
  // through the note and is cleared by a failure that allows another try, or by leave.
  sharing_ = true;
  const MessageExtension::SharePayload payload{"", imageUrl_, titleStr_, shareUrl_, shareId_};
  auto message = textTo(colleague, shareTexts::kLinkText, MessageExtension::makeShare(namesFor(colleague), payload));
  std::weak_ptr<ChooseFriendViewController> weak = weakSelf<ChooseFriendViewController>();
  services::im::Client::shared()->asyncSendMessage(
      message, nullptr,
      [weak, colleague, commentText](const services::im::Client::MessagePtr&,
                                     std::optional<services::im::Error> error) {
        // With the screen gone the outcome is dropped: no hint is shown and no note follows.
        auto self = weak.lock();
        if (!self) return;
        if (error) {
          // The card and its note stay for the doctor to try again; a card the phone's storage
          // could not keep says so.
          self->sharing_ = false;
          // A storage failure gets a text made from its storage details, any other error the
          // general one.
          UIViewControllerHUD::showHint(*self, error->code == services::im::Error::Code::StoreFailure
                                                   ? MessagingScreens::notKeptText(error->storage)
                                                   : shareTexts::kFailed);
          return;
        }
        UIViewControllerHUD::showHint(*self, shareTexts::kShared);
        // A note that shows nothing would arrive as an empty bubble: the share goes alone.
        if (self->isEmpty(commentText)) {
          if (self->shareAlertView_) self->shareAlertView_->removeFromSuperview();
          self->leave();
        } else {
          // Noted before the note is sent, because a storage failure of the note reopens sending,
          // and the next press must then find the card marked as delivered.
          self->cardSharedTo_ = colleague.username;
          self->sendCommentTextMessage(colleague, commentText);
        }
      });
}

// Reached right after the card, with sharing_ already true, or directly from a repeated press,
// with it false; hence it sets the flag itself. Only a storage failure keeps the card open. Any
// other outcome, another error included, takes the card down and leaves.
void ChooseFriendViewController::sendCommentTextMessage(const FriendModel& colleague, const std::string& commentText) {
  sharing_ = true;
  auto message = textTo(colleague, commentText, MessageExtension::make(namesFor(colleague)));
  std::weak_ptr<ChooseFriendViewController> weak = weakSelf<ChooseFriendViewController>();
  services::im::Client::shared()->asyncSendMessage(
      message, nullptr,
      [weak](const services::im::Client::MessagePtr&, std::optional<services::im::Error> error) {
        auto self = weak.lock();
        if (!self) return;
        // A note the phone's storage could not keep was not sent: it stays on the card, told so,
        // for the doctor to send again.
        if (error && error->code == services::im::Error::Code::StoreFailure) {
          self->sharing_ = false;
          UIViewControllerHUD::showHint(*self, MessagingScreens::notKeptText(error->storage));
          return;
        }
        if (self->shareAlertView_) self->shareAlertView_->removeFromSuperview();
        self->leave();
      });
}

// The common end of cancelling and of a finished share. The state is reset even when there is no
// navigation controller to pop from, so a later share starts with the card again.
void ChooseFriendViewController::leave() {
  sharing_ = false;
  cardSharedTo_.clear();
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// MARK: - Keyboard

void ChooseFriendViewController::keyboardWillShow(double keyboardHeight) {
  // The search bar raises the keyboard as well. Only a card that is in the view tree moves; one
  // already removed has no superview.
  if (!shareAlertView_ || !shareAlertView_->superview()) return;
  const double height = ui::Screen::main().bounds().height();
  // With a keyboard of 216, a 480 screen gets 216 - 240 + 80 = 56, and a 568 screen gets 284 - 216
  // - 53 = 15.
  const double offset = height == kSmallScreenHeight ? keyboardHeight - height / 2 + 80 : height / 2 - keyboardHeight - 53;
  // The block holds the card itself, so the card outlives the animation even if the screen lets go
  // of it.
  auto sheet = shareAlertView_;
  ui::View::animate(kKeyboardAnimation, [sheet, offset] {
    sheet->centerLayoutY()->setConstant(offset);
    // Laying out inside the block applies the new constant there, so the move is part of the
    // animation.
    sheet->layoutIfNeeded();
  });
}

void ChooseFriendViewController::keyboardWillHide() {
  if (!shareAlertView_ || !shareAlertView_->superview()) return;
  auto sheet = shareAlertView_;
  ui::View::animate(kKeyboardAnimation, [sheet] {
    // 0 is the resting value whichever formula set the offset, so nothing has to be remembered
    // from keyboardWillShow.
    sheet->centerLayoutY()->setConstant(0);
    sheet->layoutIfNeeded();
  });
}
