#pragma once
// The texts of the medical news screens, by screen. Tests write them out themselves, so a
// changed text is a changed test.

namespace NewsTexts {

// ConsultController
namespace Consult {
inline constexpr const char* kTitle = "医学资讯";
inline constexpr const char* kColumns[] = {"首页", "医学进展", "资讯头条", "最新会议",
                                           "医改政策", "医生故事", "生物医药", "考试科研"};
inline constexpr const char* kSubColumns[] = {"全部", "内科", "外科", "妇产科", "儿科", "其他"};
inline constexpr const char* kEmptyList = "网络出错，请重新加载! (C-1009)";
inline constexpr const char* kLoadFailed = "加载失败";
inline constexpr const char* kNoMoreRows = "没有多余数据";
inline constexpr const char* kOffline = "您暂处于无网状态，请开启WIFI/4G/3G网络";
// The title the row tap gives the article page until the page sets its own.
inline constexpr const char* kArticleTitle = "咨询详情";
}  // namespace Consult

// SearchController, as the news opens it
namespace Search {
inline constexpr const char* kConsultTitle = "医学资讯检索";
inline constexpr const char* kConsultPlaceholder = "请输入搜索内容";
}  // namespace Search

}  // namespace NewsTexts
