/*
 * Builds the patient page from its model, then fills in sex, age and group from a single request
 * made at the end of viewDidLoad. The group id from that answer is what the group row needs: it
 * goes to the picker as the current group and to the server as the group being left, and an
 * accepted move replaces it. Deleting runs from the bar button through an action sheet and a
 * confirming alert to the request, and then leaves the page. Server callbacks hold the page
 * weakly, so an answer that comes after the page is gone changes nothing on screen.
 */
#include "Patients/PatientInfoViewController.h"

#include "Messaging/MessagingScreens.h"
#include "Patients/MedicalRecordViewController.h"
#include "Patients/PatientHealthViewController.h"
#include "Patients/PatientsApi.h"
#include "Patients/PatientsTexts.h"
#include "Patients/UpdateGroupViewController.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "services/im/Client.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

namespace {

namespace patientInfoTexts = PatientsTexts::PatientInfo;

// Points. The header height is the avatar with a margin above and below it: 15 + 60 + 15 = 90, so
// a change to either of those needs a change here too.
constexpr double kMargin = 15;
constexpr double kAvatarSide = 60;
constexpr double kHeaderHeight = 90;
constexpr double kRowHeight = 44;
constexpr double kRowGap = 1;

// Does nothing when `from` stands in no navigation; the new screen is then simply released.
template <typename T>
void push(ui::ViewController& from, std::shared_ptr<T> screen) {
  if (auto navigation = from.navigationController()) navigation->pushViewController(std::move(screen), true);
}

}  // namespace

std::string PatientInfoViewController::sexText(const std::string& sex) {
  return base::intValue(sex) == 1 ? patientInfoTexts::kFemale : patientInfoTexts::kMale;
}

// The model must be set before the view loads: title, name and avatar are read from it here and
// not refreshed by a later setModel.
void PatientInfoViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  // Keeps the content from extending under the navigation bar, so that y = 0 in the layout is the
  // first visible line.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(model_.realname);
  view()->setBackgroundColor(ui::Color::white(0.95));
  auto self = selfAs<PatientInfoViewController>();

  avatarImageView_ = ui::ImageView::create();
  avatarLoader_.setImageWithURL(avatarImageView_, model_.photo, ui::Image::named(PatientsTexts::kAvatarPlaceholder),
                               {kAvatarSide, kAvatarSide});
  nameLabel_ = ui::Label::create();
  nameLabel_->setText(model_.realname);
  infoLabel_ = ui::Label::create();
  infoLabel_->setTextColor(ui::Color::grayColor());
  view()->addSubview(avatarImageView_);
  view()->addSubview(nameLabel_);
  view()->addSubview(infoLabel_);

  using Action = void (PatientInfoViewController::*)();
  // The rows from top to bottom. The group row has to stay last, because the group label is
  // attached to rows_.back() below.
  const std::pair<const char*, Action> rows[] = {
      {patientInfoTexts::kHealth, &PatientInfoViewController::gotoHealthView},
      {patientInfoTexts::kRecords, &PatientInfoViewController::gotoMedicalRecordView},
      {patientInfoTexts::kChat, &PatientInfoViewController::gotoChatVc},
      {patientInfoTexts::kGroup, &PatientInfoViewController::onclickUpdateGroup}};
  for (const auto& [title, action] : rows) {
    auto row = ui::Button::create(ui::Button::Type::Custom);
    row->setBackgroundColor(ui::Color::whiteColor());
    row->setTitle(std::string(title));
    row->addTarget(self, action, ui::Control::TouchUpInside);
    view()->addSubview(row);
    rows_.push_back(row);
  }
  groupLabel_ = ui::Label::create();
  groupLabel_->setTextColor(ui::Color::grayColor());
  // As a subview of the row, the label is placed in the row's own coordinates and moves with it.
  rows_.back()->addSubview(groupLabel_);

  navigationItem()->setRightBarButtonItem(
      ScreenButtons::barButton(patientInfoTexts::kMenuImage, self, &PatientInfoViewController::showDeleteMenu));
  // Comes last because the answer writes into infoLabel_ and groupLabel_, which must exist by
  // then.
  loadPatient();
}

