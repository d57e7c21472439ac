#pragma once
// Drives the interface as a user would, for the console and the test harness: finds views
// on the key window frontmost first (standing alerts and sheets before everything, tab bars
// after the screens above them), taps, types, answers alerts and sheets, goes back, switches
// tabs, pages and pulls. Every action goes through the same touches and checks a finger
// would: a hidden, disabled, covered or moving view is not tapped, and the outcome says why.

#include <memory>
#include <string>
#include <vector>

#include "base/Value.h"
#include "ui/Geometry.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/TextInputTraits.h"

namespace ui {

class Button;
class DatePicker;
class NavigationController;
class PickerView;
class TabBarController;
class View;
class ViewController;

namespace automation {

struct Outcome {
  bool ok = true;
  std::string error;  // why it failed, for an error line
  explicit operator bool() const { return ok; }
  static Outcome failure(std::string why) { return {false, std::move(why)}; }
};

// Every visible view of the key window, frontmost first; tab bars and what they hold come
// after the other views.
std::vector<std::shared_ptr<View>> frontToBack();

// While a glance stands the screen is only read: the views are laid out and gathered front to
// back once, at the first lookup, and every lookup after it (finding a target, telling whether
// a view can be tapped, the layout checks) reads that one gathering. Glances nest; the
// outermost one ends the gathering. Nothing that moves the screen on (a touch, settling,
// waiting) runs while one stands: it fails and says so.
class Glance {
 public:
  Glance();
  ~Glance();
  Glance(const Glance&) = delete;
  Glance& operator=(const Glance&) = delete;
  static bool standing();
};
// The text a view shows (label text, button title, input text, tab title), or "".
std::string displayedText(View& view);
// The frontmost visible view, not a disabled control, whose text or accessibility label is `text`.
std::shared_ptr<View> findByText(const std::string& text);
std::shared_ptr<View> findByTag(int tag);
// By class name as the inspector prints it.
std::shared_ptr<View> findByClass(const std::string& className);
// The frontmost one showing the resource picture of that name (its image or background):
// the way to a button that has a picture and no title.
std::shared_ptr<View> findByPicture(const std::string& name);
// Whether a finger on the view reaches something that acts on a touch: a control (not one
// whose touches are off), a text input, a table or collection cell, or a view with a tap or
// long-press recogniser; the view itself or one it lies in. A plain label on a bar does not.
bool reactsToTouch(const View& view);
// What a finger aims at for "TEXT", "#TAG", "@Class" or "~picture". For a text or a
// picture, the frontmost visible, enabled view showing it that reacts to a touch, so a
// title in front of a button of the same text does not take the tap. Null, with `why`
// (when given) saying so, when nothing on screen fits. With a `scope`, only views in it.
std::shared_ptr<View> findTarget(const std::string& target, std::string* why, const View* scope = nullptr);
// The target as findTarget gives it inside the innermost table cell that holds a view
// showing `row` (its text or accessibility label), frontmost such row first: rows repeat
// the same buttons.
std::shared_ptr<View> findTargetInRow(const std::string& target, const std::string& row, std::string* why);

// The buttons a finger reaches (on screen, within every view that holds them, first under
// a touch at their centre) that have nothing a screen reader could say: no title, no
// picture and no accessibility label. Frontmost first.
std::vector<std::shared_ptr<View>> unlabelledButtons();
// Whether a button shows something of its own: a title, a picture or a background picture.
bool showsContent(const Button& button);

// What the user sees: the screen presented last (or the window's root), down through the
// selected tab and the top of the stack.
std::shared_ptr<ViewController> topViewController();
// The stack on that way down nearest to the top screen.
std::shared_ptr<NavigationController> topNavigationController();
std::shared_ptr<TabBarController> topTabBarController();

// Whether a finger can tap the view now: on screen, enabled, no alert or sheet in front, not
// moving, and first under a touch at its centre (or, for a view that takes no touch, letting
// it through to what holds it or lies behind it). What tap() checks first.
Outcome tappable(const std::shared_ptr<View>& view);
// Whether the view's centre lies within every view that holds it, as a finger's touch must
// to reach it: a page that a pager has scrolled out of sight is out of reach.
bool withinReach(const View& view);

// A tap (taps = 2: a double tap) at the view's centre; on a view that answers taps itself and
// holds at its centre something that keeps its own (a backdrop and its card), beside that.
Outcome tap(const std::shared_ptr<View>& view, int taps = 1);
// The view findTarget gives; a text that names a button of a standing alert or sheet
// presses it. "TARGET in ROW" (when no view shows the whole text) taps the target inside
// the row findTargetInRow finds.
Outcome tap(const std::string& target);
// Holds a finger on the view for `seconds` (clock time under a manual clock).
Outcome longPress(const std::shared_ptr<View>& view, double seconds);
// A long press, held a second, on the view findTarget gives.
Outcome hold(const std::string& target);
// A finger from `from` to `to` (window coordinates) in `steps` moves over `seconds`.
Outcome drag(Point from, Point to, int steps = 5, double seconds = 0.1);
// A quick stroke of twice a swipe's least length from the view's centre.
Outcome swipe(const std::shared_ptr<View>& view, SwipeGestureRecognizer::Direction direction);
// Swipes left on the table row holding the view findTarget gives, so that the row's
// delete button shows; fails when the row offers none.
Outcome swipeToDelete(const std::string& target);

// Types into the first responder (or the standing alert's input).
Outcome type(const std::string& text);
// The keyboard's return key on the focused input, which asks the input's delegate as a
// typed line break does.
Outcome pressReturn();
// The text inputs of the top screen and of a card laid over it, visible and not covered,
// in reading order.
std::vector<std::shared_ptr<View>> textInputs();
// Focuses the index-th text input and replaces its text as typing would.
Outcome fillField(int index, const std::string& text);
// A finger's tap on the index-th text input: it takes the focus, or its delegate does what
// it does instead (a search bar that opens a search screen of its own).
Outcome touchField(int index);
// What a text input tells the keyboard and shows while empty: what a user reads to know what
// it takes.
struct InputTraits {
  std::string placeholder;
  KeyboardType keyboard = KeyboardType::Default;
  ReturnKeyType returnKey = ReturnKeyType::Default;
  bool secure = false;
  bool multiline = false;
};
InputTraits inputTraits(const View& input);
Outcome pressAlertButton(const std::string& title);
// The visible date pickers and picker views of the top screen, in the order of its view tree:
// the ones spinDatePicker and spinPickerView number.
std::vector<std::shared_ptr<DatePicker>> visibleDatePickers();
std::vector<std::shared_ptr<PickerView>> visiblePickerViews();
// Spins the index-th visible date picker of the top screen (in view-tree order) to the day
// `day` ("YYYY-MM-DD"), keeping its time of day, as a user would: value-changed is sent.
Outcome spinDatePicker(int index, const std::string& day);
// Spins the first column of the index-th visible picker view of the top screen to the row
// titled `title`, as a user would: its delegate hears the selection.
Outcome spinPickerView(int index, const std::string& title);
// The top stack's back action: its left bar button, or the back button.
Outcome back();
// Taps the index-th tab button (left to right) of the frontmost tab bar.
Outcome selectTab(int index);
Outcome page(int page);
Outcome pull();
Outcome more();
// A tap on the link showing `text` in the frontmost web view that has one, through the web
// view's tapLink, so that its delegate decides as for a finger.
Outcome link(const std::string& text);
// A tapped push notice with this payload.
Outcome notice(const base::Value& payload);
// How long settle() and wait() wait for a reply before they give up and say so: a guard
// against a hang, never a measure of speed, so a loaded machine shows what a quiet one does.
inline constexpr double kReplyGuardSeconds = 30;
// Script time: the console runs a script on a manual clock that only settle() and wait()
// move, in short steps, each once every reply already asked for has come. Timers and
// animations then fire at the same points of a script whatever the machine's speed or load.
// Off (tests that move a manual clock themselves), a manual clock only runs what is due.
void setScriptTime(bool on);
bool scriptTime();
// How far script time moves at most before the replies are awaited again.
inline constexpr double kScriptTimeStep = 0.05;
// Lets every request already sent be answered, then runs the loop for `seconds`: real time,
// or clock time under a manual clock. Fails when a request is still unanswered after
// kReplyGuardSeconds.
Outcome wait(double seconds);
// Lets every request already sent be answered (at most kReplyGuardSeconds) and animations,
// transitions and pending taps finish; a file streaming in is given at most `transferSeconds`,
// since it may by design outlast the command. Under a manual clock only runs what is due,
// unless in script time, where the clock moves on until nothing is busy, at most
// `transferSeconds` of it. Fails when a request is still unanswered after the guard.
Outcome settle(double transferSeconds = 3);

}  // namespace automation
}  // namespace ui
