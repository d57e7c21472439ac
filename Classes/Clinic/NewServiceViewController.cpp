/*
 * Builds the services tab's page in code, fills its banner from one request, and turns touches on
 * its tiles into new screens or alerts. viewDidLoad creates the views before asking for banners,
 * because the reply writes into them; viewDidAppear asks for the service states and unread count
 * when a pid is present, and starts the carousel timer. A clinic tile runs from onclickItemButton
 * through passGate and, for a certified identity, on to testState, which reads the stored state_.
 * Gate alerts carry a tag that clickedButtonAtIndex uses to choose the next screen. Replies hold
 * the screen weakly.
 */
#include "Clinic/NewServiceViewController.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "Account/AccountScreens.h"
#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Circle/CircleScreens.h"
#include "Clinic/AddServiceViewController.h"
#include "Clinic/CallDoctorViewController.h"
#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicKeys.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/DoctorOneDayViewController.h"
#include "Clinic/FamilyDoctorApplyForViewController.h"
#include "Clinic/FamilyDoctorViewController.h"
#include "Clinic/MyClinicIngViewController.h"
#include "Clinic/PhoneDoctorApplyForViewController.h"
#include "Clinic/ReservationPlusApplyForViewController.h"
#include "Clinic/ReservationPlusViewController.h"
#include "Clinic/TopImageInfoViewController.h"
#include "Clinic/TopImageView.h"
#include "Jobs/JobsScreens.h"
#include "Literature/LiteratureScreens.h"
#include "News/NewsScreens.h"
#include "Patients/PatientsScreens.h"
#include "Questions/QuestionsScreens.h"
#include "References/ReferencesScreens.h"
#include "Tool/ImageViewLoader.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ServicePhones.h"
#include "Tool/TabBarControls.h"
#include "Tool/ToolTexts.h"
#include "base/RunLoop.h"
#include "services/Analytics.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/PageControl.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TabBarController.h"
#include "ui/TapGestureRecognizer.h"

namespace {

namespace clinicKeys = ClinicKeys;
namespace serviceTexts = ClinicTexts::Service;

// The screen height whose page is laid out at a fixed height.
constexpr double kTallScreen = 736;
constexpr double kTallContent = 800;
// Under the banner come 116 points of clinic tiles and three tool rows of 112, together 452. That
// leaves 22 points to spare in the page view and 18 in the scroll content, so a change to a row
// height or to the number of rows has to be carried into both sums.
constexpr double kContentBelowBanner = 474;
constexpr double kScrollBelowBanner = 470;
constexpr double kToolRow = 112;
constexpr int kToolColumns = 4;
// Both ends of the range count, so the tags 1000 to 1004 give 5 clinic tiles. The tool tiles' tags
// must follow without a gap, since buildTiles derives each tag by adding its index to the first
// one.
constexpr int kClinicTiles = clinicKeys::kLastClinicTile - clinicKeys::kFirstTile + 1;
constexpr int kTileCount = clinicKeys::kLastTile - clinicKeys::kFirstTile + 1;
constexpr double kDotPitch = 15;
constexpr double kDotHeight = 26;
constexpr double kCountSize = 22;
constexpr int kManyUnread = 100;
// The accent colour of the current dot of the banner's own indicator.
constexpr int kAccent[] = {13, 195, 206};
// The student states of the doctor's record, whose accounts see no clinic tiles.
constexpr int kStudentCodes[] = {12, 13, 14};

double screenWidth() { return ui::Screen::main().bounds().width(); }
double screenHeight() { return ui::Screen::main().bounds().height(); }
// Two fifths of the screen width: a screen 375 points wide gets a banner of 150. The pager and the
// tile rows are placed from this value.
double bannerHeight() { return screenWidth() / 5 * 2; }

void report(const std::string& event) { services::Analytics::shared()->event(event); }

// Returns the base type rather than the screen's own, so that two different screens can stand in
// the two branches of one conditional expression, as in clickedButtonAtIndex.
template <typename Screen>
std::shared_ptr<ui::ViewController> make() {
  return AllocDeallocViewController::create<Screen>();
}

// The phone doctor is the one clinic tile without a case of its own; the default answers for it.
const char* certifyMessage(int tile) {
  switch (tile) {
    case clinicKeys::kQuestionAreaTile: return serviceTexts::kCertifyQuestionArea;
    case clinicKeys::kFamilyDoctorTile: return serviceTexts::kCertifyFamilyDoctor;
    case clinicKeys::kReservationTile: return serviceTexts::kCertifyReservation;
    case clinicKeys::kPatientsTile: return serviceTexts::kCertifyPatients;
    default: return serviceTexts::kCertifyPhoneDoctor;
  }
}

// testState offers an application for three tiles, so the default is left to the phone doctor.
const char* applyMessage(int tile) {
  switch (tile) {
    case clinicKeys::kFamilyDoctorTile: return serviceTexts::kApplyFamilyDoctor;
    case clinicKeys::kReservationTile: return serviceTexts::kApplyReservation;
    default: return serviceTexts::kApplyPhoneDoctor;
  }
}

// The banner a page shows: page 0 is a copy of the last one, page n + 1 of the first.
std::size_t bannerOfPage(int page, std::size_t count) {
  // With three banners, pages 0 to 4 show banners 2, 0, 1, 2 and 0. The count must be at least 1,
  // because subtracting 1 from an unsigned zero wraps to a huge index; both callers rule out an
  // empty list first.
  if (page <= 0) return count - 1;
  if (static_cast<std::size_t>(page) > count) return 0;
  return static_cast<std::size_t>(page - 1);
}

}  // namespace

