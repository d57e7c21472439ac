/*
 * Answers the explorer's questions about the live view tree: which view takes a tap, what words
 * stand around it, how to name a row or control, and whether a name leads back to its view.
 * takesTaps is the base of most of it: owner climbs to the nearest view that passes it,
 * gatherShown stops at such views, and placeInRow and rowKind list them. reaches and reachesInRow
 * then check a name by resolving it and comparing the owner. The functions keep no state, so an
 * answer holds only while the tree stays as it is.
 */
#include "explorer/ExplorerViews.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "base/Text.h"
#include "ui/Automation.h"
#include "ui/CollectionViewCell.h"
#include "ui/Control.h"
#include "ui/Inspector.h"
#include "ui/InspectorLine.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/PullRefresh.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextInput.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace automation = ui::automation;

namespace explorer_views {

bool nameable(const std::string& text) {
  return base::text::trimmingWhitespace(text) == text && text.find_first_of("\r\n") == std::string::npos;
}

bool holdsLongPress(const ui::View& view) {
  for (const auto& recognizer : view.gestureRecognizers())
    if (recognizer->isEnabled() && dynamic_cast<const ui::LongPressGestureRecognizer*>(recognizer.get())) return true;
  return false;
}

bool offersDelete(const ui::View& row) {
  std::shared_ptr<ui::TableView> table;
  // Stops at the nearest table, the one whose index path and data source apply to this cell.
  for (auto up = row.superview(); up && !table; up = up->superview()) table = std::dynamic_pointer_cast<ui::TableView>(up);
  auto cell = dynamic_cast<const ui::TableViewCell*>(&row);
  if (!table || !cell) return false;
  auto path = table->indexPathForCell(*cell);
  auto source = table->dataSource();
  if (!path || !source || table->isEditing() || !source->canEditRowAtIndexPath(*table, *path)) return false;
  auto delegate = table->tableDelegate();
  // Without a delegate an editable row counts as deletable; with one, its editing style decides.
  return !delegate || delegate->editingStyleForRowAtIndexPath(*table, *path) == ui::TableViewCell::EditingStyle::Delete;
}

bool pullable() {
  for (auto& view : automation::frontToBack()) {
    auto refresh = view->pullRefresh();
    if (!refresh || refresh->pullEdge() != ui::PullRefresh::Edge::Top) continue;
    // The refresh view's superview is taken as its list, and a list out of reach is passed over. A
    // refresh view with no superview counts as pullable.
    if (auto list = view->superview(); list && !automation::withinReach(*list)) continue;
    return true;
  }
  return false;
}

bool isRow(const ui::View& view) {
  return dynamic_cast<const ui::TableViewCell*>(&view) || dynamic_cast<const ui::CollectionViewCell*>(&view);
}

bool takesTaps(const ui::View& view) {
  // Comes first so that a text input is never a tap target, even if it is a control or has a tap
  // recognizer. owner therefore tests for inputs separately.
  if (const_cast<ui::View&>(view).textInput()) return false;
  if (dynamic_cast<const ui::Control*>(&view) || isRow(view)) return true;
  for (const auto& recognizer : view.gestureRecognizers())
    if (recognizer->isEnabled() && dynamic_cast<const ui::TapGestureRecognizer*>(recognizer.get())) return true;
  return false;
}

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

std::shared_ptr<ui::View> holder(std::shared_ptr<ui::View> view) {
  for (; view; view = view->superview())
    if (holdsLongPress(*view)) return view;
  return nullptr;
}

// A nested view that takes taps is skipped with all below it, since its words belong to it and not
// to the surroundings. `top` exempts the starting view, so a control can be asked for its own
// words. A view's label and text are both added, even when equal.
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

std::vector<std::string> wordsAround(const ui::View& input) {
  std::vector<std::string> texts, pictures;
  // Starts two levels up where there are two, to take in a caption beside the input's direct
  // container; otherwise one level up.
  auto holder = input.superview();
  if (holder && holder->superview()) holder = holder->superview();
  if (holder) gatherShown(*holder, true, texts, pictures);
  return texts;
}

// Unlike gatherShown this goes into controls as well and leaves out accessibility labels. A depth
// of 0 reads the view alone.
void gatherRowTexts(ui::View& view, std::vector<std::string>& texts, int depth) {
  if (view.isHidden() || view.alpha() < 0.01) return;
  ui::InspectorLine line;
  view.inspect(line);
  if (line.hasText() && !line.textValue().empty()) texts.push_back(line.textValue());
  if (depth == 0) return;
  const auto children = view.subviews();
  for (const auto& child : children) gatherRowTexts(*child, texts, depth - 1);
}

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

// Numbers the row's tap takers from 0, parents before children, without the row itself. Hidden
// ones are counted too, so hiding a sibling does not shift the numbers. The second of them might
// give "NoteCell>Button#1"; a control not found below the row gives "#-1".
std::string placeInRow(const ui::View& control, ui::View& row) {
  int place = 0, at = -1;
  std::function<void(ui::View&)> walk = [&](ui::View& view) {
    if (&view != &row && takesTaps(view)) {
      if (&view == &control) at = place;
      ++place;
    }
    const auto children = view.subviews();
    for (const auto& child : children) walk(*child);
  };
  walk(row);
  return ui::Inspector::className(row) + ">" + ui::Inspector::className(control) + "#" + std::to_string(at);
}

// The set sorts and merges equal names, so rows with the same sorts of control share a kind
// whatever their number or order. The first picture names a control ahead of its text, and a text
// with a digit is left out, so that a changing count does not make a new kind.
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

bool coveredAtCentre(ui::View& view) {
  auto window = view.window();
  if (!window) return false;
  auto hit = window->hitTest(view.convertPointTo(view.bounds().center(), nullptr));
  // A hit inside the view or on one of its ancestors is not a cover; only a view from another
  // branch is.
  return hit && !hit->isDescendantOf(view) && !view.isDescendantOf(*hit);
}


void gatherControllers(const std::shared_ptr<ui::ViewController>& controller, std::set<const ui::ViewController*>& out) {
  // The insertion doubles as the visited mark: a controller reached both as a child and as
  // presented is walked once, and a cycle ends. The pointers do not own the controllers.
  if (!controller || !out.insert(controller.get()).second) return;
  for (const auto& child : controller->childViewControllers()) gatherControllers(child, out);
  gatherControllers(controller->presentedViewController(), out);
}

int selectedTab() {
  auto tabs = automation::topTabBarController();
  return tabs ? tabs->selectedIndex() : -1;
}

// Finding the text is not enough: where two views share it, the name serves only the one the
// search resolves to.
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

}  // namespace explorer_views
