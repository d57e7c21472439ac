/*
 * Runs the root screen of the My tab: a header about the user, two optional strips, a grouped menu
 * and the daily sign-in card. Each appearance reads the stored identity and records again, and
 * drawRows then rebuilds the menu, fills the header and reloads the table; an answer from the
 * network leads to the same drawing. Two codes, identifyState_ and identified_, decide what is
 * shown and opened. The strips' flags must be set before a layout pass, because
 * viewDidLayoutSubviews turns them into frames. The sign-in card is placed in the window, not in
 * this view.
 */
#include "Mine/MineViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Account/AccountScreens.h"
#include "Account/DoctorIdenTool.h"
#include "Circle/CircleScreens.h"
#include "Clinic/ClinicScreens.h"
#include "Literature/LiteratureScreens.h"
#include "Mine/ExpertWalletViewController.h"
#include "Mine/IconCell.h"
#include "Mine/MineApi.h"
#include "Mine/MineTexts.h"
#include "Mine/MySourceController.h"
#include "Mine/MyWalletController.h"
#include "Mine/ProfileViewController.h"
#include "Mine/SendMoneyController.h"
#include "Mine/SettingViewController.h"
#include "Mine/SignView.h"
#include "Mine/StationViewController.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/BadgeValueButton.h"
#include "Tool/HudHelper.h"
#include "Tool/ToolKeys.h"
#include "Tool/UIBarButtonItemZV.h"
#include "Tool/UIColorExtension.h"
#include "base/Dispatch.h"
#include "base/Text.h"
#include "base/UserDefaults.h"
#include "base/Value.h"
#include "services/Analytics.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RemoteImage.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextMeasure.h"
#include "ui/Window.h"

namespace {

namespace mineTexts = MineTexts::Mine;

constexpr const char* kDefaultAvatar = "icon_default";
constexpr const char* kStoredAvatarLabel = "the doctor's stored avatar";
constexpr const char* kWideHeaderBackground = "icon_profile_plus_bg";
constexpr const char* kSignNotNormal = "sign_not_normal";
constexpr const char* kSignNotHighlight = "sign_not_highlight";
constexpr const char* kSignInNormal = "sign_in_normal";
constexpr const char* kSignInHighlight = "sign_in_hightlight";
constexpr const char* kSignBackground = "signIn_big_bg";
constexpr const char* kOrangeStar = "orange_star";
constexpr const char* kHalfStar = "orange_white_star";
constexpr const char* kWhiteStar = "white_star";
constexpr const char* kSignedColour = "#999999";
constexpr const char* kUnsignedColour = "#f4b311";

constexpr double kMessageSeconds = 0.5;
constexpr double kStripSeconds = 0.5;
constexpr double kCardSeconds = 0.5;
constexpr double kRowHeight = 44;
constexpr double kSectionHeader = 16;
constexpr double kLastFooter = 50;
// Just above 0, so what visibly parts one section from the next is the 16-point header. The last
// section gets kLastFooter instead.
constexpr double kFooter = 0.00001;
constexpr double kAvatarSide = 70;
// Left edge of the header's texts: 15 of margin, 70 of avatar and 12 of gap make 97.
constexpr double kTextX = 15 + kAvatarSide + 12;
constexpr double kLoginButtonHeight = 30;
constexpr double kStarSide = 12;
constexpr double kPlusRiseY = 100;
// Compared for equality, so the background picture is added at a screen width of exactly 414 and
// at no other, wider ones included.
constexpr double kWideScreen = 414;
constexpr int kMineTab = 3;
// menuFor puts two groups before the invitation, hence index 2. When there is no invitation the
// settings have this index, so the index alone does not identify the row.
constexpr std::size_t kInvitationSection = 2;

// A value on the scale of DoctorIdenTool::backIden, which identifyState_ holds. The kinds below
// are on another scale, that of doctorOrStudent, held by identified_. Both are plain ints, so the
// compiler does not notice when one is compared with the other.
constexpr int kVisitorCode = DoctorIdenTool::kVisitor;
// Kinds of DoctorIdenTool::doctorOrStudent.
constexpr int kKindVisitor = 0;
constexpr int kKindStudent = 2;
constexpr int kKindExpertNotVerified = 4;
constexpr int kKindExpertSubmitted = 5;

// The picture's name, then the title. The title is also what openRow goes by, so it has to stay
// unique among these rows.
const MineModel kStation{"my_station", mineTexts::kStationTitle};
const MineModel kCertification{"my_certify", mineTexts::kCertifyTitle};
const MineModel kClinic{"my_clinic", mineTexts::kClinicTitle};
const MineModel kWallet{"my_wallet", mineTexts::kWalletTitle};
const MineModel kPoints{"my_score", mineTexts::kPointsTitle};
const MineModel kCollections{"my_collection", mineTexts::kCollectionsTitle};
const MineModel kDownloads{"my_loading", mineTexts::kDownloadsTitle};
const MineModel kCircle{"我的医圈.png", mineTexts::kCircleTitle};
const MineModel kInvitation{"yq_yqtb", mineTexts::kInvitationTitle};
const MineModel kSettings{"my_setting", mineTexts::kSettingsTitle};

// A colour text that cannot be read gives grey instead of an empty optional, so callers need no
// check.
ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::grayColor()); }

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, double size) {
  auto label = ui::Label::create(frame);
  label->setFont(ui::Font::systemFont(size));
  return label;
}

void setOrUnfilled(const std::shared_ptr<ui::Label>& label, const std::string& text) {
  label->setText(text.empty() ? mineTexts::kUnfilledText : text);
}

// The rating taken within what five stars show; what is no number counts as none.
double boundedStat(double stat) { return std::isfinite(stat) ? std::clamp(stat, 0.0, 5.0) : 0.0; }