// Constructor and destructor are defined here because the header only declares ImageViewLoader,
// and destroying the unique pointers in bannerPictures_ needs the complete type.
NewServiceViewController::NewServiceViewController() = default;
NewServiceViewController::~NewServiceViewController() = default;

void NewServiceViewController::removeAlertView() {
  if (!alert_) return;
  // The move empties alert_ before the dismissal starts, so code that runs during it finds no
  // pending alert, and a new alert set meanwhile is not wiped afterwards. The local pointer keeps
  // the old one alive until the call returns.
  auto alert = std::move(alert_);
  alert->dismissWithClickedButtonIndex(0, false);
}

void NewServiceViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  isLoading_ = true;
  navigationItem()->setLeftBarButtonItem(nullptr);
  // Must come before initView: the banner reply uses contentView_, topScrollview_ and pageControl_
  // without checking them.
  buildPage();
  initView();
}

void NewServiceViewController::buildPage() {
  const double width = screenWidth();
  // An exact comparison: a height of 736 takes the fixed 800 point page, any other derives its
  // page from the banner. A width of 375 then scrolls over 150 + 470 = 620 points.
  const bool tall = screenHeight() == kTallScreen;
  scrollview_ = ui::ScrollView::create(ui::Screen::main().bounds());
  scrollview_->setContentSize({width, tall ? kTallContent : bannerHeight() + kScrollBelowBanner});
  scrollview_->setBounces(true);
  scrollview_->setAlwaysBounceVertical(true);
  view()->addSubview(scrollview_);

  contentView_ = ui::View::create({0, 0, width, tall ? kTallContent : bannerHeight() + kContentBelowBanner});
  scrollview_->addSubview(contentView_);

  topScrollview_ = ui::ScrollView::create({0, 0, width, bannerHeight()});
  topScrollview_->setTag(clinicKeys::kBannerPager);
  topScrollview_->setPagingEnabled(true);
  topScrollview_->setShowsHorizontalScrollIndicator(false);
  // The delegate is handed over weakly, since the screen already owns the pager and a strong
  // pointer back would keep both alive.
  topScrollview_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(selfAs<NewServiceViewController>()));
  contentView_->addSubview(topScrollview_);

  // The pictured dots of dotPageControl are the ones shown; this one keeps the pages only.
  pageControl_ = ui::PageControl::create({0, bannerHeight() - kDotHeight, width, kDotHeight});
  pageControl_->setHidden(true);
  contentView_->addSubview(pageControl_);

  buildTiles();

  background_ = ui::ImageView::create(contentView_->bounds());
  background_->setImage(ui::Image::named(clinicKeys::kBackground));
  // The background is added after the pager and the tiles, so it has to go in at index 0; appended
  // at the end it would cover them.
  contentView_->insertSubview(background_, 0);

  // Serves as the holder of one number, the shift of the tool tiles against the clinic tiles,
  // which placeViews reads. It has to exist before placeViews is called below.
  doctorTimeViewTopLayout_ = ui::LayoutConstraint::create(view(), 0);
  placeViews();
}

