/*
 * Shows the settings as a grouped table with one row per section and chooses what a touch does by
 * the section index. The cache row's text is kept in cacheText_, which the measurement begun at
 * load, the clearing and the delayed reload after it write; cellForRowAtIndexPath reads it
 * whenever the row is built. The log-out button stands in the footer of the last section and hands
 * its work to AccountSession. Callbacks that touch the screen hold it weakly and do nothing once
 * it is gone.
 */
#include "Mine/SettingViewController.h"

#include "Account/AccountScreens.h"
#include "Account/AccountSession.h"
#include "Messaging/MessagingScreens.h"
#include "Mine/AboutMeViewController.h"
#include "Mine/CacheClearer.h"
#include "Mine/MineTexts.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/HudHelper.h"
#include "Tool/SettingTableViewCell.h"
#include "base/Dispatch.h"
#include "services/Analytics.h"
#include "services/Feedback.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {

namespace settingTexts = MineTexts::Setting;

// The order is shared with sections_ in viewDidLoad: the same index picks a row's text here and
// its action in didSelectRowAtIndexPath. kSectionCount must stay last, as it is the number of
// sections told to the table; a section without its list in sections_ makes at() throw.
enum Section { kAccountSection, kMessageSection, kCacheSection, kFeedbackSection, kAboutSection, kSectionCount };

constexpr double kRowHeight = 44;
constexpr double kHeaderHeight = 16;
constexpr double kFooterHeight = 0.01;
// Leaves the button equal room above and below: 17 + 44 + 17 = 78, with 17 and 44 taken from
// logoutFrame.
constexpr double kLogoutFooterHeight = 78;
constexpr double kMessageSeconds = 0.5;
constexpr const char* kLogoutImage = "logout";
constexpr const char* kZeroSize = "(0.0M)";

}  // namespace

// The widths are compared exactly, so a width that is not listed gets margins of 16: 390 gives a
// button 358 wide. At 414 the margins are 25 and the button is 364 wide.
ui::Rect SettingViewController::logoutFrame(double width) {
  if (width == 320) return {10, 17, 300, 44};
  if (width == 375) return {16, 17, 343, 44};
  if (width == 414) return {25, 17, width - 50, 44};
  return {16, 17, width - 32, 44};
}

void SettingViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  // Read once, away from the main thread, and shown when it comes: the row shows it until
  // a clearing tells another (a clearing before it came has told already).
  CacheClearer::measurePictureCache([weak = weakSelf<SettingViewController>()](std::uint64_t bytes) {
    auto self = weak.lock();
    if (!self || !self->cacheText_.empty()) return;
    self->cacheText_ = CacheClearer::sizeText(bytes);
    // The row may not have been built yet, or its label may be gone; the stored text is then put
    // in when the cell is made.
    if (auto label = self->lbData_.lock()) label->setText(self->cacheText_);
  });
  // Filled before the table gets its data source, because the row counts and titles are read from
  // here.
  sections_ = {{settingTexts::kAccountSecurityRow}, {settingTexts::kMessageSettingRow}, {settingTexts::kClearCacheRow},
               {settingTexts::kFeedbackRow}, {settingTexts::kAboutRow}};
  auto self = selfAs<SettingViewController>();
  tbSetting_ = ui::TableView::create(view()->bounds(), ui::TableView::Style::Grouped);
  tbSetting_->setDataSource(self);
  tbSetting_->setDelegate(self);
  view()->addSubview(tbSetting_);
}

void SettingViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // The table was made with the bounds known at load, so it has to follow them when they change.
  tbSetting_->setFrame(view()->bounds());
}

int SettingViewController::numberOfSections(ui::TableView&) { return kSectionCount; }

int SettingViewController::numberOfRowsInSection(ui::TableView&, int section) {
  return static_cast<int>(sections_.at(static_cast<std::size_t>(section)).size());
}

std::shared_ptr<ui::TableViewCell> SettingViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<SettingTableViewCell>(
      table.dequeueReusableCell(SettingTableViewCell::kReuseIdentifier));
  if (!cell) cell = SettingTableViewCell::create();
  cell->nameLabel()->setText(
      sections_.at(static_cast<std::size_t>(path.section)).at(static_cast<std::size_t>(path.row)));
  const bool cache = path.section == kCacheSection;
  // Set both ways, since a reused cell may have served a row of the other kind.
  cell->userIdLabel()->setHidden(!cache);
  if (cache) {
    cell->userIdLabel()->setText(cacheText_);
    // Remembered so that a new size can be shown without reloading the table; the weak pointer
    // leaves the label's lifetime to its cell.
    lbData_ = cell->userIdLabel();
  }
  return cell;
}

