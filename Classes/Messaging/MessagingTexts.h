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

}  // namespace MessagingTexts
