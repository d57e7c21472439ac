/*
 * Shows a doctor's page made of a header from the account record, a grouped table from a network
 * reply and a side drawer with two actions. viewDidLoad builds the views first and then calls
 * loadUserInfo and loadData, which write into them. An accepted reply replaces info_ and arrAll_
 * together; the table methods look up arrAll_ to learn what a section index shows and take the
 * rows from info_. Sizes come from viewDidLayoutSubviews, which lets drawer_ lay out homeView_ and
 * then fits the header, bar and table to its width.
 */
#include "Mine/StationViewController.h"

#include <cstdio>
#include <initializer_list>

#include "Account/DoctorIdenTool.h"
#include "Mine/MineApi.h"
#include "Mine/MineTexts.h"
#include "Mine/OtherStationController.h"
#include "Mine/StationCell.h"
#include "Tool/HudHelper.h"
#include "Tool/NSStringExtension.h"
#include "Tool/UIBarButtonItemZV.h"
#include "Tool/UIColorExtension.h"
#include "base/Dispatch.h"
#include "base/Value.h"
#include "services/Share.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Device.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {

namespace stationTexts = MineTexts::Station;

constexpr double kInfoHeight = 80;
constexpr double kBarHeight = 40;
constexpr double kAvatarSide = 60;
constexpr double kTextLeft = 88;
constexpr double kLabelGap = 20;
constexpr double kDrawerWidth = 130;
constexpr double kDrawerButtonHeight = 50;
constexpr double kSectionHeader = 35;
constexpr double kServiceRow = 72;
constexpr double kOtherRow = 44;
// Just above zero so that no visible gap follows a section; in a UIKit grouped table a footer
// height of 0 means the default footer.
constexpr double kFooter = 0.001;
constexpr double kMessageSeconds = 0.5;
constexpr const char* kDefaultAvatar = "icon_default";
constexpr const char* kDefaultShareIcon = "default_share_icon";

// Text that does not parse as a colour gives black, so callers can use the result without a check.
ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::blackColor()); }

// The label comes without a frame or text; the caller has to set both before anything shows.
std::shared_ptr<ui::Label> label(double size, const char* color) {
  auto made = ui::Label::create();
  made->setFont(ui::Font::systemFont(size));
  made->setTextColor(hex(color));
  return made;
}

double screenWidth() { return ui::Screen::main().bounds().size.width; }

// The text is measured inside a box one screen wide and 999 high, so a very long name is measured
// within the screen's width. The helper returns a whole size, of which the width is used.
double measuredWidth(const std::string& text, double size) {
  return NSStringExtension::heightForString(text, {screenWidth(), 999}, ui::Font::systemFont(size)).width();
}

void showBriefError(const char* text) {
  HudHelper::showError(text);
  base::dispatch::after(kMessageSeconds, [] { HudHelper::hideHUD(); });
}

}  // namespace

// The gaps depend on what is present. With hospital A, department B and link L the result is
// prefix, A, two spaces, prefix, B, two spaces, L; without B a single space stands between A and
// L; with neither it is the link alone.
std::string StationViewController::shareText(const std::string& hospital, const std::string& department,
                                             const std::string& link) {
  std::string text;
  if (!hospital.empty()) {
    text += stationTexts::kHospitalPrefix;
    text += hospital;
    text += department.empty() ? " " : "  ";
  }
  if (!department.empty()) {
    text += stationTexts::kDepartmentPrefix;
    text += department;
    text += "  ";
  }
  text += link;
  return text;
}

// The order matters: homeView_ has to exist before buildHeader adds to it, and the drawer joins
// the root view after homeView_ so that it lies on top.
void StationViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  // Read before the header is filled; loadUserInfo and shareAction both work from this member.
  userInfo_ = DoctorInfo::doctorInfo();
  auto self = selfAs<StationViewController>();
  auto root = view();
  root->setBackgroundColor(ui::Color::whiteColor());
  drawer_.width = kDrawerWidth;
  drawer_.contentLeading = ui::LayoutConstraint::create(root);
  drawer_.contentTrailing = ui::LayoutConstraint::create(root);
  homeView_ = ui::View::create(root->bounds());
  root->addSubview(homeView_);
  buildHeader();
  tableView_ = ui::TableView::create({}, ui::TableView::Style::Grouped);
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  homeView_->addSubview(tableView_);
  buildDrawer();
  // For the value 3 the bar is dropped. Resetting the pointer matters as much as removing the
  // view, since viewDidLayoutSubviews tests it. The labels and the star view stay alive as
  // members, so loadUserInfo can still write to them.
  if (DoctorIdenTool::doctorOrStudent() == 3) {
    buttomView_->removeFromSuperview();
    buttomView_.reset();
  }
  navigationItem()->setRightBarButtonItem(
      UIBarButtonItemZV::itemWithNorImage("more_add_normal", "more_add_selected", self,
                                          &StationViewController::drawerApperAction));
  loadUserInfo();
  // The header, bar and table were created without frames, so one layout pass is run by hand
  // before the data is requested.
  viewDidLayoutSubviews();
  loadData();
}

