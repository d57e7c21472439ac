/*
 * Builds a fixed page: a coloured band at the top and, below it, a grouped table with one row in
 * each section. The section index alone decides what a row is, and the cell and height callbacks
 * both test it against kPhotoSection. No data is held, so the table's content does not change
 * while the page is open.
 */
#include "Mine/OtherStationController.h"

#include <algorithm>

#include "Mine/MineTexts.h"
#include "Mine/OtherStationCell.h"
#include "Mine/StationCell.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {
constexpr int kSections = 4;
// Zero-based, so this is the last of the four sections; a change to kSections has to keep it below
// that count.
constexpr int kPhotoSection = 3;
constexpr double kRowHeight = 60;
constexpr double kHeaderHeight = 35;
// Next to no height, so that the header alone separates one section from the next.
constexpr double kFooterHeight = 0.0001;
constexpr double kInfoHeight = 80;
}  // namespace

void OtherStationController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<OtherStationController>();
  auto root = view();
  const ui::Rect bounds = root->bounds();
  auto info = ui::View::create({0, 0, bounds.width(), kInfoHeight});
  info->setBackgroundColor(ui::Color::rgb255(13, 195, 206));
  root->addSubview(info);
  // The frame is computed here once from the bounds at load time, and a view lower than the band
  // gives a height of 0.
  tbTableView_ = ui::TableView::create({0, kInfoHeight, bounds.width(), std::max(0.0, bounds.height() - kInfoHeight)},
                                       ui::TableView::Style::Grouped);
  // Weak pointers, because the controller owns the table and strong ones back would form a cycle.
  tbTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tbTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  root->addSubview(tbTableView_);
}

int OtherStationController::numberOfSections(ui::TableView&) { return kSections; }
int OtherStationController::numberOfRowsInSection(ui::TableView&, int) { return 1; }

std::shared_ptr<ui::TableViewCell> OtherStationController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& path) {
  if (path.section != kPhotoSection) return StationCell::skillCellWithTableView(table);
  auto cell = OtherStationCell::cellWithTableView(table);
  // Needed for new and reused cells alike, since the constructor leaves the container empty.
  cell->initContainerView();
  return cell;
}

std::optional<double> OtherStationController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  // The photo row takes its height from the cell class, so that it always fits the squares drawn
  // there; this test must match the one in cellForRowAtIndexPath.
  return path.section == kPhotoSection ? OtherStationCell::rowHeight() : kRowHeight;
}

std::optional<double> OtherStationController::heightForHeaderInSection(ui::TableView&, int) { return kHeaderHeight; }
std::optional<double> OtherStationController::heightForFooterInSection(ui::TableView&, int) { return kFooterHeight; }

std::shared_ptr<ui::View> OtherStationController::viewForHeaderInSection(ui::TableView&, int) {
  auto header = ui::View::create({0, 0, ui::Screen::main().bounds().size.width, kHeaderHeight});
  auto title = ui::Label::create();
  title->setFrame({16, 11, 100, 13});
  title->setText(MineTexts::Station::kHonourTitle);
  title->setFont(ui::Font::systemFont(13));
  title->setTextColor(ui::Color::rgb255(0, 255, 255));
  header->addSubview(title);
  return header;
}

// Rows lead nowhere; deselecting just removes the highlight.
void OtherStationController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
}
