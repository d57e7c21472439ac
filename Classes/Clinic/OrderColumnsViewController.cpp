/*
 * Builds a tab bar over side-by-side lists and keeps the two in step. A subclass first calls
 * buildScreen, which makes the bar and the scroll view, and then showColumns, which fills both
 * from one vector of columns. Index i means the same column in columnArray_, buttons_ and lists_,
 * and also gives the button's tag and the list's horizontal place. A tap and a finished swipe each
 * work out such an index and meet in showColumn, which sets columnName_, the marked button and the
 * list to refresh.
 */
#include "Clinic/OrderColumnsViewController.h"

#include <algorithm>
#include <cmath>

#include "Clinic/CallDoctorTableView.h"
#include "Clinic/ClinicKeys.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/ReservationPlusTableView.h"
#include "Tool/ColumnLimit.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

namespace {

constexpr double kSeparatorHeight = 32;
constexpr double kSettingSide = 30;

ui::Color lineColor() { return ui::Color::rgb255(232, 232, 232); }

}  // namespace

// Has to run before showColumns, which adds its views to the columnView_ and bottomScrollView_
// made here. The bar takes the top 45 points and the scroll view the rest of the height.
template <typename List>
void OrderColumnsViewController<List>::buildScreen(const std::string& title) {
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  view()->setBackgroundColor(ui::Color::whiteColor());
  setTitle(title);
  auto self = selfAs<OrderColumnsViewController>();
  auto settings = ui::Button::create(ui::Button::Type::Custom, {0, 0, kSettingSide, kSettingSide});
  settings->setBackgroundImage(ui::Image::named(ClinicTexts::Orders::kSettingImage));
  settings->addTarget(self, &OrderColumnsViewController::openSettings, ui::Control::TouchDown);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(settings));

  const double width = view()->bounds().width();
  columnView_ = ui::View::create({0, 0, width, kBarHeight});
  columnView_->setBackgroundColor(ui::Color::whiteColor());
  view()->addSubview(columnView_);
  bottomScrollView_ = ui::ScrollView::create({0, kBarHeight, width, view()->bounds().height() - kBarHeight});
  bottomScrollView_->setPagingEnabled(true);
  bottomScrollView_->setShowsHorizontalScrollIndicator(false);
  bottomScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self));
  view()->addSubview(bottomScrollView_);
}

// The first id is copied before the move, which gives the vector's contents away. The limit is
// applied before anything is built because the bar and the lists both take their count from
// columnArray_. Meant for one call: buttons, separators and lists are appended, and nothing here
// removes earlier ones.
template <typename List>
void OrderColumnsViewController<List>::showColumns(std::vector<ReservationPlusColumnModel> columns) {
  if (!columns.empty()) columnName_ = columns.front().columnId;
  columnArray_ = std::move(columns);
  ColumnLimit::keepShown(columnArray_, "order columns");
  buildColumnBar();
  buildLists();
}

// Shares the screen width equally. With 375 points and 3 columns a step is 125: the buttons start
// at 0, 125 and 250, each 124 wide, and the separators stand at 125 and 250, 6.5 points down. The
// last separator is hidden, since it would fall on the screen's edge. With no columns the loop
// never runs, so nothing is divided by zero.
template <typename List>
void OrderColumnsViewController<List>::buildColumnBar() {
  const int n = static_cast<int>(columnArray_.size());
  const double width = ui::Screen::main().bounds().width();
  auto self = selfAs<OrderColumnsViewController>();
  for (int i = 0; i < n; ++i) {
    const double step = width / n;
    auto button = ui::Button::create(ui::Button::Type::Custom, {i * step, 0, step - 1, kBarHeight});
    button->setTag(ClinicKeys::kFirstColumnButton + i);
    button->setTitle(columnArray_[static_cast<std::size_t>(i)].columnName);
    button->setTitleColor(ui::Color::rgb255(102, 102, 102));
    button->setTitleColor(ui::Color::rgb255(13, 196, 205), ui::Control::Selected);
    button->titleLabel()->setFont(ui::Font::systemFont(13));
    button->setSelected(i == 0);
    button->addTarget(self, &OrderColumnsViewController::selectColumnButton, ui::Control::TouchUpInside);
    columnView_->addSubview(button);
    buttons_.push_back(button);
    auto separator = ui::View::create({(i + 1) * step, (kBarHeight - kSeparatorHeight) / 2, 1, kSeparatorHeight});
    separator->setBackgroundColor(lineColor());
    separator->setHidden(i == n - 1);
    columnView_->addSubview(separator);
  }
  auto bottom = ui::View::create({0, kBarHeight - 1, columnView_->bounds().width(), 1});
  bottom->setBackgroundColor(lineColor());
  columnView_->addSubview(bottom);
}

