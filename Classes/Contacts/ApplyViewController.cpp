/*
 * Lists the stored friend applications of the signed-in IM account and sends off the answers to
 * them. Each appearance of the page reads the store into dataSource_, asks the server about the
 * applicants and fills applyFriendArray_ and listedEntities_ from the reply. Those two run in
 * parallel, so one row index serves both and they must change together. An answer goes to the IM
 * client, and the application leaves the store and the lists only after it succeeds. Callbacks
 * hold the controller weakly and do nothing once it is gone.
 */
#include "Contacts/ApplyViewController.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "Contacts/ApplyFriendWaitConfirmViewController.h"
#include "Contacts/ContactsApi.h"
#include "Contacts/ContactsTexts.h"
#include "Contacts/FriendGreeting.h"
#include "Contacts/InvitationManager.h"
#include "Tool/BasicViewController.h"
#include "Tool/ScreenMessage.h"
#include "Tool/UIViewControllerHUD.h"
#include "base/LocalizedStrings.h"
#include "base/Text.h"
#include "services/im/Client.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace contactsApplyTexts = ContactsTexts::Apply;

namespace {

constexpr std::size_t kPrefixLength = 4;  // "did_"
constexpr double kNavigationHeight = 64;

// A text member; anything else counts as missing.
std::string textMember(const base::Value& object, std::string_view key) {
  // A number is not turned into text: a "username" sent as 12 gives "", and addNewApply then
  // stores nothing.
  const base::Value& value = base::member(object, key);
  return value.is_string() ? value.get<std::string>() : std::string();
}

// Folds having no signed-in account and getting no value from the manager into one empty list, so
// callers need not tell them apart.
std::vector<ApplyEntity> storedFor(const std::string& loginName) {
  if (loginName.empty()) return {};
  return InvitationManager::sharedInstance()->applyEmtitiesWithloginUser(loginName).value_or(std::vector<ApplyEntity>{});
}

}  // namespace

// The static keeps its reference until the process ends. A list pushed on the screen is another
// object with its own dataSource_; the two meet only through the stored applications.
std::shared_ptr<ApplyViewController> ApplyViewController::shareController() {
  static const std::shared_ptr<ApplyViewController> shared = std::make_shared<ApplyViewController>();
  return shared;
}

// The prefix is cut without being compared: "did_27" gives "27", and "did_" alone gives an empty
// id, which the list passes over.
std::string ApplyViewController::applicantId(const std::string& username) {
  return username.size() < kPrefixLength ? std::string() : username.substr(kPrefixLength);
}

void ApplyViewController::addNewApply(const base::Value& apply) {
  auto manager = InvitationManager::sharedInstance();
  const std::string loginName = services::im::Client::shared()->loginUsername();
  // Done before the checks below, so a call with an empty or non-object `apply` still brings
  // dataSource_ in line with the store.
  dataSource_ = storedFor(loginName);

  if (!apply.is_object() || apply.empty()) return;
  const std::string username = textMember(apply, "username");
  if (username.empty()) return;
  const int style = base::intValue(base::member(apply, "applyStyle"));
  // One pending application per applicant and style: a repeated one keeps the first message and place.
  const bool pending = std::any_of(dataSource_.begin(), dataSource_.end(), [&](const ApplyEntity& entity) {
    return entity.style == style && entity.applicantUsername == username;
  });
  // With style 0 from "did_27" already held, another style 0 from "did_27" ends here, while style
  // 1 from the same applicant goes on to be stored.
  if (pending) return;

  ApplyEntity entity;
  entity.applicantUsername = username;
  entity.style = style;
  entity.reason = textMember(apply, "applyMessage");
  entity.receiverUsername = loginName;
  entity.groupId = textMember(apply, "groupId");
  entity.groupSubject = textMember(apply, "groupname");
  manager->addInvitation(entity, loginName);
  // Only dataSource_ follows the store here; the rows on screen come from the other two vectors
  // and wait for the next loadDataSourceFromLocalDB.
  dataSource_.insert(dataSource_.begin(), entity);
}

void ApplyViewController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto table = tableView();
  const ui::Rect screen = ui::Screen::main().bounds();
  // Without extended edges the page begins below the navigation bar, so the empty view is that
  // much shorter: a screen 667 high gives a view 603 high.
  noApplyFriendView_ = ui::View::create({0, 0, screen.width(), screen.height() - kNavigationHeight});
  noApplyFriendView_->setBackgroundColor(ui::Color::whiteColor());
  BasicViewController::noDataView(noApplyFriendView_, 0.5, ContactsTexts::NameCard::kNoFriends);
  // As a subview of the table it would scroll with it, so loadDataSourceFromLocalDB turns
  // scrolling off while it shows and hides it once there are applications.
  table->addSubview(noApplyFriendView_);
  applyFriendArray_.clear();
  listedEntities_.clear();
  setTitle(contactsApplyTexts::kTitle);
  table->setTableFooterView(ui::View::create());
  table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);

  auto backButton = ui::Button::create(ui::Button::Type::Custom, {0, 0, 44, 44});
  backButton->setImage(ui::Image::named("back_arrow_normal"));
  backButton->addTarget(selfAs<ApplyViewController>(), &ApplyViewController::back, ui::Control::TouchUpInside);
  navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::createWithCustomView(backButton));
}

