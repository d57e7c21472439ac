#pragma once
// Bubbles hosted on a screen of a navigation stack in a key window, inside a view that records the events they
// send up the responder chain; touches land where a finger would put them.

#include <memory>
#include <string>
#include <vector>

#include "ChatFixture.h"
#include "Messaging/EMChatBaseBubbleView.h"
#include "Messaging/MessagingKeys.h"
#include "Tool/UIResponderRouter.h"
#include "ui/Window.h"

namespace messaging_test {

// Records each event a subview sends up: "name" or "name url".
class RecordingView : public ui::View, public UIResponderRouter::Handler {
 public:
  using ui::View::View;
  std::vector<std::string> events;
  void routerEventWithName(const std::string& name, const UIResponderRouter::UserInfo& userInfo) override {
    auto url = UIResponderRouter::value<std::string>(userInfo, MessagingKeys::RouterEvent::kUrlKey);
    events.push_back(url ? name + " " + *url : name);
  }
};

class BubbleFixture : public ChatFixture {
 protected:
  std::shared_ptr<BasicViewController> screen = AllocDeallocViewController::create<BasicViewController>();
  std::shared_ptr<RecordingView> recorder = std::make_shared<RecordingView>(ui::Rect{0, 100, 375, 400});

  BubbleFixture() {
    navigation = ZVNavigationController::create(screen);
    harness->host(navigation);
    screen->view()->addSubview(recorder);
  }

  // The bubble showing `m`, sized as the cell sizes it, placed in the recorder.
  template <typename Bubble>
  std::shared_ptr<Bubble> show(const std::shared_ptr<Bubble>& bubble, const std::shared_ptr<services::im::Message>& m) {
    bubble->setModel(MessageModelManager::modelWithMessage(m, client));
    bubble->sizeToFit();
    ui::Rect frame = bubble->frame();
    frame.origin = {50, 8};
    bubble->setFrame(frame);
    recorder->addSubview(bubble);
    bubble->layoutIfNeeded();
    return bubble;
  }

  // A finger's tap at `point` of `view`.
  void tapAt(const std::shared_ptr<ui::View>& view, ui::Point point) {
    const ui::Point at = view->convertPointTo(point, nullptr);
    auto window = harness->window();
    ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Began, at));
    ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Ended, at));
    base::RunLoop::main().runPending();
  }
};

}  // namespace messaging_test
