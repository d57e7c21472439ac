#include "Shell/ChooseControllerTool.h"

#include <memory>
#include <string>

#include "Shell/AppDelegate.h"
#include "Tool/ToolKeys.h"
#include "base/Settings.h"
#include "base/UserDefaults.h"

void ChooseControllerTool::chooseController() {
  // The guide flag is keyed by the version itself, so every update shows the guide once more.
  const std::string version = base::Settings::shared().version();
  auto& defaults = base::UserDefaults::standard();
  if (!defaults.boolForKey(version)) {
    defaults.setBool(true, version);
    defaults.setBool(true, ToolKeys::kSignIn);
    defaults.synchronize();
    AppDelegate::showGuide();
    return;
  }
  AppDelegate::showShellOrLogin();
}