// Creates the header and the bar below it. The containers get their frames in
// viewDidLayoutSubviews, and the four text labels in loadUserInfo, because their places depend on
// the measured text.
void StationViewController::buildHeader() {
  infoView_ = ui::View::create();
  infoView_->setBackgroundColor(hex("#0dc3ce"));
  avatar_ = ui::ImageView::create();
  avatar_->setFrame({16, 10, kAvatarSide, kAvatarSide});
  avatar_->setCornerRadius(5);
  avatar_->setBorderWidth(0.5);
  avatar_->setBorderColor(ui::Color::whiteColor());
  // Without clipping, the image would be drawn past the rounded corners.
  avatar_->setClipsToBounds(true);
  lbName_ = label(14, "#ffffff");
  lbPosition_ = label(13, "#ffffff");
  lbOffice_ = label(13, "#ffffff");
  lbHospital_ = label(13, "#ffffff");
  // The element type is spelled out because the list mixes image view and label pointers, from
  // which no common type could be deduced.
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{avatar_, lbName_, lbPosition_, lbOffice_, lbHospital_})
    infoView_->addSubview(view);
  homeView_->addSubview(infoView_);

  buttomView_ = ui::View::create();
  buttomView_->setBackgroundColor(ui::Color::whiteColor());
  auto caption = label(13, "#999999");
  caption->setText(stationTexts::kPatientsCaption);
  caption->setFrame({16, 0, 50, kBarHeight});
  lbPatients_ = label(15, "#333333");
  lbPatients_->setFrame({66, 0, 80, kBarHeight});
  starView_ = ui::View::create();
  lbScore_ = label(18, "#ff9c00");
  lbScore_->setFont(ui::Font::named("Helvetica-Bold", 18));
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{caption, lbPatients_, starView_, lbScore_})
    buttomView_->addSubview(view);
  homeView_->addSubview(buttomView_);
}

// The drawer starts hidden, with its left edge on the root view's right edge, until
// drawerApperAction opens it.
void StationViewController::buildDrawer() {
  auto root = view();
  auto self = selfAs<StationViewController>();
  drawer_.drawerTrailing = ui::LayoutConstraint::create(root, -kDrawerWidth);
  drawer_.drawer = ui::View::create({root->bounds().width(), 0, kDrawerWidth, root->bounds().height()});
  drawer_.drawer->setBackgroundColor(ui::Color::rgb255(51, 51, 51));
  drawer_.drawer->setHidden(true);
  root->addSubview(drawer_.drawer);
  // Each title is paired with its handler, so another entry needs one more row here. The tops run
  // from 20 in steps of 50: 20, then 70.
  const std::pair<const char*, void (StationViewController::*)()> buttons[] = {
      {stationTexts::kFixInfoTitle, &StationViewController::fixInfoAction},
      {stationTexts::kShareTitle, &StationViewController::shareAction}};
  double top = 20;
  for (const auto& [title, action] : buttons) {
    drawer_.addItem(title, top, kDrawerButtonHeight)->addTarget(self, action, ui::Control::TouchUpInside);
    top += kDrawerButtonHeight;
  }
}

void StationViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // A layout pass may come before viewDidLoad has built anything, and the code below dereferences
  // the views.
  if (!homeView_) return;
  const ui::Rect bounds = view()->bounds();
  drawer_.layout(bounds, *homeView_);
  // Taken after the drawer has laid out homeView_, so the content follows that view and not the
  // screen.
  const double width = homeView_->bounds().width();
  infoView_->setFrame({0, 0, width, kInfoHeight});
  if (buttomView_) {
    buttomView_->setFrame({0, kInfoHeight, width, kBarHeight});
    // On a width of 320 the stars span 120 to 220 and the score starts at 220, so the two meet
    // without overlapping. Moving one means moving the other.
    starView_->setFrame({width / 2 - 40, 0, 100, kBarHeight});
    lbScore_->setFrame({width / 2 + 60, 0, 60, kBarHeight});
  }
  const double tableTop = kInfoHeight + kBarHeight;
  // The table starts at 80 + 40 = 120; a view shorter than that gives a height of 0 instead of a
  // negative one.
  tableView_->setFrame({0, tableTop, width, std::max(0.0, bounds.height() - tableTop)});
}

