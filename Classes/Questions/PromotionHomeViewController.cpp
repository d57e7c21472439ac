/*
 * Builds the grade screen from top to bottom, asks for the grade and fills the views from the
 * answer. `viewDidLoad` leaves the value labels empty and the bars at zero; `promotionRead` stores
 * the model, lets `initScrollView` lay out the badges of the answerer's ladder and then sets the
 * texts and bars. From then on scrolling rescales the badges, which are found by tag and measured
 * by their place on the ladder. The same `model_` is handed to the application screen, still empty
 * if no grade has been read.
 */
#include "Questions/PromotionHomeViewController.h"

#include <cmath>
#include <span>

#include "Questions/ApplyForPromotionViewController.h"
#include "Questions/PromotionView.h"
#include "Questions/QuestionTextLayout.h"
#include "Questions/QuestionsKeys.h"
#include "Questions/QuestionsTexts.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ToolTexts.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressView.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

namespace {

namespace promotionTexts = QuestionsTexts::Promotion;

constexpr double kMargin = 16;
constexpr double kCaptionWidth = 70;
constexpr double kRowHeight = 24;
constexpr double kBarHeight = 8;
constexpr double kButtonHeight = 44;
// The bars' pictures stretch between a left cap of this width and the same on the right.
constexpr double kBarCap = 10;

// Any type other than "1" or "2" gets the counsellors' ladder, an empty one included. The span
// only points at the badge names and copies none.
std::span<const char* const> ladderOf(const std::string& usertype) {
  if (usertype == "1") return promotionTexts::kPhysicianBadges;
  if (usertype == "2") return promotionTexts::kDietitianBadges;
  return promotionTexts::kCounsellorBadges;
}

std::shared_ptr<ui::Label> label(const ui::Rect& frame, const std::string& text = {}) {
  auto made = ui::Label::create(frame);
  made->setFont(ui::Font::systemFont(15));
  made->setText(text);
  return made;
}

std::shared_ptr<ui::ProgressView> bar(const ui::Rect& frame) {
  auto made = ui::ProgressView::create(ui::ProgressView::Style::Default, frame);
  const ui::EdgeInsets caps{0, kBarCap, 0, kBarCap};
  made->setTrackImage(
      ui::Image::named(promotionTexts::kTrackImage)->resizableImage(caps, ui::Image::ResizingMode::Stretch));
  made->setProgressImage(
      ui::Image::named(promotionTexts::kProgressImage)->resizableImage(caps, ui::Image::ResizingMode::Stretch));
  made->setProgress(0);
  return made;
}

}  // namespace

void PromotionHomeViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  model_ = {};
  const double width = ui::Screen::main().bounds().width();
  const double valueX = kMargin + kCaptionWidth;
  const double valueWidth = width - valueX - kMargin;
  view()->addSubview(label({kMargin, kMargin, kCaptionWidth, kRowHeight}, promotionTexts::kCurrentCaption));
  currentIdenLabel_ = label({valueX, kMargin, valueWidth, kRowHeight});
  view()->addSubview(currentIdenLabel_);

  scrollview_ = ui::ScrollView::create({0, 0, width, kCarouselHeight});
  scrollview_->setShowsHorizontalScrollIndicator(false);
  scrollview_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(selfAs<PromotionHomeViewController>()));
  // Centring puts the carousel's top at 2 * 16 + 24 = 56, one margin below the grade's row, which
  // ends at 40.
  scrollview_->setCenter({width / 2, 2 * kMargin + kRowHeight + kCarouselHeight / 2});
  view()->addSubview(scrollview_);

  // Each row is placed from the bottom edge of the view above, so a new height moves all that
  // follows: the carousel ends at 216, the answers row starts at 232, its bar runs from 260 to 268
  // and the next row starts at 284.
  double y = scrollview_->frame().maxY() + kMargin;
  view()->addSubview(label({kMargin, y, kCaptionWidth, kRowHeight}, promotionTexts::kAnswersCaption));
  answerDateLabel_ = label({valueX, y, valueWidth, kRowHeight});
  view()->addSubview(answerDateLabel_);
  answerProgressView_ = bar({kMargin, y + kRowHeight + 4, width - 2 * kMargin, kBarHeight});
  view()->addSubview(answerProgressView_);

  y = answerProgressView_->frame().maxY() + kMargin;
  view()->addSubview(label({kMargin, y, kCaptionWidth, kRowHeight}, promotionTexts::kActiveCaption));
  activeDayLabel_ = label({valueX, y, valueWidth, kRowHeight});
  view()->addSubview(activeDayLabel_);
  activeProgressView_ = bar({kMargin, y + kRowHeight + 4, width - 2 * kMargin, kBarHeight});
  view()->addSubview(activeProgressView_);

  auto button = ScreenButtons::filledButton(
      promotionTexts::kPromotionButton,
      {kMargin, activeProgressView_->frame().maxY() + 2 * kMargin, width - 2 * kMargin, kButtonHeight},
      QuestionTextLayout::accent());
  button->addTarget(selfAs<PromotionHomeViewController>(), &PromotionHomeViewController::onclickPromotionButton,
                    ui::Control::TouchUpInside);
  view()->addSubview(button);

  // Asked for only after the labels, bars and carousel exist, since `promotionRead` writes to them
  // without a check.
  getMyPromtionInfo();
  setTitle(promotionTexts::kTitle);
}

