/*
 * Draws wheels of rows as ordinary subviews placed around the selected row of each. Setting a data
 * source or delegate marks the data as stale, and ensureLoaded() fetches the counts when a query
 * or layout pass next needs them. Layout then asks the delegate for widths, heights and row views,
 * and keeps those views per component to offer them again in the next pass. A touch is turned into
 * a row with the same widths and heights, and spinToRow() selects it and tells the delegate.
 */
#include "ui/PickerView.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "ui/InspectorLine.h"
#include "ui/Label.h"
#include "ui/PickerViewDataSource.h"
#include "ui/PickerViewDelegate.h"
#include "ui/Touch.h"

namespace ui {

std::shared_ptr<PickerView> PickerView::create(Rect frame) { return std::make_shared<PickerView>(frame); }

PickerView::PickerView(Rect frame) : View(frame) { setBackgroundColor(Color::whiteColor()); }

PickerView::~PickerView() = default;

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
  loaded_ = false;
  setNeedsLayout();
}

void PickerView::setDelegate(std::weak_ptr<PickerViewDelegate> delegate) {
  delegate_ = std::move(delegate);
  loaded_ = false;
  setNeedsLayout();
}

// Fetches the row count of one wheel again and drops its views, which the next layout rebuilds.
// The index is not checked here, so callers must pass one within components_.
void PickerView::loadComponent(int component) {
  auto ds = dataSource_.lock();
  Component& c = components_[component];
  int rows = ds ? ds->numberOfRowsInComponent(*this, component) : 0;
  if (rows < 0) {
    base::logError() << "picker view: the data source gave " << rows << " rows in component " << component
                     << "; using 0";
    rows = 0;
  }
  c.rows = rows;
  // The selection survives a reload if its row still exists: row 9 with 5 rows left becomes row 4.
  c.selected = rows == 0 ? 0 : std::clamp(c.selected, 0, rows - 1);
  for (auto& [row, view] : c.shown) view->removeFromSuperview();
  c.shown.clear();
  setNeedsLayout();
}

void PickerView::reloadAllComponents() {
  // Set before the data source is asked, so that a query it makes back to the picker does not
  // start the load again.
  loaded_ = true;
  auto ds = dataSource_.lock();
  int count = ds ? ds->numberOfComponentsInPickerView(*this) : 0;
  if (count < 0) {
    base::logError() << "picker view: the data source gave " << count << " components; using 0";
    count = 0;
  }
  // The views come off before the resize, because wheels cut off by it lose their maps and nothing
  // would then take their views down.
  for (auto& c : components_)
    for (auto& [row, view] : c.shown) view->removeFromSuperview();
  components_.resize(count);
  for (int k = 0; k < count; ++k) loadComponent(k);
}

void PickerView::reloadComponent(int component) {
  ensureLoaded();
  if (component < 0 || component >= static_cast<int>(components_.size())) return;
  loadComponent(component);
}

void PickerView::ensureLoaded() {
  if (!loaded_) reloadAllComponents();
}

int PickerView::numberOfComponents() {
  ensureLoaded();
  return static_cast<int>(components_.size());
}

int PickerView::numberOfRowsInComponent(int component) {
  ensureLoaded();
  return component >= 0 && component < static_cast<int>(components_.size()) ? components_[component].rows : 0;
}

double PickerView::rowHeightForComponent(int component) {
  auto d = delegate_.lock();
  double height = kDefaultRowHeight;
  if (d) height = d->rowHeightForComponent(*this, component).value_or(height);
  // A height of zero or less falls back to the default, as touchesEnded() divides by the result.
  return height > 0 ? height : kDefaultRowHeight;
}

int PickerView::selectedRowInComponent(int component) {
  ensureLoaded();
  if (component < 0 || component >= static_cast<int>(components_.size())) return -1;
  // An empty wheel stores 0 as its selection, so the row count has to tell it apart from a real
  // row 0.
  return components_[component].rows == 0 ? -1 : components_[component].selected;
}

void PickerView::selectRow(int row, int component, bool) {
  ensureLoaded();
  if (component < 0 || component >= static_cast<int>(components_.size()) || row < 0 ||
      row >= components_[component].rows) {
    base::logError() << "picker view: no row " << row << " in component " << component;
    return;
  }
  components_[component].selected = row;
  setNeedsLayout();
}

bool PickerView::spinToRow(int row, int component) {
  ensureLoaded();
  if (component < 0 || component >= static_cast<int>(components_.size()) || row < 0 ||
      row >= components_[component].rows)
    return false;
  // Keeps the picker alive should the delegate let go of it while handling the choice.
  auto keep = weak_from_this().lock();
  selectRow(row, component);
  if (auto d = delegate_.lock()) d->didSelectRow(*this, row, component);
  return true;
}

