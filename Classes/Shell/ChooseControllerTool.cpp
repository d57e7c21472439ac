#include "Shell/ChooseControllerTool.h"

#include <memory>
#include <string>

#include "Account/DoctorIdenTool.h"
#include "Account/LoginViewController.h"
#include "Shell/AppDelegate.h"
#include "Shell/GuideViewController.h"
#include "Shell/ZVNavigationController.h"
#include "Shell/ZVTabBarController.h"
#include "base/Log.h"
#include "base/Settings.h"
#include "base/UserDefaults.h"
#include "ui/Application.h"
#include "ui/Window.h"

void ChooseControllerTool::chooseController() {
  auto delegate = AppDelegate::shared();
  auto window = delegate ? delegate->window() : nullptr;
  if (!window) {
    base::logError() << "first screen: the application has no window to show it in";
    return;
  }

  // The guide flag is keyed by the version itself, so every update shows the guide once more.
  const std::string version = base::Settings::shared().version();
  auto& defaults = base::UserDefaults::standard();
  if (!defaults.boolForKey(version)) {
    defaults.setBool(true, version);
    defaults.setBool(true, kSignIn);
    defaults.synchronize();
    window->setRootViewController(std::make_shared<GuideViewController>());
    return;
  }

  showShellOrLogin(*window);
}

void ChooseControllerTool::showShellOrLogin(ui::Window& window) {
  if (DoctorIdenTool::backIden() != DoctorIdenTool::kVisitor) {
    window.setBackgroundColor(ui::Color::whiteColor());
    window.setRootViewController(std::make_shared<ZVTabBarController>());
  } else {
    ui::Application::shared().setStatusBarHidden(false);
    window.setRootViewController(ZVNavigationController::create(std::make_shared<LoginViewController>()));
  }
}