// Lays the tiles out in two containers, the clinic tiles in one row and the tools in a grid
// beneath, so that viewDidAppear can hide the first and move the second as a whole. The tag on
// each button is what onclickItemButton later decides by.
void NewServiceViewController::buildTiles() {
  const double width = screenWidth();
  doctorOwnView_ = ui::View::create({0, bannerHeight(), width, kDoctorOwnHeight});
  contentView_->addSubview(doctorOwnView_);
  doctorTimeView_ = ui::View::create({0, bannerHeight() + kDoctorOwnHeight, width, 3 * kToolRow});
  contentView_->addSubview(doctorTimeView_);

  const auto self = selfAs<NewServiceViewController>();
  for (int index = 0; index < kTileCount; ++index) {
    const int tag = clinicKeys::kFirstTile + index;
    const bool clinic = index < kClinicTiles;
    ui::Rect frame;
    if (clinic) {
      const double tile = width / kClinicTiles;
      frame = {tile * index, 0, tile, kDoctorOwnHeight};
    } else {
      // Tools are counted from 0 again and fill rows of four: place 5 has column 5 % 4 = 1 and row
      // 5 / 4 = 1, so it is the second tile of the second row.
      const int place = index - kClinicTiles;
      const double tile = width / kToolColumns;
      frame = {tile * (place % kToolColumns), kToolRow * (place / kToolColumns), tile, kToolRow};
    }
    auto button = ui::Button::create(ui::Button::Type::Custom, frame);
    button->setTag(tag);
    // kTiles is read by index, so its titles must stand in the order of the tags.
    button->setTitle(std::string(serviceTexts::kTiles[index]));
    button->setTitleColor(ui::Color::darkGrayColor());
    button->titleLabel()->setFont(ui::Font::systemFont(13));
    button->addTarget(self, &NewServiceViewController::onclickItemButton, ui::Control::TouchUpInside);
    (clinic ? doctorOwnView_ : doctorTimeView_)->addSubview(button);
    if (tag == clinicKeys::kQuestionAreaTile) questionAreaView_ = button;
    if (tag == clinicKeys::kCircleTile) {
      // The label is 30 points wide and starts 30 points before the tile's right edge. On a screen
      // 375 points wide the tile measures 93.75, which puts the label at 63.75.
      auto count = ui::Label::create({frame.width() - kCountSize - 8, 8, kCountSize + 8, kCountSize});
      count->setFont(ui::Font::systemFont(11));
      count->setTextColor(ui::Color::whiteColor());
      count->setTextAlignment(ui::TextAlignment::Center);
      button->addSubview(count);
      doctorCircleLabel_ = count;
    }
  }
}

// Works out the position of the tools from the clinic tiles' frame each time instead of adding to
// the current one, so repeated layout passes do not make the shift grow.
void NewServiceViewController::placeViews() {
  // A layout pass can arrive before buildTiles has made the containers.
  if (!doctorTimeView_) return;
  const ui::Rect own = doctorOwnView_->frame();
  ui::Rect below = doctorTimeView_->frame();
  below.origin.y = own.y() + own.height() + doctorTimeViewTopLayout_->constant();
  doctorTimeView_->setFrame(below);
}

void NewServiceViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  placeViews();
}

void NewServiceViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  if (auto tabs = tabBarController()) TabBarControls::removeSystemButtons(*tabs->tabBar());
}

