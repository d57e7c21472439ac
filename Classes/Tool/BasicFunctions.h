#pragma once
// The one-button alerts every screen may raise, and the display length of Chinese text
// that input limits are counted in.

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class AlertView;
}

// An alert with the title, no message and the one button "我知道了".
std::shared_ptr<ui::AlertView> showKnownAlert(const std::string& title);
// The message alert: "提示", the message, the one button "确定".
std::shared_ptr<ui::AlertView> showPromptAlert(const std::string& message);
// The length in Chinese characters: ASCII counts half, a three-byte character one, two-
// byte characters and emoji outside the basic plane nothing; U+2006 is not counted.
double chineseTextLength(std::string_view text);
// The length an input limit counts, so that nothing typed escapes it: ASCII counts half and
// every other character one, two-byte characters and emoji outside the basic plane
// included; U+2006 is not counted.
double textLimitLength(std::string_view text);
// The longest leading part of whole composed characters (a letter with its marks, an emoji
// with its modifiers) whose textLimitLength is under `limit`: what a field with that limit
// takes of a paste past it, as a composer takes the first units of its own.
std::string truncatedUnderTextLimit(std::string_view text, double limit);
