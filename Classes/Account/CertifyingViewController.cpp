#include "Account/CertifyingViewController.h"

#include <cstdio>

#include "Account/AccountTexts.h"
#include "base/RunLoop.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace {

namespace certifyingTexts = AccountTexts::Certifying;

// The frames are the pictures "checking_1" to "checking_3".
constexpr const char* kFrameFormat = "checking_%d";
constexpr int kFrameCount = 3;
constexpr double kStepSeconds = 1.0;

std::shared_ptr<const ui::Image> frame(int number) {
  char name[32];
  std::snprintf(name, sizeof name, kFrameFormat, number);
  return ui::Image::named(name);
}

}  // namespace

void CertifyingViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  // The content is laid out from the navigation bar down.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  index_ = 1;
  setTitle(certifyingTexts::kTitle);
  buildLayout();
  scheduleStep();
}

void CertifyingViewController::buildLayout() {
  auto root = view();
  root->setBackgroundColor(ui::Color::whiteColor());
  const double width = root->bounds().size.width;

  // Three steps of the review above the animated picture: submitted, under review, done.
  const double stepSide = 40;
  const double gap = (width - 3 * stepSide) / 4;
  auto makeStep = [&](int position, const char* picture) {
    auto step = ui::ImageView::create({gap + position * (stepSide + gap), 30, stepSide, stepSide});
    step->setImage(ui::Image::named(picture));
    root->addSubview(step);
    return step;
  };
  firstImageView_ = makeStep(0, "certify_step_1");
  secondImageView_ = makeStep(1, "certify_step_2");
  thirdImageView_ = makeStep(2, "certify_step_3");

  const double side = 120;
  imgChecking_ = ui::ImageView::create({(width - side) / 2, 110, side, side});
  imgChecking_->setImage(frame(1));
  root->addSubview(imgChecking_);

  auto explanation = ui::Label::create({20, 250, width - 40, 60});
  explanation->setText(certifyingTexts::kExplanation);
  explanation->setNumberOfLines(0);
  explanation->setTextAlignment(ui::TextAlignment::Center);
  root->addSubview(explanation);
}

void CertifyingViewController::scheduleStep() {
  // Tied to the screen: once it is closed and released the pending step is dropped.
  base::RunLoop::main().scheduleTimer(weak_from_this(), base::seconds(kStepSeconds), false, [this] { step(); });
}

void CertifyingViewController::step() {
  index_ = index_ < kFrameCount ? index_ + 1 : 1;
  imgChecking_->setImage(frame(index_));
  scheduleStep();
}