void NewServiceViewController::viewDidAppear(bool animated) {
  BasicViewController::viewDidAppear(animated);
  navigationItem()->setTitle(serviceTexts::kTitle);
  // Read at each appearance, since the doctor's record may have changed while another screen was
  // in front.
  const int identity = DoctorInfo::doctorInfo().isdoctor;
  for (const int student : kStudentCodes) {
    if (identity != student) continue;
    doctorOwnView_->setHidden(true);
    // Hiding a view does not free its space here, as the frames are set by hand. The shift of -116
    // cancels the clinic row: with a banner of 150 the tools move from 266 to 150 at the next
    // placeViews.
    doctorTimeViewTopLayout_->setConstant(-kDoctorOwnHeight);
    contentView_->layoutIfNeeded();
    scrollview_->layoutIfNeeded();
    view()->layoutIfNeeded();
  }
  getServiceState();
  getDoctorCircleNumber();
  addNSTimer();
  // Null until the first accepted banner reply has built the dots.
  if (dotPageControl_) contentView_->bringSubviewToFront(dotPageControl_);
}

void NewServiceViewController::viewWillDisappear(bool animated) {
  BasicViewController::viewWillDisappear(animated);
  removeNSTimer();
}

// ---- The banner ----

void NewServiceViewController::initView() {
  auto weak = weakSelf<NewServiceViewController>();
  ClinicApi::banners([weak](const ApiAnswer<std::vector<TopImageModel>>& answer) {
    auto self = weak.lock();
    if (!self) return;
    if (answer.isRefused()) self->showMessage(answer.text());
    if (!answer.isAccepted()) return;
    // Stored before the pages are built, because initTopScrollview, next and the tap handler all
    // take their banners from imageArray_.
    self->imageArray_ = answer.value();
    self->initTopScrollview();
  });
}

void NewServiceViewController::initTopScrollview() {
  const double width = screenWidth();
  const double height = bannerHeight();
  const int count = static_cast<int>(imageArray_.size());

  // The dots sit in the lower right corner, in a strip that grows with their number: three banners
  // need 15 * 3 + 3 = 48 points, so on a width of 375 the strip starts at 327.
  dotPageControl_ = ui::PageControl::create(
      {width - (kDotPitch * count + 3), height - kDotHeight, kDotPitch * count + 3, kDotHeight});
  dotPageControl_->setPageIndicatorImage(ui::Image::named(clinicKeys::kDotNormal));
  dotPageControl_->setCurrentPageIndicatorImage(ui::Image::named(clinicKeys::kDotSelected));
  dotPageControl_->setNumberOfPages(count);
  dotPageControl_->setCurrentPage(0);
  dotPageControl_->setUserInteractionEnabled(false);
  contentView_->addSubview(dotPageControl_);

  pageControl_->setNumberOfPages(count);
  pageControl_->setCurrentPage(0);
  pageControl_->setPageIndicatorTintColor(ui::Color::whiteColor());
  pageControl_->setCurrentPageIndicatorTintColor(ui::Color::rgb255(kAccent[0], kAccent[1], kAccent[2]));

  // Without a banner there is nothing to page through: no pages, and the timer's steps do nothing.
  if (count > 0) {
    // Two extra pages make room for the copies at both ends. The height of 0 leaves the pager
    // nothing to scroll vertically.
    topScrollview_->setContentSize({(count + 2) * width, 0});
    const auto self = selfAs<NewServiceViewController>();
    for (int page = 0; page < count + 2; ++page) {
      const TopImageModel& banner = imageArray_[bannerOfPage(page, imageArray_.size())];
      auto pageView = TopImageView::create({page * width, 0, width, height});
      pageView->setUserInteractionEnabled(true);
      // The tag carries the page number, copies included; gotoPictureInfo subtracts the base again
      // to find the banner.
      pageView->setTag(clinicKeys::kFirstBannerPage + page);
      auto loader = std::make_unique<ImageViewLoader>();
      loader->setImageWithURL(pageView->imageView(), banner.imgUrl);
      // The screen keeps the loader, which would otherwise be destroyed at the end of this pass of
      // the loop.
      bannerPictures_.push_back(std::move(loader));
      pageView->desLabel()->setText(banner.des);
      auto tap = ui::TapGestureRecognizer::create();
      tap->addTarget(self, &NewServiceViewController::gotoPictureInfo);
      pageView->addGestureRecognizer(tap);
      topScrollview_->addSubview(pageView);
    }
  }

  contentView_->bringSubviewToFront(dotPageControl_);
  contentView_->layoutIfNeeded();
  // Page 0 is the copy of the last banner, so the pager has to start on page 1 to agree with the
  // first dot.
  if (count > 0) topScrollview_->setContentOffset({width, 0}, false);
}

