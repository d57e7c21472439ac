/*
 * Works the application's screens for a script much as a finger would: finds a view by text, tag,
 * class or picture, checks that a touch on it would arrive, and sends the touches to its window.
 * Most lookups go through viewsNow(), which lists the key window's views front to back, so that
 * the frontmost match wins. Failures come back as an Outcome with a reason. While a Glance stands,
 * the list is gathered once and shared, and touches, waiting and settling are refused, since they
 * could change the screen. wait() and settle() move the run loop on in real, manual or script
 * time.
 */
#include "ui/Automation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>

#include "base/Activity.h"
#include "base/Clock.h"
#include "base/DateFormatter.h"
#include "base/Log.h"
#include "base/RunLoop.h"
#include "base/Text.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/AutomationScroll.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewCell.h"
#include "ui/Control.h"
#include "ui/DatePicker.h"
#include "ui/Inspector.h"
#include "ui/InspectorLine.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Paging.h"
#include "ui/PickerView.h"
#include "ui/PullRefresh.h"
#include "ui/ScrollView.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"
#include "ui/TextInput.h"
#include "ui/TextView.h"
#include "ui/View.h"
#include "ui/WebView.h"
#include "ui/Window.h"

namespace ui::automation {

namespace {

// Visits the last subview first and adds a view after its children, which gives front to back: a
// window holding A and then B, with a label in B, yields label, B, A, window. A hidden or almost
// transparent view drops its whole subtree, whatever its children's own state.
void collect(const std::shared_ptr<View>& view, std::vector<std::shared_ptr<View>>& out,
             std::vector<std::shared_ptr<View>>& deferred) {
  if (view->isHidden() || view->alpha() < 0.01) return;
  if (std::dynamic_pointer_cast<TabBar>(view)) {
    // A tab bar is gathered apart, its contents first and the bar after them, and goes to
    // `deferred` instead of `out`. The caller then places it behind the content, so a text
    // standing in both is found in the content first.
    std::vector<std::shared_ptr<View>> bar, none;
    auto children = view->subviews();
    for (auto it = children.rbegin(); it != children.rend(); ++it) collect(*it, bar, none);
    bar.push_back(view);
    deferred.insert(deferred.begin(), bar.begin(), bar.end());
    return;
  }
  auto children = view->subviews();
  for (auto it = children.rbegin(); it != children.rend(); ++it) collect(*it, out, deferred);
  out.push_back(view);
}

// In a navigation or tab bar: the bars belong to the stack, not to a card over the screen.
bool insideBar(const View& view) {
  for (auto up = view.superview(); up; up = up->superview())
    if (std::dynamic_pointer_cast<NavigationBar>(up) || std::dynamic_pointer_cast<TabBar>(up)) return true;
  return false;
}

// A control whose own touches are off is a plain view for the finger: the touch goes to
// what holds it.
bool takesTouchesAsControl(const View& view) {
  return dynamic_cast<const Control*>(&view) != nullptr && view.isUserInteractionEnabled();
}

// For a view that is no control this is false, so plain labels and cells pass the filters built on
// it.
bool isDisabledControl(const View& view) {
  auto control = dynamic_cast<const Control*>(&view);
  return control && !control->isEnabled();
}

bool scriptTimeOn = false;

using ViewList = std::vector<std::shared_ptr<View>>;

// The views front to back, held for as long as a loop over them runs.
class Views {
 public:
  explicit Views(std::shared_ptr<const ViewList> views) : views_(std::move(views)) {}
  ViewList::const_iterator begin() const { return views_->begin(); }
  ViewList::const_iterator end() const { return views_->end(); }
  const ViewList& all() const { return *views_; }