void event(const char* name) { services::Analytics::shared()->event(name); }

}  // namespace

// The words on the certification row. A certified expert gets nullopt, which the row shows as
// blank. A code not listed, the visitor's among them, counts as not certified.
std::optional<std::string> MineViewController::certifyStatus(int identifyState) {
  switch (identifyState) {
    case DoctorIdenTool::kDoctorUnderReview:
    case DoctorIdenTool::kStudentUnderReview:
    case DoctorIdenTool::kExpertVerificationSubmitted: return "认证中";
    case DoctorIdenTool::kDoctorCertified:
    case DoctorIdenTool::kStudentCertified: return "已认证";
    case DoctorIdenTool::kStudentRefused: return "认证失败";
    case DoctorIdenTool::kExpertCertified: return std::nullopt;
    default: return "未认证";
  }
}

// Builds the menu from the codes alone, without touching the screen. A certified doctor gets
// groups of 3, 5, 1 and 1 rows. A certified student gets 1, 4 and 1: no station, clinic, wallet or
// invitation.
std::vector<MineGroupModel> MineViewController::menuFor(int identifyState, int identified, int freshCode) {
  std::vector<MineGroupModel> groups;
  MineGroupModel first;
  // Visitors see the station row as well, although didSelectRowAtIndexPath answers their touch
  // with the request to log in.
  const bool stationed = identifyState == kVisitorCode || identifyState == DoctorIdenTool::kDoctorCertified ||
                         identifyState == DoctorIdenTool::kExpertCertified;
  if (stationed) first.items.push_back(kStation);
  first.items.push_back(kCertification);
  if (identified != kKindStudent) first.items.push_back(kClinic);
  groups.push_back(std::move(first));

  MineGroupModel second;
  // Two scales are mixed on purpose here: students and experts still to be verified are told by
  // their kind, doctors still to be certified by their state. Whoever matches neither list, a
  // visitor included, sees the wallet.
  const bool walletless = identified == kKindStudent || identified == kKindExpertNotVerified ||
                          identified == kKindExpertSubmitted || identifyState == DoctorIdenTool::kDoctorUnderReview ||
                          identifyState == DoctorIdenTool::kDoctorNotCertified;
  if (!walletless) second.items.push_back(kWallet);
  for (const MineModel& row : {kPoints, kCollections, kDownloads, kCircle}) second.items.push_back(row);
  groups.push_back(std::move(second));

  // Must stay the third group, after the two above and before the settings, because
  // kInvitationSection counts on it.
  if (freshCode == DoctorIdenTool::kDoctorCertified || freshCode == kVisitorCode) groups.push_back({{kInvitation}});
  groups.push_back({{kSettings}});
  return groups;
}

// Which separators a row gets, as type numbers for the line tool. In the first two sections a
// group of three rows gets {0}, {1} and {2}, and a single row, being first and last at once, gets
// {0, 2}. Section 2 is the invitation, or the settings when there is no invitation. Later sections
// get an empty list.
std::vector<int> MineViewController::lineTypes(int section, int row, int rows) {
  std::vector<int> types;
  if (section < 2) {
    if (row == 0) types.push_back(0);
    // Type 2 draws the indented top line of type 1 itself, and the bottom line.
    if (row == rows - 1)
      types.push_back(2);
    else if (row > 0)
      types.push_back(1);
  } else if (section == 2) {
    types.push_back(3);
  }
  return types;
}

std::array<std::string, 5> MineViewController::starImages(double stat) {
  // Bounding has to come before the cast: converting NaN, or a number too large for an int, is
  // undefined behaviour.
  stat = boundedStat(stat);
  const int whole = static_cast<int>(stat);
  std::array<std::string, 5> stars;
  for (int i = 0; i < 5; ++i)
    stars[static_cast<std::size_t>(i)] = i < whole ? kOrangeStar : (i == whole && stat > whole ? kHalfStar : kWhiteStar);
  return stars;
}

std::string MineViewController::ratingText(double stat) {
  char text[32];
  std::snprintf(text, sizeof text, mineTexts::kRatingFormat, boundedStat(stat));
  return text;
}

// Long names get a fixed width, so that they cannot push the hospital off the line. The length
// counts UTF-16 units, so a common Chinese character counts as 1 and not as its three UTF-8 bytes.
// The measuring font must stay the 13-point one of doctorIDLabel_.
double MineViewController::departmentWidth(const std::string& text) {
  if (base::text::utf16Length(text) >= kLongDepartment) return kLongDepartmentWidth;
  return ui::TextMeasure::sizeWithFont(text, ui::Font::systemFont(13)).width;
}

void MineViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  // The content is laid out from the navigation bar down.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  event("mine");
  identifyState_ = DoctorIdenTool::backIden();
  identified_ = DoctorIdenTool::doctorOrStudent();
  iconChange_ = false;
  // False makes the first viewWillAppear choose the strips. Until then the tip counts as shown,
  // which matches the frames buildLayout gives.
  isAnimation_ = false;
  isTipShow_ = true;
  navigationItem()->setLeftBarButtonItem(nullptr);
  buildLayout();
  // Drawn as not signed in until loadSignData brings the real answer.
  setSignButton(false);
  // A visitor has no record to load. Skipping the request also skips the loadSignData that follows
  // it, which would greet a visitor with the log-in message.
  if (identified_ != kKindVisitor) loadInfo();
}

