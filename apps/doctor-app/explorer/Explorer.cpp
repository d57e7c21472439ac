#include "explorer/Explorer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <utility>

#include "Console.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/RunLoop.h"
#include "base/Text.h"
#include "explorer/ExplorerViews.h"
#include "explorer/ScreenFaults.h"
#include "media/CodeScanner.h"
#include "net/HttpClient.h"
#include "services/Share.h"
#include "ui/Application.h"
#include "ui/Automation.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Control.h"
#include "ui/Inspector.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TableView.h"
#include "ui/TextInput.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace automation = ui::automation;
using namespace explorer_views;

namespace {

// How the run loop logs a task that threw out to it.
constexpr std::string_view kTaskThrew = "run loop: a task threw";

// What would end the walk: logging out.
const std::set<std::string> kEndsTheWalk = {"退出登录"};
// What sends a message to someone outside: invitations through other applications or by
// text message.
const std::set<std::string> kSendsOut = {"微信中邀请", "QQ邀请", "邀请"};
// A friend request goes out with its greeting already written.
constexpr const char* kFriendRequestTitle = "验证消息";
constexpr const char* kSend = "发送";

// Rows of one kind in a row that led where earlier rows led, before the rest are left.
constexpr int kRowRepeats = 3;
// Rows a list holds at most to be a menu, each row of which is tapped: one entry leads
// elsewhere than the others of its kind (the last of the collections, to the literature's).
constexpr int kMenuRows = 8;
// Records on which a control led only where it had led on others, before it is left.
constexpr int kControlRepeats = 1;
// Fresh looks at a screen whose content changed under a tap, in one visit.
constexpr int kMaxRescans = 6;
// Brief messages kept for the send under way: its refusal is among the first.
constexpr std::size_t kSaidKept = 16;
// The moment after a tap in which what it sets off happens.
constexpr double kMomentSeconds = 0.5;
// Buttons of a panel a tap brings up that are tapped before the panel is put away.
constexpr int kMaxPanelRounds = 16;

// What is held up to a running code scanner, once per kind of screen: a code of text and the
// address of a page (which names no colleague, so it asks nobody to be a friend).
constexpr const char* kAddressCode = "http://127.0.0.1/";
const std::vector<std::string> kHeldUpCodes = {"您好，医生", kAddressCode};

// Writes all of `text` to `file`, from `at` (at its end when -1, as the file appends).
void writeAllAt(int file, const std::string& text, off_t at) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t wrote = at < 0 ? ::write(file, text.data() + done, text.size() - done)
                                 : ::pwrite(file, text.data() + done, text.size() - done,
                                            at + static_cast<off_t>(done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    done += static_cast<std::size_t>(wrote);
  }
}

}  // namespace

std::string Explorer::kindOf(const ui::ViewController& screen) { return ui::Inspector::className(screen); }

std::shared_ptr<ui::ViewController> Explorer::windowRoot() {
  auto window = ui::Application::shared().keyWindow();
  return window ? window->rootViewController() : nullptr;
}

bool Explorer::alive(const ui::ViewController& screen) {
  std::set<const ui::ViewController*> all;
  gatherControllers(windowRoot(), all);
  return all.count(&screen) > 0;
}

bool Explorer::alertStands() {
  auto& app = ui::Application::shared();
  return !app.standingAlerts().empty() || !app.standingSheets().empty();
}


struct Explorer::Refusals {
  // A control refused, what the screen offered from its top once it had, and the texts handed
  // back to the screen by then (handedBackCount_). One refused in an alert of one button (a
  // setting still to make, kept out of sight) waits for a text handed back alone.
  struct Waiting {
    Candidate candidate;
    std::set<std::string> offered;
    int handedBack = 0;
    bool inAlert = false;
  };
  std::map<std::string, Waiting> waiting;
  std::set<std::string> retried;
};

Explorer::Explorer(Console& console, Options options)
    : console_(console),
      options_(std::move(options)),
      ownPassword_(options_.password),
      thrownSeen_(base::RunLoop::thrownTasks().count) {
  base::setLogObserver([this](base::LogLevel level, std::string_view line) {
    if (level < base::LogLevel::Warning) return;
    std::lock_guard lock(logMutex_);
    logLines_.emplace_back(line);
  });
  hearAnswers();
}

Explorer::~Explorer() {
  base::setLogObserver({});
  net::HttpClient::shared().hearCompletions({});
  net::HttpClient::shared().hearStarts({});
  for (const int file : {walkFile_, historyFile_})
    if (file >= 0) ::close(file);
}

void Explorer::takeLogLines(const std::vector<std::string>& extra) {
  std::vector<std::string> lines;
  {
    std::lock_guard lock(logMutex_);
    lines.swap(logLines_);
  }
  for (const auto& line : lines)
    // A task that threw is told by the run loop's count (run()), with its words.
    if (line.rfind(kTaskThrew, 0) != 0) fault("warning: " + line, extra);
}

void Explorer::fault(const std::string& what, const std::vector<std::string>& extra) {
  if (!faultKeys_.insert(what).second) return;
  Fault found{what, walk_, static_cast<int>(history_.size())};
  found.walk.insert(found.walk.end(), extra.begin(), extra.end());
  faults_.push_back(std::move(found));
  if (!options_.until.empty() && what.find(options_.until) != std::string::npos) stop("the fault asked for was met");
}

