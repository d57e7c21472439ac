#pragma once
// The texts of the application shell, by screen. Tests write them out themselves,
// so a changed text is a changed test.

#include <string>

#include "Tool/Brand.h"

namespace ShellTexts {

// AppDelegate
namespace App {
// The settings could not be written (a full phone, a read-only home): what was set holds for
// this run, and goes out with the next save that succeeds.
inline constexpr const char* kSettingsNotSavedText = "设置暂时无法保存,退出应用后可能丢失";
}  // namespace App

// GuideViewController
namespace Guide {
inline const std::string kEnterTitle = Brand::text("进入", Brand::kApp, " >>");
}  // namespace Guide

// ZVTabBarController
namespace ZVTabBar {
inline constexpr const char* kOtherDeviceText = "你的账号已在其他设备登录";
}  // namespace ZVTabBar

}  // namespace ShellTexts