void MineViewController::buildLayout() {
  auto root = view();
  root->setBackgroundColor(ui::Color::rgb255(240, 240, 240));
  const double width = root->bounds().size.width;
  auto self = selfAs<MineViewController>();

  tipView_ = ui::View::create({0, 0, width, kTipHeight});
  tipView_->setBackgroundColor(hex("#fff6e0"));
  auto tip = makeLabel({15, 0, width - 30, kTipHeight}, 12);
  tip->setTextColor(hex("#f4b311"));
  tip->setText(mineTexts::kTipText);
  tipView_->addSubview(tip);
  root->addSubview(tipView_);

  // The frames given here are starting values: viewDidLayoutSubviews sets those of the strips, the
  // header and the table again from the flags.
  infoView_ = ui::View::create({0, kTipHeight, width, kHeaderHeight});
  infoView_->setBackgroundColor(ui::Color::whiteColor());
  infoView_->setAccessibilityLabel(mineTexts::kHeaderLabel);
  auto tap = ui::TapGestureRecognizer::create();
  tap->addTarget(self, &MineViewController::fillInfoAction);
  infoView_->addGestureRecognizer(tap);
  root->addSubview(infoView_);

  if (ui::Screen::main().bounds().size.width == kWideScreen) {
    // Added before the avatar and the labels, so it lies beneath them.
    auto background = ui::ImageView::create(ui::Image::named(kWideHeaderBackground));
    background->setFrame({0, 0, width, kHeaderHeight});
    infoView_->addSubview(background);
  }

  userIcon_ = ui::ImageView::create({15, 15, kAvatarSide, kAvatarSide});
  userIcon_->setCornerRadius(5);
  userIcon_->setBorderWidth(0.5);
  userIcon_->setBorderColor(ui::Color::whiteColor());
  userIcon_->setClipsToBounds(true);
  userIcon_->setImage(ui::Image::named(kDefaultAvatar));
  infoView_->addSubview(userIcon_);

  // The labels in the second column are sized to end 15 points before the right edge: 97 + 130 is
  // 227, and the width less 242 reaches the width less 15. setUserInfo moves them later and keeps
  // that margin.
  nameLabel_ = makeLabel({kTextX, 18, 120, 20}, 14);
  positionLabel_ = makeLabel({kTextX + 130, 18, width - kTextX - 145, 20}, 13);
  doctorIDLabel_ = makeLabel({kTextX, 42, 100, 18}, 13);
  hospitalLabel_ = makeLabel({kTextX + 110, 42, width - kTextX - 125, 18}, 13);
  // Lies over the name's place. hiddenOrNot shows either this prompt or the name, not both.
  whoLabel_ = makeLabel({kTextX, 20, width - kTextX - 15, 20}, 14);
  for (auto& label : {nameLabel_, positionLabel_, doctorIDLabel_, hospitalLabel_, whoLabel_}) {
    label->setText("");
    infoView_->addSubview(label);
  }

  // Under the prompt and clear of the header's middle, where a finger or a screen reader
  // touches the header itself.
  loginRegisterBtn_ =
      ui::Button::create(ui::Button::Type::Custom, {kTextX, kHeaderHeight / 2 + 6, 100, kLoginButtonHeight});
  loginRegisterBtn_->setTitle(mineTexts::kLoginTitle, ui::Control::Normal);
  loginRegisterBtn_->setTitleColor(ui::Color::rgb255(13, 195, 206), ui::Control::Normal);
  loginRegisterBtn_->addTarget(self, &MineViewController::loginOrRegisterAction, ui::Control::TouchUpInside);
  infoView_->addSubview(loginRegisterBtn_);

  buildCommentView(width);

  tbMine_ = ui::TableView::create({0, kTipHeight + kHeaderHeight, width, 0}, ui::TableView::Style::Grouped);
  tbMine_->setDataSource(self);
  tbMine_->setDelegate(self);
  root->addSubview(tbMine_);
}

// Patient count on the left half, rating on the right. It starts hidden, and its real position
// comes from viewDidLayoutSubviews.
void MineViewController::buildCommentView(double width) {
  commentView_ = ui::View::create({0, 0, width, kCommentHeight});
  commentView_->setBackgroundColor(ui::Color::whiteColor());
  commentView_->setHidden(true);
  const double half = width / 2;
  auto countCaption = makeLabel({0, 8, half, 18}, 13);
  countCaption->setText(mineTexts::kPatientCountCaption);
  lbPatientCount_ = makeLabel({0, 28, half, 20}, 15);
  auto ratingCaption = makeLabel({half, 8, half, 18}, 13);
  ratingCaption->setText(mineTexts::kRatingCaption);
  for (auto& label : {countCaption, lbPatientCount_, ratingCaption}) {
    label->setTextAlignment(ui::TextAlignment::Center);
    commentView_->addSubview(label);
  }
  // Five stars 17 points apart, starting at 16, end at 16 + 4 * 17 + 12 = 96, which fits the width
  // of 100. The score's label begins right after it.
  starView_ = ui::View::create({half, 14, 100, kStarSide + 14});
  lbSource_ = makeLabel({half + 100, 26, half - 100, 22}, 18);
  lbSource_->setFont(ui::Font::named("Helvetica-Bold", 18));
  commentView_->addSubview(starView_);
  commentView_->addSubview(lbSource_);
  view()->addSubview(commentView_);
}

void MineViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  identified_ = DoctorIdenTool::doctorOrStudent();
  identifyState_ = DoctorIdenTool::backIden();
  // The records are read afresh on each appearance, because the screens opened from here can
  // change them.
  doctorInfo_ = DoctorInfo::doctorInfo();
  personalInfo_ = PersonalInfo::personalInfo();
  // isAnimation_ remembers that the strips have been chosen. The certification screens write it
  // too, through certifyViewController or the resume callback: false makes the next appearance
  // choose again, true leaves the strips as they are.
  if (!isAnimation_ || identifyState_ != DoctorIdenTool::backIden()) {
    identifyState_ = DoctorIdenTool::backIden();
    identified_ = DoctorIdenTool::doctorOrStudent();
    const bool tip = identifyState_ == kVisitorCode || identifyState_ == DoctorIdenTool::kDoctorUnderReview ||
                     identifyState_ == DoctorIdenTool::kDoctorNotCertified || identified_ == kKindStudent;
    // Set before showTipView or hiddenTipView runs: those change only the view's visibility, and
    // the layout they start reads this flag.
    isTipShow_ = tip;
    if (tip)
      showTipView();
    else
      hiddenTipView();
    // Patient count and rating are for certified doctors; a certified expert does not get the
    // strip.
    if (identifyState_ == DoctorIdenTool::kDoctorCertified)
      showCommentView();
    else
      hiddenCommentView();
    isAnimation_ = true;
  }
  drawRows();
}

// loadData has to come before reloadData, since the table's callbacks index doctorGroups_ and
// would otherwise serve the old menu.
void MineViewController::drawRows() {
  loadData();
  setUserInfo();
  hiddenOrNot();
  tbMine_->reloadData();
}

// Stacks the tip, the header, the comment strip and the table from top to bottom. A strip that is
// off takes no height, so everything below moves up. The table gets what is left, and never a
// negative height on a very low view.
void MineViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  const auto bounds = view()->bounds();
  const double tipBottom = isTipShow_ ? kTipHeight : 0;
  tipView_->setFrame({0, 0, bounds.size.width, kTipHeight});
  infoView_->setFrame({0, tipBottom, bounds.size.width, kHeaderHeight});
  const double headerBottom = tipBottom + kHeaderHeight;
  commentView_->setFrame({0, headerBottom, bounds.size.width, kCommentHeight});
  const double tableTop = headerBottom + (commentShown_ ? kCommentHeight : 0);
  tbMine_->setFrame({0, tableTop, bounds.size.width, std::max(0.0, bounds.size.height - tableTop)});
}

void MineViewController::showTipView() {
  tipView_->setHidden(false);
  relayStrips();
}

void MineViewController::hiddenTipView() {
  tipView_->setHidden(true);
  relayStrips();
}

// Marks the layout as stale and performs it inside the animation, so the frames set by
// viewDidLayoutSubviews glide to their places. Without setNeedsLayout, layoutIfNeeded could find
// nothing to do.
void MineViewController::relayStrips() {
  auto root = view();
  root->setNeedsLayout();
  ui::View::animate(kStripSeconds, [root] { root->layoutIfNeeded(); });
}

void MineViewController::showCommentView() {
  // The flag comes first because the layout below reads it. Unlike the tip, this strip is laid out
  // at once, without an animation of its own.
  commentShown_ = true;
  commentView_->setHidden(false);
  view()->setNeedsLayout();
  view()->layoutIfNeeded();
}

void MineViewController::hiddenCommentView() {
  commentShown_ = false;
  commentView_->setHidden(true);
  view()->setNeedsLayout();
  view()->layoutIfNeeded();
}

// Reads only the personal record again; doctorInfo_ stays as the last appearance read it.
void MineViewController::refresh() {
  personalInfo_ = PersonalInfo::personalInfo();
  drawRows();
}

void MineViewController::loadInfo() {
  std::weak_ptr<MineViewController> weak = weakSelf<MineViewController>();
  // A refusal or a failure shows nothing: the header is drawn from the stored records.
  AccountScreens::loadPersonalInfo([weak](const ApiAnswer<PersonalInfo>& answer) {
    // Saved before the screen is looked up, so the record is kept even if the screen has gone in
    // the meantime.
    if (answer.isAccepted()) answer.value().savePersonalInfo(answer.value());
    auto self = weak.lock();
    if (!self || !self->isViewLoaded()) return;
    self->refresh();
    // Asked for after the personal record has been answered, whether that answer was accepted or
    // not.
    self->loadSignData();
  });
}

void MineViewController::loadData() {
  doctorGroups_ = menuFor(identifyState_, identified_, DoctorIdenTool::backIden());
}

