/*
 * Draws the shown services as a grid inside one table row and turns taps and long presses into
 * navigation, reordering and the delete state. The cell is data source and delegate of its own
 * collection view, and both read assets_, which the choice model shares with it, so a swap or
 * removal here is seen there too. A long press runs through beginMove, a swap for each tile passed
 * and endMove, with source_, snapshot_ and cover_ carrying its state between the calls. Cells have
 * to come from create(), since the constructor alone connects neither data source nor
 * notifications.
 */
#include "Clinic/ServiceMidTableViewCell.h"

#include <cmath>

#include "Clinic/ClinicTexts.h"
#include "Clinic/ServiceMidCollectionViewCell.h"
#include "Jobs/JobsScreens.h"
#include "News/NewsScreens.h"
#include "References/ReferencesScreens.h"
#include "Tool/CommonTool.h"
#include "base/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Image.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

namespace {

namespace gridTexts = ClinicTexts::Grid;

constexpr double kBaseWidth = 375;
constexpr double kBaseHeight = 94;
constexpr double kLiftedScale = 1.05;
constexpr double kLiftedAlpha = 0.98;
// Fixed offsets that do not scale with the tile: the button ends at 61 + 14 = 75, which still fits
// the 80-point tile of a 320-point screen.
const ui::Rect kSnapshotDeleteFrame{61, 5, 14, 14};

}  // namespace

std::shared_ptr<ServiceMidTableViewCell> ServiceMidTableViewCell::create() {
  auto cell = std::make_shared<ServiceMidTableViewCell>();
  // observe() hands out shared and weak pointers to the cell, which exist only once make_shared
  // has returned, so this cannot move into the constructor.
  cell->observe();
  return cell;
}

ServiceMidTableViewCell::ServiceMidTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  auto layout = ui::CollectionViewFlowLayout::create();
  layout->setItemSize(itemSize(ui::Screen::main().bounds().width()));
  layout->setMinimumInteritemSpacing(0);
  layout->setMinimumLineSpacing(0);
  collectionView_ = ui::CollectionView::create({}, layout);
  collectionView_->setBackgroundColor(ui::Color::whiteColor());
  collectionView_->registerClass<ServiceMidCollectionViewCell>(ServiceMidCollectionViewCell::kReuseIdentifier);
  contentView()->addSubview(collectionView_);
}

ui::Size ServiceMidTableViewCell::itemSize(double width) {
  // Cutting the width down keeps four tiles on a line: 375 gives 93, and 4 × 93 = 372 fits where
  // rounding up to 94 would need 376. On a 320-point screen the height is 320 × 94 / 375 = 80.2,
  // cut to 80.
  const double height = width == kBaseWidth ? kBaseHeight : std::floor(width * kBaseHeight / 750 * 2);
  return {std::floor(width * 0.25), height};
}

void ServiceMidTableViewCell::observe() {
  auto self = selfAs<ServiceMidTableViewCell>();
  collectionView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(self));
  collectionView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(self));
  auto press = ui::LongPressGestureRecognizer::create();
  press->addTarget(self, &ServiceMidTableViewCell::longPress);
  collectionView_->addGestureRecognizer(press);
  // The handlers hold the cell weakly, so the notification centre does not keep it alive; a
  // notification that comes after its end does nothing.
  std::weak_ptr<ServiceMidTableViewCell> weak = self;
  auto& center = base::NotificationCenter::defaultCenter();
  center.addObserver(std::weak_ptr<void>(self), ServiceSelectManage::kReloadCollectionView,
                     [weak](const base::Notification&) {
                       if (auto cell = weak.lock()) cell->reloadCollection();
                     });
  center.addObserver(std::weak_ptr<void>(self), ServiceSelectManage::kDelete, [weak](const base::Notification& note) {
    if (auto cell = weak.lock()) cell->deleteService(note.object);
  });
}

void ServiceMidTableViewCell::setAssets(std::shared_ptr<ServiceSelectManage::List> assets) {
  assets_ = std::move(assets);
  collectionView_->reloadData();
}

void ServiceMidTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  collectionView_->setFrame(contentView()->bounds());
}

void ServiceMidTableViewCell::reloadCollection() {
  assets_ = ServiceSelectManage::sharedContext().allSelectArray();
  collectionView_->reloadData();
}

void ServiceMidTableViewCell::deleteService(const void* service) {
  if (!assets_) return;
  // The notification carries a bare address, which is only compared with the records of the list.
  // The shared pointer that comes back keeps the record alive while it is taken out of the shown
  // list.
  auto found = ServiceSelectManage::find(*assets_, service);
  if (!found) return;
  auto& choice = ServiceSelectManage::sharedContext();
  choice.changeOneArraySelect(found, false);
  assets_ = choice.allSelectArray();
  collectionView_->reloadData();
}

int ServiceMidTableViewCell::numberOfItemsInSection(ui::CollectionView&, int) {
  return assets_ ? static_cast<int>(assets_->size()) : 0;
}

std::shared_ptr<ui::CollectionViewCell> ServiceMidTableViewCell::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                       const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<ServiceMidCollectionViewCell>(
      view.dequeueReusableCell(ServiceMidCollectionViewCell::kReuseIdentifier, path));
  if (cell && assets_ && path.item() < static_cast<int>(assets_->size()))
    cell->initData(assets_->at(static_cast<std::size_t>(path.item())));
  return cell;
}

void ServiceMidTableViewCell::didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<ServiceMidCollectionViewCell>(view.cellForItemAtIndexPath(path));
  // A tap on a tile in its delete state only takes it out of that state; its service opens on the
  // next tap.
  if (cell && cell->isDeleteState()) {
    cell->setDeleteState(false);
    return;
  }
  if (!assets_ || path.item() >= static_cast<int>(assets_->size())) return;
  openService(assets_->at(static_cast<std::size_t>(path.item()))->serviceName);
  // The reload passes the tiles through initData again, which also ends the delete state of any
  // other tile.
  collectionView_->reloadData();
}

void ServiceMidTableViewCell::openService(const std::string& name) {
  std::shared_ptr<ui::ViewController> page;
  if (name == gridTexts::kJobs)
    page = JobsScreens::employment();
  else if (name == gridTexts::kNews)
    page = NewsScreens::consult();
  else if (name == gridTexts::kPharma)
    page = ReferencesScreens::pharma();
  else if (name == gridTexts::kCheckBook)
    page = ReferencesScreens::checkBook();
  else if (name == gridTexts::kClinicGuide)
    page = ReferencesScreens::clinicGuide();
  // A name that matches none of the five services opens nothing.
  if (!page) return;
  auto screen = CommonTool::findNearsetViewController(collectionView_);
  auto navigation = screen ? screen->navigationController() : nullptr;
  if (navigation) navigation->pushViewController(page, true);
}

bool ServiceMidTableViewCell::isLast(const ui::IndexPath& path) const {
  // With an empty list the comparison is against -1, which no item has.
  return assets_ && path.item() == static_cast<int>(assets_->size()) - 1;
}

void ServiceMidTableViewCell::longPress(ui::GestureRecognizer& recognizer) {
  // The finger is measured in the collection view's coordinates because the snapshot is its
  // subview and the tiles' frames and centres use the same ones.
  const ui::Point finger = recognizer.locationInView(collectionView_.get());
  const auto path = collectionView_->indexPathForItemAtPoint(finger);
  switch (recognizer.state()) {
    case ui::GestureRecognizer::State::Began:
      if (path) beginMove(*path, finger);
      return;
    case ui::GestureRecognizer::State::Changed:
      // source_ is set only when the press began over a tile, so a press that began between or
      // below the tiles moves nothing.
      if (!source_) return;
      if (snapshot_) snapshot_->setCenter(finger);
      if (path && !isLast(*path) && *path != *source_ && assets_) {
        // The list changes before the view is told of the move, so that both agree when the view
        // asks for tiles again. source_ then follows the tile: dragged from item 1 to item 2, it
        // becomes 2, and the next swap starts there.
        std::swap(assets_->at(static_cast<std::size_t>(source_->item())), assets_->at(static_cast<std::size_t>(path->item())));
        collectionView_->moveItemAtIndexPath(*source_, *path);
        source_ = path;
      }
      return;
    case ui::GestureRecognizer::State::Ended:
    case ui::GestureRecognizer::State::Cancelled:
      if (source_) endMove(path);
      return;
    default: return;
  }
}

