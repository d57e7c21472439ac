/*
 * Puts a bar of two page buttons above a horizontally paging scroll view and keeps both in step. A
 * tap goes through onclickTopViewBtn, which marks the button and scrolls; a finished swipe goes
 * through scrollViewDidEndDecelerating, which works the page out from the offset and marks its
 * button. Both use selectPage for the marking and take the screen's width as the page width. The
 * buttons must exist before selectPage runs, and the bar is built before the scroll view, an order
 * the layout pass relies on.
 */
#include "Clinic/FamilyDoctorViewController.h"

#include <algorithm>
#include <cmath>

#include "Clinic/ClinicTexts.h"
#include "Clinic/FamilyDoctorEvaluateView.h"
#include "Clinic/FamilyDoctorOrderView.h"
#include "Clinic/SetFamilyDoctorViewController.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

namespace {

namespace familyOrdersTexts = ClinicTexts::FamilyOrders;

constexpr double kSettingSide = 30;

}  // namespace

void FamilyDoctorViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  view()->setBackgroundColor(ui::Color::whiteColor());
  setTitle(ClinicTexts::Titles::kFamilyDoctor);
  auto settings = ui::Button::create(ui::Button::Type::Custom, {0, 0, kSettingSide, kSettingSide});
  settings->setBackgroundImage(ui::Image::named(familyOrdersTexts::kSettingImage));
  settings->addTarget(selfAs<FamilyDoctorViewController>(), &FamilyDoctorViewController::RightDown,
                      ui::Control::TouchDown);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(settings));
  buildPageButtons();
  initScrollView();
}

void FamilyDoctorViewController::buildPageButtons() {
  const double width = view()->bounds().width();
  buttonBar_ = ui::View::create({0, 0, width, kBarHeight});
  buttonBar_->setBackgroundColor(ui::Color::whiteColor());
  view()->addSubview(buttonBar_);
  // The strong pointer is needed only for registering the buttons' target; the lambda captures by
  // reference and is used only inside this method.
  auto self = selfAs<FamilyDoctorViewController>();
  const auto pageButton = [&](const char* title, int tag, double x) {
    auto button = ui::Button::create(ui::Button::Type::Custom, {x, 0, width / 2, kBarHeight});
    button->setTag(tag);
    button->setTitle(std::string(title));
    button->setTitleColor(ui::Color::rgb255(102, 102, 102));
    button->setTitleColor(ui::Color::rgb255(13, 196, 205), ui::Control::Selected);
    button->titleLabel()->setFont(ui::Font::systemFont(15));
    button->addTarget(self, &FamilyDoctorViewController::onclickTopViewBtn, ui::Control::TouchUpInside);
    buttonBar_->addSubview(button);
    return button;
  };
  signOrderButton_ = pageButton(familyOrdersTexts::kOrdersPage, kOrdersButtonTag, 0);
  evaluateButton_ = pageButton(familyOrdersTexts::kEvaluationsPage, kEvaluationsButtonTag, width / 2);
  // Marking comes after both buttons are stored, because selectPage dereferences the two of them.
  selectPage(0);
}

void FamilyDoctorViewController::initScrollView() {
  const ui::Rect bounds = view()->bounds();
  // The height is held at 0 or more, so a view shorter than the 44-point bar does not give a
  // negative frame.
  familyDoctorScrollView_ =
      ui::ScrollView::create({0, kBarHeight, bounds.width(), std::max(0.0, bounds.height() - kBarHeight)});
  familyDoctorScrollView_->setPagingEnabled(true);
  familyDoctorScrollView_->setShowsHorizontalScrollIndicator(false);
  // The delegate is handed over as a weak pointer: this controller holds the scroll view, so a
  // strong one back would form a cycle.
  familyDoctorScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(selfAs<FamilyDoctorViewController>()));
  view()->addSubview(familyDoctorScrollView_);

  const ui::Size screen = ui::Screen::main().bounds().size;
  // Two screen widths of content make the two pages; the height of 0 leaves nothing to scroll
  // vertically.
  familyDoctorScrollView_->setContentSize({2 * screen.width, 0});
  // On a screen 667 high the order page is 667 - 108 = 559 high, and the evaluation page below is
  // 667 - 96 = 571.
  orderView_ = FamilyDoctorOrderView::create({0, 0, screen.width, screen.height - kOrderInset});
  orderView_->getHomeColumnAllData(ClinicApi::kFamilyInService);
  familyDoctorScrollView_->addSubview(orderView_);
  evaluateView_ = FamilyDoctorEvaluateView::create({screen.width, 0, screen.width, screen.height - kEvaluationInset});
  evaluateView_->getHomeColumnAllData();
  familyDoctorScrollView_->addSubview(evaluateView_);
}

void FamilyDoctorViewController::RightDown() {
  if (auto navigation = navigationController())
    navigation->pushViewController(AllocDeallocViewController::create<SetFamilyDoctorViewController>(), true);
}

void FamilyDoctorViewController::selectPage(int page) {
  signOrderButton_->setSelected(page == 0);
  evaluateButton_->setSelected(page == 1);
}

void FamilyDoctorViewController::onclickTopViewBtn(ui::Button& button) {
  // The button is told by identity, not by its tag: anything but the evaluations button counts as
  // page 0.
  const int page = &button == evaluateButton_.get() ? 1 : 0;
  selectPage(page);
  // Page 1 on a screen 375 wide scrolls to x = 375, the x at which initScrollView placed the
  // evaluation page.
  familyDoctorScrollView_->setContentOffset({page * ui::Screen::main().bounds().width(), 0}, true);
}

void FamilyDoctorViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  const double width = ui::Screen::main().bounds().width();
  // Without a width there is no page to work out, and the division below would be by zero.
  if (width <= 0) return;
  // The quotient is cut, not rounded, then held to the two pages: with a width of 375, offset 375
  // gives 1, 374 gives 0, and a bounce to -20 or 800 gives 0 or 1.
  selectPage(static_cast<int>(std::clamp(std::trunc(scrollView.contentOffset().x / width), 0.0, 1.0)));
}

void FamilyDoctorViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // The layout pass may come before viewDidLoad has built the views. The scroll view is made after
  // the bar, so testing it covers the bar as well.
  if (!familyDoctorScrollView_) return;
  const ui::Rect bounds = view()->bounds();
  buttonBar_->setFrame({0, 0, bounds.width(), kBarHeight});
  familyDoctorScrollView_->setFrame({0, kBarHeight, bounds.width(), std::max(0.0, bounds.height() - kBarHeight)});
}
