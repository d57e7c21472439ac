#pragma once
// The texts of the message tab, by screen. Tests write them out themselves,
// so a changed text is a changed test.

namespace MessagingTexts {

// MessageViewController
namespace Message {
// The badge shows this text for anything from 100 on.
inline constexpr const char* kManyUnread = "99+";
// What the picture-only right bar button is called for those who cannot see it.
inline constexpr const char* kRightButtonLabel = "添加";
}  // namespace Message

// UnreadCounter: the local notices of messages and friend requests.
namespace Notice {
inline constexpr const char* kAction = "查看";
// Before the peer's IM name without its first four characters, when the message names no sender.
inline constexpr const char* kUserPrefix = "用户";
}  // namespace Notice

}  // namespace MessagingTexts