void PromotionHomeViewController::getMyPromtionInfo() {
  addLoading();
  std::weak_ptr<PromotionHomeViewController> weak = weakSelf<PromotionHomeViewController>();
  QuestionsApi::promotion([weak](const ApiAnswer<PromotionInfoModel>& answer) {
    if (auto screen = weak.lock()) screen->promotionRead(answer);
  });
}

void PromotionHomeViewController::promotionRead(const ApiAnswer<PromotionInfoModel>& answer) {
  removeLoading();
  // A grade that did not come is said so whatever else stands.
  if (answer.isFailed()) {
    ScreenMessage::showMessage(ToolTexts::ScreenMessage::kNetworkFailureText);
    return;
  }
  if (answer.isRefused()) {
    ScreenMessage::showMessage(answer.text());
    return;
  }
  model_ = answer.value();
  initScrollView();
  currentIdenLabel_->setText(model_.medal_name);
  answerDateLabel_->setText(model_.losedate_tp);
  answerProgressView_->setProgress(model_.answerProgress());
  activeDayLabel_->setText(model_.hy);
  activeProgressView_->setProgress(model_.activeProgress());
}

void PromotionHomeViewController::initScrollView() {
  const double width = ui::Screen::main().bounds().width();
  const double height = scrollview_->bounds().height();
  scrollview_->removeAllSubviews();
  const auto ladder = ladderOf(model_.usertype);
  for (std::size_t i = 0; i < ladder.size(); ++i) {
    auto badge = PromotionView::create();
    badge->setCurrent(static_cast<int>(i));
    badge->contentImageView()->setImage(ui::Image::named(ladder[i]));
    badge->setBounds({0, 0, PromotionView::kWidth, PromotionView::kHeight});
    // Badges stand half a screen apart, the first in the middle of the screen at offset 0.
    badge->setCenter({static_cast<double>(i + 1) * width / 2, height / 2});
    badge->setTag(QuestionsKeys::kFirstBadgeTag + static_cast<int>(i));
    scrollview_->addSubview(badge);
  }
  // The extra half screen lets the last badge reach the middle: at width 320 five badges would
  // give 960, so the largest offset is 640 and the fifth centre, 800, lies at 640 + 160.
  scrollview_->setContentSize({static_cast<double>(ladder.size() + 1) * width / 2, kCarouselHeight});
}

// `distance` arrives here as what is left of the step, not as the way from the middle: a whole
// step left gives the full 0.4, none gives 0.
double PromotionHomeViewController::radioWiht(double distance, double step) { return kLargestGrowth * distance / step; }

// At most three badges are looked at, from the step the offset has reached. With width 320 and
// offset 80, `step` is 160 and both badge 0 and badge 1 are 80 from the middle, so each is drawn
// at 1.2; badge 2 has its centre at 480, beyond 80 + 320, and is skipped.
void PromotionHomeViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  const int offset = static_cast<int>(scrollView.contentOffset().x);
  const int step = static_cast<int>(ui::Screen::main().bounds().width() / 2);
  if (step <= 0) return;
  const int first = offset / step;
  for (int tag = QuestionsKeys::kFirstBadgeTag + first; tag < QuestionsKeys::kFirstBadgeTag + first + 3; ++tag) {
    auto badge = std::dynamic_pointer_cast<PromotionView>(scrollView.viewWithTag(tag));
    // Tags run without gaps, so the first one missing ends the search past the last badge.
    if (!badge) break;
    if (badge->center().x > offset + 2 * step) continue;
    const double distance = std::abs(offset - step * badge->current());
    const double scale = 1 + radioWiht(step - distance, step);
    badge->setTransform(ui::Transform::scale(scale, scale));
  }
}

void PromotionHomeViewController::onclickPromotionButton() {
  auto navigation = navigationController();
  if (!navigation) return;
  navigation->pushViewController(ApplyForPromotionViewController::create(model_), true);
}
