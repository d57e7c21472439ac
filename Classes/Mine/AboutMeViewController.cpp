#include "Mine/AboutMeViewController.h"

#include "Account/AccountScreens.h"
#include "Mine/AboutMeHtmlViewController.h"
#include "Mine/MineTexts.h"
#include "Tool/AllocDeallocViewController.h"
#include "base/Settings.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace {

namespace aboutMeTexts = MineTexts::AboutMe;

constexpr double kMargin = 15;
constexpr double kButtonHeight = 44;

std::shared_ptr<ui::Button> linkButton(const char* title, double y, double width) {
  auto button = ui::Button::create(ui::Button::Type::Custom, {kMargin, y, width - 2 * kMargin, kButtonHeight});
  button->setTitle(title, ui::Control::Normal);
  button->setTitleColor(ui::Color::rgb255(13, 195, 206), ui::Control::Normal);
  button->setBackgroundColor(ui::Color::whiteColor());
  return button;
}

}  // namespace

void AboutMeViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(aboutMeTexts::kTitle);
  auto root = view();
  root->setBackgroundColor(ui::Color::rgb255(240, 240, 240));
  const double width = root->bounds().size.width;
  auto label = ui::Label::create({0, 120, width, 24});
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setFont(ui::Font::systemFont(15));
  label->setText(aboutMeTexts::kVersionPrefix + base::Settings::shared().version());
  root->addSubview(label);
  label_ = label;

  auto self = selfAs<AboutMeViewController>();
  auto service = linkButton(aboutMeTexts::kServiceButton, 180, width);
  service->addTarget(self, &AboutMeViewController::onclickServiceButton, ui::Control::TouchUpInside);
  root->addSubview(service);
  auto about = linkButton(aboutMeTexts::kAboutButton, 180 + kButtonHeight + 1, width);
  about->addTarget(self, &AboutMeViewController::onclickAboutButton, ui::Control::TouchUpInside);
  root->addSubview(about);
}

void AboutMeViewController::onclickServiceButton() {
  if (auto navigation = navigationController()) navigation->pushViewController(AccountScreens::serviceTerms(), true);
}

void AboutMeViewController::onclickAboutButton() {
  if (auto navigation = navigationController())
    navigation->pushViewController(AllocDeallocViewController::create<AboutMeHtmlViewController>(), true);
}
