/*
 * Exercises the chat input bar on a hosted screen: growth with its text, sending, deleting, the
 * face and more panels, keyboard changes and voice recording, and also the hint of a lone text
 * view. The fixture sets the bar at the foot of the screen and gives it a listener that records
 * heights, sent texts and recording steps in order. Tests act through the harness, raw touches or
 * direct calls, mostly run the pending work of the main loop, then read frames and records. The
 * bar starts flush with the screen's bottom, which is why its lower edge is the fixed point of the
 * height checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChatFixture.h"
#include "Messaging/DXMessageToolBar.h"
#include "Messaging/DXMessageToolBarDelegate.h"
#include "Messaging/DXRecordView.h"
#include "Messaging/EMTextView.h"
#include "Tool/PlaceholderTextView.h"
#include "ui/Automation.h"
#include "ui/Button.h"
#include "ui/Keyboard.h"
#include "ui/Window.h"

namespace messaging_test {
namespace {

// Hears the bar as the chat screen does, showing the record overlay on its screen.
struct BarListener : DXMessageToolBarDelegate {
  std::vector<double> heights;
  std::vector<std::string> sent;
  // One word for each voice callback in call order, so a whole gesture is compared as one list.
  std::vector<std::string> record;
  // Must be set before a recording starts, because the start callback adds the overlay to it.
  std::shared_ptr<ui::View> screenView;

  void didChangeFrameToHeight(double toHeight) override { heights.push_back(toHeight); }
  // Answers true to every text, so a bar whose text is turned down is not covered by these tests.
  bool didSendText(const std::string& text) override {
    sent.push_back(text);
    return true;
  }
  // The overlay is put on screen here, but the cancel and finish callbacks only note a word. When
  // a test later finds it without a superview, the removal was therefore not the listener's doing.
  void didStartRecordingVoiceAction(ui::View& overlay) override {
    record.push_back("start");
    screenView->addSubview(overlay.shared_from_this());
  }
  void didCancelRecordingVoiceAction(ui::View&) override { record.push_back("cancel"); }
  void didFinishRecoingVoiceAction(ui::View&) override { record.push_back("finish"); }
  void didDragOutsideAction(ui::View&) override { record.push_back("outside"); }
  void didDragInsideAction(ui::View&) override { record.push_back("inside"); }
};

// GoogleTest builds a new fixture for each test, so the field, the records and the bar's place
// start afresh.
class InputBarTest : public ChatFixture {
 protected:
  std::shared_ptr<BasicViewController> screen = AllocDeallocViewController::create<BasicViewController>();
  std::shared_ptr<BarListener> listener = std::make_shared<BarListener>();
  std::shared_ptr<DXMessageToolBar> bar;

  // The screen is hosted before its view is measured, and the listener gets that view before the
  // bar can call it.
  InputBarTest() {
    harness->host(screen);
    listener->screenView = screen->view();
    const double h = screen->view()->bounds().height();
    // The top edge is the view's height less the default height, so maxY equals bottom() from the
    // start. With the default of 46, a view 600 high would put the bar at 554.
    bar = DXMessageToolBar::create({0, h - DXMessageToolBar::defaultHeight(), 375, DXMessageToolBar::defaultHeight()});
    bar->setDelegate(listener);
    screen->view()->addSubview(bar);
  }
  double bottom() const { return screen->view()->bounds().height(); }
  void fill(const std::string& text) {
    // Replaces the text of the first field on screen. A failed ASSERT leaves only this helper, not
    // the calling test.
    ASSERT_TRUE(harness->fillField(0, text)) << harness->lastError();
    base::RunLoop::main().runPending();
  }
  // A finger on the record button: each step a touch phase at a point of the bar.
  void touchRecord(const std::vector<std::pair<ui::Touch::Phase, ui::Point>>& steps) {
    auto window = harness->window();
    // The steps go out back to back, and the loop runs once after the last. A test that must look
    // between two phases has to split them over two calls.
    for (const auto& [phase, point] : steps) ASSERT_TRUE(window->sendTouch(phase, point));
    base::RunLoop::main().runPending();
  }
  ui::Point recordCentre() const {
    const ui::Rect r = bar->recordButton()->bounds();
    // The null target converts to window coordinates, which is what sendTouch is given.
    return bar->recordButton()->convertPointTo({r.midX(), r.midY()}, nullptr);
  }
};

TEST_F(InputBarTest, TheFieldGrowsUpwardFrom36To200WithTheBottomEdgeFixed) {
  EXPECT_EQ(bar->frame().height(), 46);
  EXPECT_EQ(bar->inputTextView()->frame().height(), 36);
  // Typing shows the keyboard under the key row; the row grows above it.
  auto row = [&] { return bar->toolbarView()->frame().height(); };
  fill("两行\n第二行");
  const double field = bar->inputTextView()->frame().height();
  EXPECT_GT(field, 36);
  // The row is the field plus 10 points: 36 gives the resting 46, and the limit of 200 gives 210.
  EXPECT_EQ(row(), field + 10);
  EXPECT_EQ(bar->frame().height(), row() + ui::Keyboard::height());
  EXPECT_EQ(bar->frame().maxY(), bottom());
  std::string many;
  // Forty lines are far more than 200 points can hold, so the field must stop at its limit.
  for (int i = 0; i < 40; ++i) many += "第" + std::to_string(i) + "行\n";
  fill(many);
  EXPECT_EQ(bar->inputTextView()->frame().height(), 200) << "no higher than 200";
  EXPECT_EQ(row(), 210);
  EXPECT_EQ(bar->frame().height(), 210 + ui::Keyboard::height());
  EXPECT_EQ(bar->frame().maxY(), bottom());
  EXPECT_EQ(bar->moreButton()->frame().maxY(), 210 - 5) << "the keys keep to the foot of the row";
  // Emptying the field shrinks the row but leaves the keyboard up; the bar itself gets back to 46
  // only after editing ends below.
  fill("");
  EXPECT_EQ(row(), 46);
  EXPECT_EQ(bar->inputTextView()->frame().height(), 36);
  bar->endEditing(true);
  base::RunLoop::main().runPending();
  EXPECT_EQ(bar->frame().height(), 46);
  EXPECT_EQ(bar->frame().maxY(), bottom());
  ASSERT_FALSE(listener->heights.empty());
  EXPECT_EQ(listener->heights.back(), 46) << "each new height told";
}

TEST_F(InputBarTest, TheReturnKeySendsTheTextOnceAndEmptiesTheField) {
  fill("请把今天的血压也发给我");
  ASSERT_TRUE(ui::automation::pressReturn().ok);
  EXPECT_EQ(listener->sent, std::vector<std::string>{"请把今天的血压也发给我"});
  EXPECT_EQ(bar->inputTextView()->text(), "");
  // The panel's send key sends a text, not an empty field.
  bar->sendFace();
  // Still one text: the return key had already emptied the field, so the send key found nothing to
  // send.
  EXPECT_EQ(listener->sent.size(), 1u);
  fill("好");
  bar->sendFace();
  EXPECT_EQ(listener->sent, (std::vector<std::string>{"请把今天的血压也发给我", "好"}));
}

TEST_F(InputBarTest, TheDeleteKeyTakesTheLastCharacterWhole) {
  struct Case {
    std::string before, after;
  };
  // A character here is what the reader sees, not a byte or code point: the thumb with a skin tone
  // is two code points and so is the flag, yet one press removes either. The bracket text loses
  // just its colon, so an unfinished emoticon code is not taken as a unit. The empty text stays
  // empty.
  for (const Case& c : {Case{"abc😊", "abc"}, Case{"", ""}, Case{"好👍🏽", "好"}, Case{"医生", "医"},
                        Case{"a🇨🇳", "a"}, Case{"x[):", "x[)"}}) {
    SCOPED_TRACE(c.before);
    fill(c.before);
    // With true the call deletes and the text argument is left empty; with false, as below, it
    // appends the face given.
    bar->selectedFacialView("", true);
    EXPECT_EQ(bar->inputTextView()->text(), c.after);
  }
  fill("");
  bar->selectedFacialView("😊", false);
  bar->selectedFacialView("😃", false);
  EXPECT_EQ(bar->inputTextView()->text(), "😊😃");
}

TEST_F(InputBarTest, TheFaceAndMoreKeysShowTheirPanelsOneAtATime) {
  ASSERT_TRUE(harness->tap(bar->faceButton())) << harness->lastError();
  EXPECT_TRUE(bar->faceButton()->isSelected());
  EXPECT_EQ(bar->activityButtomView(), bar->faceView());
  // The bar is the 46-point key row with the panel under it, hence the panel's own y of 46.
  EXPECT_EQ(bar->frame().height(), 46 + bar->faceView()->frame().height());
  EXPECT_EQ(bar->frame().maxY(), bottom());
  EXPECT_EQ(bar->faceView()->frame().y(), 46);
  // The face panel is still open here. The switch must clear the face key and take its panel out
  // of the view tree, or the two heights would add up.
  ASSERT_TRUE(harness->tap(bar->moreButton()));
  EXPECT_TRUE(bar->moreButton()->isSelected());
  EXPECT_FALSE(bar->faceButton()->isSelected());
  EXPECT_EQ(bar->activityButtomView(), bar->moreView());
  EXPECT_FALSE(bar->faceView()->superview()) << "one panel at a time";
  EXPECT_EQ(bar->frame().height(), 46 + bar->moreView()->frame().height());
  // The more key again: back to the keyboard, which takes the panel's place.
  ASSERT_TRUE(harness->tap(bar->moreButton()));
  base::RunLoop::main().runPending();
  EXPECT_TRUE(bar->inputTextView()->isFirstResponder());
  EXPECT_FALSE(bar->activityButtomView());
  EXPECT_EQ(bar->frame().height(), 46 + ui::Keyboard::height());
  bar->endEditing(true);
  // Checked with no run of the loop in between: the bar is back at 46 as soon as the call returns.
  EXPECT_EQ(bar->frame().height(), 46);
  EXPECT_EQ(bar->frame().maxY(), bottom());
}

TEST_F(InputBarTest, TheBarFollowsAKeyboardThatChangesHeight) {
  fill("好");
  // The keyboard starts at 216 points, so the bar is 262 high; 252 makes it 298 and 180 makes it
  // 226. Going up and then down shows that the old height is replaced, not added to.
  EXPECT_EQ(bar->frame().height(), 46 + 216);
  ui::Keyboard::setHeight(252);
  base::RunLoop::main().runPending();
  EXPECT_EQ(bar->frame().height(), 46 + 252);
  EXPECT_EQ(bar->frame().maxY(), bottom());
  ui::Keyboard::setHeight(180);
  base::RunLoop::main().runPending();
  EXPECT_EQ(bar->frame().height(), 46 + 180);
  ui::Keyboard::hide();
  base::RunLoop::main().runPending();
  EXPECT_EQ(bar->frame().height(), 46);
  EXPECT_EQ(bar->frame().maxY(), bottom());
}

TEST_F(InputBarTest, APressOnTheRecordButtonTellsEachStepAndTheOverlaySaysHowToCancel) {
  // Shown first so that the touches can land on it.
  bar->recordButton()->setHidden(false);
  const ui::Point in = recordCentre();
  // Up is a smaller y, so this point lies 200 above the button's centre, enough to count as
  // outside.
  const ui::Point out{in.x, in.y - 200};
  // Taken before the first touch: the same overlay object serves both gestures of this test.
  auto overlay = std::dynamic_pointer_cast<DXRecordView>(bar->recordView());
  ASSERT_TRUE(overlay);
  touchRecord({{ui::Touch::Phase::Began, in}});
  EXPECT_EQ(overlay->textLabel()->text(), "手指上滑，取消发送");
  touchRecord({{ui::Touch::Phase::Moved, out}});
  EXPECT_EQ(overlay->textLabel()->text(), "松开手指，取消发送");
  // Coming back inside before letting go turns the pending cancel into a finish.
  touchRecord({{ui::Touch::Phase::Moved, in}, {ui::Touch::Phase::Ended, in}});
  EXPECT_EQ(listener->record, (std::vector<std::string>{"start", "outside", "inside", "finish"}));
  EXPECT_FALSE(overlay->superview()) << "gone once let go";

  // Cleared so that the second gesture is compared alone; letting go outside ends in a cancel.
  listener->record.clear();
  touchRecord({{ui::Touch::Phase::Began, in}, {ui::Touch::Phase::Moved, out}, {ui::Touch::Phase::Ended, out}});
  EXPECT_EQ(listener->record, (std::vector<std::string>{"start", "outside", "cancel"}));
  EXPECT_FALSE(overlay->superview());
  EXPECT_EQ(bar->recordButton()->titleForState(ui::Control::Normal).value_or(""), "按住 说话");
  EXPECT_EQ(bar->recordButton()->titleForState(ui::Control::Highlighted).value_or(""), "松开 结束");
}

TEST_F(InputBarTest, CancellingARecordingRemovesTheOverlayWithoutTellingTheScreen) {
  bar->recordButton()->setHidden(false);
  touchRecord({{ui::Touch::Phase::Began, recordCentre()}});
  ASSERT_TRUE(bar->recordView()->superview());
  bar->cancelTouchRecord();
  EXPECT_FALSE(bar->recordView()->superview());
  // No "cancel" is added: a cancel from code, unlike a finger let go outside, makes no callback.
  EXPECT_EQ(listener->record, std::vector<std::string>{"start"});
  bar->cancelTouchRecord();  // nothing under way: harmless
}

TEST_F(InputBarTest, ATextViewShowsItsHintWhileEmptyAndNotEdited) {
  auto view = EMTextView::create({10, 100, 200, 36});
  screen->view()->addSubview(view);
  view->setPlaceholder("说点什么");
  // The qualified call skips EMTextView's override and reads the text held by the base class,
  // where the hint is stored while it shows. The plain text() hides the hint, so it can't be
  // mistaken for something typed.
  EXPECT_EQ(view->ui::TextView::text(), "说点什么");
  EXPECT_EQ(view->text(), "") << "the hint is no text";
  EXPECT_EQ(view->textColor(), view->placeholderColor());
  ASSERT_TRUE(view->becomeFirstResponder());
  base::RunLoop::main().runPending();
  EXPECT_TRUE(view->isEditing());
  EXPECT_EQ(view->ui::TextView::text(), "");
  EXPECT_EQ(view->textColor(), view->contentColor());
  // A text set during editing must outlast the end of editing; the hint returns only to an empty
  // view.
  view->setText("你好");
  view->resignFirstResponder();
  base::RunLoop::main().runPending();
  EXPECT_EQ(view->text(), "你好") << "a text stays";
  EXPECT_EQ(view->textColor(), view->contentColor());
  view->setText("");
  EXPECT_EQ(view->text(), "你好") << "an empty text changes nothing";
}

}  // namespace
}  // namespace messaging_test
