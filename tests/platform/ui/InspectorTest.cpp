/*
 * Checks the text that the inspector writes for a screen: one indented line per visible view,
 * followed by lines for alerts, action sheets and brief messages. Most tests host a controller
 * through the harness, build views with known frames and states, and compare the dump or a single
 * described line word for word. Any change in layout, number format or wording therefore shows up
 * here. The last test covers the quoting of texts inside those lines, by writing a text and
 * reading it back.
 */
#include "ui/Inspector.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/ActionSheet.h"
#include "ui/Application.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InspectorLine.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/Screen.h"
#include "ui/SegmentedControl.h"
#include "ui/Switch.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace {

// A screen with one view for each kind of detail a line can carry: text with escapes, tag, image,
// disabled, on, selected segment and accessibility label. Adding or moving a view here changes the
// expected dump.
struct HomeScreen : ui::ViewController {
  void viewDidLoad() override {
    setTitle("Home");
    auto label = ui::Label::create({20, 80, 200, 40});
    label->setNumberOfLines(0);
    // The line break and the quotes must come out escaped, as a raw line break would split one
    // view over two lines of the dump.
    label->setText("Hello\n\"doctor\"");
    view()->addSubview(label);

    auto go = ui::Button::create(ui::Button::Type::Custom, {20, 130, 100, 44});
    go->setTag(7);
    go->setTitle("Go");
    // Two pixels at scale 2 make one point, so the dump says image=1x1: it reports points, not
    // pixels.
    go->setImage(ui::Image::withPixels(2, 2, std::vector<std::uint8_t>(16, 255), 2));
    go->setEnabled(false);
    view()->addSubview(go);

    // The given size of zero is not kept; the switch takes its own 51 by 31, as the dump shows.
    auto toggle = ui::Switch::create({20, 190, 0, 0});
    toggle->setOn(true);
    view()->addSubview(toggle);

    // Neither this view nor the label inside it appears in the dump: hiding a view leaves out
    // everything below it.
    auto hidden = ui::View::create({0, 0, 10, 10});
    hidden->addSubview(ui::Label::create());
    hidden->setHidden(true);
    view()->addSubview(hidden);

    auto segments = ui::SegmentedControl::create({"Day", "Week"}, {20, 230, 200, 30});
    // Index 1 is "Week", which the dump marks with a star.
    segments->setSelectedSegmentIndex(1);
    view()->addSubview(segments);

    auto avatar = ui::ImageView::create(ui::Image::withPixels(40, 40, std::vector<std::uint8_t>(40 * 40 * 4, 0)));
    avatar->setFrame({250, 80, 40, 40});
    avatar->setAccessibilityLabel("avatar");
    view()->addSubview(avatar);

    // The button is set on the navigation item, so it shows up under the navigation bar and not
    // among this view's children.
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::create("Edit"));
  }
};

// Members are destroyed in reverse order, so the app goes first, while the clock and the sandbox
// are still there.
struct InspectorTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
};

TEST_F(InspectorTest, ASmallKnownScreenDumpsExactlyAsDocumented) {
  // Set before hosting, because the frames below follow from it: the tab bar's top is 480 - 49 =
  // 431, and each of its two buttons is 320 / 2 = 160 wide.
  ui::Screen::main().setSize({320, 480});
  auto second = ui::ViewController::create();
  second->setTitle("Second");
  second->tabBarItem()->setBadgeValue("3");
  auto tabs = ui::TabBarController::create();
  // Only the selected tab's screen stands in the tree, so "Second" appears as a tab button with
  // its badge and has no view of its own in the dump.
  tabs->setViewControllers(
      {ui::NavigationController::create(std::make_shared<HomeScreen>()), ui::NavigationController::create(second)});
  auto window = app.host(tabs);
  auto hud = ui::ProgressHUD::showHUDAddedTo(window, false);
  hud->setMode(ui::ProgressHUD::Mode::Text);
  hud->setLabelText("Loading");
  // The cancel title comes first in the alert's line but last in the sheet's, giving [OK|More] and
  // [Camera|Cancel].
  ui::AlertView::create("Note", "Saved", {}, "OK", {"More"})->show();
  ui::ActionSheet::create("", {}, "Cancel", "", {"Camera"})->showInView(window);

  // Centred items show the arithmetic: the title label is 36 by 21 in a bar of 320 by 44, so it
  // starts at (320 - 36) / 2 = 142 and (44 - 21) / 2 = 11.5.
  EXPECT_EQ(ui::Inspector::dump(),
            "Window (0,0,320,480)\n"
            "  View <TabBarController> (0,0,320,480)\n"
            "    View <NavigationController> (0,0,320,480)\n"
            "      View <HomeScreen> (0,0,320,480)\n"
            "        Label (20,80,200,40) \"Hello\\n\\\"doctor\\\"\"\n"
            "        Button #7 (20,130,100,44) \"Go\" image=1x1 disabled\n"
            "        Switch (20,190,51,31) on\n"
            "        SegmentedControl (20,230,200,30) segments=[Day|*Week]\n"
            "        ImageView (250,80,40,40) image=40x40 a11y=\"avatar\"\n"
            "      NavigationBar (0,20,320,44)\n"
            "        Label (142,11.5,36,21) \"Home\"\n"
            "        Button (278,11.5,34,21) \"Edit\"\n"
            "    TabBar (0,431,320,49)\n"
            "      TabBarButton (0,0,160,49) \"Home\" selected\n"
            "      TabBarButton (160,0,160,49) \"Second\" badge=\"3\"\n"
            "  ProgressHUD (0,0,320,480)\n"
            "    Label (131,230,59,20) \"Loading\"\n"
            "ALERT \"Note\" \"Saved\" [OK|More]\n"
            "SHEET \"\" [Camera|Cancel]\n");
}

