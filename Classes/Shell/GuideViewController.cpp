/*
 * Shows a paged introduction: full-screen pages in a horizontal scroll view, each with its own
 * picture animation, and a button on the last that leads into the application. The views are built
 * in viewDidLoad, with the moving pictures of later pages parked off screen or shrunk. Scrolling
 * moves the page control and loads the pages in view; when a swipe comes to rest on a later page,
 * its pictures go back to their start and its animation chain runs. The chains link through
 * completion callbacks holding weak references, so a released guide ends them.
 */
#include "Shell/GuideViewController.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "Shell/AppDelegate.h"
#include "Shell/ShellTexts.h"
#include "Tool/UIColorExtension.h"
#include "Tool/UIImageZV.h"
#include "base/RunLoop.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

namespace {

namespace guideTexts = ShellTexts::Guide;

// Seconds of each half of the page-1 swing.
constexpr double kSwingDuration = 2.0;

struct PageTexts {
  const char* title;
  const char* subtitle;
};

constexpr PageTexts kPageTexts[] = {
    {"每日签到赚积分", "让您每日轻松赚取积分"},
    {"消息推送随时知", "患者提问、追问、签约就诊实时推送"},
    {"医圈好友更精准", "搭建您专属的医生社交圈子"},
    {"资讯分享易互动", "让医圈好友尽享资讯干货"},
};

constexpr const char* kGreyText = "#999999";
constexpr double kSwingAngle = std::numbers::pi / 8;
// The book's two pages sit at these fractions of the book picture's width and height.
constexpr ui::Point kLeftPageAnchor{0.27, 0.66};
constexpr ui::Point kRightPageAnchor{0.56, 0.66};
constexpr ui::Size kClosedPage{5, 5};
constexpr ui::Size kOpenPage{80, 83};
constexpr ui::Size kPersonalStart{10, 5};
constexpr ui::Size kPersonalEnd{170, 74};

struct ScreenInfo {
  double width;
  double height;
  bool narrow;
  bool isShort;
  double titleSize;
  double subtitleSize;
};

// Narrow and short are exact matches of 320 and 480 points: a 320 by 568 screen is narrow but not
// short, and gets the 24 and 15 point texts with the tall layout.
ScreenInfo screenInfo() {
  const auto bounds = ui::Screen::main().bounds();
  ScreenInfo info{bounds.width(), bounds.height(), bounds.width() == 320, bounds.height() == 480, 30, 19};
  if (info.narrow) {
    info.titleSize = 24;
    info.subtitleSize = 15;
  }
  return info;
}

ui::Color colour(const char* hex) { return UIColorExtension::colorWithHexString(hex).value_or(ui::Color::blackColor()); }


void setOrigin(ui::View& view, double x, double y) {
  auto frame = view.frame();
  view.setFrame({x, y, frame.width(), frame.height()});
}

void setY(ui::View& view, double y) { setOrigin(view, view.frame().x(), y); }

// Keeps the centre, changes the size.
void setSizeAround(ui::View& view, ui::Point centre, ui::Size size) {
  // A 5 by 5 page centred on (54, 66) gets its origin at (51.5, 63.5); opened to 80 by 83 about
  // the same centre it starts at (14, 24.5).
  view.setFrame({centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height});
}

// Works from the bounds, so the point is in the view's own coordinates, as its subviews need. For
// a view 200 by 100 the fraction (0.27, 0.66) gives (54, 66).
ui::Point anchorIn(const ui::View& view, ui::Point fraction) {
  const auto size = view.bounds().size;
  return {size.width * fraction.x, size.height * fraction.y};
}

}  // namespace

void GuideViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  // The scroll view goes in first so that the page control lies above it, and the animation comes
  // last because it moves the sign and shadow created with the first page.
  setupScrollView();
  setupPageControl();
  animationForward();
}

void GuideViewController::setupScrollView() {
  const auto screen = screenInfo();
  scrollView_ = ui::ScrollView::create(ui::Screen::main().bounds());
  scrollView_->setDelegate(selfAs<GuideViewController>());
  view()->addSubview(scrollView_);
  for (int number = 1; number <= kNumberOfPages; ++number) addPage(number);
  scrollView_->setContentSize({kNumberOfPages * screen.width, 0});
  scrollView_->setBounces(false);
  scrollView_->setPagingEnabled(true);
  scrollView_->setShowsHorizontalScrollIndicator(false);
}