// Does nothing while a timer exists, so an appearance and the end of a drag cannot leave two
// timers running and double the pace. The timer gets the screen weakly and therefore does not keep
// it alive.
void NewServiceViewController::addNSTimer() {
  if (timer_) return;
  auto weak = weakSelf<NewServiceViewController>();
  timer_ = base::RunLoop::main().scheduleTimer(weak, base::seconds(kTimerInterval), true, [weak] {
    if (auto self = weak.lock()) self->next();
  });
}

void NewServiceViewController::removeNSTimer() {
  if (!timer_) return;
  timer_->invalidate();
  // The reset matters as much as the invalidation: addNSTimer takes a pointer that is still set
  // for a running timer and would not start another.
  timer_.reset();
}

// Moves the pager one page and sets the dot for the page it is heading to. With three banners,
// page 1 goes to page 2 and dot 1, and page 3 slides back to page 1 and dot 0. Page 0, the copy of
// the last banner, goes to page 3 and dot 2.
void NewServiceViewController::next() {
  const int count = static_cast<int>(imageArray_.size());
  // The timer starts with the first appearance, possibly before the banners came; dotPageControl_
  // may still be null then.
  if (count == 0) return;
  const double width = topScrollview_->bounds().width();
  const int page = static_cast<int>(std::floor(topScrollview_->contentOffset().x / width));
  if (page == count) {
    topScrollview_->setContentOffset({width, 0}, true);
    dotPageControl_->setCurrentPage(0);
  } else if (page == 0) {
    topScrollview_->setContentOffset({count * width, 0}, true);
    dotPageControl_->setCurrentPage(count - 1);
  } else {
    topScrollview_->setContentOffset({(page + 1) * width, 0}, true);
    dotPageControl_->setCurrentPage(page);
  }
}

void NewServiceViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
  if (scrollView.tag() != clinicKeys::kBannerPager) return;
  // A step of the carousel during a drag would pull the page from under the finger.
  removeNSTimer();
}

void NewServiceViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
  if (scrollView.tag() != clinicKeys::kBannerPager) return;
  // The tab may have gone while the finger held the pager; the timer runs only while it is on screen.
  if (appearance() == Appearance::Appeared) addNSTimer();
}

void NewServiceViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  if (scrollView.tag() != clinicKeys::kBannerPager) return;
  const int count = static_cast<int>(imageArray_.size());
  if (count == 0) return;
  const double width = scrollView.bounds().width();
  const int page = static_cast<int>(std::floor(scrollView.contentOffset().x / width));
  // Landing on a copy jumps without animation to the real page with the same picture, so the
  // change does not show and the finger can go on in the same direction. With three banners, page
  // 0 becomes page 3 with dot 2, and page 4 becomes page 1 with dot 0.
  if (page <= 0) {
    scrollView.setContentOffset({count * width, 0}, false);
    dotPageControl_->setCurrentPage(count - 1);
  } else if (page >= count + 1) {
    scrollView.setContentOffset({width, 0}, false);
    dotPageControl_->setCurrentPage(0);
  } else {
    // Dots count from 0 while the real pages start at 1, so page 2 lights dot 1.
    dotPageControl_->setCurrentPage(page - 1);
  }
}

