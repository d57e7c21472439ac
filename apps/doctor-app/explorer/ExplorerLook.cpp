// What the explorer finds on the screen before each step: what a finger can tap, hold or swipe
// there, frontmost first and in reading order; the list dragged through to its end, and the
// rows each load brought, so that a row a later load brings again is told.

#include <algorithm>
#include <functional>
#include <tuple>

#include "Account/DoctorInfo.h"
#include "explorer/Explorer.h"
#include "explorer/ExplorerViews.h"
#include "explorer/ScreenFaults.h"
#include "ui/Automation.h"
#include "ui/AutomationScroll.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/Inspector.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/WebView.h"
#include "ui/Window.h"

namespace automation = ui::automation;
using namespace explorer_views;

namespace {

// Drags down a list (each three quarters of it) before its end is taken as reached.
constexpr int kMaxDrags = 40;
// How much of a list one drag moves: what stood at the bottom stays in view.
constexpr double kDragPart = 0.75;
// How deep in a row its record's own texts stand (the row, its content view, the texts): deeper,
// an answer nested in it (a reply under a comment).
constexpr int kRecordDepth = 2;

}  // namespace

const Explorer::Candidate* Explorer::Look::find(const std::string& key) const {
  const auto found = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) { return c.key == key; });
  return found == candidates.end() ? nullptr : &*found;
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
  // The doctor's own records (his comments, his posts): those that show his name, or a text the
  // walk typed (his anonymous ones too), in the row itself, not in the answers nested in it (his
  // reply under another's comment leaves the comment another's); and a control that names him
  // ("对王示例回复": an answer to himself).
  const std::string ownName = DoctorInfo::doctorInfo().realname;
  auto ownText = [&](const std::string& text) {
    return (!ownName.empty() && text == ownName) || (!text.empty() && ownMarks_.count(markOf(text)));
  };
  // What an input in the row holds is being written, no record's: the sample typed into a
  // comment box makes no row the doctor's.
  std::function<bool(ui::View&, int)> showsOwnBelow = [&](ui::View& view, int depth) {
    if (view.textInput() || view.isHidden() || view.alpha() < 0.01) return false;
    std::vector<std::string> shown;
    gatherRowTexts(view, shown, 0);
    if (std::any_of(shown.begin(), shown.end(), ownText)) return true;
    if (depth == 0) return false;
    const auto children = view.subviews();
    return std::any_of(children.begin(), children.end(), [&](const auto& child) { return showsOwnBelow(*child, depth - 1); });
  };
  auto showsOwn = [&](ui::View& row) { return showsOwnBelow(row, kRecordDepth); };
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
      candidate.key = candidate.rowClass + "|row|" + exploration::joined(shown, " | ");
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
    if (isRow(*view) || row)
      candidate.own = showsOwn(row ? *row : *view) || (!ownName.empty() && label.find(ownName) != std::string::npos);
    if (!known.insert(candidate.key).second) {
      // A control of a row stands for its kind in every row: it is tried on the first record in
      // reading order, another's before the doctor's own (the service refuses an answer to oneself).
      auto kept = std::find_if(inRows.begin(), inRows.end(), [&](const Candidate& c) { return c.key == candidate.key; });
      if (row && kept != inRows.end() && std::tie(candidate.own, candidate.at) < std::tie(kept->own, kept->at))
        *kept = std::move(candidate);
      continue;
    }
    (isRow(*view) ? rows : row ? inRows : controls).push_back(std::move(candidate));
  }
  for (const auto& input : automation::textInputs())
    if (automation::withinReach(*input) && automation::tappable(input)) out.inputs.insert(input.get());
  links(kind, known, rows);
  holds(kind, gestures);
  // In reading order, as a user's eye goes: down the screen, left to right, others' records
  // before the doctor's own. A record is opened before what its row offers to do with it
  // (accept a request, delete it), which may take the row away.
  for (auto* group : {&controls, &rows, &inRows, &gestures}) {
    std::stable_sort(group->begin(), group->end(), [](const Candidate& a, const Candidate& b) {
      return std::tie(a.own, a.at) < std::tie(b.own, b.at);
    });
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
  for (auto& candidate : look(kind).candidates) {
    auto known = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) { return c.key == candidate.key; });
    if (known == candidates.end())
      candidates.push_back(std::move(candidate));
    else if (known->own && !candidate.own)
      // A control of a row met again further down, on another's record: tried there, not on the
      // doctor's own.
      *known = std::move(candidate);
  }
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
      list.rows[{path->section, path->row}] = {exploration::joined(texts, " | "), load};
    }
  }
}

void Explorer::checkRows(const std::string& kind, const std::vector<std::string>& scrolls) {
  // A row that one load brought twice is the reply's own (a contact with two numbers); a row
  // that a later load brings again is listed twice. The walk's own records are no such row: it
  // wrote the same words more than once (a comment sent by each of a form's sends).
  auto ownRecord = [&](const std::string& text) {
    for (std::size_t from = 0; from <= text.size();) {
      const std::size_t end = std::min(text.find(" | ", from), text.size());
      if (ownMarks_.count(markOf(text.substr(from, end - from)))) return true;
      from = end + 3;
    }
    return false;
  };
  for (const auto& [table, list] : rows_) {
    std::map<std::pair<int, std::string>, std::pair<int, int>> seen;  // first row and its load
    for (const auto& [path, row] : list.rows) {
      const auto& [text, load] = row;
      if (text.empty() || ownRecord(text)) continue;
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
    const Candidate* found = now.find(candidate.key);
    // Another's record is met on another's, never on the doctor's own of its kind.
    if (!found || (found->own && !candidate.own)) return false;
    candidate.command = found->command;
    candidate.view = found->view;
    return true;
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
