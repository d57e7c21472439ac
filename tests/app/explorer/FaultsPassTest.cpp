// What the faults pass takes for a screen that says something failed: a send or save that
// failed while nothing of this stands is a fault of the walk.

#include "faults/FaultsPass.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WalkTest.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewController.h"

namespace {

using explorer_test::WalkTest;

struct FaultsPassTest : WalkTest {};

TEST_F(FaultsPassTest, AFailureIsShownByAnAlertABriefMessageAFailureMarkOrWordsOfOne) {
  struct Case {
    const char* name;
    std::function<void(ui::View&)> show;
    std::vector<std::string> briefMessages;
    bool shown;
  } cases[] = {
      {"nothing but the form", [](ui::View&) {}, {}, false},
      {"a brief message", [](ui::View&) {}, {"聊天记录暂时无法保存"}, true},
      {"an alert", [](ui::View&) { ui::AlertView::create("提示", "保存失败", {}, "确定")->show(); }, {}, true},
      {"a failure mark",
       [](ui::View& view) { view.addSubview(ui::ImageView::create(ui::Image::named("messageSendFail.png"))); }, {},
       true},
      {"words of a failure",
       [](ui::View& view) {
         auto label = ui::Label::create();
         label->setText("手机存储空间不足，请清理后重新下载");
         view.addSubview(label);
       },
       {},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = ui::ViewController::create();
    app.host(screen);
    auto label = ui::Label::create();
    label->setText("复诊时请带上血压记录");
    screen->view()->addSubview(label);
    c.show(*screen->view());
    EXPECT_EQ(exploration::failureShown(c.briefMessages), c.shown);
    for (const auto& alert : ui::Application::shared().standingAlerts()) alert->dismissWithClickedButtonIndex(0, false);
  }
}

// A chat shows a message it sends as sending by a turning spinner, and as failed by its resend
// control; a spinner stopped or hidden, or a control hidden, shows neither.
TEST_F(FaultsPassTest, AMessageShownSendingTurnsItsSpinnerAndOneFailedOffersItsResendControl) {
  auto screen = ui::ViewController::create();
  app.host(screen);
  const auto row = [&](bool spinning, bool spinnerHidden, bool resendHidden) {
    auto status = ui::View::create({0, 0, 20, 20});
    auto spinner = ui::ActivityIndicatorView::create();
    if (spinning) spinner->startAnimating();
    spinner->setHidden(spinnerHidden);
    status->addSubview(spinner);
    auto resend = ui::Button::create(ui::Button::Type::System, {0, 0, 20, 20});
    resend->setBackgroundImage(ui::Image::named("messageSendFail.png"));
    resend->setHidden(resendHidden);
    status->addSubview(resend);
    screen->view()->addSubview(status);
    return status;
  };
  row(false, true, true);  // delivered
  EXPECT_EQ(exploration::sendsShown().spinning, 0);
  EXPECT_EQ(exploration::sendsShown().resend, 0);
  row(false, true, false);  // failed
  row(true, false, true);   // sending
  const auto hidden = row(true, false, false);
  hidden->setHidden(true);  // a row's status put away with it
  const auto shown = exploration::sendsShown();
  EXPECT_EQ(shown.spinning, 1);
  EXPECT_EQ(shown.resend, 1);
}

// Across an end of the application, a received message shown before it must be in its chat
// once after the new start; one the doctor was never shown is not weighed, whatever became of it.
TEST(FaultsPassEnds, AMessageShownBeforeTheEndIsInItsChatOnceAfterIt) {
  const std::vector<std::string> rowsAfter = {"09:30 | 医生，血压记录 E00-0001", "医生，血压记录 E00-0002 | 09:31",
                                              "医生，血压记录 E00-0002 | 09:31", "好的，谢谢医生！"};
  struct Case {
    const char* name;
    std::vector<std::string> shown;
    int compared;
    std::vector<std::string> lost, twice;
  } cases[] = {
      {"kept once", {"医生，血压记录 E00-0001"}, 1, {}, {}},
      {"lost", {"医生，血压记录 E00-0001", "医生，血压记录 E00-0003"}, 2, {"医生，血压记录 E00-0003"}, {}},
      {"shown twice", {"医生，血压记录 E00-0002"}, 1, {}, {"医生，血压记录 E00-0002"}},
      {"shown twice before counts once", {"医生，血压记录 E00-0001", "医生，血压记录 E00-0001"}, 1, {}, {}},
      {"never shown", {}, 0, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = exploration::compareMessages(c.shown, rowsAfter);
    EXPECT_EQ(found.compared, c.compared);
    EXPECT_EQ(found.lost, c.lost);
    EXPECT_EQ(found.twice, c.twice);
  }
}

// A document offered "打开" is the server's file whole only byte for byte: a part that ends where
// a revision of the file ends looks whole and is not.
TEST(FaultsPassEnds, ADocumentIsTheServersWholeOnlyByteForByte) {
  const std::string served = "%PDF-1.4 first\n%%EOF\nsecond revision\n%%EOF\n";
  const std::string firstRevision = served.substr(0, served.find("%%EOF\n") + 6);
  std::string otherBytes = served;
  otherBytes[3] = 'X';
  EXPECT_EQ(exploration::notWhole(served, served), std::nullopt);
  EXPECT_EQ(exploration::notWhole(firstRevision, served), "21 of 43 bytes");
  EXPECT_EQ(exploration::notWhole(otherBytes, served), "its bytes differ");
  EXPECT_EQ(exploration::notWhole(std::nullopt, served), "no file");
}

}  // namespace