void GuideViewController::addPage(int number) {
  const auto screen = screenInfo();
  auto page = ui::ImageView::create({(number - 1) * screen.width, 0, screen.width, screen.height});
  pages_[number - 1] = page;
  // The first screen needs its background at once, laid out from its file's header; its
  // pixels are decoded when first drawn. Each of the others is a full-screen picture
  // decoded only when it comes into view.
  if (number == 1) {
    // Page 1 is marked as loaded here, so loadVisiblePages() leaves it alone; without the mark it
    // would fetch the background a second time.
    pageLoading_[0] = true;
    page->setImage(UIImageZV::imageWithNameLazily(backgroundName(0)));
  }

  const double f = screen.titleSize;
  const double s = screen.subtitleSize;
  auto title = ui::Label::create({f, 81, screen.width - f, f});
  title->setFont(ui::Font::systemFont(f));
  title->setText(kPageTexts[number - 1].title);
  page->addSubview(title);
  auto subtitle = ui::Label::create({f, 123, screen.width - f, s});
  subtitle->setFont(ui::Font::systemFont(s));
  subtitle->setTextColor(colour(kGreyText));
  subtitle->setText(kPageTexts[number - 1].subtitle);
  page->addSubview(subtitle);

  switch (number) {
    case 1: addFirstPagePictures(*page); break;
    case 2: addSecondPagePictures(*page); break;
    case 3: addThirdPagePictures(*page); break;
    default:
      addFourthPagePictures(*page);
      setEnterBtn(page);
      break;
  }
  scrollView_->addSubview(page);
}

std::shared_ptr<ui::ImageView> GuideViewController::pictureView(int pageNumber, const std::string& name) {
  // The first page shows at once; the others are laid out from their pictures' sizes and
  // decoded when they come into view.
  if (pageNumber == 1) return ui::ImageView::create(ui::Image::named(name));
  auto view = ui::ImageView::create(ui::Image::namedLazily(name));
  // The view and its picture's name are remembered per page, for loadVisiblePages() to put the
  // decoded picture into the same view later.
  pagePictures_[pageNumber - 1].push_back({view, name});
  return view;
}

void GuideViewController::addFirstPagePictures(ui::View& page) {
  const auto screen = screenInfo();
  outImagess_ = pictureView(1, "sign");
  const auto sign = outImagess_->frame().size;
  // The container turns about its centre, which lies 24 points below the sign's top edge:
  // the nail the sign hangs from.
  FirstView_ = ui::View::create({0, 0, sign.width, 2 * sign.height - 48});
  FirstView_->setBackgroundColor(ui::Color::clearColor());
  // For a sign 200 high the container is 352 high and its centre lies at 176: the sign starts at
  // 152, 24 above the centre, and ends flush with the container's bottom.
  setOrigin(*outImagess_, 0, FirstView_->bounds().height() / 2 - 24);
  FirstView_->addSubview(outImagess_);
  FirstView_->setCenter({0.5 * screen.width, (screen.isShort ? 0.34 : 0.3) * screen.height});
  page.addSubview(FirstView_);

  imgShadow_ = pictureView(1, "sign_shadow");
  const auto shadow = imgShadow_->frame().size;
  // Needs the container's final position, since the shadow sits 12 points below its bottom edge,
  // or 5 on a short screen; it is therefore placed after setCenter().
  imgShadow_->setFrame({0.5 * screen.width - shadow.width / 2, FirstView_->frame().maxY() + (screen.isShort ? 5 : 12),
                        shadow.width, shadow.height});
  page.addSubview(imgShadow_);
}

void GuideViewController::addSecondPagePictures(ui::View& page) {
  const auto screen = screenInfo();
  imgChatYellow_ = pictureView(2, "chat_yellow");
  // The three pictures of this page start with their top at the screen's lower edge, just out of
  // sight, and rise from there in animationFirst() to animationThird().
  setOrigin(*imgChatYellow_, screen.width - 3 - imgChatYellow_->frame().width(), screen.height);
  page.addSubview(imgChatYellow_);
  imgChatCyan_ = pictureView(2, "chat_cyan");
  setOrigin(*imgChatCyan_, 3, screen.height);
  page.addSubview(imgChatCyan_);
  imgNotificationMessage_ = pictureView(2, "notification_message");
  setOrigin(*imgNotificationMessage_, 0.5 * screen.width - imgNotificationMessage_->frame().width() / 2,
            screen.height);
  page.addSubview(imgNotificationMessage_);
}

