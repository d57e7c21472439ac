/*
 * Gives tests one object for running the user interface: it shows controllers or launches a
 * delegate, finds views, performs gestures and turns the main run loop. The toolkit's state lives
 * in shared objects, which the harness resets when it is created and again when it is destroyed,
 * so one test does not inherit the state of another. Lookups and gestures go through
 * ui::automation. A gesture returns whether it worked and leaves its error text in lastError_.
 */
#include "support/AppHarness.h"

#include "base/RunLoop.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Device.h"
#include "ui/ImagePipeline.h"
#include "ui/Inspector.h"
#include "ui/MenuController.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Pasteboard.h"
#include "ui/ProgressHUD.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace testing_support {

namespace automation = ui::automation;

// Runs at both ends of a harness's life. Shared state that a test may change belongs in this list,
// or it carries over into the next test.
void AppHarness::resetAll() {
  ui::Application::shared().reset();
  ui::Screen::main().reset();
  ui::Device::current().reset();
  ui::NavigationBar::resetAppearance();
  ui::MenuController::shared().reset();
  ui::Pasteboard::general().reset();
}

AppHarness::AppHarness() {
  resetAll();
  ui::ProgressHUD::setBriefOnTheRealClock(true);
}

AppHarness::~AppHarness() {
  // Gives up the harness's hold on its windows before the shared objects are reset.
  hosted_.clear();
  resetAll();
  ui::ProgressHUD::setBriefOnTheRealClock(false);
}

bool AppHarness::launch(std::shared_ptr<ui::ApplicationDelegate> delegate, const base::Value& options) {
  bool launched = ui::Application::shared().launch(std::move(delegate), options);
  // Runs what the launch posted, so the caller sees its effects as soon as this returns. The
  // result is still that of the launch itself.
  base::RunLoop::main().runPending();
  return launched;
}

std::shared_ptr<ui::Window> AppHarness::host(std::shared_ptr<ui::ViewController> controller) {
  auto window = ui::Window::create();
  window->setRootViewController(std::move(controller));
  window->makeKeyAndVisible();
  window->layoutIfNeeded();
  // The harness shares ownership of the window until its own destruction, so a test may ignore the
  // returned pointer.
  hosted_.push_back(window);
  return window;
}

std::shared_ptr<ui::Window> AppHarness::window() const { return ui::Application::shared().keyWindow(); }

std::shared_ptr<ui::View> AppHarness::find(const std::string& text) const { return automation::findByText(text); }
std::shared_ptr<ui::View> AppHarness::findTag(int tag) const { return automation::findByTag(tag); }
std::shared_ptr<ui::View> AppHarness::findClass(const std::string& name) const { return automation::findByClass(name); }
std::shared_ptr<ui::View> AppHarness::findShowing(const std::string& text) const {
  // The order decides between equal texts: the frontmost view wins. The whole displayed text must
  // match, not a part of it, and no match gives null.
  for (auto& view : automation::frontToBack())
    if (automation::displayedText(*view) == text) return view;
  return nullptr;
}

std::shared_ptr<ui::View> AppHarness::findPicture(const std::string& name) const {
  return automation::findByPicture(name);
}

std::shared_ptr<ui::TextField> AppHarness::textField(int index) const {
  const auto inputs = automation::textInputs();
  // The index counts text inputs of whatever kind. An index out of range gives null, and so does
  // an input that is not a TextField, through the cast below.
  if (index < 0 || index >= static_cast<int>(inputs.size())) return nullptr;
  return std::dynamic_pointer_cast<ui::TextField>(inputs[static_cast<std::size_t>(index)]);
}

// The gestures report through here. Each one overwrites lastError_, so it has to be read before
// the next gesture.
bool AppHarness::record(const automation::Outcome& outcome) {
  lastError_ = outcome.error;
  return outcome.ok;
}