// Loading here and not in viewDidLoad picks up what changed in the store while another page stood
// on top.
void ApplyViewController::viewWillAppear(bool animated) {
  ui::TableViewController::viewWillAppear(animated);
  loadDataSourceFromLocalDB();
}

void ApplyViewController::back() {
  // The answer may come when another page stands over the list: that page stays.
  auto navigation = navigationController();
  if (navigation && navigation->topViewController().get() == this) navigation->popViewControllerAnimated(true);
}

void ApplyViewController::loadDataSourceFromLocalDB() {
  dataSource_.clear();
  const std::string loginName = services::im::Client::shared()->loginUsername();
  if (loginName.empty()) return;
  dataSource_ = storedFor(loginName);
  auto table = tableView();
  // With nothing stored there is nobody to ask about, so the rows are emptied here: no new request
  // goes out whose reply could do it.
  if (dataSource_.empty()) {
    noApplyFriendView_->setHidden(false);
    table->setScrollEnabled(false);
    // The last application was answered on its page: its row goes with it.
    listGeneration_.drop();
    applyFriendArray_.clear();
    listedEntities_.clear();
    table->reloadData();
    return;
  }
  table->setScrollEnabled(true);
  noApplyFriendView_->setHidden(true);

  std::string ids;
  for (const auto& entity : dataSource_) {
    // Comparing addresses finds the first element even among equal entries, and works only because
    // `entity` is a reference. "did_27" and "did_31" give "27,31".
    if (&entity != &dataSource_.front()) ids += ",";
    ids += applicantId(entity.applicantUsername);
  }
  const RequestGeneration::Ticket generation = listGeneration_.start();
  // This copy travels with the request, so the reply is paired with the applications whose ids
  // were sent, even if dataSource_ has changed by then.
  const std::vector<ApplyEntity> asked = dataSource_;
  std::weak_ptr<ApplyViewController> weak = weakSelf<ApplyViewController>();
  ContactsApi::doctorList(ids, [weak, generation, asked](const ApiAnswer<std::vector<ApplyFriendModel>>& answer) {
    auto self = weak.lock();
    // Two quick appearances send two requests whose replies may come in either order; an older one
    // must not overwrite the newer rows.
    if (!self || !self->listGeneration_.isLatest(generation)) return;
    // Rows already listed stay as they are when the answer is not accepted; value() is read only
    // past this point.
    if (ScreenMessage::showNotAccepted(answer)) return;
    self->applyFriendArray_.clear();
    self->listedEntities_.clear();
    // Each application is listed with the row that names its applicant; one the reply
    // does not describe is left out rather than shown with another doctor's details.
    for (const auto& entity : asked) {
      // The order is that of the stored applications, not of the reply. An applicant with two
      // applications matches the same reply row twice and gets two rows.
      const std::string id = applicantId(entity.applicantUsername);
      const auto row = std::find_if(answer.value().begin(), answer.value().end(),
                                    [&](const ApplyFriendModel& applicant) { return applicant.userid == id; });
      if (id.empty() || row == answer.value().end()) continue;
      // Copied because the answer is const and a second application may need the same row with
      // another message. The message and the IM name come from the store, as applicantsOf fills in
      // neither.
      ApplyFriendModel applicant = *row;
      applicant.reason = entity.reason;
      applicant.huanxin_userid = entity.applicantUsername;
      self->applyFriendArray_.push_back(std::move(applicant));
      self->listedEntities_.push_back(entity);
    }
    self->tableView()->reloadData();
  });
}

// Counts the applicants the server described, not dataSource_, so the table has no rows until the
// first reply is in.
int ApplyViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(applyFriendArray_.size()); }

std::optional<double> ApplyViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

