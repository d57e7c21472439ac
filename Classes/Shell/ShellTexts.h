#pragma once
// The texts of the application shell, by screen. Tests write them out themselves,
// so a changed text is a changed test.

#include <string>

#include "Tool/Brand.h"

namespace ShellTexts {

// AppDelegate
namespace App {
// The settings could not be written: what was set holds for this run, and goes out with the next
// save that succeeds. For want of room, for a condition that lasts (a read-only home), or for
// one that may pass.
inline constexpr const char* kSettingsNotSavedFullText = "手机存储空间已满,设置未能保存,退出应用后可能丢失";
inline constexpr const char* kSettingsNotSavedLastingText = "手机存储无法写入,设置无法保存,退出应用后可能丢失";
inline constexpr const char* kSettingsNotSavedText = "设置暂时无法保存,退出应用后可能丢失";
// The settings file did not read at start (damaged, or beyond what its reader takes): it was
// moved aside whole, and the application starts from the settings of a first start.
inline constexpr const char* kSettingsSetAsideText = "设置无法读取,已另存原文件并恢复默认设置";
// The same, but it could not be moved aside: it stays, and no change of this run is saved over it.
inline constexpr const char* kSettingsUnreadableText = "设置无法读取,本次更改将无法保存";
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
