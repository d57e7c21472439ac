/*
 * Builds the tab buttons, keeps one selected and shares the width equally among them. Touches and
 * the initial selection both go through btnOnClick, which reports to the delegate. The delegate
 * must therefore be set before the buttons are added, or it misses the initial selection.
 */
#include "Shell/ZVTabBar.h"

#include "Account/AccountKeys.h"
#include "Shell/IWTabBarDelegate.h"
#include "Shell/ZVTabBarButton.h"
#include "Tool/UIColorExtension.h"
#include "Tool/UIImageZV.h"
#include "base/UserDefaults.h"
#include "ui/Device.h"

namespace {

constexpr int kRegisterTab = 3;

}  // namespace

std::shared_ptr<ZVTabBar> ZVTabBar::create(ui::Rect frame) { return std::make_shared<ZVTabBar>(frame); }

ZVTabBar::ZVTabBar(ui::Rect frame) : ui::View(frame) {
  if (ui::Device::current().systemVersionNumber() < 8)
    setBackgroundColor(ui::Color::whiteColor());
  else
    setBackgroundColor(ui::Color::patternImage(UIImageZV::imageWithName("tabbar_background")));
}

void ZVTabBar::addTabBarButton(std::shared_ptr<ui::TabBarItem> item) {
  auto button = ZVTabBarButton::create();
  button->setItem(std::move(item));
  // Taken before the push_back below, so the tag equals the button's index in tabBarButtons_.
  const int tag = static_cast<int>(tabBarButtons_.size());
  button->setTag(tag);
  // The bar owns the button and the button its action, so a strong capture would keep all three
  // alive.
  std::weak_ptr<ZVTabBar> weakBar = weakSelf<ZVTabBar>();
  button->addAction(
      [weakBar](ui::Control& sender) {
        auto bar = weakBar.lock();
        auto* touched = dynamic_cast<ZVTabBarButton*>(&sender);
        if (bar && touched) bar->btnOnClick(*touched);
      },
      ui::Control::TouchDown);
  // The line between this button and the one before it, made once.
  if (tag > 0) {
    auto separator = ui::View::create({0, 9, 1, 28});
    separator->setBackgroundColor(UIColorExtension::colorWithHexString("#f2f2f2"));
    button->addSubview(separator);
  }
  addSubview(button);
  tabBarButtons_.push_back(button);

  auto& defaults = base::UserDefaults::standard();
  const auto registered = defaults.stringForKey(AccountKeys::kRegister);
  // While the marker stands, tags 0 to 2 stay unselected; tag 3 is then selected and clears it, so
  // the next bar starts on tag 0.
  if (registered && *registered == AccountKeys::kRegister) {
    if (tag == kRegisterTab) {
      btnOnClick(*button);
      defaults.removeObjectForKey(AccountKeys::kRegister);
    }
    return;
  }
  if (tag == 0) {
    btnOnClick(*button);
    if (registered && !registered->empty()) defaults.removeObjectForKey(AccountKeys::kRegister);
  }
}

void ZVTabBar::btnOnClick(ZVTabBarButton& button) {
  auto previous = currentSelectedBtn_.lock();
  // The delegate runs before the selection moves, so currentSelectedBtn still gives the old
  // button. With none selected, from is 0: after a registration it hears 0 to 3.
  if (auto delegate = delegate_.lock()) delegate->tabBar(*this, previous ? previous->tag() : 0, button.tag());
  // Deselecting comes first so that touching the selected button again leaves it selected.
  if (previous) previous->setSelected(false);
  button.setSelected(true);
  currentSelectedBtn_ = button.weakSelf<ZVTabBarButton>();
}

std::shared_ptr<ui::View> ZVTabBar::tabButtonAt(int index) const {
  for (const auto& subview : subviews()) {
    auto button = std::dynamic_pointer_cast<ZVTabBarButton>(subview);
    if (button && button->tag() == index) return button;
  }
  return nullptr;
}

void ZVTabBar::layoutSubviews() {
  // Keeps the division below from a zero count. Four buttons in a width of 320 get 80 each, the
  // third starting at 160.
  if (tabBarButtons_.empty()) return;
  const auto size = bounds().size;
  const double width = size.width / static_cast<double>(tabBarButtons_.size());
  for (std::size_t i = 0; i < tabBarButtons_.size(); ++i)
    tabBarButtons_[i]->setFrame({static_cast<double>(i) * width, 0, width, size.height});
}
