#include "Explorer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <functional>
#include <sstream>
#include <utility>

#include "Console.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/RunLoop.h"
#include "base/Text.h"
#include "base/Value.h"
#include "media/CodeScanner.h"
#include "services/Share.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Automation.h"
#include "ui/AutomationScroll.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewCell.h"
#include "ui/Control.h"
#include "ui/Inspector.h"
#include "ui/InspectorLine.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/ScrollView.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/PullRefresh.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TextInput.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/WebView.h"
#include "ui/Window.h"

namespace automation = ui::automation;

namespace {

// The way in: through the guide to the log-in screen.
const std::vector<std::string> kThroughGuide = {"page 3", "tap 进入Calyra >>"};
// On the log-in screen: the visitor's way into the tab shell, which replaces the screen.
constexpr const char* kVisitorEntry = "随便看看";
constexpr const char* kLogIn = "登录";

// Whether a console line can name the text: a line loses the white space around its words and
// ends at a line break, so a text with either cannot be named.
bool nameable(const std::string& text) {
  return base::text::trimmingWhitespace(text) == text && text.find_first_of("\r\n") == std::string::npos;
}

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

// How deep a walk goes from a tab's first screen; deeper screens are not entered.
constexpr int kMaxDepth = 14;
// Rows of one kind in a row that led where earlier rows led, before the rest are left.
constexpr int kRowRepeats = 3;
// Rows a list holds at most to be a menu, each row of which is tapped: one entry leads
// elsewhere than the others of its kind (the last of the collections, to the literature's).
constexpr int kMenuRows = 8;
// Records on which a control led only where it had led on others, before it is left.
constexpr int kControlRepeats = 1;
// Drags down a list (each three quarters of it) before its end is taken as reached.
constexpr int kMaxDrags = 40;
// Fresh looks at a screen whose content changed under a tap, in one visit.
constexpr int kMaxRescans = 6;
// The moment after a tap in which what it sets off happens.
constexpr double kMomentSeconds = 0.5;
// Half seconds a brief message may stand before a step is taken all the same.
constexpr int kBriefMessageWaits = 10;
// Buttons of a panel a tap brings up that are tapped before the panel is put away.
constexpr int kMaxPanelRounds = 16;
// New tab shells a tab's walk goes on in, after a way out put one in the window.
constexpr int kMaxNewShells = 3;
// Ways out tried before a screen counts as one that cannot be left.
constexpr int kMaxWaysOut = 8;
// How much of a list one drag moves: what stood at the bottom stays in view.
constexpr double kDragPart = 0.75;
// Alerts raised from the answer to an alert, one inside the other.
constexpr int kMaxAlertDepth = 6;

// What is held up to a running code scanner, once per kind of screen: a code of text and the
// address of a page (which names no colleague, so it asks nobody to be a friend).
constexpr const char* kAddressCode = "http://127.0.0.1/";
const std::vector<std::string> kHeldUpCodes = {"您好，医生", kAddressCode};

// The texts of a way out, tried when a screen has no back on its stack.
// The visitor's entry leaves a log-in screen for the tab shell.
const std::vector<std::string> kCloseTexts = {"关闭", "取消", "返回", "完成", "知道了", "确定", kVisitorEntry};
const std::vector<std::string> kClosePictures = {"close", "back", "cancel", "guanbi", "fanhui", "return"};

bool holdsLongPress(const ui::View& view) {
  for (const auto& recognizer : view.gestureRecognizers())
    if (recognizer->isEnabled() && dynamic_cast<const ui::LongPressGestureRecognizer*>(recognizer.get())) return true;
  return false;
}

// Whether a swipe left on the row shows a delete button.
bool offersDelete(const ui::View& row) {
  std::shared_ptr<ui::TableView> table;
  for (auto up = row.superview(); up && !table; up = up->superview()) table = std::dynamic_pointer_cast<ui::TableView>(up);
  auto cell = dynamic_cast<const ui::TableViewCell*>(&row);
  if (!table || !cell) return false;
  auto path = table->indexPathForCell(*cell);
  auto source = table->dataSource();
  if (!path || !source || table->isEditing() || !source->canEditRowAtIndexPath(*table, *path)) return false;
  auto delegate = table->tableDelegate();
  return !delegate || delegate->editingStyleForRowAtIndexPath(*table, *path) == ui::TableViewCell::EditingStyle::Delete;
}

// The refresh header of the list a finger reaches, if it has one.
bool pullable() {
  for (auto& view : automation::frontToBack()) {
    auto refresh = view->pullRefresh();
    if (!refresh || refresh->pullEdge() != ui::PullRefresh::Edge::Top) continue;
    if (auto list = view->superview(); list && !automation::withinReach(*list)) continue;
    return true;
  }
  return false;
}


bool isRow(const ui::View& view) {
  return dynamic_cast<const ui::TableViewCell*>(&view) || dynamic_cast<const ui::CollectionViewCell*>(&view);
}

// A view a finger acts on by itself: a control, a row, or a view with a tap recogniser. Text
// inputs take typing, not taps.
bool takesTaps(const ui::View& view) {
  if (const_cast<ui::View&>(view).textInput()) return false;
  if (dynamic_cast<const ui::Control*>(&view) || isRow(view)) return true;
  for (const auto& recognizer : view.gestureRecognizers())
    if (recognizer->isEnabled() && dynamic_cast<const ui::TapGestureRecognizer*>(recognizer.get())) return true;
  return false;
}

// The view a touch on `view` acts on: itself or the nearest view holding it that takes taps.
std::shared_ptr<ui::View> owner(std::shared_ptr<ui::View> view) {
  for (; view; view = view->superview())
    if (takesTaps(*view) || view->textInput()) return view;
  return nullptr;
}

bool insideTabBar(const ui::View& view) {
  for (auto up = view.superview(); up; up = up->superview())
    if (std::dynamic_pointer_cast<ui::TabBar>(up)) return true;
  return dynamic_cast<const ui::TabBar*>(&view) != nullptr;
}

std::shared_ptr<ui::View> enclosingRow(const ui::View& view) {
  for (auto up = view.superview(); up; up = up->superview())
    if (isRow(*up)) return up;
  return nullptr;
}

std::shared_ptr<ui::View> enclosingRowOrSelf(const std::shared_ptr<ui::View>& view) {
  return view && isRow(*view) ? view : view ? enclosingRow(*view) : nullptr;
}

// What answers a long press where a finger holding `view` lands: the nearest view holding it
// that has a long press recogniser.
std::shared_ptr<ui::View> holder(std::shared_ptr<ui::View> view) {
  for (; view; view = view->superview())
    if (holdsLongPress(*view)) return view;
  return nullptr;
}

// Texts and pictures a view shows, and those of the views it holds that take no taps of
// their own, in the order of the tree.
void gatherShown(ui::View& view, bool top, std::vector<std::string>& texts, std::vector<std::string>& pictures) {
  if (view.isHidden() || view.alpha() < 0.01) return;
  if (!top && takesTaps(view)) return;
  if (!view.accessibilityLabel().empty()) texts.push_back(view.accessibilityLabel());
  ui::InspectorLine line;
  view.inspect(line);
  if (line.hasText() && !line.textValue().empty()) texts.push_back(line.textValue());
  for (auto& picture : line.pictures()) pictures.push_back(picture);
  const auto children = view.subviews();
  for (const auto& child : children) gatherShown(*child, false, texts, pictures);
}

// Every text a row shows, its buttons' included: what it looks like to a reader.
void gatherRowTexts(ui::View& view, std::vector<std::string>& texts) {
  if (view.isHidden() || view.alpha() < 0.01) return;
  ui::InspectorLine line;
  view.inspect(line);
  if (line.hasText() && !line.textValue().empty()) texts.push_back(line.textValue());
  const auto children = view.subviews();
  for (const auto& child : children) gatherRowTexts(*child, texts);
}

// Where a table's row stands in it: the row's kind, then "section.row"; "" for a row of
// another kind.
std::string placeInTable(ui::View& row, const std::string& rowClass) {
  auto cell = dynamic_cast<ui::TableViewCell*>(&row);
  if (!cell) return {};
  for (auto view = row.superview(); view; view = view->superview())
    if (auto table = std::dynamic_pointer_cast<ui::TableView>(view)) {
      const auto path = table->indexPathForCell(*cell);
      return path ? rowClass + "|" + std::to_string(path->section) + "." + std::to_string(path->row) : std::string();
    }
  return {};
}

// What kind of row a row is: its class and the controls it holds, each by its class and its
// picture, or its title where that holds no figure (a count differs from row to row).
std::string rowKind(ui::View& row) {
  std::set<std::string> controls;
  std::function<void(ui::View&)> walk = [&](ui::View& view) {
    if (view.isHidden() || view.alpha() < 0.01) return;
    if (&view != &row && takesTaps(view)) {
      std::vector<std::string> texts, pictures;
      gatherShown(view, true, texts, pictures);
      // A control's own title ("加好友", "已添加") tells a kind; a name or a message it holds
      // does not.
      ui::InspectorLine line;
      view.inspect(line);
      std::string name = ui::Inspector::className(view);
      if (!pictures.empty())
        name += "~" + pictures.front();
      else if (line.hasText() && line.textValue().find_first_of("0123456789") == std::string::npos)
        name += ":" + line.textValue();
      controls.insert(name);
    }
    const auto children = view.subviews();
    for (const auto& child : children) walk(*child);
  };
  walk(row);
  std::string out = ui::Inspector::className(row);
  for (const auto& control : controls) out += "+" + control;
  return out;
}

std::string withoutFigures(std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }), text.end());
  return text;
}