void NewServiceViewController::gotoPictureInfo(ui::GestureRecognizer& tap) {
  auto page = tap.view();
  if (!page || imageArray_.empty()) return;
  // The copies resolve to the banner they show, so a tap on either reports the same index: with
  // three banners, page 4 and page 1 both give 0.
  const std::size_t index = bannerOfPage(page->tag() - clinicKeys::kFirstBannerPage, imageArray_.size());
  const TopImageModel& banner = imageArray_[index];
  report(clinicKeys::kBannerEventPrefix + std::to_string(index));
  if (banner.type == TopImageModel::kWebPage) {
    auto screen = AllocDeallocViewController::create<TopImageInfoViewController>();
    screen->setModel(banner);
    push(screen);
  } else if (banner.type == TopImageModel::kArticle) {
    push(NewsScreens::consultDetail({.id = banner.bannerId, .title = banner.des, .url = banner.htmlUrl,
                                     .image = banner.articleImageUrl}));
  } else {
    // Any type other than the two above is taken as a circle post, of which just the id is handed
    // over.
    RelaNameMode post;
    post.id = banner.bannerId;
    push(CircleScreens::relaNameDetail(std::move(post)));
  }
}

// ---- The state and the circle count ----

void NewServiceViewController::getServiceState() {
  if (DoctorInfo::doctorInfo().pid.empty()) return;
  // Coming back to the tab while the first request is still out must not put up a second overlay,
  // hence the separate flag.
  if (isLoading_ && !overlayShown_) {
    addLoading();
    overlayShown_ = true;
  }
  const RequestGeneration::Ticket request = stateRequests_.start();
  auto weak = weakSelf<NewServiceViewController>();
  ClinicApi::serviceState(ClinicApi::Method::Get,
                          [weak, request](const ApiAnswer<std::optional<ClinicServiceState>>& answer) {
                            auto self = weak.lock();
                            if (!self) return;
                            // The overlay goes before the ticket is checked, so that even an
                            // outdated reply takes it down; behind the check it would stay up
                            // until the latest request ends.
                            if (self->overlayShown_) {
                              self->removeLoading();
                              self->overlayShown_ = false;
                            }
                            self->isLoading_ = false;
                            // A later request is on its way or has answered: this reply says less.
                            if (!self->stateRequests_.isLatest(request)) return;
                            // A failure keeps what was stored; with nothing stored the tiles
                            // cannot tell an open service from one never applied for.
                            self->stateFailed_ = answer.isFailed();
                            if (answer.isFailed()) return;
                            if (answer.isRefused()) {
                              self->showMessage(answer.text());
                              return;
                            }
                            // An accepted answer may hold no state, in which case the one stored
                            // before remains in force.
                            if (!answer.value()) return;
                            self->state_ = *answer.value();
                            self->stateStored_ = true;
                          });
}

// A refusal raises an alert and an accepted answer updates the label; any other outcome leaves the
// number shown last.
void NewServiceViewController::getDoctorCircleNumber() {
  if (DoctorInfo::doctorInfo().pid.empty()) return;
  auto weak = weakSelf<NewServiceViewController>();
  CircleScreens::loadCircleUnread([weak](const ApiAnswer<messageMode>& answer) {
    auto self = weak.lock();
    if (!self) return;
    if (answer.isRefused()) self->showMessage(answer.text());
    if (answer.isAccepted()) self->showCircleCount(ClinicApi::circleUnreadFrom(answer.value()));
  });
}

// Zero empties the label instead of showing a 0. A count of 99 still appears as a number, and from
// 100 on the fixed text takes its place, which keeps the narrow label readable.
void NewServiceViewController::showCircleCount(std::int64_t count) {
  if (count == 0)
    doctorCircleLabel_->setText("");
  else if (count < kManyUnread)
    doctorCircleLabel_->setText(std::to_string(count));
  else
    doctorCircleLabel_->setText(serviceTexts::kManyUnread);
}

// ---- The tiles and their gates ----