void Explorer::checkShown(const std::vector<std::string>& way) {
  const auto top = automation::topViewController();
  const std::string kind = top ? kindOf(*top) : std::string("no screen");
  const auto shown = exploration::faultsShown(console_.lastBriefMessages(),
                                              networkUp_ && !failingOnPurpose_ && !openedFromBentData(), toldOffline_);
  for (const auto& what : shown) fault(what + " on " + kind, way);
}

bool Explorer::openedFromBentData() {
  if (bentScreens_.empty()) return false;
  const auto top = automation::topViewController();
  std::shared_ptr<ui::ViewController> below;
  if (auto navigation = automation::topNavigationController()) {
    const auto& stack = navigation->viewControllers();
    const auto at = std::find(stack.begin(), stack.end(), top);
    if (at != stack.end() && at != stack.begin()) below = *std::prev(at);
  }
  const bool bent = std::any_of(bentScreens_.begin(), bentScreens_.end(), [&](const auto& weak) {
    const auto screen = weak.lock();
    return screen && (screen == top || screen == below);
  });
  // Once the walk has gone elsewhere, what it meets came straight.
  if (!bent) bentScreens_.clear();
  return bent;
}

void Explorer::setFailingOnPurpose(bool failing) {
  if (failingOnPurpose_ && !failing) {
    const auto standing = exploration::networkFailuresStanding();
    toldOffline_.insert(toldOffline_.end(), standing.begin(), standing.end());
    // What the screens standing then show came while the replies were bent (a record's id, a row
    // a bent answer left in place though the server did as asked): a record they open after may
    // be refused for it, and that refusal told is due too.
    bentScreens_.clear();
    // Every screen standing: each stack's, the tabs' shown one, and those presented over them.
    std::function<void(const std::shared_ptr<ui::ViewController>&)> keep =
        [&](const std::shared_ptr<ui::ViewController>& screen) {
          if (!screen) return;
          bentScreens_.push_back(screen);
          if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(screen))
            keep(tabs->selectedViewController());
          else if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(screen))
            for (const auto& each : navigation->viewControllers()) keep(each);
          keep(screen->presentedViewController());
        };
    auto window = ui::Application::shared().keyWindow();
    keep(window ? window->rootViewController() : nullptr);
  }
  failingOnPurpose_ = failing;
}

void Explorer::stop(const std::string& why) {
  stop_ = true;
  if (cutShort_.empty()) cutShort_ = why;
}