// Fills the header from the stored records, then fits the labels to their texts. A visitor's
// labels get no record, but still pass through the second part.
void MineViewController::setUserInfo() {
  if (identifyState_ != kVisitorCode) {
    // The avatar bytes kept on the phone come first. Without a pid they are not used, and the
    // photo's address is tried instead.
    const base::Bytes stored = doctorInfo_.pid.empty() ? base::Bytes() : PhotoZBar::photoZbar().iconData;
    if (!stored.empty()) {
      // What the header shows meanwhile stays: the default avatar, or the one shown before.
      userIcon_->setImageData(kStoredAvatarLabel, std::string(stored.begin(), stored.end()));
    } else if (!iconChange_ && !doctorInfo_.photo.empty()) {
      // Not reached once iconChange_ is set, so the service's photo does not replace one just
      // picked in the profile. The image view is held weakly because the load may outlast it, and
      // a load without a picture changes nothing.
      std::weak_ptr<ui::ImageView> icon = userIcon_;
      ui::RemoteImage::load(doctorInfo_.photo, {kAvatarSide, kAvatarSide}, [icon](std::shared_ptr<const ui::Image> image) {
        if (auto view = icon.lock(); view && image) view->setImage(image);
      });
    }
    if (identified_ == kKindStudent) {
      nameLabel_->setText(personalInfo_.realname);
      positionLabel_->setText(personalInfo_.profession);
      hospitalLabel_->setText(personalInfo_.school);
      // The same text as the position label, which hiddenOrNot hides for students, so the
      // profession appears once.
      doctorIDLabel_->setText(personalInfo_.profession);
    } else {
      lbPatientCount_->setText(doctorInfo_.h_num);
      lbSource_->setText(ratingText(doctorInfo_.stat));
      hospitalLabel_->setText(personalInfo_.hospital);
      nameLabel_->setText(personalInfo_.realname);
      positionLabel_->setText(personalInfo_.job);
      doctorIDLabel_->setText(doctorInfo_.subjectName);
      // This runs on every redraw; without the removal, new stars would pile up on the old ones.
      starView_->removeAllSubviews();
      const auto stars = starImages(doctorInfo_.stat);
      for (std::size_t i = 0; i < stars.size(); ++i) {
        auto star = ui::ImageView::create(ui::Image::named(stars[i]));
        star->setFrame({16 + 17.0 * static_cast<double>(i), 14, kStarSide, kStarSide});
        starView_->addSubview(star);
      }
    }
  }
  // Reads each label's text back, so it has to follow the filling above and precede the measuring
  // below.
  for (auto& label : {hospitalLabel_, nameLabel_, doctorIDLabel_, positionLabel_})
    setOrUnfilled(label, label->text());

  const double width = view()->bounds().size.width;
  // Measured in the 14-point font nameLabel_ uses; another size would cut the name or leave a gap.
  const double nameWidth =
      ui::TextMeasure::sizeWithFont(nameLabel_->text(), ui::Font::systemFont(14), {width, 999}, ui::LineBreakMode::WordWrap)
          .width;
  const double idWidth = departmentWidth(doctorIDLabel_->text());
  auto frame = nameLabel_->frame();
  nameLabel_->setFrame({frame.origin.x, frame.origin.y, nameWidth, frame.size.height});
  frame = positionLabel_->frame();
  // The position starts 20 points after the name and still ends 15 before the edge. With a width
  // of 375 and a name 42 wide, it starts at 159 and is 201 wide, ending at 360. A very long name
  // brings the width to 0, not below.
  positionLabel_->setFrame({kTextX + nameWidth + 20, frame.origin.y, std::max(0.0, width - kTextX - nameWidth - 35),
                            frame.size.height});
  frame = doctorIDLabel_->frame();
  doctorIDLabel_->setFrame({frame.origin.x, frame.origin.y, idWidth, frame.size.height});
  frame = hospitalLabel_->frame();
  hospitalLabel_->setFrame(
      {kTextX + idWidth + 20, frame.origin.y, std::max(0.0, width - kTextX - idWidth - 35), frame.size.height});
  view()->layoutIfNeeded();
}

// Three faces of the header: a visitor sees a prompt and the login button, a user without a name
// sees another prompt, and a named user sees the labels.
void MineViewController::hiddenOrNot() {
  const bool visitor = identifyState_ == kVisitorCode;
  const bool named = !visitor && !personalInfo_.realname.empty();
  const bool student = identified_ == kKindStudent;
  nameLabel_->setHidden(!named);
  doctorIDLabel_->setHidden(!named);
  hospitalLabel_->setHidden(!named);
  positionLabel_->setHidden(!named || student);
  loginRegisterBtn_->setHidden(!visitor);
  whoLabel_->setHidden(named);
  whoLabel_->setText(visitor ? mineTexts::kVisitorPrompt : mineTexts::kNoNamePrompt);
}

void MineViewController::showBriefly(const std::string& text, bool success) {
  if (success)
    HudHelper::showSuccess(text);
  else
    HudHelper::showError(text);
  // The HUD is hidden by this timer, half a second after the message appears; the caller does not
  // wait for it.
  base::dispatch::after(kMessageSeconds, [] { HudHelper::hideHUD(); });
}

void MineViewController::push(const std::shared_ptr<ui::ViewController>& screen) {
  // Without a navigation controller the touch has no effect.
  if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

void MineViewController::fillInfoAction() {
  if (identifyState_ == kVisitorCode) return showBriefly(mineTexts::kLoginFirstText, false);
  event("personalziliao");
  auto profile = AllocDeallocViewController::create<ProfileViewController>();
  profile->setIcon(userIcon_->image());
  std::weak_ptr<MineViewController> weak = weakSelf<MineViewController>();
  // The profile hands a newly picked photo back through this. iconChange_ then stops setUserInfo
  // from loading the older one over it, and is passed on when the profile is opened again.
  profile->setResumeBlock([weak](std::shared_ptr<const ui::Image> icon) {
    auto self = weak.lock();
    if (!self || !icon) return;
    self->iconChange_ = true;
    self->userIcon_->setImage(std::move(icon));
  });
  profile->setIconChange(iconChange_);
  profile->setPersonalInfo(personalInfo_);
  push(profile);
}

void MineViewController::loginOrRegisterAction() { push(AccountScreens::login()); }

// The certification form opened for an uncertified doctor reports here, since openCertification
// passes this screen to it. The table is reloaded with the menu as it stands; new codes are read
// on the next appearance.
void MineViewController::certifyViewController(CertifyViewController&, bool success) {
  isAnimation_ = success;
  tbMine_->reloadData();
}

int MineViewController::numberOfSections(ui::TableView&) { return static_cast<int>(doctorGroups_.size()); }

int MineViewController::numberOfRowsInSection(ui::TableView&, int section) {
  // at() throws when the section is out of range, so a table that is out of step with
  // doctorGroups_ fails at once instead of reading beyond it.
  return static_cast<int>(doctorGroups_.at(static_cast<std::size_t>(section)).items.size());
}

std::shared_ptr<ui::TableViewCell> MineViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                           const ui::IndexPath& path) {
  // The line tool replaces the lines a reused row had.
  auto cell = IconCell::noneCellWithTableView(table);
  const auto& items = doctorGroups_.at(static_cast<std::size_t>(path.section)).items;
  const MineModel& model = items.at(static_cast<std::size_t>(path.row));
  cell->setMineModel(model);
  // Cells are reused, so the icon and the status are set for each row, also to hide them;
  // otherwise a row could keep those of the row the cell showed before.
  cell->hotIconImageView()->setHidden(model.title != mineTexts::kInvitationTitle);
  cellLineTool_.addCellLines(*cell, lineTypes(path.section, path.row, static_cast<int>(items.size())));
  const bool certification = model.title == mineTexts::kCertifyTitle;
  cell->accessTitle()->setHidden(!certification);
  cell->accessTitle()->setText(certification ? certifyStatus(identifyState_).value_or("") : "");
  return cell;
}

