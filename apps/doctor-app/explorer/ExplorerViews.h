#pragma once
// What the explorer reads of the views on screen: which take a finger's tap or hold, which are
// rows and of what kind, what they show, and whether the console's words reach them.

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ui {
class View;
class ViewController;
}  // namespace ui

namespace explorer_views {

// Whether a console line can name the text: a line loses the white space around its words and
// ends at a line break, so a text with either cannot be named.
bool nameable(const std::string& text);
bool holdsLongPress(const ui::View& view);
// Whether a swipe left on the row shows a delete button.
bool offersDelete(const ui::View& row);
// The refresh header of the list a finger reaches, if it has one.
bool pullable();
bool isRow(const ui::View& view);
// A view a finger acts on by itself: a control, a row, or a view with a tap recogniser. Text
// inputs take typing, not taps.
bool takesTaps(const ui::View& view);
// The view a touch on `view` acts on: itself or the nearest view holding it that takes taps.
std::shared_ptr<ui::View> owner(std::shared_ptr<ui::View> view);
bool insideTabBar(const ui::View& view);
std::shared_ptr<ui::View> enclosingRow(const ui::View& view);
std::shared_ptr<ui::View> enclosingRowOrSelf(const std::shared_ptr<ui::View>& view);
// What answers a long press where a finger holding `view` lands: the nearest view holding it
// that has a long press recogniser.
std::shared_ptr<ui::View> holder(std::shared_ptr<ui::View> view);
// Texts and pictures a view shows, and those of the views it holds that take no taps of
// their own, in the order of the tree.
void gatherShown(ui::View& view, bool top, std::vector<std::string>& texts, std::vector<std::string>& pictures);
// The texts shown around a text input, as a reader takes in what it asks for: those of the view
// holding it and of the one holding that (a panel's title above its box), their controls aside.
std::vector<std::string> wordsAround(const ui::View& input);
// Every text a row shows, its buttons' included: what it looks like to a reader; with `depth`,
// those of the views no deeper than that below it.
void gatherRowTexts(ui::View& view, std::vector<std::string>& texts, int depth = -1);
// Where a table's row stands in it: the row's kind, then "section.row"; "" for a row of
// another kind.
std::string placeInTable(ui::View& row, const std::string& rowClass);
// Where a control stands in its row, whatever it says: the row's class, its class and its place
// among the row's views that take taps.
std::string placeInRow(const ui::View& control, ui::View& row);
// What kind of row a row is: its class and the controls it holds, each by its class and its
// picture, or its title where that holds no figure (a count differs from row to row).
std::string rowKind(ui::View& row);
// Whether a touch at the view's centre lands on something outside its branch.
bool coveredAtCentre(ui::View& view);
// Every controller alive under the window's root: stacks, tabs, children and what they present.
void gatherControllers(const std::shared_ptr<ui::ViewController>& controller, std::set<const ui::ViewController*>& out);
// The tab selected in the frontmost tab shell, -1 without one.
int selectedTab();
// The text "tap" is given to reach `view`, checked against what the console would tap.
bool reaches(const std::string& target, const std::shared_ptr<ui::View>& view);
// The same for "tap TARGET in ROW".
bool reachesInRow(const std::string& target, const std::string& row, const std::shared_ptr<ui::View>& view);

}  // namespace explorer_views
