#pragma once
// One start of the faults pass, in its process: its console, its own commands and oracles, and
// what it reports (FaultsPassStarts.cpp).

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Console.h"
#include "base/Log.h"
#include "base/RunLoop.h"
#include "base/Value.h"
#include "faults/FaultsPassInternal.h"
#include "net/DemoServer.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"

namespace exploration::faults_pass {

// One start of the pass: its console, its own commands and oracles, and what it reports.
class Pass {
 public:
  Pass(Console& console, net::DemoServer& demo, std::string folder, std::string stem)
      : console_(console), demo_(demo), folder_(std::move(folder)), stem_(std::move(stem)),
        thrown_(base::RunLoop::thrownTasks().count) {}
  ~Pass() { base::setLogObserver({}); }

  // Listens to the log for the commands of the pass's own (the explorer listens while it walks),
  // which begin now.
  void listen() {
    started_ = std::chrono::steady_clock::now();
    base::setLogObserver([this](base::LogLevel level, std::string_view line) {
      if (level < base::LogLevel::Warning) return;
      std::lock_guard lock(logMutex_);
      warnings_.emplace_back(line);
    });
  }

  // The commands that lead to where the pass's own steps begin.
  void setWay(std::vector<std::string> way) { way_ = std::move(way); }
  const std::vector<std::string>& way() const { return way_; }

  // One command of the pass's own, kept in its way; false on a console error, which is a fault.
  bool step(const std::string& command) {
    if (std::chrono::steady_clock::now() - started_ > kOwnStepsTime) {
      if (cutShort_.empty()) cutShort_ = "the time budget was spent";
      return false;
    }
    ++commands_;
    way_.push_back(command);
    std::ofstream(std::filesystem::path(folder_) / (stem_ + ".history"), std::ios::app) << command << '\n';
    const auto result = console_.execute(command);
    checkThrown(way_);
    if (result == Console::Result::Failed) {
      fault("error: " + console_.lastError());
      return false;
    }
    if (!failing_) {
      for (const auto& warning : takeWarnings()) fault("warning: " + warning);
    }
    return true;
  }
  bool steps(const std::vector<std::string>& commands) {
    for (const auto& command : commands)
      if (!step(command)) return false;
    return true;
  }
  std::vector<std::string> takeWarnings() {
    std::lock_guard lock(logMutex_);
    return std::exchange(warnings_, {});
  }

  void fault(const std::string& what, const std::vector<std::string>& walk) {
    if (!faultKeys_.insert(what).second) return;
    faults_.push_back({what, walk});
  }
  void fault(const std::string& what) { fault(what, way_); }

  // A task thrown out to the run loop since the last look, in words: the fault it is, wherever
  // it came.
  std::optional<std::string> newlyThrown() {
    const auto thrown = base::RunLoop::thrownTasks();
    if (thrown.count == thrown_) return std::nullopt;
    thrown_ = thrown.count;
    return "a task threw out to the run loop: " + thrown.lastWhat;
  }
  void checkThrown(const std::vector<std::string>& walk) {
    if (auto what = newlyThrown()) fault(*what, walk);
  }

  // A kind of fault begins, on the screen on top now, or ends.
  void began(const std::string& kind) {
    kind_ = kind;
    beganOn_ = topKind();
    failing_ = true;
  }
  void ended() {
    if (kind_.empty()) return;
    auto& brought = brought_[kind_];
    brought.first += 1;
    brought.second.push_back("began on " + beganOn_ + ", ended on " + topKind());
    kind_.clear();
    failing_ = false;
    takeWarnings();
  }
  const std::string& kind() const { return kind_; }
  // At a start after an end, what the application logs is its word on what the end left (a
  // store's journal rolled back, a message received again), not a fault.
  void afterAnEnd() { failing_ = true; }

  // A send or save that failed (`failed`) must have left something on the screen that says so:
  // the fault when nothing does.
  std::optional<std::string> unsaid(bool failed, const std::string& what) const {
    if (!failed || said()) return std::nullopt;
    return "a send or save that failed said nothing (" + what + ") while " + (kind_.empty() ? "all worked" : kind_) +
           ", on " + topKind();
  }
  void checkSaid(bool failed, const std::string& what) {
    if (auto found = unsaid(failed, what)) fault(*found);
  }
  bool said() const { return failureShown(console_.lastBriefMessages()); }

