#pragma once
// The texts of the reference screens, by screen. Tests write them out themselves, so a
// changed text is a changed test.

namespace ReferencesTexts {

// ClinicGuideViewController
namespace GuideList {
inline constexpr const char* kTitle = "临床指南";
inline constexpr const char* kDepartments = "科室分类";
inline constexpr const char* kSearchBar = "搜索";
inline constexpr const char* kSearchTitle = "临床指南检索";
inline constexpr const char* kSearchPlaceholder = "请输入搜索内容";
// The row button by task state: idle, downloading, done, failed.
inline constexpr const char* kButtonTitles[] = {"点击下载", "点击暂定", "下载完成", "点击重新下载"};
}  // namespace GuideList

// ClinicGuideSelectDepartViewController
namespace Departments {
inline constexpr const char* kTitle = "选择科室";
}  // namespace Departments

}  // namespace ReferencesTexts