// With a width of 375, the text column starts at x = 2 * 15 + 60 = 90 and is 375 - 90 - 15 = 270
// wide; name and info share the avatar's height, 30 points each. The rows start at y = 90, 135,
// 180 and 225, the one point left between them showing the grey background as a divider.
void PatientInfoViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  const double width = view()->bounds().width();
  avatarImageView_->setFrame({kMargin, kMargin, kAvatarSide, kAvatarSide});
  const double x = 2 * kMargin + kAvatarSide;
  nameLabel_->setFrame({x, kMargin, width - x - kMargin, kAvatarSide / 2});
  infoLabel_->setFrame({x, kMargin + kAvatarSide / 2, width - x - kMargin, kAvatarSide / 2});
  double y = kHeaderHeight;
  for (const auto& row : rows_) {
    row->setFrame({0, y, width, kRowHeight});
    y += kRowHeight + kRowGap;
  }
  // The right half of the group row less the margin: at a width of 375, x = 187.5 and 172.5 wide.
  // The y of 0 is the row's top, not the page's.
  groupLabel_->setFrame({width / 2, 0, width / 2 - kMargin, kRowHeight});
}

void PatientInfoViewController::loadPatient() {
  std::weak_ptr<PatientInfoViewController> weak = weakSelf<PatientInfoViewController>();
  // The ApiDone type written out selects the patientHome overload that answers with the whole
  // record; the other one hands over the group id alone.
  PatientsApi::patientHome(model_.patientId, ApiDone<PatientsApi::PatientHome>(
                                                 [weak](const ApiAnswer<PatientsApi::PatientHome>& answer) {
                                                   auto self = weak.lock();
                                                   // The page is tested first, so a failure is not
                                                   // reported once the page is gone. After a refusal
                                                   // groupId_ stays empty and the group row does
                                                   // nothing.
                                                   if (!self || ScreenMessage::showNotAccepted(answer)) return;
                                                   const auto& home = answer.value();
                                                   self->groupId_ = home.gid;
                                                   self->infoLabel_->setText(sexText(home.sex) +
                                                                             patientInfoTexts::kInfoGap + home.age);
                                                   self->groupLabel_->setText(home.gname);
                                                 }));
}

void PatientInfoViewController::gotoHealthView() {
  push(*this, AllocDeallocViewController::create<PatientHealthViewController>());
}

void PatientInfoViewController::gotoMedicalRecordView() {
  auto records = AllocDeallocViewController::create<MedicalRecordViewController>();
  records->setPatientId(model_.patientId);
  push(*this, records);
}

// A patient without an IM user name cannot be chatted with, so the tap is ignored without a
// message.
void PatientInfoViewController::gotoChatVc() {
  if (model_.hxusername.empty()) return;
  auto chat = MessagingScreens::chat(model_.hxusername, model_.realname, model_.photo);
  chat->setTitle(model_.realname);
  push(*this, chat);
}

void PatientInfoViewController::onclickUpdateGroup() {
  // Moving needs the group the patient is in now.
  if (groupId_.empty()) return;
  auto picker = AllocDeallocViewController::create<UpdateGroupViewController>();
  picker->setSelectedGroupId(groupId_);
  std::weak_ptr<PatientInfoViewController> weak = weakSelf<PatientInfoViewController>();
  // The picker keeps this callback, so it holds the page weakly and does not prolong its life.
  picker->setBackModel([weak](const PatientGroupModel& group) {
    if (auto self = weak.lock()) self->groupChosen(group);
  });
  push(*this, picker);
}