bool Explorer::run(const std::string& command) {
  if (stop_) return false;
  if (std::chrono::steady_clock::now() - start_ > options_.budget) {
    stop("the time budget was spent");
    return false;
  }
  // The way to this command on its screen: the drags since the last other command (a list's
  // state is part of the way), then the command. Written out with the way to the screen first,
  // so that what led to a crash is there to read once the process has died.
  const bool drag = command.rfind("scroll ", 0) == 0;
  if (!drag) drags_.clear();
  std::vector<std::string> way = drags_;
  way.push_back(command);
  if (!options_.walkFile.empty()) {
    if (walkFile_ < 0) walkFile_ = ::open(options_.walkFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::string text;
    for (const auto* part : {&walk_, &way})
      for (const auto& line : *part) text += line + '\n';
    if (walkFile_ >= 0) {
      writeAllAt(walkFile_, text, 0);
      // A walk file left longer still names the way first; the walk goes on either way.
      [[maybe_unused]] const int cut = ::ftruncate(walkFile_, static_cast<off_t>(text.size()));
    }
  }
  history_.push_back(command);
  if (!options_.historyFile.empty()) {
    if (historyFile_ < 0)
      historyFile_ = ::open(options_.historyFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (historyFile_ >= 0) writeAllAt(historyFile_, command + '\n', -1);
  }
  const auto result = console_.execute(command);
  ++commands_;
  // What the screen says is heard for the send under way, a few at a time.
  for (const auto& message : console_.lastBriefMessages())
    if (said_.size() < kSaidKept) said_.push_back(message);
  if (drag) drags_.push_back(command);
  // Errors are values across the run loop: a task that threw out to it is a fault of the command.
  if (const auto thrown = base::RunLoop::thrownTasks(); thrown.count > thrownSeen_) {
    thrownSeen_ = thrown.count;
    fault("a task threw out to the run loop: " + thrown.lastWhat, way);
  }
  // A warning belongs to the command that brought it, and so does what the screen shows.
  std::vector<std::string> warnings;
  {
    std::lock_guard lock(logMutex_);
    warnings = logLines_;
    if (failingOnPurpose_) logLines_.clear();
  }
  takeLogLines(way);
  checkShown(way);
  if (options_.afterCommand) options_.afterCommand(command, way, warnings);
  if (result == Console::Result::Failed) {
    fault("error: " + console_.lastError(), way);
    return false;
  }
  return true;
}

bool Explorer::tapAndLook(const std::string& command) {
  noteTapped(command);
  if (!run(command)) return false;
  // What a tap sets off a moment later (a single tap told from a double one, a panel that
  // slides away) has happened by the time a finger moves on.
  auto& loop = base::RunLoop::main();
  const auto due = loop.nextTimerTime();
  if (due && *due - base::Clock::current().now() <= base::seconds(kMomentSeconds))
    return run("wait " + base::text::format("%g", kMomentSeconds));
  return true;
}

bool Explorer::runAll(const std::vector<std::string>& commands) {
  for (const auto& command : commands)
    if (!run(command)) return false;
  return true;
}

void Explorer::letBriefMessagesPass() {
  // A brief message (a hint, a note that the list has no more rows) covers the screen for a
  // moment; a finger waits for it to go, up to a few seconds.
  for (int i = 0; i < kBriefMessageWaits && !stop_; ++i) {
    const auto views = automation::frontToBack();
    if (std::none_of(views.begin(), views.end(),
                     [](const auto& view) { return std::dynamic_pointer_cast<ui::ProgressHUD>(view) != nullptr; }))
      return;
    if (!run("wait 0.5")) return;
  }
}

bool Explorer::skipped(const std::string& label, const ui::ViewController* screen) const {
  if (kEndsTheWalk.count(label) || kSendsOut.count(label)) return true;
  if (screen && screen->title() == kFriendRequestTitle && label == kSend) return true;
  // The share sheet's targets are other applications.
  for (const char* target : {services::Share::kWechatSession, services::Share::kWechatTimeline, services::Share::kQQ,
                             services::Share::kQzone, services::Share::kSina})
    if (label == services::Share::displayName(target)) return true;
  return false;
}


Explorer::Exit Explorer::exploreScreen(const std::shared_ptr<ui::ViewController>& screen, int depth) {
  if (!screen || stop_) return Exit::Stop;
  const std::string kind = kindOf(*screen);
  ++screens_;
  kinds_.insert(kind);
  sentOn_.erase(screen.get());
  awayOn_.erase(screen.get());
  // The record a screen shows is told by its title and the tap that opened it (the row of a
  // patient, a post, an order); the screen it was opened from is the way it came, which
  // tells records apart more than any one of them (a patient of the doctor's own list, a new
  // patient not yet served).
  Place place;
  place.way = (places_.empty() ? std::string("tab") : kindOf(*places_.back().screen)) + ">" + kind;
  place.record = screen->title() + "|" + (walk_.empty() ? "" : walk_.back());
  place.screen = screen.get();
  place.opening = std::exchange(opening_, {});
  place.form = formOf(*screen, place.opening);
  for (const auto& input : automation::textInputs())
    place.held.push_back(input->textInput() ? input->textInput()->inputText() : std::string());
  places_.push_back(std::move(place));
  struct Leave {
    Explorer& explorer;
    ~Leave() {
      explorer.leftWithFillsDue(explorer.places_.back());
      explorer.places_.pop_back();
    }
  } popPlace{*this};
  std::vector<Candidate> candidates;
  std::set<std::string> unreachable;
  // What the last tap that changed the screen brought (a segment's list): walked before the
  // rest, which may take it away again (the next segment).
  std::set<std::string> newest;
  // What holds the controls whose tap changed the screen (a segmented bar), and the controls
  // tapped again to bring back what another took out of reach.
  std::set<const ui::View*> changers;
  std::set<std::string> retapped;
  Refusals refusals;
  // The control last tapped again and what was out of reach then: once one of those led to
  // a screen, that control may bring back the rest (a panel of items that open screens, which
  // closes behind each; a choice made in place is sample enough).
  std::string retapping;
  std::set<std::string> awaited;
  std::string raiser;
  // What the screen offered before its form was last sent: the rows the send brought beside
  // them (a search's results in place) are walked first.
  std::set<std::string> beforeSend;
  bool sent = false;
  int rescans = 0;
  bool rescan = true;
  for (;;) {
    if (stop_) return Exit::Stop;
    if (automation::topViewController() != screen) return alive(*screen) ? Exit::Stayed : Exit::Left;
    if (alertStands()) {
      // An alert that came by itself (a reply's) is answered as if the last step raised it.
      if (auto exit = answerAlert(screen, {}, depth); exit != Exit::Stayed) return exit;
      continue;
    }
    if (rescan) {
      scrollThrough(kind, candidates);
      rescan = false;
      if (std::exchange(sent, false)) {
        // The records a send brought are what it was for: opened before the controls that came
        // with them (a way back to the search, which puts the results away).
        newest.clear();
        for (const auto& c : candidates)
          if (!c.rowClass.empty() && !beforeSend.count(c.key)) newest.insert(c.key);
      }
    } else {
      collect(kind, candidates);
    }
    if (stop_) return Exit::Stop;
    // Taps first, then the holds and swipes, which may take rows away; what sends or saves
    // what the screen holds comes after them, as a user chooses and fills in before saving,
    // and what sends typed text is kept for the typing, which comes last since sending mostly
    // ends the screen. What puts a form away (its cancel) waits for its fills too.
    const bool typing = formDue(form()) && formHere() && !awayOn_.count(screen.get());
    // A form begun on an earlier visit, opened again for the fills still due, gets them first:
    // its controls were tried then, and one of them may close it again (a history row that
    // hands its term back), as a user back to finish what he began finishes it.
    const bool resumed = typing && !sentOn_.count(screen.get()) && formFills_.count(form()) && formFills_[form()] > 0;
    // Others' records before the doctor's own, wherever the list showed them and whatever came
    // new: a doctor answers another's comment, not his own.
    auto next = candidates.end();
    for (const bool own : {false, true})
      for (const int pass : {0, 1, 2, 3})
        if (next == candidates.end())
          next = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) {
            if (pass == 0 && !newest.count(c.key)) return false;
            return c.own == own && c.gesture == (pass == 2) && sends(c) == (pass == 3) && !unreachable.count(c.key) &&
                   due(c, screen.get()) && !(typing && (sends(c) || putsAway(c)));
          });
    if (next == candidates.end() && !unreachable.empty()) {
      // What a later tap took out of reach (the first segment's list, once the second shows)
      // comes back by a control beside one that changed the screen (the first segment's
      // button): each is tapped again once, and once more each time what it brought back
      // led to a screen.
      const Look now = look(kind);
      auto changer = std::find_if(now.candidates.begin(), now.candidates.end(), [&](const Candidate& c) {
        auto view = c.view.lock();
        auto group = view ? view->superview() : nullptr;
        return group && changers.count(group.get()) && !c.gesture && c.rowClass.empty() &&
               !skipped(c.label, screen.get()) && retapped.insert(c.key).second;
      });
      if (changer != now.candidates.end()) {
        formLeft_ = false;
        if (!tapAndLook(changer->command)) return stop_ ? Exit::Stop : Exit::Stayed;
        const Exit exit = afterAction(screen, {changer->command}, depth);
        // It opened a form that was left with fills due: it is tapped again for them.
        if (std::exchange(formLeft_, false)) retapped.erase(changer->key);
        if (exit != Exit::Stayed) return exit;
        retapping = changer->key;
        awaited = std::exchange(unreachable, {});
        continue;
      }
    }
    if (next == candidates.end()) {
      bool tried = false;
      if (auto exit = retryRefusal(refusals, screen, depth, &tried); exit != Exit::Stayed) return exit;
      if (tried) continue;
    }
    if (next == candidates.end() && media::CodeScanner::anyRunning() && scannedKinds_.insert(kind).second) {
      if (auto exit = holdUpCodes(screen, depth); exit != Exit::Stayed) return exit;
      continue;
    }
    if (next == candidates.end() || resumed) {
      if (!typing) return Exit::Stayed;
      // Typed and sent: what it shows on the screen (results in place) is walked as the rest.
      beforeSend.clear();
      for (const auto& c : candidates) beforeSend.insert(c.key);
      if (auto exit = typeIn(screen, depth, raiser); exit != Exit::Stayed) return exit;
      rescan = true;
      sent = true;
      continue;
    }
    const Candidate candidate = *next;
    Look before;
    bool reached = false;
    const int screensBefore = screens_;
    auto exit = tapCandidate(screen, candidate, depth, &before, &reached);
    if (!reached) {
      unreachable.insert(candidate.key);
      // A row not met again where it stood in a list that the screen's own sends grew and
      // reloaded counts as one more of its kind tried, so that such a list is sampled, not
      // chased. A row gone from a list for another reason (a record reported and hidden) is
      // no sample: the rows after it are still due.
      if (!candidate.rowClass.empty() && sentOn_.count(screen.get())) ++rowRepeats_[candidate.rowClass];
    } else if (awaited.count(candidate.key) && screens_ > screensBefore) {
      retapped.erase(retapping);
    }
    // A control that closed the screen is a way out of screens of its kind (a picture
    // browser closes on a tap on the picture). Closed before the rest was tried (the save
    // button above a grid or a form), the screen is opened again for it, as a user who
    // saved too soon comes back.
    if (exit == Exit::Left) {
      exits_[kind].insert(candidate.label);
      reopen_ = typing || std::any_of(candidates.begin(), candidates.end(), [&](const Candidate& c) {
                  return !unreachable.count(c.key) && due(c, screen.get());
                });
    }
    if (exit != Exit::Stayed) return exit;
    if (!reached || automation::topViewController() != screen) continue;
    noteRefusal(refusals, candidate, before, screen);
    Look after = look(kind);
    // A tap that brought text inputs within reach (a comment box) brings them again for a fill
    // that put them away.
    if (std::any_of(after.inputs.begin(), after.inputs.end(), [&](const ui::View* input) { return !before.inputs.count(input); }))
      raiser = candidate.command;
    // A hold or a swipe shows its buttons (a menu, a row's delete) without covering the screen.
    const bool brought = candidate.gesture && std::any_of(after.candidates.begin(), after.candidates.end(),
                                                          [&](const Candidate& c) { return !before.has(c.key); });
    if (covers(before, after) || brought) {
      // The tap brought something up over the screen (a drawer, a panel): its buttons first,
      // then it is put away.
      exit = explorePanel(screen, candidate, before, after, depth);
      if (exit != Exit::Stayed) return exit;
      after = look(kind);
    }
    // A tap that changed what the screen shows (another segment, a list reloaded) earns the
    // screen a fresh look, list and all. A row that only shows another count (a like) is the
    // same row: it takes no look of the few a screen is given.
    std::set<std::string> news;
    for (const auto& c : after.candidates)
      if (std::none_of(candidates.begin(), candidates.end(), [&](const Candidate& k) {
            return c.rowClass.empty() ? k.key == c.key : exploration::withoutFigures(k.key) == exploration::withoutFigures(c.key);
          }))
        news.insert(c.key);
    const bool changed = !news.empty();
    if (changed) {
      newest = std::move(news);
      auto view = candidate.view.lock();
      if (auto group = view ? view->superview() : nullptr; group && candidate.rowClass.empty() && !candidate.gesture)
        changers.insert(group.get());
    }
    if (changed && rescans < kMaxRescans) {
      ++rescans;
      rescan = true;
    }
  }
}