std::optional<double> MineViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

std::optional<double> MineViewController::heightForHeaderInSection(ui::TableView&, int) { return kSectionHeader; }

std::optional<double> MineViewController::heightForFooterInSection(ui::TableView&, int section) {
  return section + 1 == static_cast<int>(doctorGroups_.size()) ? kLastFooter : kFooter;
}

void MineViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  // Visitors see the full menu, but each touch ends here, so openRow can assume a logged-in user.
  if (identifyState_ == kVisitorCode) return showBriefly(mineTexts::kLoginFirstText, false);
  // The invitation is recognised by its section and the certified state, because openRow has no
  // branch for its title.
  if (DoctorIdenTool::backIden() == DoctorIdenTool::kDoctorCertified &&
      static_cast<std::size_t>(path.section) == kInvitationSection) {
    auto invitation = AllocDeallocViewController::create<SendMoneyController>();
    invitation->setTitle(mineTexts::kInvitationTitle);
    push(invitation);
    return event("InviteMoney");
  }
  openRow(doctorGroups_.at(static_cast<std::size_t>(path.section)).items.at(static_cast<std::size_t>(path.row)));
}

// Chooses the screen by the row's title, not its position, because menuFor shifts the rows from
// one identity to another. A title it does not know does nothing.
void MineViewController::openRow(const MineModel& model) {
  const std::string& title = model.title;
  const bool student = identified_ == kKindStudent;
  if (title == mineTexts::kCertifyTitle) return openCertification();
  if (title == mineTexts::kClinicTitle) return openClinic(title);
  if (title == mineTexts::kStationTitle) {
    event("mystation");
    auto station = AllocDeallocViewController::create<StationViewController>();
    station->setTitle(title);
    return push(station);
  }
  if (title == mineTexts::kWalletTitle) {
    event("mywallet");
    // Experts have a wallet screen of their own, and it gets no title here.
    if (identifyState_ == DoctorIdenTool::kExpertCertified)
      return push(AllocDeallocViewController::create<ExpertWalletViewController>());
    auto wallet = AllocDeallocViewController::create<MyWalletController>();
    wallet->setTitle(title);
    return push(wallet);
  }
  if (title == mineTexts::kPointsTitle) {
    event("myscore");
    auto points = AllocDeallocViewController::create<MySourceController>();
    points->setTitle(title);
    return push(points);
  }
  if (title == mineTexts::kCollectionsTitle) {
    // Students open the same screen, but their touch is not counted; downloads and circle do
    // likewise.
    if (!student) event("mycollect");
    return push(LiteratureScreens::myCollect(title));
  }
  if (title == mineTexts::kDownloadsTitle) {
    if (!student) event("mydownload");
    return push(LiteratureScreens::myLoad(title));
  }
  if (title == mineTexts::kCircleTitle) {
    if (!student) event("myDoctorCircle");
    return push(CircleScreens::mySelff(title));
  }
  if (title == mineTexts::kSettingsTitle) {
    // Doctors count the touch; students and experts do not.
    if (identifyState_ == DoctorIdenTool::kDoctorCertified || identifyState_ == DoctorIdenTool::kDoctorUnderReview ||
        identifyState_ == DoctorIdenTool::kDoctorNotCertified)
      event("set");
    auto settings = AllocDeallocViewController::create<SettingViewController>();
    settings->setTitle(title);
    return push(settings);
  }
}

void MineViewController::openClinic(const std::string& title) {
  // Doctors still to be certified open it without the event.
  if (identifyState_ != DoctorIdenTool::kDoctorUnderReview && identifyState_ != DoctorIdenTool::kDoctorNotCertified)
    event("MyClinic");
  auto clinic = ClinicScreens::myClinic();
  clinic->setTitle(title);
  push(clinic);
}

// Passes on the photo once loaded, or the default avatar when none comes, so the forms always
// receive one of the two. The callback may run after the screen has gone, which is why the callers
// lock a weak pointer inside it.
void MineViewController::withStudentIcon(std::function<void(std::shared_ptr<const ui::Image>)> then) {
  ui::RemoteImage::load(doctorInfo_.photo, [then = std::move(then)](std::shared_ptr<const ui::Image> image) {
    then(image ? image : ui::Image::named(kDefaultAvatar));
  });
}