 private:
  std::shared_ptr<const ViewList> views_;
};

// The glances standing, and what the outermost one gathered.
struct Glancing {
  // Counts nested glances; the gathered list lives until this is back at 0.
  int depth = 0;
  std::shared_ptr<const ViewList> gathered;
};

Glancing& glancing() {
  static Glancing state;
  return state;
}

ViewList gatherFrontToBack() {
  ViewList out, deferred;
  auto window = Application::shared().keyWindow();
  if (!window || window->isHidden()) return out;
  // Layout has to come before the walk: it can still add, move or hide views, and the list would
  // then be out of step with the screen.
  window->layoutIfNeeded();
  collect(window, out, deferred);
  // The window itself stays last of all.
  if (!out.empty() && out.back() == window) {
    // The walk adds the window after all it holds. It is taken off, the tab bar's views go in, and
    // it is put back: content C and bar T end as C, T, window.
    out.pop_back();
    out.insert(out.end(), deferred.begin(), deferred.end());
    out.push_back(window);
  } else {
    out.insert(out.end(), deferred.begin(), deferred.end());
  }
  return out;
}

// The views front to back: the standing glance's gathering, or a gathering of now.
Views viewsNow() {
  auto& state = glancing();
  // Without a glance each call lays out and walks the window anew, so a list taken before a touch
  // says nothing about the screen after it. Under a glance the first call gathers and later calls
  // get that same list.
  if (state.depth == 0) return Views(std::make_shared<const ViewList>(gatherFrontToBack()));
  if (!state.gathered) state.gathered = std::make_shared<const ViewList>(gatherFrontToBack());
  return Views(state.gathered);
}

Outcome refusedUnderGlance(const char* what) {
  return Outcome::failure(std::string(what) + " while the screen is only looked at");
}

bool manualClock() { return base::Clock::current().isManual(); }

// Between a target and the row it is looked for in.
constexpr std::string_view kInRow = " in ";

// Long enough for any long-press recogniser of the application.
constexpr double kHoldSeconds = 1;

// Whether `view` lies in `scope` (any view when there is no scope).
bool inScope(const View& view, const View* scope) { return !scope || &view == scope || view.isDescendantOf(*scope); }

// The frontmost visible, enabled view in `scope` that `shows`, preferring one that reacts to
// a touch and is within reach. `shown` tells whether any view showed it at all.
std::shared_ptr<View> frontmostShowing(const std::function<bool(View&)>& shows, bool* shown,
                                       const View* scope = nullptr) {
  *shown = false;
  // The first match that reacts to touch but cannot be reached. It is returned only when no
  // reachable one turns up, so a match in a scrolled-off page does not win over one in view.
  std::shared_ptr<View> outOfReach;
  for (auto& view : viewsNow()) {
    if (isDisabledControl(*view) || !inScope(*view, scope) || !shows(*view)) continue;
    *shown = true;
    if (!reactsToTouch(*view)) continue;
    if (withinReach(*view)) return view;
    if (!outOfReach) outOfReach = view;
  }
  // Tapping it says why it cannot be reached.
  return outOfReach;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

Outcome touch(Window& window, Touch::Phase phase, Point at) {
  // A touch can change the views, and the glance's list would go on describing the screen as it
  // was.
  if (Glance::standing()) return refusedUnderGlance("a touch");
  if (!window.sendTouch(phase, at)) return Outcome::failure("the touch was refused");
  return {};
}

// Whether `hit` lies behind `view` in the window's order of drawing: under the nearest view
// holding both, the branch to `hit` comes before the branch to `view`.
bool liesBehind(const View& hit, const View& view) {
  // Climbing from `view`, the first holder that also holds `hit` is the nearest one they share;
  // higher ones would put both in the same branch and tell nothing.
  for (auto holder = view.superview(); holder; holder = holder->superview()) {
    if (!hit.isDescendantOf(*holder)) continue;
    auto branchOf = [&](const View& v) -> std::ptrdiff_t {
      const View* at = &v;
      while (at->superview().get() != holder.get()) at = at->superview().get();
      // Subviews are drawn in index order, so the lower index is further back. With a picture at 0
      // and its label at 1, the picture lies behind the label.
      const auto& children = holder->subviews();
      for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == at) return static_cast<std::ptrdiff_t>(i);
      return -1;
    };
    if (&hit == holder.get()) return true;
    return branchOf(hit) < branchOf(view);
  }
  return false;
}

// Whether the view answers a tap itself: a control, or an enabled tap recogniser of its own.
bool answersTapsItself(const View& view) {
  if (takesTouchesAsControl(view)) return true;
  for (const auto& recognizer : view.gestureRecognizers())
    if (recognizer->isEnabled() && dynamic_cast<const TapGestureRecognizer*>(recognizer.get())) return true;
  return false;
}

// A view that answers a tap itself (a backdrop that closes the card on it) may hold at its
// centre something that answers taps of its own (the card). A finger then touches the view
// where nothing inside takes the touch: the point of a grid over its bounds nearest the
// centre where the view itself is hit. The centre when there is none.
Point pointOfItsOwn(const View& view, Window& window, Point center) {
  auto hit = window.hitTest(center);
  // The centre is good as it stands when the hit is the view itself, or when the view has no tap
  // of its own to protect, such as a label that passes touches to its cell.
  if (!hit || hit.get() == &view || !answersTapsItself(view)) return center;
  bool taken = false;
  // Climbs from the hit view to just below `view`. A plain label in a button leaves `taken` false
  // and the centre stands; a card with its own tap recogniser sets it and starts the search.
  for (auto v = hit; v && v.get() != &view; v = v->superview()) taken = taken || answersTapsItself(*v);
  if (!taken) return center;
  constexpr int kSteps = 8;
  const Rect bounds = view.bounds();
  std::optional<Point> nearest;
  double nearestDistance = 0;
  for (int i = 0; i <= kSteps; ++i)
    for (int j = 0; j <= kSteps; ++j) {
      // Nine points a side, 81 in all, kept 1 point inside the edges so that none falls on the
      // border. For a width of 102 the x values run from 1 to 101 in steps of 12.5.
      const Point local{bounds.minX() + 1 + (bounds.width() - 2) * i / kSteps,
                        bounds.minY() + 1 + (bounds.height() - 2) * j / kSteps};
      const Point at = view.convertPointTo(local, nullptr);
      // Only a hit on the view itself counts here; a hit on something inside it might go to the
      // inner view's own tap.
      if (window.hitTest(at).get() != &view) continue;
      const double distance = std::hypot(at.x - center.x, at.y - center.y);
      // The strict comparison keeps the first of several points at equal distance, so the same
      // layout gives the same point each time.
      if (!nearest || distance < nearestDistance) {
        nearest = at;
        nearestDistance = distance;
      }
    }
  return nearest.value_or(center);
}

// The common gate before tap, longPress and swipe, and the whole of tappable(). It looks at the
// state first and at the geometry last, so the reason names the plainest obstacle. `center` comes
// back in window coordinates and means something only on success.
Outcome checkTappable(const std::shared_ptr<View>& view, Point* center) {
  if (!view) return Outcome::failure("nothing to tap");
  auto window = view->window();
  if (!window || !view->isVisibleInWindow()) return Outcome::failure(Inspector::className(*view) + " is not on screen");
  if (isDisabledControl(*view)) return Outcome::failure(Inspector::className(*view) + " is disabled");
  auto& app = Application::shared();
  if (!app.standingAlerts().empty() || !app.standingSheets().empty())
    return Outcome::failure("an alert or sheet stands in front");
  if (app.isIgnoringInteractionEvents()) return Outcome::failure("touches are ignored while the screen changes");
  if (view->isAnimating()) return Outcome::failure(Inspector::className(*view) + " is moving");
  // Under a glance the window is laid out once, by the gathering.
  if (Glance::standing())
    viewsNow();
  else
    window->layoutIfNeeded();
  *center = view->convertPointTo(view->bounds().center(), nullptr);
  auto hit = window->hitTest(*center);
  // A control must take the touch itself; a view that takes none (a label in a cell, a
  // control whose own touches are off) passes it to the superview under the finger.
  // A view that takes no touch at all (a label over its bubble's picture) lets the finger
  // through to what lies behind it.
  const bool control = takesTouchesAsControl(*view);
  // Three ways to arrive: the hit is the view or inside it; the view is no control and the hit is
  // something that holds it, as a cell holds its label; or the view takes no touches and the hit
  // lies behind it. A control passes by the first way only, as a touch landing on its holder would
  // not press it.
  bool reaches = hit && (hit->isDescendantOf(*view) || (!control && view->isDescendantOf(*hit)) ||
                         (!control && !view->isUserInteractionEnabled() && liesBehind(*hit, *view)));
  if (!reaches)
    return Outcome::failure(Inspector::className(*view) + " is covered" +
                            (hit ? " by " + Inspector::className(*hit) : std::string()));
  *center = pointOfItsOwn(*view, *window, *center);
  return {};
}

// Follows what is on show from the root controller down to the innermost one. Either output may be
// null; each is overwritten on the way, so the deepest navigation or tab controller is the one
// reported, and it stays empty when there is none.
std::shared_ptr<ViewController> walkDown(std::shared_ptr<NavigationController>* nav,
                                         std::shared_ptr<TabBarController>* tabs) {
  auto window = Application::shared().keyWindow();
  auto c = window ? window->rootViewController() : nullptr;
  if (!c) return nullptr;
  while (auto presented = c->presentedViewController()) c = presented;
  for (;;) {
    if (auto t = std::dynamic_pointer_cast<TabBarController>(c)) {
      if (tabs) *tabs = t;
      auto selected = t->selectedViewController();
      // An empty container ends the walk and is itself the answer, so the result is null only when
      // there is no window or no root controller.
      if (!selected) break;
      c = selected;
    } else if (auto n = std::dynamic_pointer_cast<NavigationController>(c)) {
      if (nav) *nav = n;
      auto top = n->topViewController();
      if (!top) break;
      c = top;
    } else {
      break;
    }
  }
  return c;
}

std::shared_ptr<AlertView> alertWithInput() {
  auto alerts = Application::shared().standingAlerts();
  // Goes from the last standing alert to the first, passing over alerts without an input.
  for (auto it = alerts.rbegin(); it != alerts.rend(); ++it)
    if ((*it)->numberOfTextInputs() > 0) return *it;
  return nullptr;
}

// Shared by pull() and more(), which differ in the edge. The first matching header or footer whose
// list is within reach decides: if it declines the pull, that is the failure, and no further list
// is tried.
Outcome pullEdge(PullRefresh::Edge edge, const char* what) {
  for (auto& view : viewsNow()) {
    auto refresh = view->pullRefresh();
    if (!refresh || refresh->pullEdge() != edge) continue;
    // The list of a page that a pager has scrolled out of sight cannot be dragged.
    if (auto list = view->superview(); list && !withinReach(*list)) continue;
    if (!refresh->pull()) return Outcome::failure(std::string("the ") + what + " is already loading");
    return {};
  }
  return Outcome::failure(std::string("no ") + what + " on screen");
}

}  // namespace

// Carries the view's centre, in window coordinates, into each holder in turn and asks whether that
// holder's bounds contain it. A row whose centre is 50 points below the visible part of its list
// fails. This is about clipping and scrolling; what covers the view is left to the hit test in
// checkTappable.
bool withinReach(const View& view) {
  const Point center = view.convertPointTo(view.bounds().center(), nullptr);
  for (auto up = view.superview(); up; up = up->superview())
    if (!up->bounds().contains(up->convertPointFrom(center, nullptr))) return false;
  return true;
}

Outcome tappable(const std::shared_ptr<View>& view) {
  Point center;
  return checkTappable(view, &center);
}

std::vector<std::shared_ptr<View>> frontToBack() { return viewsNow().all(); }

// Opening a glance gathers nothing yet; the first viewsNow() under it does. An inner glance raises
// the depth and shares the outer one's list.
Glance::Glance() { ++glancing().depth; }

Glance::~Glance() {
  auto& state = glancing();
  // Only the end of the outermost glance drops the list, so an inner one going out of scope leaves
  // the outer one's view of the screen unchanged.
  if (--state.depth == 0) state.gathered.reset();
}

bool Glance::standing() { return glancing().depth > 0; }

bool showsContent(const Button& button) {
  return !button.currentTitle().empty() || button.currentImage() || button.currentBackgroundImage();
}

// Reports buttons a user could press without being told what they do: no title, picture or
// background, and no accessibility label. The last two checks leave out buttons that are scrolled
// away or covered.
std::vector<std::shared_ptr<View>> unlabelledButtons() {
  std::vector<std::shared_ptr<View>> out;
  auto window = Application::shared().keyWindow();
  if (!window) return out;
  for (auto& view : viewsNow()) {
    auto button = std::dynamic_pointer_cast<Button>(view);
    if (!button || button->bounds().isEmpty() || !button->isVisibleInWindow()) continue;
    if (showsContent(*button) || !button->accessibilityLabel().empty()) continue;
    if (!withinReach(*button)) continue;
    // A hit on the button or inside it means nothing else stands over its centre.
    auto hit = window->hitTest(button->convertPointTo(button->bounds().center(), nullptr));
    if (hit && hit->isDescendantOf(*button)) out.push_back(button);
  }
  return out;
}

// The text a view reports to the inspector comes first; the content of its text input is used when
// it reports none. A view with neither gives an empty string, which is why the searches refuse an
// empty target.
std::string displayedText(View& view) {
  InspectorLine line;
  view.inspect(line);
  if (line.hasText()) return line.textValue();
  if (auto input = view.textInput()) return input->inputText();
  return {};
}

// Finds what is shown, whether or not it can be tapped; findTarget is the stricter search. As
// children come before their holders in the list, a label is returned ahead of a button that shows
// the same text.
std::shared_ptr<View> findByText(const std::string& text) {
  for (auto& view : viewsNow()) {
    if (isDisabledControl(*view)) continue;
    if (!text.empty() && (view->accessibilityLabel() == text || displayedText(*view) == text)) return view;
  }
  return nullptr;
}

std::shared_ptr<View> findByTag(int tag) {
  for (auto& view : viewsNow())
    if (view->tag() == tag && !isDisabledControl(*view)) return view;
  return nullptr;
}

std::shared_ptr<View> findByClass(const std::string& className) {
  for (auto& view : viewsNow())
    if (Inspector::className(*view) == className && !isDisabledControl(*view)) return view;
  return nullptr;
}

std::shared_ptr<View> findByPicture(const std::string& name) {
  for (auto& view : viewsNow()) {
    if (isDisabledControl(*view)) continue;
    InspectorLine line;
    view->inspect(line);
    if (line.showsPicture(name)) return view;
  }
  return nullptr;
}

// Tells whether a finger on the view would set something off, in the view or in one that holds it.
// That makes a plain label in a cell or a button count. Tap and long-press recognisers count;
// other kinds, such as swipes, do not.
bool reactsToTouch(const View& view) {
  // The climb needs shared pointers, which a const reference cannot give; nothing is changed
  // through the cast.
  for (auto v = const_cast<View&>(view).shared_from_this(); v; v = v->superview()) {
    if (takesTouchesAsControl(*v) || v->textInput() || dynamic_cast<const TableViewCell*>(v.get()) ||
        dynamic_cast<const CollectionViewCell*>(v.get()))
      return true;
    // A table's or collection's own tap selects cells, which the walk has already passed.
    if (dynamic_cast<const TableView*>(v.get()) || dynamic_cast<const CollectionView*>(v.get())) continue;
    for (const auto& recognizer : v->gestureRecognizers()) {
      if (!recognizer->isEnabled()) continue;
      if (dynamic_cast<const TapGestureRecognizer*>(recognizer.get()) ||
          dynamic_cast<const LongPressGestureRecognizer*>(recognizer.get()))
        return true;
    }
  }
  return false;
}

// Reads the first character of the target: "#12" is a tag, "@Button" a class name, "~name" a
// picture, and the rest is text or an accessibility label. Tags and classes take the first enabled
// view in scope, while pictures and texts go through frontmostShowing, which wants a view that
// reacts to touch. `why` may be null and is written only on failure.
std::shared_ptr<View> findTarget(const std::string& target, std::string* why, const View* scope) {
  auto say = [why](std::string text) {
    if (why) *why = std::move(text);
  };
  auto firstInScope = [scope](const std::function<bool(View&)>& fits) -> std::shared_ptr<View> {
    for (auto& view : viewsNow())
      if (!isDisabledControl(*view) && inScope(*view, scope) && fits(*view)) return view;
    return nullptr;
  };
  if (target.size() > 1 && target[0] == '#') {
    int tag = 0;
    auto [end, error] = std::from_chars(target.data() + 1, target.data() + target.size(), tag);
    // The number has to use up the whole target. "#12a", or a number too large for an int, is no
    // tag and falls through to the search by text, so a caption that starts with # can still be
    // named.
    if (error == std::errc() && end == target.data() + target.size()) {
      auto view = firstInScope([tag](View& v) { return v.tag() == tag; });
      if (!view) say("no view with tag " + std::to_string(tag) + " on screen");
      return view;
    }
  }
  if (target.size() > 1 && target[0] == '@') {
    const std::string className = target.substr(1);
    auto view = firstInScope([&](View& v) { return Inspector::className(v) == className; });
    if (!view) say("no " + className + " on screen");
    return view;
  }
  bool shown = false;
  if (target.size() > 1 && target[0] == '~') {
    const std::string name = target.substr(1);
    auto view = frontmostShowing(
        [&](View& v) {
          InspectorLine line;
          v.inspect(line);
          return line.showsPicture(name);
        },
        &shown, scope);
    // `shown` separates the two failures: the picture is there but nothing under it takes a tap,
    // or it is not there at all.
    if (!view) say((shown ? "nothing tappable shows the picture " : "nothing on screen shows the picture ") + name);
    return view;
  }
  auto view = frontmostShowing(
      [&](View& v) { return !target.empty() && (v.accessibilityLabel() == target || displayedText(v) == target); },
      &shown, scope);
  if (!view) say((shown ? "nothing tappable shows " : "nothing on screen shows ") + quoted(target));
  return view;
}

// Looks for the row's text first, climbs from there to the table cell, and searches for the target
// inside that cell alone. This picks out one of many equal buttons, such as the "Delete" in the
// row that shows "Bob".
std::shared_ptr<View> findTargetInRow(const std::string& target, const std::string& row, std::string* why) {
  bool rowShown = false;
  for (auto& view : viewsNow()) {
    if (row.empty() || (view->accessibilityLabel() != row && displayedText(*view) != row)) continue;
    std::shared_ptr<View> cell;
    for (auto up = view; up && !cell; up = up->superview())
      if (std::dynamic_pointer_cast<TableViewCell>(up)) cell = up;
    // The same text outside a table, in a title for instance, is passed over and leaves `rowShown`
    // as it was.
    if (!cell) continue;
    rowShown = true;
    // When this row lacks the target the loop goes on, as another row may show the same text and
    // hold it.
    if (auto found = findTarget(target, nullptr, cell.get())) return found;
  }
  if (why)
    *why = rowShown ? "no row showing " + quoted(row) + " holds " + quoted(target)
                    : "no table row shows " + quoted(row);
  return nullptr;
}

std::shared_ptr<ViewController> topViewController() { return walkDown(nullptr, nullptr); }

std::shared_ptr<NavigationController> topNavigationController() {
  std::shared_ptr<NavigationController> nav;
  walkDown(&nav, nullptr);
  return nav;
}

std::shared_ptr<TabBarController> topTabBarController() {
  std::shared_ptr<TabBarController> tabs;
  walkDown(nullptr, &tabs);
  return tabs;
}

// The check is made once, before the first touch, and all the taps go to the same point. A count
// of 0 or less still taps once.
Outcome tap(const std::shared_ptr<View>& view, int taps) {
  Point center;
  if (auto checked = checkTappable(view, &center); !checked) {
    base::logInfo() << "ui: tap ignored: " << checked.error;
    return checked;
  }
  // Taken before the loop, so the later touches go to the same window even if the first tap takes
  // the view off the screen.
  auto window = view->window();
  for (int i = 0; i < std::max(1, taps); ++i) {
    if (auto began = touch(*window, Touch::Phase::Began, center); !began) return began;
    if (auto ended = touch(*window, Touch::Phase::Ended, center); !ended) return ended;
  }
  return {};
}

// A plain text goes to the standing alert or sheet, as nothing behind it can be touched. A target
// with a prefix is looked up on the screen all the same, and the tap then fails with the alert as
// its reason.
Outcome tap(const std::string& target) {
  auto& app = Application::shared();
  const bool picks = target.size() > 1 && (target[0] == '#' || target[0] == '@' || target[0] == '~');
  if (!picks && (!app.standingAlerts().empty() || !app.standingSheets().empty())) return pressAlertButton(target);
  std::string why;
  auto view = findTarget(target, &why);
  // "TEXT in ROW", unless a view shows the whole of it.
  const std::size_t in = target.find(kInRow);
  // Splits at the first " in ": "Delete in Bob" has it at 6, giving "Delete" and "Bob", while "A
  // in B in C" gives "A" and "B in C". Both sides must have at least one character.
  if (!view && in != std::string::npos && in > 0 && in + kInRow.size() < target.size())
    view = findTargetInRow(target.substr(0, in), target.substr(in + kInRow.size()), &why);
  return view ? tap(view) : Outcome::failure(why);
}

Outcome longPress(const std::shared_ptr<View>& view, double seconds) {
  Point center;
  if (auto checked = checkTappable(view, &center); !checked) return checked;
  auto window = view->window();
  if (auto began = touch(*window, Touch::Phase::Began, center); !began) return began;
  // Time has to pass between the two touches for a recogniser to see a hold; without it this would
  // be a tap.
  wait(seconds);
  return touch(*window, Touch::Phase::Ended, center);
}

Outcome hold(const std::string& target) {
  std::string why;
  auto view = findTarget(target, &why);
  return view ? longPress(view, kHoldSeconds) : Outcome::failure(why);
}

// Sends one Began, then `steps` moves at equal distances, then Ended. From x 0 to 100 in 4 steps
// the moves land on 25, 50, 75 and 100, so the last one is already at the end point. A step count
// below 1 counts as 1, which also keeps the divisions sound.
Outcome drag(Point from, Point to, int steps, double seconds) {
  auto window = Application::shared().keyWindow();
  if (!window) return Outcome::failure("no key window");
  steps = std::max(1, steps);
  if (auto began = touch(*window, Touch::Phase::Began, from); !began) return began;
  for (int i = 1; i <= steps; ++i) {
    // On a manual clock the time between moves has to be made, or the whole drag would happen in
    // one instant. A swipe of 0.1 s in 4 steps advances 0.025 s before each move. On a real clock
    // the moves follow each other without a pause.
    if (manualClock()) base::RunLoop::main().advance(base::seconds(seconds / steps));
    double f = static_cast<double>(i) / steps;
    touch(*window, Touch::Phase::Moved, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
  }
  return touch(*window, Touch::Phase::Ended, to);
}

Outcome swipe(const std::shared_ptr<View>& view, SwipeGestureRecognizer::Direction direction) {
  Point from;
  if (auto checked = checkTappable(view, &from); !checked) return checked;
  Point to = from;
  // Twice the least distance the recogniser asks for, so the movement is well past its limit. The
  // y axis grows downwards, so Up subtracts.
  const double distance = 2 * SwipeGestureRecognizer::kMinimumDistance;
  switch (direction) {
    case SwipeGestureRecognizer::Right: to.x += distance; break;
    case SwipeGestureRecognizer::Left: to.x -= distance; break;
    case SwipeGestureRecognizer::Up: to.y -= distance; break;
    case SwipeGestureRecognizer::Down: to.y += distance; break;
  }
  return drag(from, to, 4, 0.1);
}

Outcome swipeToDelete(const std::string& target) {
  std::string why;
  // findTarget returns null both for a text that is not there and for one that takes no touch;
  // findByText tells them apart for the message.
  auto view = findTarget(target, &why);
  // A row is always something a finger reaches: a view that is not one is in no row.
  if (!view && findByText(target)) return Outcome::failure(quoted(target) + " is not in a table row");
  if (!view) return Outcome::failure(why);
  std::shared_ptr<TableViewCell> cell;
  std::shared_ptr<TableView> table;
  // Takes the nearest cell first and only then, from a view further up, the table. A table found
  // before a cell is not the row's own and is passed over.
  for (auto v = view; v && !table; v = v->superview()) {
    if (!cell) {
      cell = std::dynamic_pointer_cast<TableViewCell>(v);
    } else {
      table = std::dynamic_pointer_cast<TableView>(v);
    }
  }
  if (!table) return Outcome::failure(quoted(target) + " is not in a table row");
  // The row is noted before the swipe and compared afterwards, so a confirmation standing on
  // another row does not count as success.
  auto row = table->indexPathForCell(*cell);
  if (auto swiped = swipe(view, SwipeGestureRecognizer::Left); !swiped) return swiped;
  if (!row || table->rowShowingDeleteConfirmation() != row)
    return Outcome::failure("the row showing " + quoted(target) + " offers no delete");
  return {};
}

Outcome pressReturn() {
  auto window = Application::shared().keyWindow();
  auto holder = window ? window->firstResponder() : nullptr;
  TextInput* input = holder ? holder->textInput() : nullptr;
  if (!input) return Outcome::failure("no text input has the focus");
  // The input's delegate may keep the line break out (a search that starts, a message
  // that goes): that is the key at work, not a failure.
  input->insertText("\n");
  return {};
}

// An alert with an input goes before the key window's first responder, as it stands in front of
// it. The text goes in through insertText; fillField is the one that replaces what is there.
Outcome type(const std::string& text) {
  TextInput* input = nullptr;
  auto alert = alertWithInput();
  // Holds the view for as long as `input`, a plain pointer obtained from it, is in use.
  std::shared_ptr<View> holder;
  if (alert) {
    input = alert.get();
  } else if (auto window = Application::shared().keyWindow()) {
    holder = window->firstResponder();
    if (holder) input = holder->textInput();
  }
  if (!input) return Outcome::failure("no text input has the focus");
  if (!input->insertText(text)) return Outcome::failure("the text input refused \"" + text + "\"");
  return {};
}

// Gives the inputs a user can see on the top screen, and on a card over it, in reading order.
// fillField and touchField count their index in this list, so a change to the order or the filter
// changes which input a script's number means.
std::vector<std::shared_ptr<View>> textInputs() {
  std::vector<std::shared_ptr<View>> inputs;
  auto top = topViewController();
  if (!top || !top->isViewLoaded()) return inputs;
  auto topView = top->view();
  std::vector<std::shared_ptr<View>> all, none;
  collect(topView, all, none);
  // The views of a tab bar come back in the second list; here they are wanted with the others.
  all.insert(all.end(), none.begin(), none.end());
  // A card laid over the top screen (on its stack's view or the window) brings its inputs;
  // an input of the screen that such a card covers is out of a finger's reach.
  bool card = false;
  for (auto& view : viewsNow()) {
    // Whatever lies over the top view comes before it in the list, so the loop can stop here. Its
    // own descendants come before it too, hence the test that leaves them out.
    if (view == topView) break;
    if (view->textInput() && !view->isDescendantOf(*topView) && !insideBar(*view)) {
      all.push_back(view);
      card = true;
    }
  }
  auto window = Application::shared().keyWindow();
  if (card && window) window->layoutIfNeeded();
  for (auto& view : all) {
    if (!view->textInput() || !view->isVisibleInWindow()) continue;
    // Covering is looked into only when a card was found. Inputs whose centre belongs to an
    // unrelated view are then dropped; a hit inside the input or on something that holds it is
    // accepted.
    if (card && window) {
      auto hit = window->hitTest(view->convertPointTo(view->bounds().center(), nullptr));
      if (hit && !hit->isDescendantOf(*view) && !view->isDescendantOf(*hit)) continue;
    }
    inputs.push_back(view);
  }
  // Top edge first, then left edge, in window coordinates. Inputs at (200, 100), (10, 100) and
  // (10, 60) come out as (10, 60), (10, 100), (200, 100). Tops must be equal to count as one line:
  // a field half a point higher goes first even if it is further right.
  std::stable_sort(inputs.begin(), inputs.end(), [](const auto& a, const auto& b) {
    Rect ra = a->convertRectTo(a->bounds(), nullptr), rb = b->convertRectTo(b->bounds(), nullptr);
    if (ra.minY() != rb.minY()) return ra.minY() < rb.minY();
    return ra.minX() < rb.minX();
  });
  return inputs;
}

// An alert's inputs take the index for themselves while such an alert stands, even if the screen
// behind has more. The index starts at 0.
Outcome fillField(int index, const std::string& text) {
  if (auto alert = alertWithInput()) {
    if (index < 0 || index >= alert->numberOfTextInputs())
      return Outcome::failure("the alert has no input " + std::to_string(index));
    alert->setTextAtIndex(index, text);
    return {};
  }
  auto inputs = textInputs();
  if (index < 0 || index >= static_cast<int>(inputs.size()))
    return Outcome::failure("the screen has " + std::to_string(inputs.size()) + " text inputs, no input " +
                            std::to_string(index));
  auto view = inputs[index];
  // The focus comes first, as it would for a user, so the input begins editing before its text is
  // replaced.
  if (!view->becomeFirstResponder()) return Outcome::failure("text input " + std::to_string(index) + " cannot take the focus");
  if (!view->textInput()->replaceText(text))
    return Outcome::failure("text input " + std::to_string(index) + " refused \"" + text + "\"");
  return {};
}

// Gives the focus by a real tap instead of asking for it, so a covered or moving field fails here,
// and so does a field behind an alert.
Outcome touchField(int index) {
  auto inputs = textInputs();
  if (index < 0 || index >= static_cast<int>(inputs.size()))
    return Outcome::failure("the screen has " + std::to_string(inputs.size()) + " text inputs, no input " +
                            std::to_string(index));
  return tap(inputs[static_cast<std::size_t>(index)]);
}

// Inputs of other kinds keep the default traits. Placeholder and secure entry are read from a
// TextField only, and `multiline` marks a TextView.
InputTraits inputTraits(const View& input) {
  InputTraits traits;
  if (auto field = dynamic_cast<const TextField*>(&input)) {
    traits.placeholder = field->placeholder();
    traits.keyboard = field->keyboardType();
    traits.returnKey = field->returnKeyType();
    traits.secure = field->isSecureTextEntry();
  } else if (auto text = dynamic_cast<const TextView*>(&input)) {
    traits.keyboard = text->keyboardType();
    traits.returnKey = text->returnKeyType();
    traits.multiline = true;
  }
  return traits;
}

namespace {

// The visible views of kind T on the top screen, in view-tree order.
template <typename T>
std::vector<std::shared_ptr<T>> visibleOnTopScreen() {
  std::vector<std::shared_ptr<T>> found;
  auto top = topViewController();
  if (!top || !top->isViewLoaded()) return found;
  // Holders come before their children and the first subview first, the reverse of viewsNow(). The
  // index of a picker follows this order and not its place on the screen.
  std::function<void(const std::shared_ptr<View>&)> walk = [&](const std::shared_ptr<View>& view) {
    if (view->isHidden() || view->alpha() < 0.01) return;
    if (auto match = std::dynamic_pointer_cast<T>(view); match && view->isVisibleInWindow()) found.push_back(match);
    for (const auto& child : view->subviews()) walk(child);
  };
  walk(top->view());
  return found;
}

template <typename T>
Outcome noSuchPicker(const std::vector<std::shared_ptr<T>>& pickers, int index, const char* kind) {
  return Outcome::failure("the screen shows " + std::to_string(pickers.size()) + " " + kind + "s, no " + kind + " " +
                          std::to_string(index));
}

}  // namespace

std::vector<std::shared_ptr<DatePicker>> visibleDatePickers() { return visibleOnTopScreen<DatePicker>(); }

std::vector<std::shared_ptr<PickerView>> visiblePickerViews() { return visibleOnTopScreen<PickerView>(); }

// Changes the day and keeps the time on the wheels: with 14:30:00 showing, "2024-03-10" becomes
// "2024-03-10 14:30:00". The formatters all use the picker's own locale and time zone, as another
// zone could shift the day.
Outcome spinDatePicker(int index, const std::string& day) {
  auto pickers = visibleDatePickers();
  if (index < 0 || index >= static_cast<int>(pickers.size())) return noSuchPicker(pickers, index, "date picker");
  const auto& picker = pickers[static_cast<std::size_t>(index)];
  const base::DateFormatter dayFormat("yyyy-MM-dd", picker->locale(), picker->timeZone());
  // Checked before anything moves; the fallback in the last step uses the same parse without
  // testing it again.
  if (!dayFormat.dateFromString(day)) return Outcome::failure("not a day (YYYY-MM-DD): \"" + day + "\"");
  const base::DateFormatter clock("HH:mm:ss", picker->locale(), picker->timeZone());
  const base::DateFormatter full("yyyy-MM-dd HH:mm:ss", picker->locale(), picker->timeZone());
  // The wheels' time of day stays; a day on which that time does not exist starts at midnight.
  auto date = full.dateFromString(day + " " + clock.stringFromDate(picker->date()));
  picker->spinToDate(date ? *date : *dayFormat.dateFromString(day));
  return {};
}

Outcome spinPickerView(int index, const std::string& title) {
  auto pickers = visiblePickerViews();
  if (index < 0 || index >= static_cast<int>(pickers.size())) return noSuchPicker(pickers, index, "picker view");
  const auto& picker = pickers[static_cast<std::size_t>(index)];
  // A picker without components has no component 0 to ask about, so it counts as having no rows.
  const int rows = picker->numberOfComponents() > 0 ? picker->numberOfRowsInComponent(0) : 0;
  for (int row = 0; row < rows; ++row)
    if (picker->titleForRow(row, 0) == title) {
      picker->spinToRow(row, 0);
      return {};
    }
  return Outcome::failure("picker view " + std::to_string(index) + " has no row \"" + title + "\"");
}

// Tries the alerts from the last to the first, then the sheets likewise, until one has the button.
// An alert further back can therefore answer when the front one has no such title.
Outcome pressAlertButton(const std::string& title) {
  auto& app = Application::shared();
  auto alerts = app.standingAlerts();
  for (auto it = alerts.rbegin(); it != alerts.rend(); ++it)
    if ((*it)->pressButton(title)) return {};
  auto sheets = app.standingSheets();
  for (auto it = sheets.rbegin(); it != sheets.rend(); ++it)
    if ((*it)->pressButton(title)) return {};
  if (alerts.empty() && sheets.empty()) return Outcome::failure("no alert or sheet stands");
  return Outcome::failure("no alert or sheet has a button \"" + title + "\"");
}

Outcome back() {
  auto nav = topNavigationController();
  if (!nav) return Outcome::failure("no navigation stack on screen");
  auto bar = nav->navigationBar();
  auto top = nav->topViewController();
  if (top) {
    // A left bar item stands where the back button would, so it is pressed in its place. Going
    // through tap() means a covered or disabled button fails instead of being bypassed.
    auto left = top->navigationItem()->leftBarButtonItems();
    if (!left.empty()) return tap(left.front()->view());
  }
  if (bar->showsBackButton()) return tap(std::shared_ptr<View>(bar->backButton()));
  return Outcome::failure("the top screen has no way back");
}

// Works out the tabs from what can be pressed: the enabled controls in the bar whose centre takes
// a touch, ordered from left to right. Index 0 is the leftmost one; a disabled or covered tab has
// no number.
Outcome selectTab(int index) {
  std::shared_ptr<TabBar> bar;
  for (auto& view : viewsNow())
    if ((bar = std::dynamic_pointer_cast<TabBar>(view))) break;
  if (!bar) return Outcome::failure("no tab bar on screen");
  std::vector<std::pair<double, std::shared_ptr<View>>> buttons;
  auto window = bar->window();
  std::vector<std::shared_ptr<View>> inside, none;
  collect(bar, inside, none);
  // As the walk starts at a tab bar, its views land in the second list, and without this step
  // there would be no buttons.
  inside.insert(inside.end(), none.begin(), none.end());
  for (auto& view : inside) {
    if (!dynamic_cast<Control*>(view.get()) || isDisabledControl(*view) || view == bar) continue;
    Point center = view->convertPointTo(view->bounds().center(), nullptr);
    auto hit = window->hitTest(center);
    if (!hit || !hit->isDescendantOf(*view)) continue;
    buttons.emplace_back(center.x, view);
  }
  std::stable_sort(buttons.begin(), buttons.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (index < 0 || index >= static_cast<int>(buttons.size()))
    return Outcome::failure("the tab bar has " + std::to_string(buttons.size()) + " tabs, no tab " + std::to_string(index));
  return tap(buttons[index].second);
}

// The frontmost paging view decides. A page number it refuses is a failure, and no paging view
// behind it is tried.
Outcome page(int page) {
  for (auto& view : viewsNow()) {
    auto paging = view->paging();
    if (!paging) continue;
    if (!paging->swipeToPage(page))
      return Outcome::failure("the paging view has " + std::to_string(paging->numberOfPages()) + " pages, no page " +
                              std::to_string(page));
    return {};
  }
  return Outcome::failure("no paging view on screen");
}

Outcome pull() { return pullEdge(PullRefresh::Edge::Top, "refresh header"); }

// Since children come before their holders, a list inside a larger scroll view is chosen ahead of
// it.
std::shared_ptr<ScrollView> verticalScrollView() {
  for (auto& view : viewsNow()) {
    auto scrollView = std::dynamic_pointer_cast<ScrollView>(view);
    if (!scrollView || !scrollView->isScrollEnabled() || !scrollView->isVisibleInWindow() || !withinReach(*scrollView))
      continue;
    // Content that fits has nowhere to scroll, so the view is passed over unless it bounces
    // vertically all the same.
    if (scrollView->contentSize().height <= scrollView->bounds().size.height && !scrollView->alwaysBounceVertical())
      continue;
    return scrollView;
  }
  return nullptr;
}

namespace {

// The part of a screen one drag of `scroll TEXT` moves.
constexpr double kScrollStep = 0.75;

// Whether a visible view within reach shows `text` (its text or accessibility label).
bool showsWithinReach(const std::string& text) {
  for (auto& view : viewsNow())
    if ((view->accessibilityLabel() == text || displayedText(*view) == text) && withinReach(*view)) return true;
  return false;
}

}  // namespace

Outcome scroll(double dy) {
  auto scrollView = verticalScrollView();
  if (!scrollView) return Outcome::failure("no scroll view on screen scrolls vertically");
  // The finger moves against the content: scroll(200) drags 200 points up and shows what lies
  // further down.
  scrollView->drag({0, -dy}, false);
  return {};
}

Outcome scroll(const std::string& text) {
  if (text.empty()) return Outcome::failure("nothing to scroll to");
  if (showsWithinReach(text)) return {};
  auto scrollView = verticalScrollView();
  if (!scrollView) return Outcome::failure("no scroll view on screen scrolls vertically");
  // Most of a screen at a time, so that what stood at the bottom stays in view, down to the
  // end, then back up to the top: lists build only the rows in view, so each stop is looked
  // at as it stands.
  for (const double direction : {1.0, -1.0}) {
    for (;;) {
      const double before = scrollView->contentOffset().y;
      // With bounds 400 high each drag is 300 points, so 100 points of the former view stay
      // visible. The sign turns with the direction, down first and then up.
      scrollView->drag({0, -direction * scrollView->bounds().height() * kScrollStep}, false);
      // Settling lets the list build the rows for its new position before they are searched.
      settle();
      if (showsWithinReach(text)) return {};
      // An offset that did not change means this end of the list is reached. On the way down that
      // starts the way up; on the way up it ends the search.
      if (scrollView->contentOffset().y == before) break;
    }
  }
  return Outcome::failure("nothing in the list shows " + quoted(text));
}
Outcome more() { return pullEdge(PullRefresh::Edge::Bottom, "load-more footer"); }

// Takes the first link whose text matches exactly, in the frontmost visible web view that has one.
// Several links with the same text cannot be told apart here.
Outcome link(const std::string& text) {
  for (auto& view : viewsNow()) {
    auto web = std::dynamic_pointer_cast<WebView>(view);
    if (!web || !web->isVisibleInWindow()) continue;
    for (const auto& link : web->links()) {
      if (link.text != text) continue;
      web->tapLink(link.url);
      return {};
    }
  }
  return Outcome::failure("no link showing " + text + " on screen");
}

Outcome notice(const base::Value& payload) {
  Application::shared().openFromRemoteNotification(payload);
  return {};
}

namespace {

// Runs the main loop until no activity of this kind is left. The guard time turns a request that
// gets no answer into a failure the script can report, instead of a wait without end.
Outcome awaitReplies(base::activity::Kind kind) {
  const bool answered = base::RunLoop::main().runUntil([kind] { return !base::activity::any(kind); },
                                                       base::seconds(kReplyGuardSeconds));
  if (answered) return {};
  return Outcome::failure(kind == base::activity::Kind::Reply
                              ? "a request is still unanswered after " + base::text::format("%g", kReplyGuardSeconds) + " s"
                              : "a download is still running after " + base::text::format("%g", kReplyGuardSeconds) + " s");
}

// Moves script time on by at most `seconds`, a step at a time, each step once the replies
// asked for so far have come; stops early once `done` holds.
Outcome runScriptTime(double seconds, const std::function<bool()>& done) {
  auto& loop = base::RunLoop::main();
  auto& clock = base::Clock::current();
  const auto end = clock.now() + base::seconds(seconds);
  for (;;) {
    // Replies come first and the work they queue second; only then is the time looked at. Even a
    // wait of 0 seconds therefore handles what is already due.
    if (auto answered = awaitReplies(base::activity::Kind::Reply); !answered) return answered;
    loop.runPending();
    const auto left = end - clock.now();
    // `done` may be empty, and calling an empty std::function throws, so it is tested first.
    if ((done && done()) || left <= base::Duration::zero()) return {};
    // The last step is cut to what is left: if the step were 0.1 s, a wait of 0.25 s would go 0.1,
    // 0.1, 0.05.
    loop.advance(std::min<base::Duration>(base::seconds(kScriptTimeStep), left));
  }
}

}  // namespace

void setScriptTime(bool on) { scriptTimeOn = on; }
// The switch alone is not enough: script time advances the clock itself, which only a manual clock
// allows.
bool scriptTime() { return scriptTimeOn && manualClock(); }

// Has three forms. Script time waits for answers and then steps the clock; a plain manual clock
// just advances; a real clock waits for outstanding replies and transfers, then runs the loop for
// the time asked. With 0 or less, the last two only handle pending work.
Outcome wait(double seconds) {
  if (Glance::standing()) return refusedUnderGlance("waiting");
  auto& loop = base::RunLoop::main();
  if (scriptTime()) {
    // Transfers are waited for here once, while replies are waited for again before every step.
    if (auto answered = awaitReplies(base::activity::Kind::Transfer); !answered) return answered;
    return runScriptTime(seconds, {});
  }
  if (manualClock()) {
    if (seconds <= 0) {
      loop.runPending();
    } else {
      loop.advance(base::seconds(seconds));
    }
    return {};
  }
  // What the user waits for starts when the replies already asked for have come, however
  // long the machine took to make them.
  for (auto kind : {base::activity::Kind::Reply, base::activity::Kind::Transfer})
    if (auto answered = awaitReplies(kind); !answered) return answered;
  if (seconds <= 0) {
    loop.runPending();
  } else {
    loop.runFor(base::seconds(seconds));
  }
  return {};
}

// Lets the screen come to rest after a change, where wait() passes a given time. `transferSeconds`
// is an upper limit and not a duration: the loop stops early once nothing is busy, and a transfer
// still running at the limit is no failure.
Outcome settle(double transferSeconds) {
  if (Glance::standing()) return refusedUnderGlance("settling");
  auto& loop = base::RunLoop::main();
  if (scriptTime()) {
    // A file streaming in has its moment of real time; what the clock drives, its own.
    if (auto answered = awaitReplies(base::activity::Kind::Reply); !answered) return answered;
    loop.runUntil([] { return !base::activity::any(base::activity::Kind::Transfer); }, base::seconds(transferSeconds));
    return runScriptTime(transferSeconds, [] { return !Application::shared().isBusy(); });
  }
  if (manualClock()) {
    // On a plain manual clock only the work already due runs, and time stands still; a script that
    // wants animations to finish has to wait for them.
    loop.runPending();
    return {};
  }
  // A missing reply does not end the settling: the loop still runs until the application is idle
  // or the limit is reached, and the failure is handed back at the end.
  auto answered = awaitReplies(base::activity::Kind::Reply);
  loop.runUntil([] { return !Application::shared().isBusy(); }, base::seconds(transferSeconds));
  loop.runPending();
  return answered;
}

}  // namespace ui::automation