// Fills the header from userInfo_ and then places the labels. Text has to be set before the
// measuring at the end, which reads it back from the labels.
void StationViewController::loadUserInfo() {
  avatarLoader_.setImageWithURL(avatar_, userInfo_.photo, ui::Image::named(kDefaultAvatar), {kAvatarSide, kAvatarSide});
  auto orNotFilled = [](const std::string& text) {
    return text.empty() ? std::string(stationTexts::kNotFilled) : text;
  };
  lbName_->setText(orNotFilled(userInfo_.realname));
  lbOffice_->setText(orNotFilled(userInfo_.subjectName));
  lbPosition_->setText(orNotFilled(userInfo_.job));
  lbHospital_->setText(orNotFilled(userInfo_.hospital));
  // A count that reads as 0 is shown as a plain "0"; otherwise the text is shown as it stands.
  lbPatients_->setText(base::intValue(userInfo_.h_num) == 0 ? std::string("0") : userInfo_.h_num);
  char score[32];
  // The buffer's size bounds the output, so a longer result is cut to 31 characters and still ends
  // properly.
  std::snprintf(score, sizeof score, stationTexts::kScoreFormat, userInfo_.stat);
  lbScore_->setText(score);
  StationCell::addStars(*starView_, userInfo_.stat, 16, 14, "orange_white_star", "white_star");
  // The widths are measured on what the labels show, "未填写" included.
  const double nameWidth = measuredWidth(lbName_->text(), 14);
  const double officeWidth = measuredWidth(lbOffice_->text(), 13);
  // The second label on each line starts where the measured first one ends plus a gap: a name 42
  // wide puts the position at 88 + 42 + 20 = 150. The font sizes measured, 14 and 13, must stay
  // those given in buildHeader.
  lbName_->setFrame({kTextLeft, 14, nameWidth, 20});
  lbPosition_->setFrame({kTextLeft + nameWidth + kLabelGap, 14, 120, 20});
  lbOffice_->setFrame({kTextLeft, 44, officeWidth, 18});
  lbHospital_->setFrame({kTextLeft + officeWidth + kLabelGap, 44, 200, 18});
}

// The request holds the page weakly, so an answer that arrives after the page is gone is dropped.
// The loading sign is removed before the outcome is looked at, which covers both error exits.
void StationViewController::loadData() {
  addLoading();
  std::weak_ptr<StationViewController> weak = weakSelf<StationViewController>();
  MineApi::stationInfo([weak](const ApiAnswer<StationInfo>& answer) {
    auto self = weak.lock();
    if (!self) return;
    self->removeLoading();
    // Both error exits leave info_ and arrAll_ untouched, so the table keeps what it showed
    // before.
    if (answer.isFailed()) return showBriefError(stationTexts::kNetworkFailureText);
    if (!answer.isAccepted()) return showBriefError(stationTexts::kRefusedText);
    self->info_ = answer.value();
    // Icons go by row position; a service beyond the end of kIconNames gets an empty name instead
    // of a read past the array.
    for (std::size_t i = 0; i < self->info_.clinic.size(); ++i)
      self->info_.clinic[i].iconName = i < std::size(kIconNames) ? kIconNames[i] : "";
    // The order here is the order on screen. The first two sections appear even without services,
    // while the reviews section, header included, is left out when there are none.
    self->arrAll_ = {Section::Introduction, Section::Services};
    if (!self->info_.grade.empty()) self->arrAll_.push_back(Section::Reviews);
    // Comes last because the reload makes the table ask for counts and cells, which are read from
    // info_ and arrAll_.
    self->tableView_->reloadData();
  });
}

// MARK: - Drawer

void StationViewController::drawerApperAction() {
  // The same bar button opens and closes the drawer.
  if (drawer_.isOpen()) return closeDrawer(true);
  std::weak_ptr<StationViewController> weak = weakSelf<StationViewController>();
  // The drawer belongs to this page, so a strong reference in its callback could keep the page
  // alive through its own member.
  drawer_.open(view(), true, [weak] {
    if (auto self = weak.lock()) self->closeDrawer(true);
  });
}

void StationViewController::closeDrawer(bool animated) { drawer_.close(view(), animated); }

// An open drawer is closed at once, without animation, before the base class handles the return.
void StationViewController::comeBack() {
  if (drawer_.isOpen()) closeDrawer(false);
  BasicViewController::comeBack();
}

