// How the explorer leaves a screen it entered (its back, its own close or cancel, what closed
// a screen of its kind before) and how it answers an alert or a sheet: each button in turn,
// the question raised again for the next.

#include <algorithm>
#include <cctype>
#include <map>

#include "explorer/Explorer.h"
#include "explorer/ExplorerViews.h"
#include "explorer/ScreenFaults.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Automation.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ViewController.h"

namespace automation = ui::automation;
using namespace explorer_views;

namespace {

// Ways out tried before a screen counts as one that cannot be left.
constexpr int kMaxWaysOut = 8;
// Alerts raised from the answer to an alert, one inside the other.
constexpr int kMaxAlertDepth = 6;
// The texts of a way out, tried when a screen has no back on its stack.
// The visitor's entry leaves a log-in screen for the tab shell.
const std::vector<std::string> kCloseTexts = {"关闭", "取消", "返回", "完成", "知道了", "确定", Explorer::kVisitorEntry};
const std::vector<std::string> kClosePictures = {"close", "back", "cancel", "guanbi", "fanhui", "return"};

}  // namespace

Explorer::Exit Explorer::answerAlert(const std::shared_ptr<ui::ViewController>& screen,
                                     const std::vector<std::string>& trigger, int depth, bool leaving,
                                     std::string* firstPressed) {
  if (alertDepth_ >= kMaxAlertDepth) {
    fault("alerts keep coming on " + kindOf(*screen), trigger);
    stop("alerts kept coming");
    return Exit::Stop;
  }
  ++alertDepth_;
  struct Depth {
    int& depth;
    ~Depth() { --depth; }
  } restore{alertDepth_};
  // A screen a button opens is the form of what raised the question, each time it is asked.
  const std::string opener = openedBy_;
  for (int round = 0; round < 16; ++round) {
    if (stop_) return Exit::Stop;
    auto& app = ui::Application::shared();
    const auto alerts = app.standingAlerts();
    const auto sheets = app.standingSheets();
    std::string title;
    std::vector<std::string> buttons;
    int cancel = -1;
    if (!alerts.empty()) {
      const auto& alert = alerts.back();
      title = "alert " + alert->title() + "|" + alert->message();
      for (int i = 0; i < alert->numberOfButtons(); ++i) buttons.push_back(alert->buttonTitleAtIndex(i));
      cancel = alert->cancelButtonIndex();
    } else if (!sheets.empty()) {
      const auto& sheet = sheets.back();
      title = "sheet " + sheet->title();
      for (int i = 0; i < sheet->numberOfButtons(); ++i) buttons.push_back(sheet->buttonTitleAtIndex(i));
      cancel = sheet->cancelButtonIndex();
    } else {
      return Exit::Stayed;
    }
    if (buttons.empty()) {
      // A notice without buttons that goes by itself after a moment (a password reset told done)
      // is waited for, as a brief message is; then where its going led is walked.
      for (int wait = 0; wait < kBriefMessageWaits && !stop_ && alertStands(); ++wait)
        if (!run("wait 0.5")) break;
      if (stop_) return Exit::Stop;
      if (!alertStands()) return afterAction(screen, trigger, depth);
      fault("an alert without buttons on " + kindOf(*screen) + ": " + title, trigger);
      stop("an alert could not be answered");
      return Exit::Stop;
    }
    // The same question from another control is another question: the same sheet of picture
    // sources fills the group of the button that raised it.
    const std::string raisedBy = trigger.empty() ? std::string() : trigger.back();
    const std::string key = kindOf(*screen) + "|" + raisedBy + "|" + title + "|" + exploration::joined(buttons, "|");
    auto& pressed = pressedButtons_[key];
    std::string button;
    for (const auto& b : buttons)
      if (!pressed.count(b) && !skipped(b)) {
        button = b;
        break;
      }
    if (button.empty()) {
      // Every button has had its turn. Asked on the way out, the one that let the screen go
      // before; else the cancel button (or the first that sends nothing) puts it away.
      if (auto known = leavingButtons_.find(key); leaving && known != leavingButtons_.end()) button = known->second;
      if (button.empty() && cancel >= 0) button = buttons[static_cast<std::size_t>(cancel)];
      for (const auto& b : buttons)
        if (button.empty() && !skipped(b)) button = b;
      if (button.empty()) button = buttons.front();
    }
    pressed.insert(button);
    if (buttons.size() == 1) ++oneButtonAlerts_;
    if (firstPressed && firstPressed->empty()) *firstPressed = button;
    const auto mark = walk_.size();
    walk_.insert(walk_.end(), trigger.begin(), trigger.end());
    const std::string command = "alert " + button;
    if (!tapAndLook(command)) {
      walk_.resize(mark);
      return stop_ ? Exit::Stop : Exit::Stayed;
    }
    ++tapped_;
    openedBy_ = opener;
    const Exit exit = afterAction(screen, {command}, depth);
    walk_.resize(mark);
    // A form the button opened that one of its fills closed while others were due is opened
    // by it again, the next time the question is asked; where it closed the screen that asked as
    // well (a report sent), what opened that screen is due again for it too.
    if (formLeft_) {
      pressed.erase(button);
      if (exit == Exit::Stayed) formLeft_ = false;
    }
    if (exit == Exit::Left) leavingButtons_[key] = button;
    if (exit != Exit::Stayed) return exit;
    // The other buttons: raise the same alert again, from where it came.
    const bool more = std::any_of(buttons.begin(), buttons.end(),
                                  [&](const std::string& b) { return !pressed.count(b) && !skipped(b); });
    if (!more || trigger.empty() || alertStands() || automation::topViewController() != screen) continue;
    // Only the tap itself is repeated: the drags before it belonged to the list as it stood.
    const std::string again = trigger.back();
    if (again.rfind("tap ", 0) == 0) {
      const Look now = look(kindOf(*screen));
      if (std::none_of(now.candidates.begin(), now.candidates.end(),
                       [&](const Candidate& c) { return c.command == again; }))
        return Exit::Stayed;
    } else if (again != "back") {
      return Exit::Stayed;
    }
    if (!tapAndLook(again)) return stop_ ? Exit::Stop : Exit::Stayed;
    if (!alertStands()) return afterAction(screen, {again}, depth);
  }
  return Exit::Stayed;
}