void ServiceMidTableViewCell::beginMove(const ui::IndexPath& path, ui::Point finger) {
  source_ = path;
  if (isLast(path)) return;
  auto cell = std::dynamic_pointer_cast<ServiceMidCollectionViewCell>(collectionView_->cellForItemAtIndexPath(path));
  if (!cell) return;
  // The picture under the finger is a second tile cell made by hand, outside the collection view's
  // reuse, so scrolling or reloading cannot hand it to another service.
  auto snapshot = std::make_shared<ServiceMidCollectionViewCell>(cell->frame());
  snapshot->initData(cell->dic());
  // The separator and the grey are set after initData, which shows the service out of the delete
  // state.
  snapshot->setSeparatorHidden(true);
  snapshot->setBackgroundColor(ServiceMidCollectionViewCell::deleteColor());
  snapshot->setShadow({ui::Color::blackColor(), {-5, 0}, 0.4, 5});
  auto deleteButton = ui::Button::create(ui::Button::Type::Custom, kSnapshotDeleteFrame);
  deleteButton->setImage(ui::Image::named(gridTexts::kDeleteImage));
  snapshot->addSubview(deleteButton);
  snapshot->setCenter(cell->center());
  snapshot->setAlpha(0);
  collectionView_->addSubview(snapshot);
  snapshot_ = snapshot;
  cover_ = ui::View::create(cell->bounds());
  cover_->setBackgroundColor(ui::Color::whiteColor());
  cover_->setAlpha(0);
  cell->addSubview(cover_);
  // The animation captures its own pointers instead of the members, which endMove may empty while
  // it still runs.
  auto cover = cover_;
  ui::View::animate(kMoveDuration, [snapshot, cover, finger] {
    // Only the height follows the finger at first; the first Changed event then centres the
    // picture on the finger in both directions.
    snapshot->setCenter({snapshot->center().x, finger.y});
    snapshot->setTransform(ui::Transform::scale(kLiftedScale, kLiftedScale));
    snapshot->setAlpha(kLiftedAlpha);
    cover->setAlpha(1);
  });
}

void ServiceMidTableViewCell::endMove(const std::optional<ui::IndexPath>& path) {
  // The state is cleared before the closing animation, so a new press can begin during it; the old
  // views live on in the two locals and the closures.
  source_.reset();
  auto snapshot = std::move(snapshot_);
  auto cover = std::move(cover_);
  auto cell = path && !isLast(*path)
                  ? std::dynamic_pointer_cast<ServiceMidCollectionViewCell>(collectionView_->cellForItemAtIndexPath(*path))
                  : nullptr;
  if (!cell) {
    // Let go over no tile, or over the last: nothing enters the delete state, but nothing is left lying over the grid.
    if (snapshot) snapshot->removeFromSuperview();
    if (cover) cover->removeFromSuperview();
    return;
  }
  // The tile may be gone by the time the animation ends, so it is held weakly, and the delete
  // state is set only if it is still there.
  std::weak_ptr<ServiceMidCollectionViewCell> weakCell = cell;
  const ui::Point target = cell->center();
  ui::View::animate(
      kMoveDuration,
      [snapshot, cover, target] {
        if (cover) cover->setAlpha(0);
        if (!snapshot) return;
        snapshot->setCenter(target);
        snapshot->setTransform(ui::Transform::identity());
        snapshot->setAlpha(0);
      },
      [snapshot, cover, weakCell](bool) {
        if (snapshot) snapshot->removeFromSuperview();
        if (cover) cover->removeFromSuperview();
        if (auto tile = weakCell.lock()) tile->setDeleteState(true);
      });
}
