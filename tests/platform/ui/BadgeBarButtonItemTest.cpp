// The bar button with a badge: shown for a count, hidden for "" and for "0" while zeros
// are hidden, in the colours set, at the custom view's top-right corner.

#include <gtest/gtest.h>

#include "support/AppHarness.h"
#include "support/Sandbox.h"
#include "ui/BadgeBarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ViewController.h"

namespace {

// Members are built in declaration order, so the sandbox stands before the button and the item
// made around it. The button is 30 points square, which gives the right edge of 30 that the corner
// checks expect.
struct BadgeBarButtonItemTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  std::shared_ptr<ui::Button> button = ui::Button::create(ui::Button::Type::Custom, {0, 0, 30, 30});
  std::shared_ptr<ui::BadgeBarButtonItem> item = ui::BadgeBarButtonItem::create(button);
};

TEST_F(BadgeBarButtonItemTest, TheBadgeShowsItsValueUnlessEmptyOrAHiddenZero) {
  EXPECT_FALSE(item->isBadgeShown());
  EXPECT_FALSE(item->badge()) << "no badge before the first value";
  // The rows run on one item in turn, so each also checks the change from the row before, such as
  // "0" going from hidden to shown. "00" stays visible: it is the text "0" that is hidden, not a
  // value of zero.
  const struct {
    const char* value;
    bool hideZero;
    bool shown;
  } cases[] = {{"3", true, true},  {"", true, false},   {"0", true, false}, {"0", false, true},
               {"", false, false}, {"99+", true, true}, {"00", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + (c.hideZero ? " hiding zeros" : ""));
    item->setShouldHideBadgeAtZero(c.hideZero);
    item->setBadgeValue(c.value);
    EXPECT_EQ(item->isBadgeShown(), c.shown);
    // A hidden badge still exists and holds its text, so the pointer can be used in every row.
    EXPECT_EQ(item->badge()->text(), c.value);
  }
}

TEST_F(BadgeBarButtonItemTest, TheBadgeStandsAtTheTopRightCornerInItsColours) {
  item->setBadgeValue("5");
  item->setBadgeBGColor(ui::Color::blueColor());
  item->setBadgeTextColor(ui::Color::blackColor());
  auto badge = item->badge();
  ASSERT_TRUE(badge);
  EXPECT_EQ(badge->superview(), button);
  EXPECT_EQ(badge->backgroundColor(), ui::Color::blueColor());
  EXPECT_EQ(badge->textColor(), ui::Color::blackColor());
  EXPECT_DOUBLE_EQ(badge->frame().midX(), 30) << "centred on the right edge";
  EXPECT_DOUBLE_EQ(badge->frame().minY(), -ui::BadgeBarButtonItem::kRise);
  EXPECT_DOUBLE_EQ(badge->frame().width(), badge->frame().height()) << "one digit: a disc";
  EXPECT_DOUBLE_EQ(badge->cornerRadius(), badge->frame().height() / 2);

  // The badge pointer taken above is read again, so the new value has to resize the same label,
  // which widens evenly about the right edge.
  item->setBadgeValue("128");
  EXPECT_GT(badge->frame().width(), badge->frame().height()) << "more digits: a pill";
  EXPECT_DOUBLE_EQ(badge->frame().midX(), 30);
}

TEST_F(BadgeBarButtonItemTest, TheBarShowsTheItemsViewWithItsBadge) {
  testing_support::AppHarness app;
  auto screen = ui::ViewController::create();
  screen->navigationItem()->setRightBarButtonItem(item);
  app.host(ui::NavigationController::create(screen));
  item->setBadgeValue("7");
  EXPECT_TRUE(app.findShowing("7"));
  // Zero is hidden here without a call to setShouldHideBadgeAtZero, so hiding is the default.
  item->setBadgeValue("0");
  EXPECT_FALSE(app.findShowing("0"));
}

}  // namespace