void MineViewController::openCertification() {
  std::weak_ptr<MineViewController> weak = weakSelf<MineViewController>();
  // Given to the student screens so they can set isAnimation_, and with it decide whether the next
  // appearance chooses the strips again.
  auto resume = [weak](bool flag) {
    if (auto self = weak.lock()) self->isAnimation_ = flag;
  };
  switch (identifyState_) {
    case DoctorIdenTool::kDoctorCertified:
    case DoctorIdenTool::kExpertCertified:
      return showBriefly(mineTexts::kCertifiedText, true);
    case DoctorIdenTool::kDoctorUnderReview:
    case DoctorIdenTool::kStudentUnderReview:
    case DoctorIdenTool::kExpertVerificationSubmitted:
      return push(AccountScreens::certifying());
    case DoctorIdenTool::kDoctorNotCertified: {
      // Reports back through certifyViewController instead of the resume callback.
      auto certify = AccountScreens::certify(selfAs<MineViewController>());
      certify->setTitle(mineTexts::kCertifyTitle);
      return push(certify);
    }
    case DoctorIdenTool::kExpertNotVerified:
      return push(AccountScreens::expertCertify());
    case DoctorIdenTool::kStudentCertified: {
      return push(AccountScreens::studentCertifyDoctor(resume));
    }
    case DoctorIdenTool::kStudentRefused:
      // The screen is pushed only after the photo has loaded or failed, not at the moment of the
      // touch.
      return withStudentIcon([weak, resume](std::shared_ptr<const ui::Image> icon) {
        auto self = weak.lock();
        if (!self) return;
        auto failed = AccountScreens::certifyFail(icon, resume);
        failed->setTitle(mineTexts::kCertifyTitle);
        self->push(failed);
      });
    case DoctorIdenTool::kStudentNotCertified:
      event("stuCertify");
      return withStudentIcon([weak, resume](std::shared_ptr<const ui::Image> icon) {
        auto self = weak.lock();
        if (!self) return;
        auto form = AccountScreens::studentCertify(icon, resume);
        form->setTitle(mineTexts::kStudentCertifyTitle);
        self->push(form);
      });
    // Codes without a case do nothing. The visitor's does not get this far, as the touch was
    // already turned away.
    default: return;
  }
}

// The daily sign-in.

void MineViewController::setSignButton(bool signedIn) {
  navigationItem()->setRightBarButtonItem(UIBarButtonItemZV::itemWithNorImage(
      signedIn ? kSignInNormal : kSignNotNormal, signedIn ? kSignInHighlight : kSignNotHighlight,
      selfAs<MineViewController>(), &MineViewController::signInAction, true));
}

// Shows what today's sign-in brings, or, once signed in, the next amount. With a score of "5" and
// a score_new of "7", the card reads "+5" before signing and "+7" after. Without a model it works
// on a default one.
void MineViewController::fillCard(SignView& card, bool colours) {
  const SignInModel model = signInModel_.value_or(SignInModel{});
  const std::string& shown = model.qd_flag ? model.score_new : model.score;
  // An amount of 0 leaves the label as it was, rather than showing "+0".
  if (base::intValue(shown) != 0) {
    card.lbPlus()->setText("+" + shown);
    if (colours) card.lbPlus()->setTextColor(hex(model.qd_flag ? kSignedColour : kUnsignedColour));
  }
  card.lbScore()->setText(model.point);
  // Signing in is possible once, so the button is off when the model says it is done.
  card.btnIndex()->setEnabled(!model.qd_flag);
}

// Creates the card on first use and then returns the same one, so its labels can be filled before
// it is ever shown. It starts just above the screen's top edge.
std::shared_ptr<SignView> MineViewController::winSignview() {
  if (winSignview_) return winSignview_;
  const double width = ui::Screen::main().bounds().size.width;
  winSignview_ = SignView::create({(width - SignView::kWidth) / 2, -SignView::kHeight, SignView::kWidth, SignView::kHeight});
  fillCard(*winSignview_, true);
  // The screen owns the card and the card owns these callbacks; a strong pointer here would keep
  // both alive for good.
  std::weak_ptr<MineViewController> weak = weakSelf<MineViewController>();
  winSignview_->setSignResume([weak](ui::Button& button) {
    if (auto self = weak.lock()) self->indexAction(button);
  });
  winSignview_->setCancelResume([weak](ui::Button&) {
    if (auto self = weak.lock()) self->cancelAction();
  });
  return winSignview_;
}

void MineViewController::loadSignData() {
  if (DoctorIdenTool::backIden() == kVisitorCode) return showBriefly(mineTexts::kLoginFirstText, false);
  // When requests overlap, an answer counts only if its ticket is still the latest, so a slow
  // early answer cannot overwrite a newer one.
  const auto ticket = signGeneration_.start();
  std::weak_ptr<MineViewController> weak = weakSelf<MineViewController>();
  MineApi::signInInfo([weak, ticket](const ApiAnswer<SignInModel>& answer) {
    auto self = weak.lock();
    if (!self || !self->signGeneration_.isLatest(ticket)) return;
    if (answer.isRefused()) return HudHelper::showError(mineTexts::kSignInRefusedText);
    if (answer.isFailed()) return HudHelper::showError(mineTexts::kSignInFailedText);
    // Stored before winSignview is called, because a card created there is filled from this model.
    // The colour is set at that creation; the filling here leaves it alone.
    self->signInModel_ = answer.value();
    self->fillCard(*self->winSignview(), false);
    self->setSignButton(answer.value().qd_flag);
  });
}