std::set<std::string> Explorer::offeredFromTop(const std::string& kind) {
  toTop();
  std::set<std::string> keys;
  for (const auto& candidate : look(kind).candidates) keys.insert(candidate.key);
  return keys;
}

void Explorer::noteRefusal(Refusals& refusals, const Candidate& candidate, const Look& before,
                           const std::shared_ptr<ui::ViewController>& screen) {
  const auto view = candidate.view.lock();
  if (!candidate.rowClass.empty() || candidate.gesture || !view || enclosingRow(*view) ||
      refusals.retried.count(candidate.key))
    return;
  // The message goes first, as a finger waits for it to.
  letBriefMessagesPass();
  const bool inWords = console_.briefMessagesShown() != briefMessagesBeforeTap_;
  const bool inAlert = oneButtonAlerts_ != oneButtonAlertsBeforeTap_;
  if ((!inWords && !inAlert) || alertStands() || automation::topViewController() != screen) return;
  const std::string kind = kindOf(*screen);
  std::set<std::string> was, is;
  for (const auto& c : before.candidates) was.insert(c.key);
  for (const auto& c : look(kind).candidates) is.insert(c.key);
  if (was == is) refusals.waiting[candidate.key] = {candidate, offeredFromTop(kind), handedBackCount_, !inWords};
}