// List i sits i screen widths to the right, so 3 columns on a 375-point screen make 1125 points of
// content. The content height of 0 leaves nothing to scroll vertically here; the lists scroll
// their own rows.
template <typename List>
void OrderColumnsViewController<List>::buildLists() {
  const int n = static_cast<int>(columnArray_.size());
  const ui::Size screen = ui::Screen::main().bounds().size;
  bottomScrollView_->setContentSize({n * screen.width, 0});
  for (int i = 0; i < n; ++i) {
    auto list = List::create({i * screen.width, 0, screen.width, screen.height - kListInset},
                             columnArray_[static_cast<std::size_t>(i)].columnId);
    bottomScrollView_->addSubview(list);
    lists_.push_back(list);
  }
  if (!lists_.empty()) lists_.front()->getHomeColumnAllData(columnArray_.front().columnId);
}

template <typename List>
std::shared_ptr<List> OrderColumnsViewController<List>::list(int index) const {
  if (index < 0 || index >= static_cast<int>(lists_.size())) return nullptr;
  return lists_[static_cast<std::size_t>(index)];
}

template <typename List>
void OrderColumnsViewController<List>::selectColumnButton(ui::Button& button) {
  const int index = button.tag() - ClinicKeys::kFirstColumnButton;
  if (index < 0 || index >= static_cast<int>(columnArray_.size())) return;
  // The offset is the inverse of the division in scrollViewDidEndDecelerating: index 2 at width
  // 375 goes to 750, where list 2 was placed.
  bottomScrollView_->setContentOffset({index * ui::Screen::main().bounds().width(), 0}, true);
  showColumn(index);
}

template <typename List>
void OrderColumnsViewController<List>::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  const double width = ui::Screen::main().bounds().width();
  const int n = static_cast<int>(columnArray_.size());
  if (n == 0 || width <= 0) return;
  // Offset 750 at width 375 gives column 2. A pull beyond either end is brought back into range:
  // -20 truncates to 0, and with 3 columns 1200 gives 3, which becomes 2. The check above keeps
  // the upper bound n - 1 from falling below 0, which std::clamp does not allow.
  const int index = std::clamp(static_cast<int>(std::trunc(scrollView.contentOffset().x / width)), 0, n - 1);
  showColumn(index);
}

// The index must be valid for columnArray_, which both callers make sure of. It is not compared
// with the column shown before, so arriving at the same column refreshes it too.
template <typename List>
void OrderColumnsViewController<List>::showColumn(int index) {
  columnName_ = columnArray_[static_cast<std::size_t>(index)].columnId;
  // Only the bar's own buttons carry the mark, however many columns there are.
  for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setSelected(static_cast<int>(i) == index);
  if (auto shown = list(index)) shown->tableHeaderBeginRefresh();
}

template <typename List>
void OrderColumnsViewController<List>::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // A layout pass may come before buildScreen. The scroll view is the later of the two views made
  // there, so once it exists columnView_ does too.
  if (!bottomScrollView_) return;
  const ui::Rect bounds = view()->bounds();
  columnView_->setFrame({0, 0, bounds.width(), kBarHeight});
  bottomScrollView_->setFrame({0, kBarHeight, bounds.width(), std::max(0.0, bounds.height() - kBarHeight)});
}

// The template's bodies are in this source file, so other sources can link only against the list
// types instantiated here. A screen over another list type needs its own line.
template class OrderColumnsViewController<ReservationPlusTableView>;
template class OrderColumnsViewController<CallDoctorTableView>;