// Page and server change in that order of trust: id and label are replaced only once the move is
// accepted, so a refused move leaves both as they were. After a move from group "3" to "5",
// groupId_ is "5", and the next move names "5" as the group being left.
void PatientInfoViewController::groupChosen(const PatientGroupModel& group) {
  std::weak_ptr<PatientInfoViewController> weak = weakSelf<PatientInfoViewController>();
  PatientsApi::groupUserEdit(model_.patientId, groupId_, group.groupId,
                             [weak, group](const ApiAnswer<std::monostate>& answer) {
                               auto self = weak.lock();
                               if (!self || ScreenMessage::showNotAccepted(answer)) return;
                               // `group` was captured by value, since the picker's reference need
                               // not outlive this call.
                               self->groupId_ = group.groupId;
                               self->groupLabel_->setText(group.groupName);
                             });
}

void PatientInfoViewController::showDeleteMenu() {
  auto sheet = ui::ActionSheet::create("", std::weak_ptr<ui::ActionSheetDelegate>(selfAs<PatientInfoViewController>()),
                                       patientInfoTexts::kCancel, "", {patientInfoTexts::kDelete});
  sheet->showInView(view());
}

void PatientInfoViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  // Goes by the button's title instead of its index, so cancelling, or any other button, ends here
  // whatever the order of the buttons.
  if (sheet.buttonTitleAtIndex(buttonIndex) != patientInfoTexts::kDelete) return;
  auto alert = ui::AlertView::create(patientInfoTexts::kAlertTitle, patientInfoTexts::kDeleteWarning,
                                     std::weak_ptr<ui::AlertViewDelegate>(selfAs<PatientInfoViewController>()),
                                     patientInfoTexts::kCancel, {patientInfoTexts::kConfirm});
  // The tag is what the alert's callback checks before it deletes anything.
  alert->setTag(patientInfoTexts::kDeleteAlertTag);
  alert->show();
}

// Deletes only for the tagged alert and its first button after cancel, which is the confirming
// one.
void PatientInfoViewController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  if (alert.tag() == patientInfoTexts::kDeleteAlertTag && buttonIndex == alert.firstOtherButtonIndex()) deletePatient();
}

void PatientInfoViewController::deletePatient() {
  std::weak_ptr<PatientInfoViewController> weak = weakSelf<PatientInfoViewController>();
  // Copied now because the answer may arrive after the page, and its model, are gone.
  const std::string chatter = model_.hxusername;
  PatientsApi::patientdelete(model_.patientId, [weak, chatter](const ApiAnswer<std::monostate>& answer) {
    auto self = weak.lock();
    // A refusal ends here with or without the page, so the conversation is kept as long as the
    // patient still exists on the server.
    if (!answer.isAccepted()) {
      if (self) ScreenMessage::showNotAccepted(answer);
      return;
    }
    // The patient is gone from the server: the conversation goes too, page or no page.
    if (!chatter.empty()) services::im::Client::shared()->removeConversationByChatter(chatter, true, true);
    if (self) self->leaveAfterDelete();
  });
}

void PatientInfoViewController::leaveAfterDelete() {
  ScreenMessage::showMessage(patientInfoTexts::kDeleted);
  auto navigation = navigationController();
  if (!navigation) return;
  const auto& stack = navigation->viewControllers();
  // Looks for this page in the stack, starting at 1 because a page at the root has no screen
  // beneath it to return to. If the page is not found, nothing is popped.
  for (std::size_t i = 1; i < stack.size(); ++i) {
    if (stack[i].get() != this) continue;
    // Going back one step would land in the chat with the patient just deleted. With list, chat,
    // page the page is at i = 2 and stack[1] is a chat, so everything down to the root goes; with
    // list, page a single pop is enough.
    if (MessagingScreens::isChat(stack[i - 1]))
      navigation->popToRootViewControllerAnimated(true);
    else
      navigation->popViewControllerAnimated(true);
    // The pop changes the stack being walked, so the loop must not go on.
    return;
  }
}