bool Explorer::handedBackSince(const ui::ViewController& screen, int count) const {
  return std::any_of(handedBack_.lower_bound(count), handedBack_.end(),
                     [&](const auto& entry) { return entry.second.to.lock().get() == &screen; });
}

Explorer::Exit Explorer::retryRefusal(Refusals& refusals, const std::shared_ptr<ui::ViewController>& screen, int depth,
                                      bool* tried) {
  *tried = false;
  if (refusals.waiting.empty()) return Exit::Stayed;
  const std::set<std::string> now = offeredFromTop(kindOf(*screen));
  // Again once the screen offers other things, or a page it opened handed it a text it keeps out
  // of sight (a setting made on a page of its own).
  auto again = std::find_if(refusals.waiting.begin(), refusals.waiting.end(), [&](const auto& entry) {
    const auto& waiting = entry.second;
    return (!waiting.inAlert && waiting.offered != now) || handedBackSince(*screen, waiting.handedBack);
  });
  if (again == refusals.waiting.end()) {
    refusals.waiting.clear();
    return Exit::Stayed;
  }
  const Candidate candidate = again->second.candidate;
  refusals.waiting.erase(again);
  refusals.retried.insert(candidate.key);
  tappedKeys_.erase(triedKey(candidate));
  *tried = true;
  Look before;
  bool reached = false;
  return tapCandidate(screen, candidate, depth, &before, &reached);
}

