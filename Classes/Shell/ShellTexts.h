#pragma once
// The texts of the application shell, by screen. Tests write them out themselves,
// so a changed text is a changed test.

#include <string>

#include "Tool/Brand.h"

namespace ShellTexts {

// GuideViewController
namespace Guide {
inline const std::string kEnterTitle = Brand::text("进入", Brand::kApp, " >>");
}  // namespace Guide

// ZVTabBarController
namespace ZVTabBar {
inline constexpr const char* kOtherDeviceText = "你的账号已在其他设备登录";
}  // namespace ZVTabBar

}  // namespace ShellTexts