void NewServiceViewController::onclickItemButton(ui::Button& button) {
  const int identity = DoctorIdenTool::backIden();
  const int tag = button.tag();
  // Guards the table lookup on the next line, where the tag minus the first tag is the index.
  if (tag < clinicKeys::kFirstTile || tag > clinicKeys::kLastTile) return;
  // Reported before the gate, so a touch is counted even when it ends in an alert or the login.
  report(clinicKeys::kTileEvents[tag - clinicKeys::kFirstTile]);
  if (tag <= clinicKeys::kLastClinicTile) {
    passGate(tag, identity);
    return;
  }
  switch (tag) {
    case clinicKeys::kNewsTile: push(NewsScreens::consult()); break;
    case clinicKeys::kClinicGuideTile: push(ReferencesScreens::clinicGuide()); break;
    case clinicKeys::kPharmaTile: push(ReferencesScreens::pharma()); break;
    case clinicKeys::kCheckBookTile: push(ReferencesScreens::checkBook()); break;
    case clinicKeys::kLiteratureTile: push(LiteratureScreens::literature()); break;
    case clinicKeys::kDoctorOneDayTile: push(make<DoctorOneDayViewController>()); break;
    case clinicKeys::kCircleTile: push(CircleScreens::doctorGroup()); break;
    case clinicKeys::kJobsTile: push(JobsScreens::employment()); break;
    case clinicKeys::kMoreTile: push(make<AddServiceViewController>()); break;
    default: break;  // the medical video: only its event
  }
}

// Lets the two certified identities through to testState, sends a visitor to the login and answers
// the rest with an alert. The alert tag records the stage of certification, because
// clickedButtonAtIndex no longer knows the identity. An unlisted code is treated as not certified.
void NewServiceViewController::passGate(int tag, int identity) {
  switch (identity) {
    case DoctorIdenTool::kVisitor: {
      auto login = AccountScreens::visitorLogin();
      presentViewController(ui::NavigationController::create(login), true);
      return;
    }
    case DoctorIdenTool::kDoctorCertified:
    case DoctorIdenTool::kExpertCertified: testState(tag, identity); return;
    case DoctorIdenTool::kDoctorUnderReview:
    case DoctorIdenTool::kExpertVerificationSubmitted:
      showCertificationAlert(tag, clinicKeys::kCertifyingAlert);
      return;
    case DoctorIdenTool::kExpertNotVerified: showCertificationAlert(tag, clinicKeys::kExpertCertifyAlert); return;
    default: showCertificationAlert(tag, clinicKeys::kCertifyAlert); return;
  }
}

void NewServiceViewController::testState(int tag, int identity) {
  const bool expert = identity == DoctorIdenTool::kExpertCertified;
  // The states are asked again when the tab shows next; until one came, no tile guesses.
  if (tag != clinicKeys::kPatientsTile && stateFailed_ && !stateStored_) {
    showMessage(ToolTexts::ScreenMessage::kNetworkFailureText);
    return;
  }
  switch (tag) {
    case clinicKeys::kQuestionAreaTile:
      if (state_.dati == -1)
        showMessage(serviceTexts::kNotQualified + ServicePhones::customerService());
      else
        push(QuestionsScreens::questionArea());
      return;
    case clinicKeys::kFamilyDoctorTile:
      // The family doctor has its own codes: 1 opens the service, where the reservation and phone
      // services open at 2. Codes without a branch lead to the application alert.
      if (state_.family == 1)
        push(make<FamilyDoctorViewController>());
      else if (state_.family == -1)
        showMessage(serviceTexts::kNotQualified + ServicePhones::customerService());
      else
        showApplicationAlert(tag, clinicKeys::kApplyFamilyDoctorAlert);
      return;
    case clinicKeys::kReservationTile:
      // Code 1 has no branch here and reaches the application alert like an unapplied service; the
      // difference is made in clickedButtonAtIndex once the user agrees.
      if (state_.yuyue == 2)
        push(make<ReservationPlusViewController>());
      else if (state_.yuyue == -1 || state_.yuyue == -2)
        showMessage(serviceTexts::kNotQualified +
                    (expert ? ServicePhones::customerService() : ServicePhones::administrator()));
      else if (state_.yuyue == 3)
        showMessage(serviceTexts::kRefused + ServicePhones::administrator() + serviceTexts::kRefusedHours);
      else
        showApplicationAlert(tag, clinicKeys::kApplyReservationAlert);
      return;
    case clinicKeys::kPhoneDoctorTile:
      // Follows the same codes as the reservation, with other texts and phone numbers: -2 and -1
      // are turned down, 2 opens, 3 is refused, and the rest may apply.
      if (state_.phone == 2)
        push(make<CallDoctorViewController>());
      else if (state_.phone == -1 || state_.phone == -2)
        showMessage(serviceTexts::kPhoneNotQualified +
                    (expert ? ServicePhones::customerService() : ServicePhones::phoneDoctorService()));
      else if (state_.phone == 3)
        showMessage(serviceTexts::kRefused + ServicePhones::phoneDoctorService() + serviceTexts::kRefusedHours);
      else
        showApplicationAlert(tag, clinicKeys::kApplyPhoneDoctorAlert);
      return;
    default: push(PatientsScreens::managePatients()); return;
  }
}

