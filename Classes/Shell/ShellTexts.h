#pragma once
// The texts of the application shell, by screen. Tests write them out themselves,
// so a changed text is a changed test.

namespace ShellTexts {

// GuideViewController
namespace Guide {
inline constexpr const char* kEnterTitle = "进入Calyra >>";
}  // namespace Guide

// ZVTabBarController
namespace ZVTabBar {
inline constexpr const char* kOtherDeviceText = "你的账号已在其他设备登录";
}  // namespace ZVTabBar

}  // namespace ShellTexts
