/*
 * Checks that feedback is either kept in the feedback file or visibly not sent, first on the
 * shared Feedback object and then through its screen. The screen tests present it over a host
 * controller, tap its buttons by their titles and move a manual clock past the animations. What
 * must agree in each case is the stored messages, the text still in the view, whether the screen
 * is open and the brief message shown to the user.
 */
#include "services/Feedback.h"
#include "services/FeedbackViewController.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>

#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/Storage.h"
#include "support/AppHarness.h"
#include "support/BlankTexts.h"
#include "support/FileSizeLimit.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/TextView.h"

using services::Feedback;

namespace {

// The sandbox and the clock come before the shared object, so its file lies in the throwaway home
// and its messages carry the clock's time.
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
  // A refused message does not even create the file.
  EXPECT_FALSE(base::files::exists(feedback->file()));
  // JSON cut off in the middle. Reading gives no messages, and the next send has to succeed and
  // leave just its own message.
  base::files::writeAtomically(feedback->file(), "[{\"text\": ");
  EXPECT_TRUE(feedback->messages().empty());
  EXPECT_TRUE(feedback->send("after damage"));
  ASSERT_EQ(feedback->messages().size(), 1u);
}

TEST_F(FeedbackTest, ScreenSendsWhatWasTypedAndEmptiesTheTextView) {
  auto screen = services::FeedbackViewController::create();
  screen->view();
  EXPECT_EQ(screen->title(), "意见反馈");
  ASSERT_TRUE(screen->textView()->insertText("希望增加夜间模式"));
  screen->sendButton()->sendActionsForControlEvents(ui::Control::TouchUpInside);
  EXPECT_EQ(screen->textView()->text(), "");
  ASSERT_EQ(feedback->messages().size(), 1u);
  EXPECT_EQ(feedback->messages()[0].text, "希望增加夜间模式");

  screen->textView()->insertText("   ");
  // The screen's own send reports the refusal, and the text is emptied only after a message was
  // kept.
  EXPECT_FALSE(screen->send());
  EXPECT_EQ(screen->textView()->text(), "   ") << "nothing sent, nothing lost";
  EXPECT_EQ(feedback->messages().size(), 1u);
}

// A presented screen that cannot be closed traps the user: the feedback screen stands in a
// navigation bar whose "关闭" closes it, and a message kept closes it too.
struct PresentedFeedbackTest : FeedbackTest {
  testing_support::AppHarness app;
  std::shared_ptr<ui::ViewController> host = ui::ViewController::create();

  // Presents a new feedback screen over the host; the screen inside its navigation bar.
  std::shared_ptr<services::FeedbackViewController> present() {
    // What Feedback hands out is a navigation controller with the screen on top, hence the two
    // casts. If either finds another type the result is null, which callers must check.
    host->presentViewController(feedback->feedbackViewController(), true);
    clock.advance(ui::ViewController::kPresentationDuration);
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(host->presentedViewController());
    if (!navigation) return nullptr;
    return std::dynamic_pointer_cast<services::FeedbackViewController>(navigation->topViewController());
  }
  // Moves the clock itself to let the closing animation finish, so it is more than a query. The
  // host's view must also be back in a window: a screen that is gone but leaves the host out of
  // sight does not count as closed.
  bool closed() {
    clock.advance(ui::ViewController::kPresentationDuration);
    return host->presentedViewController() == nullptr && host->view()->window() != nullptr;
  }
};

TEST_F(PresentedFeedbackTest, TheBarsCloseButtonClosesTheScreenAndSendsNothing) {
  app.host(host);
  auto screen = present();
  ASSERT_TRUE(screen);
  auto bar = screen->navigationController()->navigationBar();
  EXPECT_FALSE(bar->isHidden());
  EXPECT_TRUE(app.shows("意见反馈"));
  const auto text = screen->textView();
  // Both rectangles are converted to the same outer coordinates first; bounds alone are relative
  // to each view and could not be compared.
  EXPECT_GE(text->convertRectTo(text->bounds(), nullptr).minY(), bar->convertRectTo(bar->bounds(), nullptr).maxY())
      << "the text view stands below the bar";
  ASSERT_TRUE(screen->textView()->insertText("写了一半"));
  ASSERT_TRUE(app.tap("关闭")) << app.lastError();
  EXPECT_TRUE(closed());
  EXPECT_TRUE(feedback->messages().empty());

  // The first screen was closed, so this presents a new one and tries the other way out.
  ASSERT_TRUE(present());
  ASSERT_TRUE(app.back()) << app.lastError();
  EXPECT_TRUE(closed()) << "the way back of the top screen is the same button";
}

TEST_F(PresentedFeedbackTest, SendingClosesTheScreenOnceTheMessageIsKeptAndBlankTextStays) {
  app.host(host);
  auto screen = present();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->textView()->insertText("  "));
  ASSERT_TRUE(app.tap("发送")) << app.lastError();
  clock.advance(ui::ViewController::kPresentationDuration);
  // The presented controller is the navigation controller around the screen, not the screen
  // itself.
  EXPECT_EQ(host->presentedViewController(), screen->navigationController()) << "nothing sent, the screen stays";
  EXPECT_EQ(screen->textView()->text(), "  ");

  // Removes the blanks typed before, so the kept message is exactly the text inserted next.
  screen->textView()->setText("");
  ASSERT_TRUE(screen->textView()->insertText("列表加载太慢"));
  ASSERT_TRUE(app.tap("发送")) << app.lastError();
  EXPECT_TRUE(closed());
  ASSERT_EQ(feedback->messages().size(), 1u);
  EXPECT_EQ(feedback->messages()[0].text, "列表加载太慢");
}