TEST_F(InspectorTest, StatesFirstResponderAndInputsShowInTheirLines) {
  auto screen = ui::ViewController::create();
  app.host(screen);
  auto alert = ui::AlertView::create("Name?", "", {}, "Cancel", {"OK"});
  alert->setAlertViewStyle(ui::AlertView::Style::LoginAndPasswordInput);
  alert->setTextAtIndex(0, "li");
  // describe() works on an alert that was never shown. Both inputs of the login style are listed,
  // the untouched one as an empty text.
  EXPECT_EQ(ui::Inspector::describe(*alert), "ALERT \"Name?\" \"\" [Cancel|OK] input=\"li\" input=\"\"");
  auto faint = ui::Label::create({0, 0, 10, 10});
  // So faint a view counts as invisible, and the dump below has no line for it.
  faint->setAlpha(0.005);
  screen->view()->addSubview(faint);
  EXPECT_EQ(ui::Inspector::dump(*screen->view()), "View <ViewController> (0,0,375,667)\n");
  // Numbers are rounded to two decimals and lose trailing zeros: 0.125 becomes 0.13, 10.5 stays,
  // and 1e3 is written out as 1000.
  EXPECT_EQ(ui::Inspector::dump(*ui::View::create({0.125, -3.333, 10.5, 1e3})), "View (0.13,-3.33,10.5,1000)\n");
  ui::Application::shared().reset();
  EXPECT_EQ(ui::Inspector::dump(), "(no key window)\n");
}

TEST_F(InspectorTest, BriefMessagesFollowTheAlertsOnceEvenAfterTheyHaveClosed) {
  auto screen = ui::ViewController::create();
  auto window = app.host(screen);
  // Shows a message that closes after 0.7 seconds on the manual clock. With an icon it switches to
  // the custom view mode, where the picture's name is what the dump can report.
  auto note = [&](const std::string& text, const std::string& icon) {
    auto hud = ui::ProgressHUD::showHUDAddedTo(window, false);
    hud->setLabelText(text);
    if (!icon.empty()) {
      hud->setCustomView(ui::ImageView::create(ui::Image::named(icon)));
      hud->setMode(ui::ProgressHUD::Mode::CustomView);
    }
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(false, 0.7);
  };
  note("请上传完整的资料", "");
  note("已认证", "success");
  // A waiting overlay that stays is part of the tree, not a brief message.
  ui::ProgressHUD::showHUDAddedTo(screen->view(), false)->setLabelText("加载中");
  // Well past the 0.7 seconds, so both messages have left the tree before the dump is taken.
  clock.advance(2);
  ui::AlertView::create("提示", "ok", {}, "确定", {})->show();

  // Kept in a variable because a dump uses up the messages it reports; calling dump() again for a
  // check would no longer list them.
  const std::string dump = ui::Inspector::dump();
  // Looks for the text followed by an indented line, as it would stand inside the tree. The HINT
  // line with the same text is followed by an unindented one and does not match.
  EXPECT_EQ(dump.find("请上传完整的资料\"\n  "), std::string::npos) << "both have closed:\n" << dump;
  // Hints come after the alert although they were shown before it, and among themselves in the
  // order they appeared.
  EXPECT_TRUE(dump.ends_with("ALERT \"提示\" \"ok\" [确定]\n"
                             "HINT \"请上传完整的资料\"\n"
                             "HINT \"已认证\" image=success\n"))
      << dump;
  EXPECT_EQ(ui::Inspector::dump().find("HINT"), std::string::npos) << "each shows in one dump only";
}