std::shared_ptr<View> PickerView::viewForRow(int row, int component) {
  // Brings the shown rows up to date with the latest selection before looking one up.
  layoutIfNeeded();
  if (component < 0 || component >= static_cast<int>(components_.size())) return nullptr;
  auto& shown = components_[component].shown;
  auto it = shown.find(row);
  return it == shown.end() ? nullptr : it->second;
}

// Gives wheels the positive widths the delegate names and splits the rest evenly among the others.
// In a picker 320 wide, one wheel of 100 leaves 110 for each of two free ones; if the named widths
// already fill the picker, the free ones get 0.
std::vector<double> PickerView::componentWidths() {
  std::vector<double> widths(components_.size(), 0);
  auto d = delegate_.lock();
  double fixed = 0;
  int free = 0;
  for (std::size_t k = 0; k < components_.size(); ++k) {
    std::optional<double> given;
    if (d) given = d->widthForComponent(*this, static_cast<int>(k));
    if (given && *given > 0) {
      widths[k] = *given;
      fixed += *given;
    } else {
      // Marks a free wheel until the share is known.
      widths[k] = -1;
      ++free;
    }
  }
  double share = free > 0 ? std::max(0.0, bounds().width() - fixed) / free : 0;
  for (auto& w : widths)
    if (w < 0) w = share;
  return widths;
}

std::string PickerView::titleForRow(int row, int component) const {
  auto d = delegate_.lock();
  std::optional<std::string> title;
  if (d) title = d->titleForRow(const_cast<PickerView&>(*this), row, component);
  return title.value_or("?");
}

void PickerView::layoutSubviews() {
  ensureLoaded();
  auto keep = weak_from_this().lock();
  auto d = delegate_.lock();
  auto widths = componentWidths();
  double x = 0, middle = bounds().height() / 2;
  for (int k = 0; k < static_cast<int>(components_.size()); ++k) {
    Component& c = components_[k];
    double rowHeight = rowHeightForComponent(k);
    // Cuts the range at both ends of the wheel: row 1 of 10 shows rows 0 to 4. An empty wheel
    // gives a last row of -1, so the loop does not run.
    int first = std::max(0, c.selected - kRowsAround), last = std::min(c.rows - 1, c.selected + kRowsAround);
    // Rows still in range are taken out of the old map one by one; what remains at the end has
    // scrolled out of sight and is removed.
    auto old = std::move(c.shown);
    c.shown.clear();
    for (int row = first; row <= last; ++row) {
      std::shared_ptr<View> previous;
      if (auto it = old.find(row); it != old.end()) {
        previous = it->second;
        old.erase(it);
      }
      std::shared_ptr<View> view = d ? d->viewForRow(*this, row, k, previous) : nullptr;
      if (!view) {
        // With no view from the delegate the row shows its title. A label it had before is used
        // again, and a view of another kind is taken down first.
        auto label = std::dynamic_pointer_cast<Label>(previous);
        if (!label) {
          if (previous) previous->removeFromSuperview();
          label = Label::create();
          label->setFont(Font::systemFont(20));
          label->setTextAlignment(TextAlignment::Center);
        }
        label->setText(titleForRow(row, k));
        view = label;
      } else if (previous && previous != view) {
        previous->removeFromSuperview();
      }
      // The selected row is centred and the others stack from it. In a height of 216 with rows of
      // 32, the selected row starts at 92 and the next at 124.
      view->setFrame({x, middle - rowHeight / 2 + (row - c.selected) * rowHeight, widths[k], rowHeight});
      if (view->superview().get() != this) addSubview(view);
      c.shown[row] = view;
    }
    for (auto& [row, view] : old) view->removeFromSuperview();
    x += widths[k];
  }
}

void PickerView::touchesEnded(const Touch& touch) {
  Point p = touch.locationIn(this);
  auto widths = componentWidths();
  double x = 0;
  for (int k = 0; k < static_cast<int>(widths.size()); ++k) {
    if (p.x >= x && p.x < x + widths[k]) {
      double rowHeight = rowHeightForComponent(k);
      // Counts rows from the top of the middle one. With that top at 92 and rows of 32, a touch at
      // 130 gives 1 and one at 80 gives -1; floor matters here, as plain truncation would turn the
      // second into 0.
      int steps = static_cast<int>(std::floor((p.y - (bounds().height() / 2 - rowHeight / 2)) / rowHeight));
      // A touch beyond the first or last row is turned down by spinToRow(). One on the middle row
      // gives 0 steps and still tells the delegate.
      spinToRow(components_[k].selected + steps, k);
      return;
    }
    x += widths[k];
  }
}

// Joins the selected titles with bars, as in "[3|May]"; a wheel without rows adds an empty entry.
void PickerView::inspect(InspectorLine& line) const {
  std::string list = "[";
  for (std::size_t k = 0; k < components_.size(); ++k) {
    if (k) list += "|";
    const Component& c = components_[k];
    list += c.rows == 0 ? "" : titleForRow(c.selected, static_cast<int>(k));
  }
  line.value("selected", list + "]");
}

}  // namespace ui