Explorer::Exit Explorer::explorePanel(const std::shared_ptr<ui::ViewController>& screen, const Candidate& trigger,
                                      const Look& before, const Look& after, int depth) {
  const std::string kind = kindOf(*screen);
  // What the panel brought: controls that were not there to tap before (a picture shown full
  // screen may be named as its thumbnail is).
  std::vector<Candidate> items;
  for (const auto& candidate : after.candidates) {
    auto view = candidate.view.lock();
    const bool there = std::any_of(before.candidates.begin(), before.candidates.end(),
                                   [&](const Candidate& c) { return view && c.view.lock() == view; });
    if (!there && candidate.key != trigger.key) items.push_back(candidate);
  }
  enterLaidOver(screen, items);
  if (auto exit = typeInPanel(screen, trigger, before, after, depth); exit != Exit::Stayed) return exit;
  std::set<std::string> done;
  for (int round = 0; round < kMaxPanelRounds && !stop_; ++round) {
    if (automation::topViewController() != screen) return alive(*screen) ? Exit::Stayed : Exit::Left;
    auto next = std::find_if(items.begin(), items.end(), [&](const Candidate& c) {
      return !done.count(c.key) && due(c, screen.get());
    });
    if (next == items.end()) break;
    Candidate item = *next;
    done.insert(item.key);
    // The panel closed behind the last of its buttons: its button opens it again, where it
    // stands now (a swipe on the first row of its kind). What shows without covering the
    // screen (a row's delete) is tapped as it stands.
    if (const Look now = look(kind); !covers(before, now) && !now.has(item.key)) {
      const Candidate* again = now.find(trigger.key);
      if (!again) break;
      item.via = {again->command};
    }
    Look under;
    bool reached = false;
    const auto exit = tapCandidate(screen, item, depth, &under, &reached);
    if (exit != Exit::Stayed) return exit;
    // It opened a form that one of its fills closed while others were due: pressed again.
    if (reached && !formAgainKey_.empty() && formAgainKey_ == triedKey(item)) done.erase(item.key);
    if (!reached || automation::topViewController() != screen) continue;
    const Look now = look(kind);
    if (covers(under, now)) {
      // The button laid a panel of its own over this one (a picture shown full screen over
      // the whole window, its own button too): put away before this panel's next button,
      // which it covers.
      if (auto inner = explorePanel(screen, item, under, now, depth); inner != Exit::Stayed) return inner;
    } else if (!covers(before, now)) {
      panelClosers_.insert(item.key);
    }
  }
  // Put away: its own button again, one that closes it, or one of its own that put such a
  // panel away before (a picture that closes its browser).
  for (int attempt = 0; attempt < 3 && !stop_; ++attempt) {
    if (automation::topViewController() != screen) return alive(*screen) ? Exit::Stayed : Exit::Left;
    const Look now = look(kind);
    if (!covers(before, now)) return Exit::Stayed;
    // Its button by the words it shows now: a list that reuses its rows shows it in another.
    const Candidate* own = now.find(trigger.key);
    std::string closer = own ? own->command : closeCommand(now);
    for (const auto& candidate : now.candidates)
      if (closer.empty() && panelClosers_.count(candidate.key)) closer = candidate.command;
    // A panel of one control (a picture shown full screen) is put away by it.
    if (closer.empty() && items.size() == 1 && now.has(items.front().key)) closer = items.front().command;
    if (closer.empty()) break;
    if (!tapAndLook(closer)) continue;
    if (auto exit = afterAction(screen, {closer}, depth); exit != Exit::Stayed) return exit;
  }
  return stop_ ? Exit::Stop : Exit::Stayed;
}

void Explorer::enterLaidOver(const std::shared_ptr<ui::ViewController>& screen, const std::vector<Candidate>& items) {
  // The panel's controls are those of the view it came in; the screen that view is part of is
  // the nearest controller holding it. One that neither is the screen walked, nor holds it,
  // nor stands inside it laid its own view over the window (a picture browser): a screen of
  // its kind entered.
  const auto screenView = screen->isViewLoaded() ? screen->view() : nullptr;
  for (const auto& item : items)
    for (auto view = item.view.lock(); view; view = view->superview()) {
      auto laidOver = view->viewController();
      if (!laidOver) continue;
      if (laidOver != screen && screenView && !screenView->isDescendantOf(*view) &&
          !view->isDescendantOf(*screenView)) {
        ++screens_;
        kinds_.insert(kindOf(*laidOver));
        return;
      }
      break;
    }
}

