// The circle's comment bar on its own, as the feed and both post pages hold it: its first
// frames, its send heard by its delegate, its growth with the text up to its tallest size,
// which it keeps, and the checks of a text before it goes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Circle/CircleCommentBar.h"
#include "Tool/PlaceholderTextView.h"
#include "support/AppHarness.h"
#include "support/BlankTexts.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Button.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"

namespace {

// Keeps the tag of each send button it is handed, in order, so a test can tell both that a send
// was heard and how often.
struct Writer : CircleCommentBarDelegate {
  std::vector<int> sends;
  void commentBarSend(ui::Button& send) override { sends.push_back(send.tag()); }
};

// Each line ends with its own break, so lines(3) holds three breaks and the text ends on an empty
// fourth line.
std::string lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "很长的一行\n";
  return text;
}

// Members are built in the order written and destroyed in reverse: the sandbox, clock and harness
// stand before the bar exists, and the writer is there when create receives it.
class CircleCommentBarTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock{1741915800.0};
  testing_support::AppHarness harness;
  std::shared_ptr<Writer> writer = std::make_shared<Writer>();
  std::shared_ptr<CircleCommentBar> bar = CircleCommentBar::create(writer);
  const ui::Rect screen = ui::Screen::main().bounds();

  // The bar under a screen in the window, where its messages show.
  CircleCommentBarTest() {
    auto page = ui::ViewController::create();
    harness.host(page);
    page->view()->addSubview(bar->view());
  }

  // The height of the bar after the text `text`.
  double fitted(const std::string& text) {
    // fit is called by hand after the text is set, so the height read is the one that call leaves.
    // Earlier calls on the same bar count too, as the bar keeps its tallest size.
    bar->input()->setText(text);
    bar->fit();
    return bar->view()->frame().height();
  }
};

TEST_F(CircleCommentBarTest, ItStandsUnderTheListAndItsSendGoesToTheDelegate) {
  // The bar starts 106 above the screen's lower edge and is 43 high, which leaves 63 below it; its
  // input of 33 takes all but 10 of the height.
  EXPECT_EQ(bar->view()->frame(), (ui::Rect{0, screen.height() - 106, screen.width(), 43}));
  EXPECT_EQ(bar->input()->frame().height(), 33);
  EXPECT_EQ(bar->send()->currentTitle(), "评论");
  bar->send()->sendActionsForControlEvents(ui::Control::TouchUpInside);
  EXPECT_EQ(writer->sends, std::vector<int>{10001});
}

TEST_F(CircleCommentBarTest, ItGrowsWithItsTextUntilItsTallestSizeWhichItKeepsUntilReset) {
  const double one = fitted("一行");
  const double three = fitted(lines(3));
  EXPECT_GT(three, one);
  // The tallest bar is 80 for an input of 70, the same difference of 10 as between 43 and 33 at
  // the start.
  EXPECT_EQ(fitted(lines(12)), 80);
  EXPECT_EQ(bar->input()->frame().height(), 70);
  EXPECT_EQ(fitted("短"), 80) << "the tallest size stays";
  bar->reset();
  EXPECT_EQ(bar->view()->frame(), (ui::Rect{0, screen.height() - 106, screen.width(), 43}));
  EXPECT_EQ(bar->input()->frame().height(), 33);
}

TEST_F(CircleCommentBarTest, TheChecksBeforeASend) {
  struct Case {
    const char* name;
    std::string text;
    CircleCommentBar::Check check;
    std::string message;
    std::string left;
  };
  // The limit is reached by 200 Chinese characters or by 400 letters, yet a text over it is cut to
  // 200 characters of either kind. Each 字 takes three bytes in UTF-8, so substr(0, 200 * 3) keeps
  // 200 whole characters.
  std::string chinese;
  for (int i = 0; i < 201; ++i) chinese += "字";
  const std::vector<Case> cases = {
      {"empty", "", CircleCommentBar::Check::Empty, "评论内容不能为空", ""},
      {"blank", " \n ", CircleCommentBar::Check::Blank, "评论内容不能为空", " \n "},
      {"401 letters", std::string(401, 'a'), CircleCommentBar::Check::TooLong, "请输入0~200字", std::string(200, 'a')},
      {"201 Chinese characters", chinese, CircleCommentBar::Check::TooLong, "请输入0~200字", chinese.substr(0, 200 * 3)},
      {"400 letters", std::string(400, 'a'), CircleCommentBar::Check::Accepted, "", std::string(400, 'a')},
      {"200 Chinese characters and the return key's line break", chinese.substr(0, 200 * 3) + "\n",
       CircleCommentBar::Check::Accepted, "", chinese.substr(0, 200 * 3) + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages are counted anew for each case, so that an accepted text is not judged by an
    // earlier refusal's message.
    const auto before = harness.briefMessages().size();
    bar->input()->setText(c.text);
    EXPECT_EQ(bar->check(1.0), c.check);
    const auto messages = harness.briefMessages();
    if (c.message.empty()) {
      EXPECT_EQ(messages.size(), before);
    } else {
      ASSERT_EQ(messages.size(), before + 1);
      EXPECT_EQ(messages.back(), c.message);
    }
    EXPECT_EQ(bar->input()->text(), c.left);
    harness.advance(1.1);
  }
}

TEST_F(CircleCommentBarTest, TheCommentIsTheTextWithoutTheBlanksAroundIt) {
  for (const std::string& padded : testing_support::paddedTexts("已查")) {
    bar->input()->setText(padded);
    EXPECT_EQ(bar->comment(), "已查") << padded;
    EXPECT_EQ(bar->input()->text(), padded) << "the input keeps what was typed";
  }
  bar->input()->setText("第一行\n第二行\n");
  EXPECT_EQ(bar->comment(), "第一行\n第二行") << "line breaks between the words stay";
}

}  // namespace