std::shared_ptr<ui::TableViewCell> ApplyViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                              const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<ApplyFriendCell>(table.dequeueReusableCell(ApplyFriendCell::kReuseIdentifier));
  if (!cell) cell = ApplyFriendCell::create();
  cell->setDelegate(std::weak_ptr<ApplyFriendCellDelegate>(selfAs<ApplyViewController>()));
  // A recycled cell still belongs to its earlier row, and the delegate methods act on whatever
  // path they are handed.
  cell->setIndexPath(path);
  // While the IM service answers one application, no row can be accepted again.
  cell->addButton()->setEnabled(!answering_);
  const auto index = static_cast<std::size_t>(path.row);
  // A negative row becomes a very large size_t, so this one comparison guards both ends.
  if (index >= applyFriendArray_.size()) return cell;
  const ApplyFriendModel& applicant = applyFriendArray_[index];
  cell->titleLabel()->setText(
      applicant.nickname.empty()
          ? base::text::format(contactsApplyTexts::kUnnamedFormat, applicant.userid.c_str(), applicant.job.c_str())
          : base::text::format(contactsApplyTexts::kPairFormat, applicant.nickname.c_str(), applicant.job.c_str()));
  cell->loader().setImageWithURL(cell->headerImageView(), applicant.photo, ui::Image::named(ApplyFriendCell::kPlaceholder));
  cell->contentLabel()->setText(
      base::text::format(contactsApplyTexts::kPairFormat, applicant.subject.c_str(), applicant.hospital.c_str()));
  return cell;
}

void ApplyViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  const auto index = static_cast<std::size_t>(path.row);
  if (index >= applyFriendArray_.size()) return;
  auto page = AllocDeallocViewController::create<ApplyFriendWaitConfirmViewController>();
  // Both come from the same index and are kept by the page as its own copies, so a reload of this
  // list does not change an open page.
  page->setModel(applyFriendArray_[index]);
  page->setEntity(listedEntities_[index]);
  if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

void ApplyViewController::applyCellAddFriendAtIndexPath(const ui::IndexPath& path) { answer(path, true); }

void ApplyViewController::applyCellRefuseFriendAtIndexPath(const ui::IndexPath& path) { answer(path, false); }

void ApplyViewController::answer(const ui::IndexPath& path, bool accept) {
  const auto index = static_cast<std::size_t>(path.row);
  // Cells only disable their add button while an answer is under way; this check holds back a
  // refusal as well.
  if (answering_ || index >= applyFriendArray_.size()) return;
  answering_ = true;
  tableView()->reloadData();
  // Copied because rows may move while the IM service works: `done` finds the application again by
  // its contents, never by `index`.
  const ApplyEntity entity = listedEntities_[index];
  const ApplyFriendModel applicant = applyFriendArray_[index];
  UIViewControllerHUD::showHudInView(*this, view(), base::localizedString("sendingApply"));
  std::weak_ptr<ApplyViewController> weak = weakSelf<ApplyViewController>();
  auto done = [weak, entity, applicant, accept](std::optional<services::im::Error> error) {
    auto self = weak.lock();
    if (!self) return;
    // Cleared before either reloadData below, since cellForRowAtIndexPath reads it; cleared later,
    // the buttons would stay disabled until another reload.
    self->answering_ = false;
    UIViewControllerHUD::hideHud(*self);
    // A failure leaves the store and the rows untouched, so the same application can be answered
    // again.
    if (error) {
      UIViewControllerHUD::showHint(*self, base::localizedString(accept ? "acceptFail" : "rejectFail"));
      self->tableView()->reloadData();
      return;
    }
    if (accept) {
      // Back on the tab once the friendship is kept, so its list holds the new friend.
      FriendGreeting::sendTextMessage(contactsApplyTexts::kGreeting, applicant, [weak] {
        if (auto screen = weak.lock()) screen->back();
      });
      UIViewControllerHUD::showHint(*self, contactsApplyTexts::kAccepted);
    }
    InvitationManager::sharedInstance()->removeInvitation(entity, services::im::Client::shared()->loginUsername());
    std::erase_if(self->dataSource_, [&](const ApplyEntity& e) {
      return e.applicantUsername == entity.applicantUsername && e.groupId == entity.groupId;
    });
    const auto found = std::find_if(self->listedEntities_.begin(), self->listedEntities_.end(), [&](const ApplyEntity& e) {
      return e.applicantUsername == entity.applicantUsername && e.groupId == entity.groupId;
    });
    if (found != self->listedEntities_.end()) {
      // The offset is taken before the erase, which invalidates `found`. If the third entry
      // matches, `at` is 2 and element 2 leaves both vectors, keeping them parallel.
      const auto at = found - self->listedEntities_.begin();
      self->listedEntities_.erase(found);
      self->applyFriendArray_.erase(self->applyFriendArray_.begin() + at);
    }
    self->tableView()->reloadData();
    // A refusal sends no greeting, so it leaves the page here; after an accept the greeting's
    // callback does that.
    if (!accept) self->back();
  };
  auto client = services::im::Client::shared();
  if (accept)
    client->acceptBuddyRequest(entity.applicantUsername, done);
  else
    client->declineBuddyRequest(entity.applicantUsername, "", done);
}