// Feedback that shows nothing, pasted zero-width characters and fillers among it, is not
// kept and does not close the screen as if it were sent; the screen says why.
TEST_F(PresentedFeedbackTest, ABlankMessageIsRefusedInWordsAndNothingIsKept) {
  app.host(host);
  auto screen = present();
  ASSERT_TRUE(screen);
  for (const std::string& blank : testing_support::blankTexts({"\u200B\u3000\t\n", "\u200C\u200D\u2060\uFEFF"})) {
    SCOPED_TRACE(blank);
    EXPECT_FALSE(feedback->send(blank));
    // Taking the brief messages also empties the list. Done before the tap, it makes the one
    // message counted below belong to this tap.
    ui::Application::shared().takeBriefMessages();
    // Replaces the text of the round before; the same screen serves every round because no refusal
    // closes it.
    screen->textView()->setText(blank);
    ASSERT_TRUE(app.tap("发送")) << app.lastError();
    clock.advance(ui::ViewController::kPresentationDuration);
    EXPECT_EQ(host->presentedViewController(), screen->navigationController()) << "the screen stays";
    EXPECT_EQ(screen->textView()->text(), blank);
    const auto told = ui::Application::shared().takeBriefMessages();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, "请输入反馈内容");
  }
  EXPECT_TRUE(feedback->messages().empty());
  EXPECT_FALSE(base::files::exists(feedback->file()));
}

// Feedback that the phone's storage cannot keep is not sent and not lost: it stays in the text
// view, the screen stays, and the doctor reads why in words that name the storage: no room, a
// condition that lasts, one that may pass. Once the storage takes it, it is sent.
TEST_F(PresentedFeedbackTest, FeedbackThatCannotBeKeptStaysAndTheStorageIsNamed) {
  using base::files::FileCall;
  struct Case {
    const char* what;
    // The trouble begins when the function is called and ends when the returned pointer is
    // released, so a scope in the loop decides how long it lasts.
    std::function<std::shared_ptr<void>()> trouble;  // holds while what it gives lives
    // The wording follows the cause: no room and a file that may not grow share one text, a
    // read-only home and a blocked path share another, and only the I/O error asks the user to
    // send again later.
    const char* told;
  };
  const Case cases[] = {
      {"a full storage",
       [] {
         // A shared_ptr made from nullptr with a deleter still calls that deleter when its last
         // owner goes. It is used here only to switch the full state off again.
         base::storage::setFull(true);
         return std::shared_ptr<void>(nullptr, [](void*) { base::storage::setFull(false); });
       },
       "手机存储空间已满,反馈无法保存"},
      {"a file that may grow no larger",
       [] { return std::make_shared<testing_support::FileSizeLimit>(16); }, "手机存储空间已满,反馈无法保存"},
      {"a read-only home",
       [] {
         return std::make_shared<base::files::FailingFileCalls>(
             std::vector<base::files::FileCallFault>{{EROFS, FileCall::Open}});
       },
       "手机存储无法写入,反馈无法保存"},
      {"a folder where the file goes",
       [this] {
         // A folder that is not empty stands at the file's own path, so neither replacing it with
         // a file nor a plain remove gets it out of the way.
         std::filesystem::create_directories(feedback->file() / "in-the-way");
         return std::shared_ptr<void>(nullptr, [this](void*) { std::filesystem::remove_all(feedback->file()); });
       },
       "手机存储无法写入,反馈无法保存"},
      {"an I/O error at the sync",
       [] {
         // The sync comes after the data was written, so a message may not count as kept merely
         // because the write succeeded.
         return std::make_shared<base::files::FailingFileCalls>(
             std::vector<base::files::FileCallFault>{{EIO, FileCall::Sync}});
       },
       "手机存储暂时无法写入,请稍后重新发送"},
  };
  app.host(host);
  // Made before any trouble starts, so the faults meet the feedback file and not the creation of
  // its folder.
  ASSERT_TRUE(base::files::createDirectories(feedback->file().parent_path()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto screen = present();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->textView()->insertText("扫码后闪退"));
    {
      // Begins only after the text was typed and ends with this block, before the second tap.
      const auto held = c.trouble();
      ui::Application::shared().takeBriefMessages();
      ASSERT_TRUE(app.tap("发送")) << app.lastError();
      clock.advance(ui::ViewController::kPresentationDuration);
      EXPECT_EQ(host->presentedViewController(), screen->navigationController()) << "the screen stays";
      EXPECT_EQ(screen->textView()->text(), "扫码后闪退") << "nothing typed is lost";
      const auto told = ui::Application::shared().takeBriefMessages();
      ASSERT_EQ(told.size(), 1u);
      EXPECT_EQ(told[0].text, c.told);
    }
    // Read once the trouble is over, so an empty list means that the failed send left nothing
    // behind, not that the file could not be read.
    EXPECT_TRUE(feedback->messages().empty());
    // The text is not typed again: what stayed in the view is what gets sent.
    ASSERT_TRUE(app.tap("发送")) << app.lastError();
    EXPECT_TRUE(closed()) << "sent once the storage takes it";
    ASSERT_EQ(feedback->messages().size(), 1u);
    // The next case expects to start with no messages, and the folder case needs this path free to
    // create its folder there.
    ASSERT_TRUE(base::files::remove(feedback->file()));
  }
}

}  // namespace