void GuideViewController::addThirdPagePictures(ui::View& page) {
  const auto screen = screenInfo();
  imgDocCircle_ = pictureView(3, "doc_circle");
  const auto circleSize = imgDocCircle_->frame().size;
  // Scales the circle to the screen's width in proportion: a picture 640 by 400 on a screen 320
  // wide becomes 200 high. A picture without width gives 0 instead of a division by zero.
  const double circleHeight = circleSize.width > 0 ? screen.width * circleSize.height / circleSize.width : 0;
  imgDocCircle_->setFrame({0, screen.height - circleHeight, screen.width, circleHeight});
  page.addSubview(imgDocCircle_);

  for (int number = 1; number <= 6; ++number) {
    auto picture = pictureView(3, "picture_" + std::to_string(number));
    pictures_[number - 1] = picture;
    page.addSubview(picture);
  }
  // Pictures 2 and 5 are placed from the right edge by their own widths, so their views must exist
  // before this table is built.
  const double leftEdges[6] = {35, screen.width - 8 - picture(2)->frame().width(), 89, 45,
                               screen.width - screen.subtitleSize - picture(5)->frame().width(), 6};
  for (int number = 1; number <= 6; ++number)
    setOrigin(*picture(number), leftEdges[number - 1], -picture(number)->frame().height());

  imgPersonal_ = pictureView(3, "guide_personal");
  imgPersonal_->setFrame({127, imgDocCircle_->frame().y() + 110, kPersonalStart.width, kPersonalStart.height});
  page.addSubview(imgPersonal_);
}

void GuideViewController::addFourthPagePictures(ui::View& page) {
  const auto screen = screenInfo();
  imgBook_ = pictureView(4, "guide_book");
  setOrigin(*imgBook_, 0.5 * screen.width - imgBook_->frame().width() / 2, 0.4 * screen.height);
  page.addSubview(imgBook_);
  imgLeft_ = pictureView(4, "guide_left");
  imgRight_ = pictureView(4, "guide_right");
  // The two pages become subviews of the book, so their anchors are in the book's coordinates and
  // move along with it.
  setSizeAround(*imgLeft_, anchorIn(*imgBook_, kLeftPageAnchor), kClosedPage);
  setSizeAround(*imgRight_, anchorIn(*imgBook_, kRightPageAnchor), kClosedPage);
  imgBook_->addSubview(imgLeft_);
  imgBook_->addSubview(imgRight_);
}

void GuideViewController::setEnterBtn(const std::shared_ptr<ui::ImageView>& pageView) {
  const auto screen = screenInfo();
  pageView->setUserInteractionEnabled(true);
  auto button = ui::Button::create(ui::Button::Type::Custom,
                                   {screen.width - 10 - 120, screen.height - 20 - 50, 120, 50});
  button->setTitle(guideTexts::kEnterTitle, ui::Control::Normal);
  button->setTitle(guideTexts::kEnterTitle, ui::Control::Highlighted);
  button->setTitleColor(colour(kGreyText), ui::Control::Normal);
  button->titleLabel()->setFont(ui::Font::systemFont(19));
  button->addTarget(selfAs<GuideViewController>(),
                    &GuideViewController::enterAction, ui::Control::TouchUpInside);
  pageView->addSubview(button);
}

void GuideViewController::setupPageControl() {
  const auto screen = screenInfo();
  pageControl_ = ui::PageControl::create({0, 0, 100, 35});
  pageControl_->setCenter({0.2 * screen.width, 0.95 * screen.height});
  pageControl_->setNumberOfPages(kNumberOfPages);
  pageControl_->setCurrentPageIndicatorTintColor(colour("#4dc6c3"));
  pageControl_->setPageIndicatorTintColor(ui::Color::whiteColor());
  view()->addSubview(pageControl_);
}

void GuideViewController::updatePageControl(const ui::ScrollView& scrollView) {
  const double width = scrollView.bounds().width();
  if (width <= 0) return;
  // Adding 0.5 before cutting off the fraction rounds to the nearest page: on a width of 320 an
  // offset of 150 gives index 0 and one of 170 gives 1.
  pageControl_->setCurrentPage(static_cast<int>(scrollView.contentOffset().x / width + 0.5));
}

void GuideViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  updatePageControl(scrollView);
  // A page passing by gets its background laid out at once, its pixels decoded only if
  // something draws them; the pages in view when this turn of the run loop ends are
  // decoded off the main thread, with their pictures. A swipe across several pages so
  // decodes the one it shows, not each page it passed on the way.
  const auto [first, last] = pagesInView(scrollView);
  for (int index = first; index <= last; ++index)
    if (!pages_[index]->image()) pages_[index]->setImage(UIImageZV::imageWithNameLazily(backgroundName(index)));
  // Scrolling reports many offsets, yet one waiting task is enough. The flag is cleared before
  // loading, so a later scroll can post the next, and the pages are worked out when the task runs,
  // not when it was posted.
  if (pagesToLoad_) return;
  pagesToLoad_ = true;
  base::RunLoop::main().post([weak = weakSelf<GuideViewController>()] {
    auto self = weak.lock();
    if (!self) return;
    self->pagesToLoad_ = false;
    if (self->scrollView_) self->loadVisiblePages(*self->scrollView_);
  });
}

std::string GuideViewController::backgroundName(int index) { return "welcome_" + std::to_string(index + 1); }

std::pair<int, int> GuideViewController::pagesInView(const ui::ScrollView& scrollView) {
  const double width = scrollView.bounds().width();
  // A view without width gives an empty range, first above last, so the callers' loops do nothing.
  if (width <= 0) return {0, -1};
  const double left = scrollView.contentOffset().x;
  // With a width of 320, offset 480 shows halves of two pages and gives {1, 2}; offset 640 rests
  // on one page and gives {2, 2}. The clamps keep the indexes inside the page array.
  return {std::max(0, static_cast<int>(std::floor(left / width))),
          std::min(kNumberOfPages - 1, static_cast<int>(std::ceil((left + width) / width)) - 1)};
}

void GuideViewController::loadVisiblePages(const ui::ScrollView& scrollView) {
  const auto [first, last] = pagesInView(scrollView);
  for (int index = first; index <= last; ++index) {
    if (pageLoading_[index]) continue;
    // Set before the load is started, so further scrolling does not ask for the same page again;
    // it is not cleared afterwards, so a page is loaded once per guide.
    pageLoading_[index] = true;
    std::weak_ptr<ui::ImageView> page = pages_[index];
    UIImageZV::loadImageWithName(backgroundName(index), [page](std::shared_ptr<const ui::Image> image) {
      if (auto view = page.lock()) view->setImage(std::move(image));
    });
    for (const auto& [view, name] : pagePictures_[index]) {
      std::weak_ptr<ui::ImageView> weak = view;
      ui::Image::loadNamed(name, [weak](std::shared_ptr<const ui::Image> image) {
        if (auto shown = weak.lock(); shown && !image->isEmpty()) shown->setImage(std::move(image));
      });
    }
  }
}

void GuideViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  updatePageControl(scrollView);
  const double width = scrollView.bounds().width();
  if (width <= 0) return;
  // Only a rest exactly on a page replays its animation; paging always ends on one.
  const double rest = scrollView.contentOffset().x / width + 0.5;
  // The 0.5 shifts the whole numbers: a rest on the second page is 1 + 0.5 = 1.5, on the third
  // 2.5, on the fourth 3.5. The first page has no case, as its swing runs on by itself.
  if (rest == 1.5) {
    resetSecondPage();
    animationFirst();
  } else if (rest == 2.5) {
    resetThirdPage();
    animationGuideThirdOne();
  } else if (rest == 3.5) {
    resetFourthPage();
    animationGuideFour();
  }
}

void GuideViewController::resetSecondPage() {
  const double height = screenInfo().height;
  // This picture belongs to the third page; it is hidden here so that animationPersonal() reveals
  // it anew on the next visit.
  imgPersonal_->setHidden(true);
  setY(*imgNotificationMessage_, height);
  setY(*imgChatCyan_, height);
  setY(*imgChatYellow_, height);
}

void GuideViewController::resetThirdPage() {
  for (int number = 6; number >= 1; --number) setY(*picture(number), -picture(number)->frame().height());
}

void GuideViewController::resetFourthPage() {
  imgPersonal_->setHidden(true);
  setSizeAround(*imgLeft_, anchorIn(*imgBook_, kLeftPageAnchor), kClosedPage);
  setSizeAround(*imgRight_, anchorIn(*imgBook_, kRightPageAnchor), kClosedPage);
}