void MineViewController::signInAction() {
  event("qiandao");
  if (DoctorIdenTool::backIden() == kVisitorCode) return showBriefly(mineTexts::kLoginFirstText, false);
  const SignInModel model = signInModel_.value_or(SignInModel{});
  auto& defaults = base::UserDefaults::standard();
  // The stored flag stands for the reminder dots. Both go together on the first touch, so the dots
  // are not taken away a second time.
  if (defaults.boolForKey(ToolKeys::kSignIn)) {
    // Only the sign-in dots go: the other tabs keep their counts.
    BadgeValueButton::removeDotsWithViewController(*this, kMineTab);
    defaults.removeObjectForKey(ToolKeys::kSignIn);
    setSignButton(model.qd_flag);
  }
  // Both amounts at 0 means no usable data yet, so it is requested again. The card still opens
  // below, and the answer fills that same card when it arrives.
  if (base::intValue(model.score) == 0 && base::intValue(model.score_new) == 0) {
    setSignButton(false);
    loadSignData();
  } else if (model.qd_flag) {
    setSignButton(true);
  }

  auto window = view()->window();
  // The card goes into the window, so it cannot be shown while this view is in none.
  if (!window) return;
  const ui::Rect screen = ui::Screen::main().bounds();
  auto card = winSignview();
  // cancelAction leaves the card below the bottom edge, so it is put back above the top for each
  // opening.
  card->setFrame({(screen.size.width - SignView::kWidth) / 2, -SignView::kHeight, SignView::kWidth, SignView::kHeight});
  signBg_ = ui::ImageView::create(ui::Image::named(kSignBackground));
  signBg_->setFrame(screen);
  signBg_->setAlpha(0);
  // The background has to accept touches for a tap beside the card to close it.
  signBg_->setUserInteractionEnabled(true);
  auto tap = ui::TapGestureRecognizer::create();
  tap->addTarget(selfAs<MineViewController>(), &MineViewController::cancelAction);
  signBg_->addGestureRecognizer(tap);
  // Background first, card second: the later subview lies on top and stays reachable.
  window->addSubview(signBg_);
  window->addSubview(card);
  std::weak_ptr<ui::View> background = signBg_;
  std::weak_ptr<ui::View> shown = card;
  ui::View::animate(kCardSeconds, [background, shown, screen] {
    if (auto bg = background.lock()) bg->setAlpha(1);
    if (auto c = shown.lock()) c->setCenter(screen.center());
  });
}

void MineViewController::indexAction(ui::Button& button) {
  event("qiandao1");
  // Without a loaded amount there is nothing to send, since the request carries the score.
  if (!signInModel_ || base::intValue(signInModel_->score) == 0) return;
  // Switched off before the request goes out, so a second tap cannot send another while the first
  // is under way.
  button.setEnabled(false);
  std::weak_ptr<ui::Control> sent = std::dynamic_pointer_cast<ui::Control>(button.shared_from_this());
  std::weak_ptr<MineViewController> weak = weakSelf<MineViewController>();
  MineApi::signIn(signInModel_->score, [weak, sent](const ApiAnswer<std::monostate>& answer) {
    auto self = weak.lock();
    if (!self) return;
    if (answer.isAccepted()) return self->signInAnimation();
    // Only a failed request gives the button back for another try; a refusal leaves it off and
    // shows the service's words, if there are any.
    if (answer.isFailed()) {
      if (auto control = sent.lock()) control->setEnabled(true);
      return;
    }
    if (!answer.isBadReply() && !answer.text().empty()) self->showBriefly(answer.text(), false);
  });
}

// Lets the plus label rise and fade, then books the points on the card and marks the day as
// signed, without asking the service again.
void MineViewController::signInAnimation() {
  auto card = winSignview();
  auto plus = card->lbPlus();
  // The horizontal place and the size are taken from here both for the rise and for putting the
  // label back.
  auto frame = plus->frame();
  plus->setFrame({frame.origin.x, SignView::kPlusY, frame.size.width, frame.size.height});
  plus->setAlpha(1);
  std::weak_ptr<MineViewController> weak = weakSelf<MineViewController>();
  ui::View::animate(
      kCardSeconds,
      [plus, frame] {
        plus->setFrame({frame.origin.x, kPlusRiseY, frame.size.width, frame.size.height});
        plus->setAlpha(0);
      },
      [weak, frame](bool) {
        auto self = weak.lock();
        if (!self || !self->signInModel_) return;
        auto& model = *self->signInModel_;
        auto shown = self->winSignview();
        shown->lbPlus()->setAlpha(1);
        shown->lbPlus()->setFrame({frame.origin.x, SignView::kPlusY, frame.size.width, frame.size.height});
        // Widened before adding, so two large ints cannot overflow. A shown total of "120" and a
        // score of "5" become "125".
        const long long total = static_cast<long long>(base::intValue(shown->lbScore()->text())) + base::intValue(model.score);
        shown->lbScore()->setText(std::to_string(total));
        // From here on fillCard shows score_new and keeps the button off, matching what the next
        // lines put on the card.
        model.qd_flag = true;
        self->setSignButton(true);
        // With no next amount the label keeps the one just gained, in its old colour.
        if (base::intValue(model.score_new) != 0) {
          shown->lbPlus()->setText("+" + model.score_new);
          shown->lbPlus()->setTextColor(hex(kSignedColour));
        }
      });
}

// Slides the card out through the bottom while the background fades, then takes both from the
// window. It serves the card's cancel button and a tap on the background, and does nothing if no
// card was ever made.
void MineViewController::cancelAction() {
  if (!winSignview_) return;
  const double height = ui::Screen::main().bounds().size.height;
  std::weak_ptr<ui::View> background = signBg_;
  std::weak_ptr<ui::View> card = winSignview_;
  std::weak_ptr<MineViewController> weak = weakSelf<MineViewController>();
  ui::View::animate(
      kCardSeconds,
      [background, card, height] {
        if (auto bg = background.lock()) bg->setAlpha(0);
        if (auto c = card.lock()) {
          auto frame = c->frame();
          c->setFrame({frame.origin.x, height, frame.size.width, frame.size.height});
        }
      },
      [weak, background, card](bool) {
        if (auto bg = background.lock()) bg->removeFromSuperview();
        // The card leaves the window too: it would otherwise outlive this screen there (over
        // the log-in screen after a log-out). The next opening brings the same card back.
        if (auto c = card.lock()) c->removeFromSuperview();
        // Lets go of the background only if it is still the one this animation faded; one put up
        // by a later opening is kept.
        if (auto self = weak.lock(); self && self->signBg_ == background.lock()) self->signBg_.reset();
      });
}