// Whether a touch at the view's centre lands on something outside its branch.
bool coveredAtCentre(ui::View& view) {
  auto window = view.window();
  if (!window) return false;
  auto hit = window->hitTest(view.convertPointTo(view.bounds().center(), nullptr));
  return hit && !hit->isDescendantOf(view) && !view.isDescendantOf(*hit);
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (const auto& part : parts) {
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

// Every controller alive under the window's root: stacks, tabs, children and what they present.
void gatherControllers(const std::shared_ptr<ui::ViewController>& controller, std::set<const ui::ViewController*>& out) {
  if (!controller || !out.insert(controller.get()).second) return;
  for (const auto& child : controller->childViewControllers()) gatherControllers(child, out);
  gatherControllers(controller->presentedViewController(), out);
}

int selectedTab() {
  auto tabs = automation::topTabBarController();
  return tabs ? tabs->selectedIndex() : -1;
}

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

// The text "tap" is given to reach `view`, checked against what the console would tap.
bool reaches(const std::string& target, const std::shared_ptr<ui::View>& view) {
  auto found = automation::findTarget(target, nullptr);
  return found && owner(found) == view && automation::withinReach(*found) && automation::tappable(found);
}

bool reachesInRow(const std::string& target, const std::string& row, const std::shared_ptr<ui::View>& view) {
  // The console reads "T in R" as one text first.
  if (automation::findTarget(target + " in " + row, nullptr)) return false;
  auto found = automation::findTargetInRow(target, row, nullptr);
  return found && owner(found) == view && automation::withinReach(*found) && automation::tappable(found);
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

bool Explorer::Look::has(const std::string& key) const {
  return std::any_of(candidates.begin(), candidates.end(), [&](const Candidate& c) { return c.key == key; });
}

struct Explorer::Refusals {
  // By key: the control, and what the screen offered from its top once it had refused.
  std::map<std::string, std::pair<Candidate, std::set<std::string>>> waiting;
  std::set<std::string> retried;
};

Explorer::Explorer(Console& console, Options options)
    : console_(console), options_(std::move(options)), thrownSeen_(base::RunLoop::thrownTasks().count) {
  base::setLogObserver([this](base::LogLevel level, std::string_view line) {
    if (level < base::LogLevel::Warning) return;
    std::lock_guard lock(logMutex_);
    logLines_.emplace_back(line);
  });
}

Explorer::~Explorer() {
  base::setLogObserver({});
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

Explorer::Look Explorer::look(const std::string& kind) {
  // Only read: every lookup below is of one gathering of the screen.
  automation::Glance glance;
  Look out;
  // The top stack's back button and left bar buttons are the way out, taken when leaving.
  std::vector<std::shared_ptr<ui::View>> wayBack;
  if (auto nav = automation::topNavigationController()) {
    if (auto back = nav->navigationBar()->backButton()) wayBack.push_back(back);
    if (auto top = nav->topViewController())
      for (const auto& item : top->navigationItem()->leftBarButtonItems()) wayBack.push_back(item->view());
  }
  std::set<std::string> known;
  std::vector<Candidate> controls, inRows, rows, gestures;
  for (auto& view : automation::frontToBack()) {
    if (!takesTaps(*view) || insideTabBar(*view)) continue;
    if (std::any_of(wayBack.begin(), wayBack.end(),
                    [&](const auto& way) { return way && (view == way || view->isDescendantOf(*way)); }))
      continue;
    if (auto control = std::dynamic_pointer_cast<ui::Control>(view); control && !control->isEnabled()) continue;
    std::vector<std::string> texts, pictures;
    gatherShown(*view, true, texts, pictures);
    if (texts.empty() && pictures.empty()) continue;  // unlabelled: nothing to call it by
    auto row = isRow(*view) ? nullptr : enclosingRow(*view);
    const std::string loose = kind + "|" + (row ? ui::Inspector::className(*row) : "") + "|" +
                              ui::Inspector::className(*view) + "|" + (texts.empty() ? pictures.front() : texts.front());
    if (!automation::withinReach(*view)) continue;
    if (!automation::tappable(view)) {
      // Under something that takes the touch instead: a panel laid over the screen.
      if (coveredAtCentre(*view)) out.blocked.insert(loose);
      continue;
    }
    out.reachable.insert(loose);
    std::vector<std::string> targets;
    for (const auto& text : texts)
      if (nameable(text)) targets.push_back(text);
    for (const auto& picture : pictures) targets.push_back("~" + picture);
    std::string command, label;
    for (const auto& target : targets)
      if (reaches(target, view)) {
        command = "tap " + target;
        label = target;
        break;
      }
    if (command.empty() && row) {
      std::vector<std::string> rowTexts, rowPictures;
      gatherShown(*row, true, rowTexts, rowPictures);
      for (const auto& target : targets) {
        for (const auto& rowText : rowTexts)
          if (rowText != target && nameable(rowText) &&
              reachesInRow(target, rowText, view)) {
            command = "tap " + target + " in " + rowText;
            label = target;
            break;
          }
        if (!command.empty()) break;
      }
    }
    if (command.empty()) continue;
    Candidate candidate;
    candidate.command = command;
    candidate.label = label;
    const ui::Rect frame = view->convertRectTo(view->bounds(), nullptr);
    candidate.at = {frame.minY(), frame.minX()};
    candidate.view = view;
    if (isRow(*view)) {
      std::vector<std::string> shown;
      gatherRowTexts(*view, shown);
      candidate.rowClass = kind + "|" + rowKind(*view);
      candidate.key = candidate.rowClass + "|row|" + joined(shown, " | ");
      candidate.rowPlace = placeInTable(*view, candidate.rowClass);
      // A row that offers actions to a swipe: once per kind of row, its buttons answered.
      if (offersDelete(*view) && automation::findTarget(label, nullptr) &&
          enclosingRowOrSelf(automation::findTarget(label, nullptr)) == view) {
        Candidate swipe = candidate;
        swipe.command = "swipe " + label;
        swipe.key = candidate.rowClass + "|swipe";
        swipe.rowClass.clear();
        swipe.gesture = true;
        if (known.insert(swipe.key).second) gestures.push_back(std::move(swipe));
      }
    } else if (row) {
      candidate.key = kind + "|" + ui::Inspector::className(*row) + "|" + label;
    } else {
      candidate.key = kind + "|" + label;
    }
    if (!known.insert(candidate.key).second) continue;
    (isRow(*view) ? rows : row ? inRows : controls).push_back(std::move(candidate));
  }
  for (const auto& input : automation::textInputs())
    if (automation::withinReach(*input) && automation::tappable(input)) out.inputs.insert(input.get());
  links(kind, known, rows);
  holds(kind, gestures);
  // In reading order, as a user's eye goes: down the screen, left to right. A record is
  // opened before what its row offers to do with it (accept a request, delete it), which may
  // take the row away.
  for (auto* group : {&controls, &rows, &inRows, &gestures}) {
    std::stable_sort(group->begin(), group->end(),
                     [](const Candidate& a, const Candidate& b) { return a.at < b.at; });
    for (auto& candidate : *group) out.candidates.push_back(std::move(candidate));
  }
  return out;
}

void Explorer::links(const std::string& kind, std::set<std::string>& known, std::vector<Candidate>& out) {
  // The links of a page are its records (the employer named on a job's page, the jobs on an
  // employer's): each tapped as a row is, the sample ending where they lead where others led.
  for (auto& view : automation::frontToBack()) {
    auto web = std::dynamic_pointer_cast<ui::WebView>(view);
    if (!web || !web->isVisibleInWindow() || !automation::withinReach(*web) || !automation::tappable(web)) continue;
    const ui::Rect frame = web->convertRectTo(web->bounds(), nullptr);
    for (const auto& link : web->links()) {
      if (link.text.empty() || !nameable(link.text)) continue;
      Candidate candidate;
      candidate.command = "link " + link.text;
      candidate.label = link.text;
      candidate.rowClass = kind + "|link";
      candidate.key = candidate.rowClass + "|" + link.text;
      candidate.at = {frame.minY(), frame.minX()};
      candidate.view = web;
      // The console follows the first link that shows the text, on the frontmost page.
      if (known.insert(candidate.key).second) out.push_back(std::move(candidate));
    }
  }
}

void Explorer::holds(const std::string& kind, std::vector<Candidate>& out) {
  for (auto& view : automation::frontToBack()) {
    if (!holdsLongPress(*view) || insideTabBar(*view) || !automation::withinReach(*view)) continue;
    std::vector<std::string> texts, pictures;
    gatherShown(*view, true, texts, pictures);
    std::vector<std::string> targets;
    for (const auto& text : texts)
      if (nameable(text)) targets.push_back(text);
    for (const auto& picture : pictures) targets.push_back("~" + picture);
    for (const auto& target : targets) {
      auto found = automation::findTarget(target, nullptr);
      if (!found || holder(found) != view || !automation::withinReach(*found) || !automation::tappable(found)) continue;
      auto row = enclosingRowOrSelf(view);
      Candidate candidate;
      candidate.command = "hold " + target;
      candidate.label = target;
      candidate.key = kind + "|" + (row ? ui::Inspector::className(*row) : "") + "|hold|" + ui::Inspector::className(*view);
      const ui::Rect frame = view->convertRectTo(view->bounds(), nullptr);
      candidate.at = {frame.minY(), frame.minX()};
      candidate.view = view;
      candidate.gesture = true;
      if (std::none_of(out.begin(), out.end(), [&](const Candidate& c) { return c.key == candidate.key; }))
        out.push_back(std::move(candidate));
      break;
    }
  }
}

void Explorer::collect(const std::string& kind, std::vector<Candidate>& candidates) {
  for (auto& candidate : look(kind).candidates)
    if (std::none_of(candidates.begin(), candidates.end(), [&](const Candidate& c) { return c.key == candidate.key; }))
      candidates.push_back(std::move(candidate));
}

bool Explorer::covers(const Look& before, const Look& after) {
  return std::any_of(before.reachable.begin(), before.reachable.end(),
                     [&](const std::string& key) { return after.blocked.count(key) > 0; });
}

void Explorer::noteRows() {
  for (auto& view : automation::frontToBack()) {
    auto table = std::dynamic_pointer_cast<ui::TableView>(view);
    if (!table || !automation::withinReach(*table)) continue;
    auto& list = rows_[table.get()];
    std::vector<int> firsts;  // the flat index of each section's first row
    int count = 0;
    for (int section = 0; section < table->numberOfSections(); ++section) {
      firsts.push_back(count);
      count += table->numberOfRowsInSection(section);
    }
    if (count < list.count) list = Rows{};  // other content altogether
    // The rows a list grew by since it was last looked at came with a load of their own.
    if (list.loads.empty() || count > list.count) list.loads.push_back(list.count);
    list.count = count;
    for (auto& cell : table->visibleCells()) {
      auto path = table->indexPathForCell(*cell);
      if (!path || cell->isHidden() || path->section >= static_cast<int>(firsts.size())) continue;
      const int flat = firsts[static_cast<std::size_t>(path->section)] + path->row;
      const int load = static_cast<int>(std::upper_bound(list.loads.begin(), list.loads.end(), flat) - list.loads.begin());
      std::vector<std::string> texts;
      gatherRowTexts(*cell, texts);
      list.rows[{path->section, path->row}] = {joined(texts, " | "), load};
    }
  }
}

void Explorer::checkRows(const std::string& kind, const std::vector<std::string>& scrolls) {
  // A row that one load brought twice is the reply's own (a contact with two numbers); a row
  // that a later load brings again is listed twice.
  for (const auto& [table, list] : rows_) {
    std::map<std::pair<int, std::string>, std::pair<int, int>> seen;  // first row and its load
    for (const auto& [path, row] : list.rows) {
      const auto& [text, load] = row;
      if (text.empty()) continue;
      auto [at, fresh] = seen.try_emplace({path.first, text}, path.second, load);
      if (!fresh && at->second.second != load)
        fault("a list shows the same row twice on " + kind + ": \"" + text + "\" (rows " +
                  std::to_string(at->second.first) + " and " + std::to_string(path.second) + ")",
              scrolls);
    }
  }
  rows_.clear();
}

int Explorer::dragStep(const ui::ScrollView& list) {
  return std::max(1, static_cast<int>(list.bounds().height() * kDragPart));
}

void Explorer::scrollThrough(const std::string& kind, std::vector<Candidate>& candidates) {
  // A list is pulled once per kind of screen: its first page asked for again.
  if (pullable() && pulledKinds_.insert(kind).second) run("pull");
  rows_.clear();
  noteRows();
  collect(kind, candidates);
  auto list = automation::verticalScrollView();
  std::vector<std::string> scrolls;
  if (!list) {
    checkRows(kind, scrolls);
    return;
  }
  const int step = dragStep(*list);
  for (const int direction : {1, -1}) {
    for (int drag = 0; drag < kMaxDrags && !stop_; ++drag) {
      const double offset = list->contentOffset().y, height = list->contentSize().height;
      if (direction < 0 && offset <= -list->contentInset().top + 0.5) break;
      const std::string command = "scroll " + std::to_string(direction * step);
      if (!run(command)) break;
      scrolls.push_back(command);
      if (alertStands() || automation::verticalScrollView() != list) break;
      noteRows();
      if (direction > 0) collect(kind, candidates);
      if (list->contentOffset().y == offset && list->contentSize().height == height) break;
    }
    if (alertStands() || automation::verticalScrollView() != list) break;
  }
  checkRows(kind, scrolls);
}

void Explorer::toTop() {
  auto list = automation::verticalScrollView();
  if (!list) return;
  const int step = dragStep(*list);
  for (int drag = 0; drag < kMaxDrags && !stop_; ++drag) {
    const double offset = list->contentOffset().y;
    if (offset <= -list->contentInset().top + 0.5) return;
    if (!run("scroll -" + std::to_string(step))) return;
    if (alertStands() || automation::verticalScrollView() != list || list->contentOffset().y == offset) return;
  }
}

bool Explorer::reachNow(Candidate& candidate, const std::string& kind) {
  // Met again, perhaps in another row of its kind: the command that taps it where it stands.
  auto met = [&] {
    const Look now = look(kind);
    for (const auto& c : now.candidates)
      if (c.key == candidate.key) {
        candidate.command = c.command;
        return true;
      }
    return false;
  };
  if (met()) return true;
  auto list = automation::verticalScrollView();
  if (!list) return false;
  // Down the list again, as far as it was dragged when the candidate was seen.
  const int step = dragStep(*list);
  for (int drag = 0; drag < kMaxDrags && !stop_; ++drag) {
    const double offset = list->contentOffset().y;
    if (!run("scroll " + std::to_string(step))) return false;
    if (alertStands() || automation::verticalScrollView() != list) return false;
    if (met()) return true;
    if (list->contentOffset().y == offset) break;
  }
  return false;
}

Explorer::Exit Explorer::exploreScreen(const std::shared_ptr<ui::ViewController>& screen, int depth) {
  if (!screen || stop_) return Exit::Stop;
  const std::string kind = kindOf(*screen);
  ++screens_;
  kinds_.insert(kind);
  sentOn_.erase(screen.get());
  // The record a screen shows is told by its title and the tap that opened it (the row of a
  // patient, a post, an order); the screen it was opened from is the way it came, which
  // tells records apart more than any one of them (a patient of the doctor's own list, a new
  // patient not yet served).
  Place place;
  place.way = (places_.empty() ? std::string("tab") : kindOf(*places_.back().screen)) + ">" + kind;
  place.record = screen->title() + "|" + (walk_.empty() ? "" : walk_.back());
  place.screen = screen.get();
  place.opening = std::exchange(opening_, {});
  // Forms are told apart by the way they were reached as well: the drug search that shares the
  // news search's screen, the anonymous post that shares the share composer's.
  // Opened by a tap of a step of the walk's own (a send that leads on, a form raised again), it
  // is the form that tap's control opens when tried: named by the control's words.
  // A row that names the screen it opens (a profile's "荣誉（选填）" beside its "个人简介", rows of
  // one kind) opens a form of that name.
  constexpr std::string_view kTap = "tap ";
  const std::string step = place.opening.empty() ? std::string() : place.opening.back();
  std::string openedBy = std::exchange(openedBy_, {});
  if (openedBy.empty())
    openedBy = step.rfind(kTap, 0) == 0 ? step.substr(kTap.size()) : step;
  else if (!screen->title().empty() && step == std::string(kTap) + screen->title() && openedBy != screen->title())
    openedBy += "|" + screen->title();
  place.form = kind + "|" + (places_.empty() ? std::string("tab") : kindOf(*places_.back().screen)) + "|" +
               withoutFigures(openedBy);
  places_.push_back(std::move(place));
  struct Leave {
    std::vector<Place>& places;
    ~Leave() { places.pop_back(); }
  } popPlace{places_};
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
    const bool typing = formDue(form()) && formHere();
    auto next = candidates.end();
    for (const int pass : {0, 1, 2, 3})
      if (next == candidates.end())
        next = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) {
          if (pass == 0 && !newest.count(c.key)) return false;
          return c.gesture == (pass == 2) && sends(c) == (pass == 3) && !unreachable.count(c.key) &&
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
        if (!tapAndLook(changer->command)) return stop_ ? Exit::Stop : Exit::Stayed;
        if (auto exit = afterAction(screen, {changer->command}, depth); exit != Exit::Stayed) return exit;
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
    if (next == candidates.end()) {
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
            return c.rowClass.empty() ? k.key == c.key : withoutFigures(k.key) == withoutFigures(c.key);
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
  if (console_.briefMessagesShown() == briefMessagesBeforeTap_ || alertStands() ||
      automation::topViewController() != screen)
    return;
  const std::string kind = kindOf(*screen);
  std::set<std::string> was, is;
  for (const auto& c : before.candidates) was.insert(c.key);
  for (const auto& c : look(kind).candidates) is.insert(c.key);
  if (was == is) refusals.waiting[candidate.key] = {candidate, offeredFromTop(kind)};
}

Explorer::Exit Explorer::retryRefusal(Refusals& refusals, const std::shared_ptr<ui::ViewController>& screen, int depth,
                                      bool* tried) {
  *tried = false;
  if (refusals.waiting.empty()) return Exit::Stayed;
  const std::set<std::string> now = offeredFromTop(kindOf(*screen));
  auto again = std::find_if(refusals.waiting.begin(), refusals.waiting.end(),
                            [&](const auto& entry) { return entry.second.second != now; });
  if (again == refusals.waiting.end()) {
    refusals.waiting.clear();
    return Exit::Stayed;
  }
  const Candidate candidate = again->second.first;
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
  // A panel that brings up text inputs (a comment box raised by "写评论", a share card a
  // colleague's row lays over the chooser) is a form of its own beside the screen's, named by
  // the kinds of view its first input stands in up to a screen's view (a reply box that each
  // comment's "对…回复" raises, whatever its words, is one form): the fills of the screen's own
  // inputs (the chooser's search) are none of its. Its fills go first, the panel raised again by
  // its trigger for each; a fill whose send closed the screen under it leaves the trigger due,
  // to raise it again once the screen is.
  if (std::any_of(after.inputs.begin(), after.inputs.end(), [&](const ui::View* input) { return !before.inputs.count(input); })) {
    std::string panelKind;
    for (const auto& input : automation::textInputs()) {
      if (!after.inputs.count(input.get()) || before.inputs.count(input.get())) continue;
      for (auto view = input; view && !view->viewController(); view = view->superview())
        panelKind += (panelKind.empty() ? "" : "<") + ui::Inspector::className(*view);
      break;
    }
    const std::size_t at = places_.size() - 1;
    const std::string own = places_[at].form;
    const std::string panelForm = own + "|" + panelKind;
    places_[at].form = panelForm;
    const Exit exit = typeIn(screen, depth, trigger.command);
    places_[at].form = own;
    if (exit != Exit::Stayed) {
      if (formLeft_ && formDue(panelForm)) tappedKeys_.erase(triedKey(trigger));
      return exit;
    }
  }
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
      auto again = std::find_if(now.candidates.begin(), now.candidates.end(),
                                [&](const Candidate& c) { return c.key == trigger.key; });
      if (again == now.candidates.end()) break;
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
    std::string closer = now.has(trigger.key) ? trigger.command : closeCommand(now);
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
  // From the top of the list, so that the drags down to it are the way to it.
  toTop();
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
  const auto kindsBefore = kinds_.size();
  *before = look(kind);
  // The drags that brought it within reach belong to the way to it.
  std::vector<std::string> steps(history_.begin() + static_cast<std::ptrdiff_t>(historyMark), history_.end());
  briefMessagesBeforeTap_ = console_.briefMessagesShown();
  if (auto before = std::exchange(beforeTap_, {})) before();
  auto after = std::exchange(afterTap_, {});
  if (!tapAndLook(candidate.command)) return stop_ ? Exit::Stop : Exit::Stayed;
  ++tapped_;
  if (after) after();
  steps.push_back(candidate.command);
  std::string outcome;
  reopen_ = false;
  formLeft_ = false;
  // A row opens a form of its kind, whichever record it shows; a control, its own.
  openedBy_ = candidate.rowClass.empty() ? candidate.label : candidate.rowClass;
  const auto exit = afterAction(screen, steps, depth, &outcome);
  openedBy_.clear();
  if (outcome.empty() && exit != Exit::Stayed) outcome = "left";
  walk_.resize(mark);
  // The screen it opened was closed by one of its own controls before the rest was tried
  // (once), or by a fill sent while others were due (until none is): the candidate is due once
  // more, to open it again.
  const bool formAgain = std::exchange(formLeft_, false) && exit == Exit::Stayed;
  if ((std::exchange(reopen_, false) && exit == Exit::Stayed && reopened_.insert(triedKey(candidate)).second) ||
      formAgain) {
    reopened_.insert(triedKey(candidate));
    tappedKeys_.erase(triedKey(candidate));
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
    const std::string key = kindOf(*screen) + "|" + raisedBy + "|" + title + "|" + joined(buttons, "|");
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
    // by it again, the next time the question is asked.
    if (std::exchange(formLeft_, false)) pressed.erase(button);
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
  if (keptBack_.count(candidate.key) || tappedKeys_.count(triedKey(candidate)) || skipped(candidate.label, screen))
    return false;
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
  for (const auto& [form, walk] : unsent_) out["unsent"].push_back({{"form", form}, {"walk", walk}});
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
  // The notice switches to its tab and pushes its screen there: walked as a tap's would be.
  if (alertStands()) {
    answerAlert(before, {}, 0);
  } else if (auto top = automation::topViewController(); top && top != before) {
    if (exploreScreen(top, 1) == Exit::Stayed) leave(top, 1);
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