void GuideViewController::animationForward() {
  const double width = screenInfo().width;
  // The animation blocks borrow locals by reference and so have to run before animate() returns,
  // while the completion may run much later and holds the guide weakly.
  auto weak = weakSelf<GuideViewController>();
  // The swing never ends: it lets touches through, so nothing waits for it to finish.
  ui::View::animate(
      kSwingDuration, 0, ui::View::AnimationOptionAllowUserInteraction,
      [&] {
        FirstView_->setTransform(ui::Transform::rotation(-kSwingAngle));
        // On a width of 320 the shadow's centre travels to 208 here and to 112 on the way back,
        // its height unchanged.
        imgShadow_->setCenter({0.65 * width, imgShadow_->center().y});
      },
      [weak](bool) {
        if (auto guide = weak.lock()) guide->animationBack();
      });
}

void GuideViewController::animationBack() {
  const double width = screenInfo().width;
  auto weak = weakSelf<GuideViewController>();
  ui::View::animate(
      kSwingDuration, 0, ui::View::AnimationOptionAllowUserInteraction,
      [&] {
        FirstView_->setTransform(ui::Transform::rotation(kSwingAngle));
        imgShadow_->setCenter({0.35 * width, imgShadow_->center().y});
      },
      [weak](bool) {
        if (auto guide = weak.lock()) guide->animationForward();
      });
}

void GuideViewController::animationFirst() {
  const auto screen = screenInfo();
  auto weak = weakSelf<GuideViewController>();
  ui::View::animate(
      0.5, [&] { setY(*imgChatYellow_, screen.isShort ? 201 : 271); },
      [weak](bool) {
        if (auto guide = weak.lock()) guide->animationSecond();
      });
}

void GuideViewController::animationSecond() {
  auto weak = weakSelf<GuideViewController>();
  // The place is taken from the yellow picture's frame, 60 points below its bottom edge, so that
  // picture must already have its final position when this step starts.
  ui::View::animate(
      0.5, [&] { setY(*imgChatCyan_, imgChatYellow_->frame().maxY() + 60); },
      [weak](bool) {
        if (auto guide = weak.lock()) guide->animationThird();
      });
}

void GuideViewController::animationThird() {
  const auto screen = screenInfo();
  ui::View::animate(0.5, [&] {
    const double bottomAligned = screen.height - imgNotificationMessage_->frame().height();
    // On a short screen the picture's lowest 100 points run off the bottom edge.
    setY(*imgNotificationMessage_, screen.isShort ? bottomAligned + 100 : bottomAligned);
  });
}

void GuideViewController::animationGuideThirdOne() {
  const double height = screenInfo().height;
  auto weak = weakSelf<GuideViewController>();
  ui::View::animate(
      0.3,
      [&] {
        // The pictures drop from above the screen until their bottom edges lie 52, 105 and 139
        // points above its lower edge, whatever their heights.
        setY(*picture(6), height - 52 - picture(6)->frame().height());
        setY(*picture(5), height - 105 - picture(5)->frame().height());
        setY(*picture(4), height - 139 - picture(4)->frame().height());
      },
      [weak](bool) {
        if (auto guide = weak.lock()) guide->animationGuideThirdTwo();
      });
}

void GuideViewController::animationGuideThirdTwo() {
  auto weak = weakSelf<GuideViewController>();
  ui::View::animate(
      0.3,
      [&] {
        const double circleTop = imgDocCircle_->frame().y();
        setY(*picture(3), circleTop + 120);
        setY(*picture(2), circleTop + 110);
        setY(*picture(1), circleTop + 38);
      },
      [weak](bool) {
        if (auto guide = weak.lock()) guide->animationPersonal();
      });
}

void GuideViewController::animationPersonal() {
  imgPersonal_->setHidden(false);
  const auto origin = imgPersonal_->frame().origin;
  // Put back to the small size without animation first, so a repeat visit grows from 10 by 5 to
  // 170 by 74 again; the top left corner stays fixed.
  imgPersonal_->setFrame({origin, kPersonalStart});
  ui::View::animate(1.0, [&] { imgPersonal_->setFrame({origin, kPersonalEnd}); });
}

void GuideViewController::animationGuideFour() {
  // The centres are the same anchors as in resetFourthPage(), so the pages unfold in place from 5
  // by 5 to 80 by 83.
  ui::View::animate(0.4, [&] {
    setSizeAround(*imgLeft_, anchorIn(*imgBook_, kLeftPageAnchor), kOpenPage);
    setSizeAround(*imgRight_, anchorIn(*imgBook_, kRightPageAnchor), kOpenPage);
  });
}

void GuideViewController::enterAction() {
  // Replacing the root releases the guide: nothing of it may be touched afterwards.
  AppDelegate::showShellOrLogin();
}