// A control or input whose touches are off (its own, or a holder's) looks as live as any: its
// line says so, as it says a control is disabled. A label or a picture, which take no touches
// of their own by default, and their holder, are not marked.
TEST_F(InspectorTest, AControlThatTouchesNeverReachSaysSoInItsLine) {
  // Each case builds its views inside the given screen and returns the one to describe. The view
  // has to be in the tree, since a holder's setting can change its line.
  struct Case {
    const char* name;
    std::function<std::shared_ptr<ui::View>(ui::View& screen)> make;  // the view whose line is read
    std::string line;
  };
  auto button = [](ui::Rect frame) {
    auto made = ui::Button::create(ui::Button::Type::Custom, frame);
    made->setTitle("病情");
    return made;
  };
  // The button cases share one frame and title, so the ending of the line is the only thing that
  // varies: nothing, touches=off or disabled.
  const std::vector<Case> cases = {
      {"a button", [&](ui::View& screen) {
         auto made = button({10, 4, 355, 56});
         screen.addSubview(made);
         return made;
       }, "Button (10,4,355,56) \"病情\""},
      {"a button whose touches are off", [&](ui::View& screen) {
         auto made = button({10, 4, 355, 56});
         made->setUserInteractionEnabled(false);
         screen.addSubview(made);
         return made;
       }, "Button (10,4,355,56) \"病情\" touches=off"},
      {"a disabled button, touches on", [&](ui::View& screen) {
         auto made = button({10, 4, 355, 56});
         made->setEnabled(false);
         screen.addSubview(made);
         return made;
       }, "Button (10,4,355,56) \"病情\" disabled"},
      {"a button in a view whose touches are off", [&](ui::View& screen) {
         auto holder = ui::View::create({0, 100, 375, 64});
         holder->setUserInteractionEnabled(false);
         screen.addSubview(holder);
         auto made = button({10, 4, 355, 56});
         holder->addSubview(made);
         return made;
       }, "Button (10,4,355,56) \"病情\" touches=off"},
      {"that view", [&](ui::View& screen) {
         auto holder = ui::View::create({0, 100, 375, 64});
         holder->setUserInteractionEnabled(false);
         screen.addSubview(holder);
         holder->addSubview(button({10, 4, 355, 56}));
         return holder;
       }, "View (0,100,375,64)"},
      {"a field whose touches are off", [&](ui::View& screen) {
         auto field = ui::TextField::create({10, 4, 355, 40});
         field->setPlaceholder("手机");
         field->setUserInteractionEnabled(false);
         screen.addSubview(field);
         return field;
       }, "TextField (10,4,355,40) \"\" placeholder=\"手机\" touches=off"},
      {"a label", [&](ui::View& screen) {
         auto label = ui::Label::create({10, 4, 355, 20});
         label->setText("病情");
         screen.addSubview(label);
         return label;
       }, "Label (10,4,355,20) \"病情\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new screen for each case keeps the views of the previous one out of the way.
    auto screen = ui::ViewController::create();
    app.host(screen);
    EXPECT_EQ(ui::Inspector::describe(*c.make(*screen->view())), c.line);
  }
}

TEST(InspectorLineTest, AQuotedTextReadsAsWhatQuoteWroteAndNothingElse) {
  // Covers the characters that need escaping (quote, backslash, line break and tab) as well as
  // blank and non-ASCII texts, which must survive unchanged.
  for (const std::string text : {"", "  ", "  \n", "a\"b\\c\n\td", "糖尿病 病情"}) {
    const auto reading = ui::InspectorLine::read(ui::InspectorLine::quote(text));
    EXPECT_EQ(reading.fault, "") << text;
    EXPECT_EQ(reading.text, text);
  }
  // Each breaks one rule: missing quotes at either or both ends, a lone quote, an unescaped quote
  // inside, an unknown escape, a closing quote that is itself escaped, and a space before the
  // opening quote.
  for (const std::string quoted : {"abc", "\"abc", "abc\"", "\"", "\"a\"b\"", "\"a\\x\"", "\"a\\\"", " \"a\""})
    EXPECT_NE(ui::InspectorLine::read(quoted).fault, "") << quoted;
}

}  // namespace
