#include "services/Feedback.h"
#include "services/FeedbackViewController.h"

#include <gtest/gtest.h>

#include "base/Files.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Button.h"
#include "ui/TextView.h"

using services::Feedback;

namespace {

struct FeedbackTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock{1600000000.0};
  std::shared_ptr<Feedback> feedback = Feedback::shared();
};

TEST_F(FeedbackTest, SentMessagesAreKeptInOrderUnderLibrary) {
  feedback->setAppkey("b7e2");
  feedback->setVoiceInputEnabled(true);
  EXPECT_EQ(feedback->appKey(), "b7e2");
  EXPECT_TRUE(feedback->voiceInputEnabled());
  EXPECT_EQ(feedback->file(), sandbox.home() / "Library" / "Feedback.json");
  EXPECT_TRUE(feedback->send("列表加载太慢"));
  clock.advance(60);
  EXPECT_TRUE(feedback->send("second"));
  auto messages = feedback->messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "列表加载太慢");
  EXPECT_DOUBLE_EQ(messages[0].time, 1600000000.0);
  EXPECT_DOUBLE_EQ(messages[1].time, 1600000060.0);
}

TEST_F(FeedbackTest, BlankMessagesAreNotSentAndADamagedFileReadsAsNothingSent) {
  EXPECT_FALSE(feedback->send(""));
  EXPECT_FALSE(feedback->send(" \n\t "));
  EXPECT_TRUE(feedback->messages().empty());
  EXPECT_FALSE(base::files::exists(feedback->file()));
  base::files::writeAtomically(feedback->file(), "[{\"text\": ");
  EXPECT_TRUE(feedback->messages().empty());
  EXPECT_TRUE(feedback->send("after damage"));
  ASSERT_EQ(feedback->messages().size(), 1u);
}

TEST_F(FeedbackTest, ScreenSendsWhatWasTypedAndEmptiesTheTextView) {
  auto screen = std::dynamic_pointer_cast<services::FeedbackViewController>(feedback->feedbackViewController());
  ASSERT_TRUE(screen);
  screen->view();
  EXPECT_EQ(screen->title(), "意见反馈");
  ASSERT_TRUE(screen->textView()->insertText("希望增加夜间模式"));
  screen->sendButton()->sendActionsForControlEvents(ui::Control::TouchUpInside);
  EXPECT_EQ(screen->textView()->text(), "");
  ASSERT_EQ(feedback->messages().size(), 1u);
  EXPECT_EQ(feedback->messages()[0].text, "希望增加夜间模式");

  screen->textView()->insertText("   ");
  EXPECT_FALSE(screen->send());
  EXPECT_EQ(screen->textView()->text(), "   ") << "nothing sent, nothing lost";
  EXPECT_EQ(feedback->messages().size(), 1u);
}

}  // namespace