  // What the doctor sees of what he keeps, each list looked at from the tab shell and left again.
  Look look() {
    Look out;
    for (const auto& at : kLooks) {
      const std::size_t mark = way_.size();
      if (!steps(at.way)) {
        backToTabs();
        way_.resize(mark);
        continue;
      }
      for (const auto& row : rowsOfTopScreen()) {
        if (row.empty()) continue;
        if (std::string(at.list) == kConversations) {
          const auto conversation = conversationOf(row);
          if (!conversation) continue;
          out[kConversations].push_back(conversation->name);
          out[kLastMessages].push_back(conversation->name + " | " + conversation->lastMessage);
        } else if (std::string(at.list) == kGuidesDownloaded || std::string(at.list) == kDocumentsDownloaded) {
          out[at.list].push_back(row.front());
        } else {
          out[at.list].push_back(withoutFigures(joined(row)));
        }
      }
      backToTabs();
      way_.resize(mark);
    }
    for (const auto& twice : listedTwice(out)) fault("a row listed twice in " + twice);
    return out;
  }

  // What `before` showed that `after` does not, each a fault told with `when`. A conversation's
  // last message may have given way to one the pass itself sent or had sent meanwhile.
  void keptBetween(const Look& before, const Look& after, const std::string& when) {
    for (const auto& lost : lostBetween(before, after, written_))
      fault("what the doctor saw is no longer shown " + when + ": " + lost);
  }

  // The texts sent to the patient or by him in the pass: a conversation's last message may be one.
  void wrote(const std::string& text) { written_.push_back(text); }
  // The texts the patient sent, which the doctor must see.
  void heard(const std::string& text) {
    wrote(text);
    heard_.push_back(text);
  }
  const std::vector<std::string>& heard() const { return heard_; }

  // Answers each standing alert with its first button, as a doctor reads it and goes on.
  void answerAlerts() {
    for (int i = 0; i < 4 && !ui::Application::shared().standingAlerts().empty(); ++i) {
      const auto alert = ui::Application::shared().standingAlerts().front();
      const auto button = alert->buttonTitleAtIndex(0);
      if (button.empty() || !step("alert " + button)) return;
    }
  }

  // Back to the first screen of the tab on top, whatever stands over it: as deep as a walk cut
  // short left its stack, each back leading out of the screen on top (a back that ends a mode
  // first is taken again).
  void backToTabs() {
    for (int stuck = 0; stuck < 2;) {
      answerAlerts();
      const auto top = ui::automation::topViewController();
      const auto tabs = ui::automation::topTabBarController();
      if (!top || !tabs) return;
      const auto stack = top->navigationController();
      if (stack && stack->viewControllers().size() <= 1 && !top->presentingViewController()) return;
      if (!step("back")) return;
      stuck = ui::automation::topViewController() == top ? stuck + 1 : 0;
    }
  }

  void setCutShort(const std::string& why) {
    if (cutShort_.empty()) cutShort_ = why;
  }

  base::Value report(int screens) const {
    base::Value out = base::Value::object();
    out["screens"] = screens;
    out["commands"] = commands_;
    out["kinds"] = base::Value::object();
    for (const auto& [kind, brought] : brought_) {
      out["kinds"][kind] = base::Value::object();
      out["kinds"][kind]["count"] = brought.first;
      out["kinds"][kind]["where"] = toValue(brought.second);
    }
    out["faults"] = base::Value::array();
    for (const auto& [what, walk] : faults_) {
      base::Value entry = base::Value::object();
      entry["what"] = what;
      entry["walk"] = toValue(walk);
      out["faults"].push_back(std::move(entry));
    }
    out["cutShort"] = cutShort_;
    return out;
  }

  // Written whole under its name, past the phone's storage: an end's report is written while
  // the storage is full, and read by the driver.
  bool write(const base::Value& report) const {
    const std::filesystem::path path = std::filesystem::path(folder_) / (stem_ + ".json");
    const std::filesystem::path part = path.string() + ".part";
    {
      std::ofstream file(part, std::ios::binary | std::ios::trunc);
      file << report.dump(1, ' ', false, base::Value::error_handler_t::replace) << "\n";
      if (!file.flush()) return false;
    }
    std::error_code failed;
    std::filesystem::rename(part, path, failed);
    return !failed;
  }

  net::DemoServer& demo() { return demo_; }

 private:
  Console& console_;
  net::DemoServer& demo_;
  std::string folder_, stem_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  std::uint64_t thrown_ = 0;
  std::vector<std::string> way_;
  int commands_ = 0;
  bool failing_ = false;
  std::string kind_, beganOn_;
  std::map<std::string, std::pair<int, std::vector<std::string>>> brought_;
  std::vector<std::pair<std::string, std::vector<std::string>>> faults_;
  std::set<std::string> faultKeys_;
  std::vector<std::string> written_, heard_;
  std::string cutShort_;
  std::mutex logMutex_;
  std::vector<std::string> warnings_;
};

}  // namespace exploration::faults_pass