void StationViewController::fixInfoAction() {
  if (auto navigation = navigationController())
    navigation->pushViewController(AllocDeallocViewController::create<OtherStationController>(), true);
}

// Shares the avatar as currently displayed, or the default icon when the view holds no image yet.
// The link is part of the text as well as of the data set per target.
void StationViewController::shareAction() {
  const std::string link = MineApi::nameCardLink();
  std::shared_ptr<const ui::Image> image = avatar_->image();
  if (!image) image = ui::Image::named(kDefaultShareIcon);
  const std::string text = shareText(userInfo_.hospital, userInfo_.subjectName, link);
  auto share = services::Share::shared();
  share->presentShareSheet(selfAs<StationViewController>(), share->appKey(), {text, image, {}, {}},
                           {services::Share::kWechatSession, services::Share::kWechatTimeline, services::Share::kQQ,
                            services::Share::kQzone, services::Share::kSina},
                           weakSelf<StationViewController>());
  // Four of the five targets get their own title and link. kSina is not among them and has the
  // link from the end of the shared text.
  const std::string title = userInfo_.realname + stationTexts::kShareTitleSuffix;
  for (const char* target : {services::Share::kQQ, services::Share::kQzone, services::Share::kWechatSession,
                             services::Share::kWechatTimeline})
    share->setTargetData(target, title, link);
}

// MARK: - Table

int StationViewController::numberOfSections(ui::TableView&) { return static_cast<int>(arrAll_.size()); }

int StationViewController::numberOfRowsInSection(ui::TableView&, int section) {
  // Before the first accepted reply arrAll_ is empty, so no index is valid and the answer is 0.
  if (section < 0 || static_cast<std::size_t>(section) >= arrAll_.size()) return 0;
  switch (arrAll_[static_cast<std::size_t>(section)]) {
    case Section::Introduction: return 1;
    case Section::Services: return static_cast<int>(info_.clinic.size());
    case Section::Reviews: return static_cast<int>(info_.grade.size());
  }
  return 0;
}

// The section decides the cell layout, and each layout has its own setter, so the pair must match.
// An index out of range throws from at() instead of reading past the vectors.
std::shared_ptr<ui::TableViewCell> StationViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& path) {
  const auto row = static_cast<std::size_t>(path.row);
  switch (arrAll_.at(static_cast<std::size_t>(path.section))) {
    case Section::Introduction: {
      auto cell = StationCell::skillCellWithTableView(table);
      cell->setSpecialityModel(info_.speciality);
      return cell;
    }
    case Section::Services: {
      auto cell = StationCell::normalCellWithTableView(table);
      cell->setStationModel(info_.clinic.at(row));
      return cell;
    }
    case Section::Reviews: {
      auto cell = StationCell::commandCellWithTableView(table);
      cell->setStationCommentModel(info_.grade.at(row));
      return cell;
    }
  }
  return nullptr;
}

// Heights must agree with what the cells draw: the introduction and the reviews are measured from
// the same text the cells receive, while services have a fixed height.
std::optional<double> StationViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  const double width = screenWidth();
  switch (arrAll_.at(static_cast<std::size_t>(path.section))) {
    case Section::Introduction: return StationCell::getSpecialHeightForCell(info_.speciality.synopsis, width);
    case Section::Services: return kServiceRow;
    case Section::Reviews:
      // The system version is passed on because the width of a review's text depends on it.
      return StationCell::getCommandHeightForCell(info_.grade.at(static_cast<std::size_t>(path.row)).g_cons, width,
                                                  ui::Device::current().systemVersionNumber());
  }
  return kOtherRow;
}

std::optional<double> StationViewController::heightForHeaderInSection(ui::TableView&, int) { return kSectionHeader; }
std::optional<double> StationViewController::heightForFooterInSection(ui::TableView&, int) { return kFooter; }

std::shared_ptr<ui::View> StationViewController::viewForHeaderInSection(ui::TableView&, int section) {
  // Indexed by the Section value and not by the place in the table, so the titles must stay in the
  // enum's order.
  static const char* const kTitles[] = {stationTexts::kIntroductionTitle, stationTexts::kServicesTitle,
                                        stationTexts::kReviewsTitle};
  auto header = ui::View::create({0, 0, screenWidth(), kSectionHeader});
  header->setBackgroundColor(hex("#f8f8f8"));
  auto title = label(13, "#0dc3ce");
  title->setFrame({16, 0, 100, kSectionHeader});
  title->setText(kTitles[static_cast<int>(arrAll_.at(static_cast<std::size_t>(section)))]);
  header->addSubview(title);
  return header;
}

// Rows lead nowhere; the highlight is just taken off again.
void StationViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
}