void NewServiceViewController::showCertificationAlert(int tile, int alertTag) {
  showGateAlert(alertTag, serviceTexts::kCertifyTitle, certifyMessage(tile), serviceTexts::kCertifyCancel,
                serviceTexts::kCertifyGo);
}

void NewServiceViewController::showApplicationAlert(int tile, int alertTag) {
  showGateAlert(alertTag, serviceTexts::kApplyTitle, applyMessage(tile), serviceTexts::kApplyCancel,
                serviceTexts::kApplyGo);
}

void NewServiceViewController::showGateAlert(int alertTag, const char* title, const char* message, const char* cancel,
                                             const char* go) {
  auto alert = ui::AlertView::create(title, message,
                                     std::weak_ptr<ui::AlertViewDelegate>(selfAs<NewServiceViewController>()), cancel,
                                     {go});
  // The tag is the alert's only link to its purpose, so it has to be one that clickedButtonAtIndex
  // handles; with another tag the buttons would do nothing.
  alert->setTag(alertTag);
  alert->show();
  // Every gate alert is held, the phone doctor's too, so that a forced log-out takes any of them away.
  alert_ = std::move(alert);
}

// Replaces the pending alert, so of several messages in a row the last is the one removeAlertView
// can reach.
void NewServiceViewController::showMessage(const std::string& text) {
  alert_ = ScreenMessage::showMessage(text);
}

void NewServiceViewController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  // The cancel button has index 0 and the single other button, passed as go, has index 1.
  const bool go = buttonIndex == 1;
  switch (alert.tag()) {
    case clinicKeys::kCertifyAlert:
      if (go) {
        report(clinicKeys::kGoCertifyEvent);
        push(AccountScreens::certify());
      } else {
        report(clinicKeys::kCancelCertifyEvent);
      }
      return;
    case clinicKeys::kCertifyingAlert:
      if (go)
        push(AccountScreens::certifying());
      else
        report(clinicKeys::kCancelCertifyEvent);
      return;
    case clinicKeys::kExpertCertifyAlert:
      if (go) push(AccountScreens::expertCertify());
      return;
    // Agreeing does not always open a form. A reservation or phone state of 1, or a family state
    // of 0, leads to MyClinicIngViewController; other values lead to the application form of that
    // service.
    case clinicKeys::kApplyReservationAlert:
    case clinicKeys::kApplyPhoneDoctorAlert:
    case clinicKeys::kApplyFamilyDoctorAlert: {
      if (!go) {
        report(clinicKeys::kCancelOpenEvent);
        return;
      }
      report(clinicKeys::kOpenEvent);
      // The state of this moment, which a reply may have changed since the alert came up.
      if (alert.tag() == clinicKeys::kApplyReservationAlert)
        push(state_.yuyue == 1 ? make<MyClinicIngViewController>() : make<ReservationPlusApplyForViewController>());
      else if (alert.tag() == clinicKeys::kApplyPhoneDoctorAlert)
        push(state_.phone == 1 ? make<MyClinicIngViewController>() : make<PhoneDoctorApplyForViewController>());
      else
        push(state_.family == 0 ? make<MyClinicIngViewController>() : make<FamilyDoctorApplyForViewController>());
      return;
    }
    default: return;
  }
}

void NewServiceViewController::push(const std::shared_ptr<ui::ViewController>& screen) {
  // Outside a navigation controller the screen is dropped without a message.
  if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}