std::string Explorer::closeCommand(const Look& now) const {
  for (const auto& text : kCloseTexts)
    for (const auto& candidate : now.candidates)
      if (candidate.label == text) return candidate.command;
  for (const auto& candidate : now.candidates) {
    if (candidate.label.empty() || candidate.label[0] != '~') continue;
    std::string picture = candidate.label.substr(1);
    std::transform(picture.begin(), picture.end(), picture.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& word : kClosePictures)
      if (picture.find(word) != std::string::npos) return candidate.command;
  }
  return {};
}

std::vector<std::string> Explorer::waysOut(const std::shared_ptr<ui::ViewController>& screen) {
  std::vector<std::string> ways;
  auto add = [&](const std::string& way) {
    if (!way.empty() && std::find(ways.begin(), ways.end(), way) == ways.end()) ways.push_back(way);
  };
  auto nav = automation::topNavigationController();
  std::shared_ptr<ui::View> back;
  if (nav && nav->topViewController() == screen) {
    const auto& left = screen->navigationItem()->leftBarButtonItems();
    if (!left.empty())
      back = left.front()->view();
    else if (nav->navigationBar()->showsBackButton())
      back = nav->navigationBar()->backButton();
  }
  if (back && automation::tappable(back)) add("back");
  // A close or cancel button of the screen's own, or of what covers its way back; what has
  // closed a screen of its kind before.
  const Look now = look(kindOf(*screen));
  add(closeCommand(now));
  if (auto known = exits_.find(kindOf(*screen)); known != exits_.end())
    for (const auto& candidate : now.candidates)
      if (known->second.count(candidate.label)) add(candidate.command);
  // A screen that offers none of these and was not walked (a picture shown full screen, met
  // deeper than the walks go) is left as a user would try: by touching what it shows.
  if (ways.empty())
    for (const auto& candidate : now.candidates)
      if (!candidate.gesture && !skipped(candidate.label, screen.get())) add(candidate.command);
  return ways;
}

Explorer::Exit Explorer::leave(const std::shared_ptr<ui::ViewController>& screen, int depth) {
  // Each way is tried twice: a left bar button that first ends a mode ("取消" of a batch
  // selection) is the back arrow the second time.
  std::map<std::string, int> tried;
  for (int attempt = 0; attempt < kMaxWaysOut; ++attempt) {
    if (stop_) return Exit::Stop;
    if (windowRoot() != root_) return automation::topTabBarController() ? Exit::Replaced : Exit::Stop;
    if (!alive(*screen)) return Exit::Left;
    if (alertStands()) {
      if (auto exit = answerAlert(screen, {}, depth, true); exit == Exit::Stop || exit == Exit::Replaced) return exit;
      continue;
    }
    if (automation::topViewController() != screen) return Exit::Stayed;
    letBriefMessagesPass();
    std::string way;
    for (const auto& candidate : waysOut(screen))
      if (tried[candidate] < 2) {
        way = candidate;
        break;
      }
    if (way.empty()) break;
    ++tried[way];
    if (!tapAndLook(way)) {
      if (stop_) return Exit::Stop;
      continue;
    }
    Exit exit = Exit::Stayed;
    if (alertStands()) {
      // The way out asks first ("save the draft?"): each answer in turn.
      exit = answerAlert(screen, {way}, depth, true);
      tried[way] = 0;
    } else if (windowRoot() != root_ || (alive(*screen) && automation::topViewController() != screen)) {
      // The way out opened another screen instead, or put a new shell in the window.
      exit = afterAction(screen, {way}, depth);
    }
    if (exit == Exit::Stop || exit == Exit::Replaced) return exit;
    if (!alive(*screen)) return Exit::Left;
    // What did not lead out of a screen of this kind is no way out of it.
    if (auto known = exits_.find(kindOf(*screen)); known != exits_.end())
      for (auto it = known->second.begin(); it != known->second.end();)
        it = way.find(*it) != std::string::npos ? known->second.erase(it) : std::next(it);
  }
  if (!alive(*screen)) return Exit::Left;
  fault("a screen that cannot be left: " + kindOf(*screen));
  stop("a screen could not be left");
  return Exit::Stop;
}
