#pragma once
// The texts of the shared screens and messages, by screen. Tests write them out themselves,
// so a changed text is a changed test.

#include <string>

#include "Tool/Brand.h"

namespace ToolTexts {

// ApiReply
namespace ApiReply {
inline constexpr const char* kBadReplyText = "服务器返回数据异常，请稍后重试";
// The server would not take a request for its length (HTTP 413 or 414).
inline constexpr const char* kTooLongText = "内容过长，请删减后再试";
}  // namespace ApiReply

// BasicViewController
namespace Basic {
inline constexpr const char* kNetworkErrorText = "网络出错，请重新加载! (C-1009)";
inline constexpr const char* kNoSearchResultText = "对不起，没有检索到相关文献";
inline constexpr const char* kNoCollectionText = "抱歉，您暂时没有任何收藏";
inline constexpr const char* kNoDataText = "暂无数据";
}  // namespace Basic

// NoPictureViewController
namespace NoPicture {
inline constexpr const char* kTitle = "无权限";
inline const std::string kAlbumRefused = Brand::text("请在iPhone的'设置-隐私-照片'选项中,允许", Brand::kApp, "访问你的照片");
}  // namespace NoPicture

// PhotoBrowser
namespace PhotoBrowser {
inline constexpr const char* kDeleted = "删除成功";
}  // namespace PhotoBrowser

// PhotoBrowserToolbar
namespace PhotoBrowserToolbar {
inline constexpr const char* kDeleteTitle = "删除";
inline constexpr const char* kAlertTitle = "提示";
inline constexpr const char* kAlertMessage = "确认删除此张图片";
}  // namespace PhotoBrowserToolbar

// PhotoBrowserView
namespace PhotoBrowserView {
inline constexpr const char* kLoadFailed = "网络不给力，图片下载失败";
}  // namespace PhotoBrowserView

// PickerBrowserViewController
namespace PickerBrowser {
inline constexpr const char* kDeleteQuestion = "确定要删除此图片？";
inline constexpr const char* kCancelTitle = "取消";
inline constexpr const char* kConfirmTitle = "确定";
}  // namespace PickerBrowser

// PictureSource
namespace PictureSource {
inline constexpr const char* kCancelTitle = "取消";
inline const std::string kCameraRefusedTitle =
    Brand::text("请在iPhone的'设置-隐私-相机'选项中,允许", Brand::kApp, "访问你的相机");
inline constexpr const char* kCameraRefusedButton = "好";
}  // namespace PictureSource

// ScreenMessage
namespace ScreenMessage {
inline constexpr const char* kNetworkFailureText = "网络连接异常";
}  // namespace ScreenMessage

}  // namespace ToolTexts
