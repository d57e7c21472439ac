/*
 * Draws three dots in a row above a status text and moves the hollow one along with a timer. Each
 * timer fires once: openCarousel arms it, changeView redraws the dots from the counter and arms
 * the next. The chain ends when the page leaves its parent or is destroyed, since both invalidate
 * the pending timer.
 */
#include "Clinic/MyClinicIngViewController.h"

#include "Clinic/ClinicStack.h"
#include "Clinic/ClinicTexts.h"
#include "base/RunLoop.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

namespace statusTexts = ClinicTexts::Status;

constexpr double kDotSide = 12;
constexpr double kDotGap = 14;
constexpr double kDotsTop = 120;
constexpr double kTextTop = kDotsTop + kDotSide + 20;

}  // namespace

MyClinicIngViewController::~MyClinicIngViewController() {
  if (timer_) timer_->invalidate();
}

void MyClinicIngViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  view()->setBackgroundColor(ui::Color::whiteColor());
  // The counter modulo 3 names the hollow dot: 1 is the first, 2 the second, 0 the third. It has
  // to agree with the images set below.
  index_ = 1;
  setTitle(statusTexts::kUnderReviewTitle);
  const double width = view()->bounds().width();
  // Three dots and two gaps are centred together: for a width of 375, left is (375 - 36 - 28) / 2
  // = 155.5, and the dots start at 155.5, 181.5 and 207.5.
  const double left = (width - 3 * kDotSide - 2 * kDotGap) / 2;
  // The first dot starts hollow, as the counter's first value says.
  firstImageView_ = ui::ImageView::create(ui::Image::named(statusTexts::kHollowDot));
  secondImageView_ = ui::ImageView::create(ui::Image::named(statusTexts::kSolidDot));
  thirdImageView_ = ui::ImageView::create(ui::Image::named(statusTexts::kSolidDot));
  int i = 0;
  for (const auto& dot : {firstImageView_, secondImageView_, thirdImageView_}) {
    dot->setFrame({left + i++ * (kDotSide + kDotGap), kDotsTop, kDotSide, kDotSide});
    view()->addSubview(dot);
  }
  auto text = ui::Label::create({0, kTextTop, width, 24});
  text->setTextAlignment(ui::TextAlignment::Center);
  text->setFont(ui::Font::systemFont(16));
  text->setText(statusTexts::kUnderReviewText);
  view()->addSubview(text);
  openCarousel();
}

void MyClinicIngViewController::didMoveToParentViewController(ui::ViewController* parent) {
  BasicViewController::didMoveToParentViewController(parent);
  // Off the stack the dots stop for good.
  if (!parent && timer_) {
    timer_->invalidate();
    timer_.reset();
  }
}

void MyClinicIngViewController::openCarousel() {
  // A timer still pending is dropped first, so calling this twice does not leave two chains
  // stepping the dots.
  if (timer_) timer_->invalidate();
  // The callback holds the page weakly, so a waiting timer does not keep it alive.
  std::weak_ptr<MyClinicIngViewController> weak = weakSelf<MyClinicIngViewController>();
  timer_ = base::RunLoop::main().scheduleTimer(std::weak_ptr<void>(weak), base::seconds(kStepSeconds), false, [weak] {
    if (auto page = weak.lock()) page->changeView();
  });
}

void MyClinicIngViewController::changeView() {
  ++index_;
  const int hollow = index_ % 3;
  // The third dot stands at position 0 because a remainder of 0 means the third. From the start
  // value 1 the counter goes to 2 (second hollow), 3 (remainder 0, third), then 4 (remainder 1,
  // first again).
  const std::shared_ptr<ui::ImageView> byPosition[] = {thirdImageView_, firstImageView_, secondImageView_};
  for (int position = 0; position < 3; ++position)
    byPosition[position]->setImage(
        ui::Image::named(position == hollow ? statusTexts::kHollowDot : statusTexts::kSolidDot));
  openCarousel();
}

void MyClinicIngViewController::comeBack() {
  if (from_ == 1) return ClinicStack::popToSecond(*this);
  BasicViewController::comeBack();
}
