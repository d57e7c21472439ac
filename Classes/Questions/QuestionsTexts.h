#pragma once
// The texts of the question area, by screen. Tests write them out themselves,
// so a changed text is a changed test.

namespace QuestionsTexts {

// MyReplyListViewController
namespace MyReplyList {
inline constexpr const char* kTitle = "我的回复";
}  // namespace MyReplyList

}  // namespace QuestionsTexts
