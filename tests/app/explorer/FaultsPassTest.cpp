// What the faults pass takes for a screen that says something failed: a send or save that
// failed while nothing of this stands is a fault of the walk.

#include "FaultsPass.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "WalkTest.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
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

}  // namespace
