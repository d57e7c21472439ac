/*
 * Checks the message bubbles of the chat by showing one at a time in a host view, then comparing
 * its laid-out size with numbers worked out by hand or by tapping a point on it. The static
 * measuring methods are compared with the frames where a bubble has them, since both must give the
 * same size. Taps come back as strings in the fixture's recorder, which has to be cleared between
 * taps for a comparison with its whole list to mean anything.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "BubbleHost.h"
#include "Messaging/EMChatVideoBubbleView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

namespace messaging_test {
namespace {

using services::im::MessageBody;
namespace events = MessagingKeys::RouterEvent;

class BubbleTest : public BubbleFixture {
 protected:
  std::shared_ptr<services::im::Message> picture(double w, double h, const std::string& from = kPatientIm) {
    return message("picture", from, MessageBody::makeImage("", {w, h}, 0.6, "p.png"), kNow);
  }
  // The point of the text label over the UTF-16 character `index`, found as a finger would.
  static std::optional<ui::Point> pointOfCharacter(const EMChatTextBubbleView& bubble, std::size_t index) {
    const ui::Rect box = bubble.textLabel()->bounds();
    // The scan goes 2 points down and 1 across, so the first hit lies within a point of the
    // character's left edge. The result is moved half a point right to stay off the border with
    // the character before.
    for (double y = 1; y < box.height(); y += 2)
      for (double x = 0.5; x < box.width(); x += 1)
        if (bubble.characterIndexAtPoint({x, y}) == index) return ui::Point{x + 0.5, y};
    return std::nullopt;
  }
};

TEST_F(BubbleTest, APictureKeepsItsLongerSideAt120) {
  struct Case {
    double w, h;
    ui::Size bubble;
  };
  // The longer side becomes 120 and the other follows, then 21 is added across and 16 down: 400 x
  // 200 gives 120 x 60 and a bubble of 141 x 76. A zero or negative side gives a square of 120, so
  // 141 x 136.
  for (const Case c : {Case{0, 0, {141, 136}}, Case{-10, 50, {141, 136}}, Case{400, 200, {141, 76}},
                       Case{200, 400, {81, 136}}}) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    auto bubble = show(EMChatImageBubbleView::create(), picture(c.w, c.h));
    EXPECT_EQ(bubble->frame().size, c.bubble);
    EXPECT_EQ(EMChatImageBubbleView::heightForBubbleWithObject(*bubble->model()), c.bubble.height);
    bubble->removeFromSuperview();
  }
}

TEST_F(BubbleTest, ATextBubbleWrapsAt200AndIsNeverLowerThan40) {
  auto shortOne = show(EMChatTextBubbleView::create(), text("s", "好", kNow));
  const ui::Size one = EMChatTextBubbleView::measure("好");
  // Expected widths come from measure() because they depend on the font. One line plus its insets
  // of 16 would be lower than 40, so the floor decides the height here.
  EXPECT_EQ(shortOne->frame().size, (ui::Size{one.width + 24, 40}));
  auto longOne = show(EMChatTextBubbleView::create(), text("l", std::string(300, 'x'), kNow));
  const ui::Size many = EMChatTextBubbleView::measure(std::string(300, 'x'));
  EXPECT_LE(many.width, EMChatTextBubbleView::kTextWidth);
  // The 300 letters have no space between them, so this also needs a break inside a word.
  EXPECT_GT(many.height, 3 * one.height);
  EXPECT_EQ(longOne->frame().size, (ui::Size{many.width + 24, many.height + 16}));
  EXPECT_EQ(EMChatTextBubbleView::heightForBubbleWithObject(*longOne->model()), many.height + 16);
  EXPECT_GE(longOne->textLabel()->frame().width(), many.width) << "the text fits inside the insets";
  EXPECT_GE(longOne->textLabel()->frame().height(), many.height);
}

TEST_F(BubbleTest, APlaceIs116WideOrItsAddressWidthPlus21) {
  auto place = [&](const std::string& address) {
    return show(EMChatLocationBubbleView::create(),
                message("place", kPatientIm, MessageBody::makeLocation(31, 121, address), kNow));
  };
  auto narrow = place("医院");
  // The two widths meet at 95, as 95 + 21 = 116: a narrower address leaves the bubble at 116, a
  // wider one stretches it.
  EXPECT_LT(EMChatLocationBubbleView::addressWidth("医院"), 95);
  EXPECT_EQ(narrow->frame().size, (ui::Size{116, 111}));
  const std::string wideAddress = "示例市第一人民医院门诊楼";
  const double wide = EMChatLocationBubbleView::addressWidth(wideAddress);
  ASSERT_GE(wide, 95);
  EXPECT_EQ(place(wideAddress)->frame().size, (ui::Size{wide + 21, 111}));
  const std::string longest(200, 'W');
  EXPECT_EQ(EMChatLocationBubbleView::addressWidth(longest), 130) << "measured at most 130";
  // The cap on the address caps the bubble too: 130 + 21 = 151.
  EXPECT_EQ(place(longest)->frame().width(), 151);
  EXPECT_EQ(place("")->frame().size, (ui::Size{116, 111})) << "a place with no address";
  EXPECT_EQ(place("")->addressLabel()->text(), "");
}

TEST_F(BubbleTest, AVoiceIs81By41WithARedDotUntilAReceivedOneIsPlayed) {
  struct Case {
    const char* what;
    std::string from;
    base::Value ext;
    bool dot;
  };
  base::Value played = names("张三");
  played["isPlayed"] = true;
  // The own message carries no isPlayed either, so its missing dot comes from the sender and not
  // from the flag.
  for (const Case& c : {Case{"received, never played", kPatientIm, names("张三"), true},
                        Case{"received, played", kPatientIm, played, false},
                        Case{"own", kDoctorIm, names("张三"), false}}) {
    SCOPED_TRACE(c.what);
    auto bubble = show(EMChatAudioBubbleView::create(),
                       message("voice", c.from, MessageBody::makeVoice("/v.amr", 3), kNow, c.ext));
    EXPECT_EQ(bubble->frame().size, (ui::Size{81, 41}));
    EXPECT_EQ(bubble->timeLabel()->text(), "3'");
    EXPECT_EQ(!bubble->isReadView()->isHidden(), c.dot);
    bubble->removeFromSuperview();
  }
}

TEST_F(BubbleTest, ATapOnAnyCharacterOfALinkSendsItsAddressAndNothingElseDoes) {
  // "看 " is two UTF-16 units: the link starts at 2.
  auto bubble = show(EMChatTextBubbleView::create(), text("link", "看 http://a.cn/x 谢谢", kNow));
  struct Case {
    std::size_t character;
    bool sends;
  };
  // The link has 13 characters and covers 2 to 14, so both its ends are tried. Character 16 is the
  // first one after the space that follows it.
  for (const Case c : {Case{2, true}, Case{3, true}, Case{14, true}, Case{0, false}, Case{16, false}}) {
    SCOPED_TRACE(c.character);
    recorder->events.clear();
    auto point = pointOfCharacter(*bubble, c.character);
    ASSERT_TRUE(point);
    tapAt(bubble->textLabel(), *point);
    if (c.sends)
      EXPECT_EQ(recorder->events, std::vector<std::string>{std::string(events::kTextUrlTap) + " http://a.cn/x"});
    else
      EXPECT_TRUE(recorder->events.empty());
  }
}

TEST_F(BubbleTest, APictureTapShowsItAndAVideosPlayButtonPlaysIt) {
  auto still = show(EMChatImageBubbleView::create(), picture(400, 300));
  tapAt(still, {still->bounds().midX(), still->bounds().midY()});
  EXPECT_EQ(recorder->events, std::vector<std::string>{events::kImageBubbleTap});
  still->removeFromSuperview();

  recorder->events.clear();
  auto video = show(EMChatVideoBubbleView::create(),
                    message("video", kPatientIm, MessageBody::makeVideo("", "", {320, 240}, 12), kNow));
  const ui::Rect button = video->videoPlayButton()->frame();
  EXPECT_EQ(button.size, (ui::Size{50, 50}));
  tapAt(video, {button.midX(), button.midY()});
  EXPECT_EQ(recorder->events, std::vector<std::string>{events::kVideoTap});
  recorder->events.clear();
  // This point is near the top left corner, off the play button, where a video answers like a
  // still picture.
  tapAt(video, {14, 10});
  EXPECT_EQ(recorder->events, std::vector<std::string>{events::kImageBubbleTap});
}

}  // namespace
}  // namespace messaging_test
