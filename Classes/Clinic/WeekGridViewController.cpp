/*
 * Hosts the weekly grid for pages that supply their own half-day cells. This class makes the
 * collection view, fills the headings and passes half-days on to the subclass hooks for cells and
 * taps. The grid's shape is read through virtual methods too, so a page with another grid
 * overrides those and keeps the rest. Those overrides have to agree with each other, since an
 * index from itemCount is passed to isHalfDay, the names and the sizes.
 */
#include "Clinic/WeekGridViewController.h"

#include "Clinic/ClinicTexts.h"
#include "Clinic/TimeCollectionViewCell.h"
#include "Clinic/WeekGrid.h"
#include "Tool/ScreenButtons.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

void WeekGridViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<WeekGridViewController>();
  auto layout = ui::CollectionViewFlowLayout::create();
  // The four headings take up the full width between them, so any spacing would push the last one
  // onto the next line.
  layout->setMinimumLineSpacing(0);
  layout->setMinimumInteritemSpacing(0);
  timeCollectionView_ = ui::CollectionView::create(view()->bounds(), layout);
  timeCollectionView_->setBackgroundColor(ui::Color::whiteColor());
  timeCollectionView_->registerClass<TimeCollectionViewCell>(TimeCollectionViewCell::kReuseIdentifier);
  // Both cell kinds are registered before the data source is set, because dequeuing a cell needs
  // its identifier to be known.
  registerHalfDayCell(*timeCollectionView_);
  timeCollectionView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(self));
  timeCollectionView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(self));
  view()->addSubview(timeCollectionView_);
}

// Not called from viewDidLoad here; a page that saves calls it itself and overrides RightDown. The
// call through the member pointer is virtual, so the button reaches that override.
void WeekGridViewController::addSaveButton() {
  auto save = ScreenButtons::barPictureButton(ClinicTexts::Times::kSaveImage);
  save->addTarget(selfAs<WeekGridViewController>(), &WeekGridViewController::RightDown, ui::Control::TouchDown);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(save));
}

void WeekGridViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (timeCollectionView_) timeCollectionView_->setFrame(view()->bounds());
}

// The defaults for the grid's shape, passed straight on to the WeekGrid functions.
int WeekGridViewController::itemCount() const { return WeekGrid::kCount; }
bool WeekGridViewController::isHalfDay(int index) const { return WeekGrid::isHalfDay(index); }
std::string WeekGridViewController::heading(int index) const { return WeekGrid::heading(index); }
std::string WeekGridViewController::halfDayName(int index) const { return WeekGrid::halfDayName(index); }
ui::Size WeekGridViewController::itemSize(int index, ui::Size screen) const { return WeekGrid::itemSize(index, screen); }

int WeekGridViewController::numberOfItemsInSection(ui::CollectionView&, int) { return itemCount(); }

std::shared_ptr<ui::CollectionViewCell> WeekGridViewController::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                      const ui::IndexPath& path) {
  const int index = path.item();
  if (!isHalfDay(index)) {
    auto cell = std::dynamic_pointer_cast<TimeCollectionViewCell>(
        view.dequeueReusableCell(TimeCollectionViewCell::kReuseIdentifier, path));
    // Set on each request because cells are reused; the corner gets an empty text, which clears an
    // old heading.
    cell->timeLabel()->setText(heading(index));
    return cell;
  }
  auto cell = halfDayCell(view, path, index);
  // Set here rather than in halfDayCell, so a subclass need not do it, and a reused cell gets the
  // name of its new position.
  cell->setAccessibilityLabel(halfDayName(index));
  return cell;
}

std::optional<ui::Size> WeekGridViewController::sizeForItemAtIndexPath(ui::CollectionView&,
                                                                       ui::CollectionViewFlowLayout&,
                                                                       const ui::IndexPath& path) {
  // Sizes come from the whole screen, not the view's bounds, because WeekGrid::itemSize takes off
  // the height of the bars itself.
  return itemSize(path.item(), ui::Screen::main().bounds().size);
}

void WeekGridViewController::didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) {
  const int index = path.item();
  // Taps on headings stop here, so didSelectHalfDay can rely on getting a half-day index.
  if (isHalfDay(index)) didSelectHalfDay(view, path, index);
}
