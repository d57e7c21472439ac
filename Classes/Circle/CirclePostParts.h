#pragma once
// What a real-name post's feed row and its page both draw and open: the author's name line,
// the "查看全文"/"收起" switch under a long text, the link card and the page it opens, and the
// wording of the alert that asks for a complete profile.

#include <memory>
#include <string>

#include "Circle/shareMode.h"
#include "ui/AttributedString.h"

namespace ui {
class Button;
class View;
class ViewController;
}  // namespace ui
class ImageViewLoader;

namespace CirclePost {

// Where both draw the author: the photo, then the name line and the line under it.
inline constexpr double kEdge = 10;
inline constexpr double kPhotoY = 12;
inline constexpr double kPhotoSide = 42;
inline constexpr double kLineX = 60;
inline constexpr double kNameY = 8;
inline constexpr double kLineWidth = 300;
inline constexpr double kLineHeight = 30;
inline constexpr double kLinkCardHeight = 61;
inline constexpr double kFoldButtonWidth = 100;
inline constexpr double kFoldButtonHeight = 30;

// `line` (which starts with the nickname) in grey at 14 points, the nickname in the accent
// colour at 16.
ui::AttributedString nameLine(const std::string& line, const std::string& nickname);
// The switch at (10, `y`): "收起" while the whole text shows, else "查看全文"; its caption
// stands `captionY` below the button's top.
std::shared_ptr<ui::Button> makeFoldButton(double y, bool unfolded, double captionY);
// Shows on a switch made so "收起" while the whole text shows, else "查看全文".
void showFoldState(ui::Button& button, bool unfolded);
// The card of a shared page at y, W − 20 wide: its picture (the default share icon until
// it comes, loaded by `loader`) and its title on grey. It takes touches.
std::shared_ptr<ui::View> makeLinkCard(const shareMode& share, double y, ImageViewLoader& loader);
// The page a link card opens; nothing for an address that is not http or https.
std::shared_ptr<ui::ViewController> linkCardPage(const shareMode& share);
// What the profile alert says, for praise or for a comment, and before a real-name post: a
// doctor and an expert are asked for a doctor's fields (title, hospital, department), anybody
// else for a student's (school, major).
const char* profileNeeded(bool praise);
const char* profileNeededToPost();

}  // namespace CirclePost