Explorer::Exit Explorer::tapCandidate(const std::shared_ptr<ui::ViewController>& screen, Candidate candidate,
                                      int depth, Look* before, bool* reached) {
  const std::string kind = kindOf(*screen);
  const auto mark = walk_.size();
  formAgainKey_.clear();
  letBriefMessagesPass();
  // From the top of the list, so that the drags down to it are the way to it; a form's send goes
  // where its fill left the screen, the typed text standing beside it.
  if (!beforeTap_) toTop();
  const auto historyMark = history_.size();
  if (!runAll(candidate.via) || automation::topViewController() != screen || alertStands() ||
      !reachNow(candidate, kind)) {
    // Not there any more (the list changed), or what opens it does not.
    toTop();
    *reached = false;
    return stop_ ? Exit::Stop : Exit::Stayed;
  }
  // A send tapped outside its form's fills goes with the inputs beside it filled.
  if (!beforeTap_)
    if (const Exit exit = fillBeforeSend(screen, candidate, depth);
        exit != Exit::Stayed || automation::topViewController() != screen || alertStands()) {
      *reached = false;
      return exit;
    }
  *reached = true;
  // Tapped again to open once more the screen it opened: where it led is counted once.
  const bool again = reopened_.count(triedKey(candidate)) > 0;
  tappedKeys_.insert(triedKey(candidate));
  tappedOnForm_.insert(triedKey(candidate) + "\n" + form());
  const auto kindsBefore = kinds_.size();
  *before = look(kind);
  // The drags that brought it within reach belong to the way to it.
  std::vector<std::string> steps(history_.begin() + static_cast<std::ptrdiff_t>(historyMark), history_.end());
  briefMessagesBeforeTap_ = console_.briefMessagesShown();
  oneButtonAlertsBeforeTap_ = oneButtonAlerts_;
  if (auto before = std::exchange(beforeTap_, {})) before();
  auto after = std::exchange(afterTap_, {});
  if (!tapAndLook(candidate.command)) {
    // A send whose tap did not go is no cause of anything after it.
    endSend();
    return stop_ ? Exit::Stop : Exit::Stayed;
  }
  ++tapped_;
  if (after) after();
  steps.push_back(candidate.command);
  std::string outcome;
  reopen_ = false;
  formLeft_ = false;
  // A row opens a form of its kind, whichever record it shows; a control, its own.
  openedBy_ = openerOf(candidate);
  const auto exit = afterAction(screen, steps, depth, &outcome);
  openedBy_.clear();
  if (outcome.empty() && exit != Exit::Stayed) outcome = "left";
  walk_.resize(mark);
  // The screen it opened was closed by one of its own controls before the rest was tried
  // (once), or by a fill sent while others were due (until none is): the candidate is due once
  // more, to open it again.
  // A form left so with the screen that opened it (a report that closed the question it was
  // made from) makes due again what opened that screen, on the screen still standing.
  const bool formAgain = formLeft_ && exit == Exit::Stayed;
  if (formAgain) formLeft_ = false;
  if ((std::exchange(reopen_, false) && exit == Exit::Stayed && reopened_.insert(triedKey(candidate)).second) ||
      formAgain) {
    reopened_.insert(triedKey(candidate));
    tappedKeys_.erase(triedKey(candidate));
  }
  // Due for the form until it is done, on whatever record, however often its kind was tried.
  if (formAgain || formLeft_) {
    formOpeners_[openerKey(candidate)] = leftForm_;
    // The kind of screen it was opened from: the second of the form's names.
    const auto from = leftForm_.find('|');
    if (from != std::string::npos)
      formsLeftFrom_[leftForm_.substr(from + 1, leftForm_.find('|', from + 1) - from - 1)].insert(leftForm_);
  }
  formAgainKey_ = formAgain ? triedKey(candidate) : std::string();
  if (again) return exit;
  // Rows that lead where rows of their kind have led before, and a control that does on
  // another record what it did on an earlier one, are samples enough; what led to a kind of
  // screen not met before is no repeat.
  const bool fresh = kinds_.size() > kindsBefore;
  if (!candidate.rowClass.empty()) {
    // A row tapped again where it stood, since what it shows changed (a form's row showing
    // what was chosen on the page it opened), is the same row once more, not another sample.
    const bool sameRowAgain = !candidate.rowPlace.empty() && rowPlaceTaps_[candidate.rowPlace]++ == 1;
    // A row that led somewhere new starts the count again: a list of settings leads each row
    // elsewhere, a list of posts each to a post. One that left the screen as it stood (a
    // refusal shown in place, a panel) tells nothing of where the others lead.
    if (!sameRowAgain && !outcome.empty()) {
      if (!rowOutcomes_[candidate.rowClass].insert(outcome).second && !fresh)
        ++rowRepeats_[candidate.rowClass];
      else
        rowRepeats_[candidate.rowClass] = 0;
    }
  } else if (!controlOutcomes_[wayKey(candidate)].insert(outcome).second && !fresh) {
    ++controlRepeats_[wayKey(candidate)];
  }
  return exit;
}

Explorer::Exit Explorer::afterAction(const std::shared_ptr<ui::ViewController>& screen,
                                     const std::vector<std::string>& trigger, int depth, std::string* outcome) {
  const int tab = selectedTab();
  for (int round = 0; round < 4; ++round) {
    if (stop_) return Exit::Stop;
    if (windowRoot() != root_) {
      if (automation::topTabBarController()) {
        shellWay_ = walk_;
        shellWay_.insert(shellWay_.end(), trigger.begin(), trigger.end());
        return Exit::Replaced;
      }
      auto now = windowRoot();
      fault("the window's first screen was replaced by " + (now ? kindOf(*now) : std::string("nothing")), trigger);
      stop("the window's first screen was replaced");
      return Exit::Stop;
    }
    if (alertStands()) {
      // Where an alert's answer leads is told by the button pressed: one not pressed before
      // is somewhere new, so what raises the alert is tried again on the next record where
      // the answer left no way to raise it again here.
      std::string pressed;
      const Exit exit = answerAlert(screen, trigger, depth, false, &pressed);
      if (outcome && outcome->empty()) *outcome = "alert " + pressed;
      return exit;
    }
    auto top = automation::topViewController();
    if (top == screen) return Exit::Stayed;
    if (!alive(*screen)) return Exit::Left;
    const int nowTab = selectedTab();
    if (nowTab != tab && tab >= 0) {
      // Sent to another tab: that tab's screens are walked from its own button.
      if (outcome && outcome->empty()) *outcome = "tab " + std::to_string(nowTab);
      if (!run("tab " + std::to_string(tab))) return Exit::Stop;
      continue;
    }
    if (outcome && outcome->empty()) *outcome = kindOf(*top);
    const auto mark = walk_.size();
    walk_.insert(walk_.end(), trigger.begin(), trigger.end());
    opening_ = trigger;
    Exit exit = depth < kMaxDepth ? exploreScreen(top, depth + 1) : Exit::Stayed;
    if (exit == Exit::Stayed) exit = leave(top, depth + 1);
    walk_.resize(mark);
    if (exit == Exit::Stop || exit == Exit::Replaced) return exit;
  }
  if (automation::topViewController() == screen) return Exit::Stayed;
  fault("no way back to " + kindOf(*screen) + " from " + kindOf(*automation::topViewController()), trigger);
  stop("a screen could not be left");
  return Exit::Stop;
}


