// The walks the driver asks of one explorer: through the guide and in as the user, then each
// tab from its first screen; a push notice touched; the tabs again after a relaunch, offline
// and online; and the report of all it found.

#include "base/Value.h"
#include "explorer/Explorer.h"
#include "ui/Automation.h"
#include "ui/TabBarController.h"
#include "ui/ViewController.h"

namespace automation = ui::automation;

namespace {

// The way in: through the guide to the log-in screen.
const std::vector<std::string> kThroughGuide = {"page 3", "tap 进入Calyra >>"};
constexpr const char* kLogIn = "登录";
// New tab shells a tab's walk goes on in, after a way out put one in the window.
constexpr int kMaxNewShells = 3;

}  // namespace

void Explorer::exploreTop() {
  start_ = std::chrono::steady_clock::now();
  takeLogLines({});
  root_ = windowRoot();
  walk_.clear();
  if (auto top = automation::topViewController()) exploreScreen(top, 0);
}

void Explorer::run() {
  start_ = std::chrono::steady_clock::now();
  takeLogLines({});
  const bool visitor = options_.user == "visitor";
  // The first screen of a fresh home (the guide) is entered as it is paged through.
  if (auto first = automation::topViewController()) {
    ++screens_;
    kinds_.insert(kindOf(*first));
  }
  if (!runAll(kThroughGuide)) return;
  walk_ = kThroughGuide;
  if (visitor) {
    // The visitor walks the log-in screen and what it leads to, then looks around.
    auto login = automation::topViewController();
    root_ = windowRoot();
    keptBack_.insert(kindOf(*login) + "|" + kVisitorEntry);
    shellWay_.clear();
    const Exit exit = exploreScreen(login, 0);
    // Its fills may log in (with the password its reset form set): the walk goes on in the tab
    // shell that put in the window, by the way that put it there.
    if (exit == Exit::Replaced && automation::topTabBarController()) {
      if (!shellWay_.empty()) walk_ = shellWay_;
    } else {
      if (exit != Exit::Stayed) return;
      walk_ = kThroughGuide;
      if (!run(std::string("tap ") + kVisitorEntry)) return;
      walk_.push_back(std::string("tap ") + kVisitorEntry);
    }
  } else {
    const std::vector<std::string> logIn = {"field 0 " + options_.user, "field 1 " + options_.password,
                                            std::string("tap ") + kLogIn};
    // Each step joins the way as it is taken: a fault of the log-in has the fields before it.
    for (const auto& step : logIn) {
      if (!run(step)) return;
      walk_.push_back(step);
    }
  }
  root_ = windowRoot();
  auto tabs = automation::topTabBarController();
  if (!tabs) {
    fault("no tab shell after the way in");
    return;
  }
  auto base = walk_;
  const int count = static_cast<int>(tabs->viewControllers().size());
  for (int tab = 0; tab < count && !stop_; ++tab) {
    for (int shell = 0; shell < kMaxNewShells && !stop_; ++shell) {
      shellWay_.clear();
      walk_ = base;
      if (!run("tab " + std::to_string(tab))) break;
      walk_.push_back("tab " + std::to_string(tab));
      const auto exit = exploreScreen(automation::topViewController(), 0);
      if (exit != Exit::Replaced) break;
      // A way out put a new tab shell in the window (the visitor's entry from a log-in
      // screen): the walk goes on in it, on the same tab, by the way that put it there.
      root_ = windowRoot();
      if (!shellWay_.empty()) base = shellWay_;
    }
  }
}

std::string Explorer::report() const {
  base::Value out = base::Value::object();
  out["user"] = options_.user;
  out["screens"] = screens_;
  out["tapped"] = tapped_;
  out["commands"] = commands_;
  out["kinds"] = base::Value::array();
  for (const auto& kind : kinds_) out["kinds"].push_back(kind);
  out["faults"] = base::Value::array();
  for (const auto& found : faults_) {
    base::Value entry = base::Value::object();
    entry["what"] = found.what;
    entry["commands"] = found.commands;
    entry["walk"] = base::Value::array();
    for (const auto& line : found.walk) entry["walk"].push_back(line);
    out["faults"].push_back(std::move(entry));
  }
  out["unsent"] = base::Value::array();
  for (const auto& [form, walk] : unsent_)
    out["unsent"].push_back({{"form", form}, {"walk", walk}, {"why", whyUnsent(form)}, {"taken", takenInPart(form)}});
  out["sent"] = base::Value::array();
  for (const auto& form : sentForms()) out["sent"].push_back(form);
  out["cutShort"] = cutShort_;
  return out.dump(1, ' ', false, base::Value::error_handler_t::replace);
}

std::vector<std::string> Explorer::wayIn(const std::string& user, const std::string& password) {
  std::vector<std::string> way = kThroughGuide;
  if (user == "visitor") {
    way.push_back(std::string("tap ") + kVisitorEntry);
  } else {
    way.insert(way.end(), {"field 0 " + user, "field 1 " + password, std::string("tap ") + kLogIn});
  }
  return way;
}

void Explorer::exploreNotice(const std::string& payload) {
  if (stop_) return;
  // Sent without a walk before it, the notice starts the clock of the budget.
  if (start_ == std::chrono::steady_clock::time_point{}) start_ = std::chrono::steady_clock::now();
  takeLogLines({});
  root_ = windowRoot();
  const auto before = automation::topViewController();
  const std::string command = "notice " + payload;
  walk_ = wayIn();
  if (!run(command) || !before) return;
  walk_.push_back(command);
  // The notice switches to its tab and pushes its screen there: walked as a tap's would be, an
  // alert over it (its load refused) its own.
  if (auto top = automation::topViewController(); top && top != before) {
    if (exploreScreen(top, 1) == Exit::Stayed) leave(top, 1);
  } else if (alertStands()) {
    answerAlert(before, {}, 0);
  }
  walk_.clear();
}

void Explorer::revisitTabs(const std::vector<std::string>& before, bool online) {
  if (start_ == std::chrono::steady_clock::time_point{}) start_ = std::chrono::steady_clock::now();
  walk_ = before;
  // What the start itself warned of belongs to the relaunch.
  takeLogLines({});
  const std::string network = online ? "network wifi" : "network offline";
  // What a walk offline left on the screens (a list's placeholder) stands until they load again.
  if (online) toldOffline_ = exploration::networkFailuresStanding();
  networkUp_ = online;
  if (!run(network)) return;
  walk_.push_back(network);
  if (!automation::topTabBarController()) {
    // The visitor starts again on the log-in screen, and looks around from there again.
    const std::string entry = std::string("tap ") + kVisitorEntry;
    if (options_.user != "visitor" || !run(entry)) {
      if (!stop_) fault("no tab shell after a relaunch");
      return;
    }
    walk_.push_back(entry);
  }
  root_ = windowRoot();
  auto tabs = automation::topTabBarController();
  if (!tabs) {
    fault("no tab shell after a relaunch");
    return;
  }
  const auto base = walk_;
  const int count = static_cast<int>(tabs->viewControllers().size());
  for (int tab = 0; tab < count && !stop_; ++tab) {
    walk_ = base;
    const std::string select = "tab " + std::to_string(tab);
    if (!run(select)) continue;
    walk_.push_back(select);
    auto screen = automation::topViewController();
    if (!screen) continue;
    // The first screen, the lists its controls open (where the kept copies are) and what their
    // rows open, walked; what lies further entered and left.
    const auto exit = exploreScreen(screen, kMaxDepth - 2);
    if (exit == Exit::Replaced) root_ = windowRoot();
  }
  walk_.clear();
}