std::optional<double> SettingViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

std::optional<double> SettingViewController::heightForHeaderInSection(ui::TableView&, int) { return kHeaderHeight; }

std::optional<double> SettingViewController::heightForFooterInSection(ui::TableView&, int section) {
  return section == kAboutSection ? kLogoutFooterHeight : kFooterHeight;
}

std::shared_ptr<ui::View> SettingViewController::viewForFooterInSection(ui::TableView&, int section) {
  if (section != kAboutSection) return nullptr;
  const double width = ui::Screen::main().bounds().size.width;
  auto footer = ui::View::create({0, 0, width, kLogoutFooterHeight});
  footer->setBackgroundColor(ui::Color::clearColor());
  auto button = ui::Button::create(ui::Button::Type::Custom, logoutFrame(width));
  button->setTitle(settingTexts::kLogoutTitle, ui::Control::Normal);
  button->setTitleColor(ui::Color::rgba(0.2, 0.2, 0.1993, 1), ui::Control::Normal);
  button->setBackgroundImage(ui::Image::named(kLogoutImage), ui::Control::Normal);
  button->addTarget(selfAs<SettingViewController>(), &SettingViewController::logout, ui::Control::TouchUpInside);
  footer->addSubview(button);
  return footer;
}

void SettingViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  // Ends the highlight at once, so the row is not still selected when the user comes back.
  table.deselectRowAtIndexPath(path, true);
  // Without a navigation controller the pushing rows do nothing; feedback is presented over this
  // screen and does not need one.
  auto navigation = navigationController();
  switch (path.section) {
    case kAccountSection:
      if (navigation) navigation->pushViewController(AccountScreens::accountSecurity(), true);
      return;
    case kMessageSection:
      if (navigation) navigation->pushViewController(MessagingScreens::messageSetting(), true);
      return;
    case kCacheSection: return clearMememary();
    case kFeedbackSection:
      services::Analytics::shared()->event("feedback");
      presentViewController(services::Feedback::shared()->feedbackViewController(), true);
      return;
    case kAboutSection:
      if (navigation) navigation->pushViewController(AllocDeallocViewController::create<AboutMeViewController>(), true);
      return;
    default: return;
  }
}

// The size is taken before clear(), as afterwards the old figure could not be shown. When clearing
// fails that figure stays in the row; when it succeeds it is replaced after half a second by the
// fixed zero text, without measuring again.
void SettingViewController::clearMememary() {
  cacheText_ = CacheClearer::sizeText(CacheClearer::pictureCacheSize());
  if (auto label = lbData_.lock()) label->setText(cacheText_);
  if (!CacheClearer::clear()) {
    HudHelper::showError(settingTexts::kClearFailedText);
    base::dispatch::after(kMessageSeconds, [] { HudHelper::hideHUD(); });
    return;
  }
  HudHelper::showSuccess(settingTexts::kClearedText);
  std::weak_ptr<SettingViewController> weak = weakSelf<SettingViewController>();
  base::dispatch::after(kMessageSeconds, [weak] {
    // Hidden before the screen is looked up, so the message goes away even if the screen was
    // closed within the half second.
    HudHelper::hideHUD();
    auto self = weak.lock();
    if (!self) return;
    self->cacheText_ = kZeroSize;
    self->tbSetting_->reloadData();
  });
}

void SettingViewController::logout() {
  std::weak_ptr<SettingViewController> weak = weakSelf<SettingViewController>();
  AccountSession::confirmLogOut([weak] {
    auto self = weak.lock();
    if (!self) return;
    auto ended = [weak] {
      if (auto self = weak.lock()) self->removeLoading();
    };
    // On false the method stops here: no exit event is counted and no loading indicator is shown.
    // Otherwise the indicator stays until AccountSession calls ended, which takes it away if the
    // screen still exists.
    if (!AccountSession::logOut(ended)) return;
    services::Analytics::shared()->event("exit");
    self->addLoading();
  });
}