bool AppHarness::tap(const std::string& target) { return record(automation::tap(target)); }
bool AppHarness::tap(const std::shared_ptr<ui::View>& view) { return record(automation::tap(view)); }
bool AppHarness::doubleTap(const std::shared_ptr<ui::View>& view) { return record(automation::tap(view, 2)); }

bool AppHarness::longPress(const std::shared_ptr<ui::View>& view, double seconds) {
  return record(automation::longPress(view, seconds));
}

bool AppHarness::swipe(const std::shared_ptr<ui::View>& view, ui::SwipeGestureRecognizer::Direction direction) {
  // A missing view is turned into a failed outcome here, so the result of a lookup can be passed
  // on without checking it first.
  if (!view) return record(automation::Outcome::failure("nothing to swipe"));
  return record(automation::swipe(view, direction));
}

bool AppHarness::type(const std::string& text) { return record(automation::type(text)); }
bool AppHarness::fillField(int index, const std::string& text) { return record(automation::fillField(index, text)); }
bool AppHarness::pressAlertButton(const std::string& title) { return record(automation::pressAlertButton(title)); }
bool AppHarness::back() { return record(automation::back()); }
bool AppHarness::selectTab(int index) { return record(automation::selectTab(index)); }

std::vector<std::shared_ptr<ui::ViewController>> AppHarness::navigationStack() const {
  auto nav = automation::topNavigationController();
  return nav ? nav->viewControllers() : std::vector<std::shared_ptr<ui::ViewController>>{};
}

std::vector<std::shared_ptr<ui::ViewController>> AppHarness::presentedControllers() const {
  std::vector<std::shared_ptr<ui::ViewController>> chain;
  auto w = window();
  // The chain begins with what the root presents; the root itself is not in it. Without a key
  // window or a root the result is empty.
  auto c = w ? w->rootViewController() : nullptr;
  while (c && (c = c->presentedViewController())) chain.push_back(c);
  return chain;
}

std::shared_ptr<ui::ViewController> AppHarness::topViewController() const { return automation::topViewController(); }

std::vector<std::shared_ptr<ui::AlertView>> AppHarness::alerts() const {
  return ui::Application::shared().standingAlerts();
}

std::vector<std::shared_ptr<ui::ActionSheet>> AppHarness::sheets() const {
  return ui::Application::shared().standingSheets();
}

std::vector<std::string> AppHarness::briefMessages() const {
  std::vector<std::string> texts;
  for (const auto& message : ui::Application::shared().briefMessages()) texts.push_back(message.text);
  return texts;
}

std::string AppHarness::dump() const { return ui::Inspector::dump(); }

bool AppHarness::runUntil(const std::function<bool()>& condition, double timeoutSeconds) {
  return base::RunLoop::main().runUntil(condition, base::seconds(timeoutSeconds));
}

bool AppHarness::waitForPictures(double timeoutSeconds) {
  // Returns as soon as no decode is in flight, which is also true when none was started.
  return runUntil([] { return ui::ImagePipeline::shared()->decodesInFlight() == 0; }, timeoutSeconds);
}

void AppHarness::advance(double seconds) { base::RunLoop::main().advance(base::seconds(seconds)); }

// Runs the application until it is no longer busy, and returns false if it still is when the steps
// run out.
bool AppHarness::settle() {
  auto busy = [] { return ui::Application::shared().isBusy(); };
  // What was posted first (the appearance calls of a screen just shown) may ask the server.
  base::RunLoop::main().runPending();
  // Each step waits up to 0.05 seconds for work to end, then moves the run loop on by 0.1 for work
  // that waits on a timer. A hundred steps thus allow about 5 seconds of waiting and 10 of
  // advanced time.
  for (int step = 0; step < 100 && busy(); ++step) {
    if (runUntil([&] { return !busy(); }, 0.05)) break;
    advance(0.1);
  }
  // Read before the last pending work runs, so work which that starts does not change the answer.
  const bool still = !busy();
  base::RunLoop::main().runPending();
  return still;
}

}  // namespace testing_support