bool Explorer::inMenu(const Candidate& candidate) {
  for (auto view = candidate.view.lock(); view; view = view->superview())
    if (auto table = std::dynamic_pointer_cast<ui::TableView>(view)) {
      if (table->refreshFooter()) return false;
      int rows = 0;
      for (int section = 0; section < table->numberOfSections(); ++section)
        rows += table->numberOfRowsInSection(section);
      return rows <= kMenuRows;
    }
  return false;
}

std::string Explorer::triedKey(const Candidate& candidate) const {
  // A row is a record of its own, told by what it shows.
  if (!candidate.rowClass.empty()) return candidate.key;
  return wayKey(candidate) + "#" + (places_.empty() ? std::string() : places_.back().record);
}

std::string Explorer::wayKey(const Candidate& candidate) const {
  return candidate.key + "#" + (places_.empty() ? std::string() : places_.back().way);
}

bool Explorer::due(const Candidate& candidate, const ui::ViewController* screen) const {
  if (keptBack_.count(candidate.key) || skipped(candidate.label, screen)) return false;
  // What raised a panel of text inputs is due again, on another's record, for a form of this
  // screen that has had no fill of that panel (the screen reached another way): a doctor answers
  // another's comment there too, however often he did, not his own, the one left untried.
  const auto raised = panelRaised_.find(exploration::withoutFigures(wayKey(candidate)));
  if (raised != panelRaised_.end() && !candidate.own && !formFills_.count(form() + "|" + raised->second) &&
      !tappedOnForm_.count(triedKey(candidate) + "\n" + form()))
    return true;
  if (tappedKeys_.count(triedKey(candidate))) return false;
  if (const auto opener = formOpeners_.find(openerKey(candidate)); opener != formOpeners_.end() && formDue(opener->second))
    return true;
  // What led to a kind of screen that a form left with fills due is opened from leads there again
  // (another question, whose report opens the same form), whatever opened that form's screen last.
  const auto& led = candidate.rowClass.empty() ? controlOutcomes_ : rowOutcomes_;
  if (const auto outcomes = led.find(openerKey(candidate)); outcomes != led.end())
    for (const auto& kind : outcomes->second)
      if (const auto forms = formsLeftFrom_.find(kind); forms != formsLeftFrom_.end())
        for (const auto& left : forms->second)
          if (formDue(left)) return true;
  if (!candidate.rowClass.empty()) {
    auto repeats = rowRepeats_.find(candidate.rowClass);
    return repeats == rowRepeats_.end() || repeats->second < kRowRepeats || inMenu(candidate);
  }
  auto repeats = controlRepeats_.find(wayKey(candidate));
  return repeats == controlRepeats_.end() || repeats->second < kControlRepeats;
}

Explorer::Exit Explorer::holdUpCodes(const std::shared_ptr<ui::ViewController>& screen, int depth) {
  const std::string kind = kindOf(*screen);
  const std::vector<std::string> opening = places_.back().opening;
  const ui::ViewController* opener = places_.size() > 1 ? places_[places_.size() - 2].screen : nullptr;
  auto scanner = screen;
  for (const auto& code : kHeldUpCodes) {
    if (stop_) return Exit::Stop;
    if (automation::topViewController() != scanner || !media::CodeScanner::anyRunning()) {
      // A scanner reads one code and stops, and what it read may close it: it is opened again
      // the way it came for the next, which is then a walk of its own from a fresh home.
      if (!opener || opening.empty()) break;
      if (automation::topViewController() == scanner)
        if (auto exit = leave(scanner, depth); exit == Exit::Stop || exit == Exit::Replaced) return exit;
      if (automation::topViewController().get() != opener) break;
      toTop();
      // The way in may have been a panel's button tapped while the panel stood open, and the
      // panel has closed since: the remaining codes wait for another way in.
      // (A way that drags a list first reaches its button below the fold: it is not checked.)
      const std::string& first = opening.front();
      const Look there = look(kindOf(*automation::topViewController()));
      if (first.rfind("scroll ", 0) != 0 && std::none_of(there.candidates.begin(), there.candidates.end(),
                                                         [&](const Candidate& c) { return c.command == first; }))
        break;
      if (!runAll(opening)) return stop_ ? Exit::Stop : Exit::Left;
      scanner = automation::topViewController();
      if (!scanner || scanner.get() == opener || kindOf(*scanner) != kind || !media::CodeScanner::anyRunning()) break;
    }
    const std::string command = "scan " + code;
    // Nothing answers at the address (the demo's own port changes from run to run): the page it
    // opens cannot load, and says so in the words of a network failure, its due answer there.
    const bool networkUp = std::exchange(networkUp_, networkUp_ && code != kAddressCode);
    const bool scanned = tapAndLook(command);
    const Exit exit = scanned ? afterAction(scanner, {command}, depth) : Exit::Stayed;
    networkUp_ = networkUp;
    if (!scanned) break;
    if (exit == Exit::Stop || exit == Exit::Replaced) return exit;
  }
  if (stop_) return Exit::Stop;
  // Back where the scanner first walked stands, or below it: a scanner opened again is left.
  if (auto top = automation::topViewController(); top != screen && top && top.get() != opener)
    if (auto exit = leave(top, depth); exit == Exit::Stop || exit == Exit::Replaced) return exit;
  return automation::topViewController() == screen ? Exit::Stayed : Exit::Left;
}

