/*
 * Checks the bar items made from pictures and from texts, and the sign-in dot that an item may
 * carry. Each item wraps a ui::Button as its custom view, so the tests read the look from that
 * view and look for badges among its subviews. Whether the dot appears depends on the "signIn"
 * boolean in base::UserDefaults, which has to be set before the item is built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BaseScreensFixture.h"
#include "Tool/BadgeValueButton.h"
#include "Tool/UIBarButtonItemZV.h"
#include "base/UserDefaults.h"
#include "ui/Image.h"
#include "ui/Label.h"

namespace basescreens_test {
namespace {

// Counts the actions that reach it, to show that an item calls the member function on the target
// it was given.
struct Target {
  int touches = 0;
  void touched() { ++touches; }
};

using UIBarButtonItemZVTest = BaseScreensTest;

TEST_F(UIBarButtonItemZVTest, BarButtonsFromPicturesAndTexts) {
  auto target = std::make_shared<Target>();
  auto picture =
      UIBarButtonItemZV::itemWithNorImage("back_arrow_normal", "back_arrow_selected", target, &Target::touched);
  auto button = std::dynamic_pointer_cast<ui::Button>(picture->customView());
  ASSERT_TRUE(button);
  EXPECT_EQ(button->frame().size, ui::Image::named("back_arrow_normal")->size());
  EXPECT_EQ(button->backgroundImageForState(ui::Control::Highlighted)->name(), "back_arrow_selected");
  // Sent straight to the control, so the item needs no bar or window for this check.
  button->sendActionsForControlEvents(ui::Control::TouchUpInside);
  EXPECT_EQ(target->touches, 1);

  const auto red = ui::Color::rgba(1, 0, 0, 1);
  const auto white = ui::Color::whiteColor();
  struct Case {
    int direction;
    ui::Control::HorizontalAlignment alignment;
  };
  for (auto c : {Case{0, ui::Control::HorizontalAlignment::Left}, Case{1, ui::Control::HorizontalAlignment::Right},
                 Case{2, ui::Control::HorizontalAlignment::Center}}) {
    // The direction picks the alignment alone: 0 is left, 1 right and 2 centre, while the frame
    // stays 72 by 44.
    auto item = UIBarButtonItemZV::itemWithDrection(c.direction, "编辑", "完成", white, red, target, &Target::touched);
    auto text = std::dynamic_pointer_cast<ui::Button>(item->customView());
    EXPECT_EQ(text->contentHorizontalAlignment(), c.alignment) << c.direction;
    EXPECT_EQ(text->frame(), (ui::Rect{0, 0, 72, 44}));
    EXPECT_DOUBLE_EQ(text->titleLabel()->font().pointSize, 16);
    // Once selected, the button takes the second colour, red, but keeps the first text.
    text->setSelected(true);
    EXPECT_EQ(text->currentTitle(), "编辑");
    EXPECT_EQ(text->currentTitleColor(), red);
  }
}

TEST_F(UIBarButtonItemZVTest, SignInDotFollowsTheUserDefaultOnly) {
  auto target = std::make_shared<Target>();
  // Builds a new item on each call, so every call sees the user default as it stands then. The
  // shared pointers keep the badges alive after their item is gone.
  auto badges = [&](bool withNew) {
    auto item = UIBarButtonItemZV::itemWithNorImage("back_arrow_normal", "back_arrow_selected", target,
                                                    &Target::touched, withNew);
    std::vector<std::shared_ptr<BadgeValueButton>> found;
    for (const auto& subview : item->customView()->subviews())
      if (auto badge = std::dynamic_pointer_cast<BadgeValueButton>(subview)) found.push_back(badge);
    return found;
  };
  EXPECT_TRUE(badges(true).empty());
  // Must come after the check above, which needs the default unset. From here the dot appears even
  // though withNew is false.
  base::UserDefaults::standard().setBool(true, "signIn");
  auto dots = badges(false);
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_EQ(dots[0]->badgeValue(), std::string());
  EXPECT_FALSE(dots[0]->isHidden());
  EXPECT_EQ(dots[0]->frame().origin, (ui::Point{20, 0}));
}

}  // namespace
}  // namespace basescreens_test
