/*
 * Lays out a read-only text above a grid of thumbnails, asks the server once for the entry and
 * fills both from its reply. viewDidLoad builds the views while the grid still has no height, then
 * getPatientsList sends treatmentid_ and tdid_, so both ids have to be set before the view loads.
 * showEntry stores the picture addresses in photoArr_ and sizes the grid to them. The item count,
 * the cells and the full-screen browser all read photoArr_, which makes an item's index the same
 * in the grid and in the browser.
 */
#include "Patients/MedicalDeatailSecondInfoViewController.h"

#include "Patients/PatientsTexts.h"
#include "Patients/PhotoSelectCollectionViewCell.h"
#include "Patients/RecordPictures.h"
#include "Tool/BrowserPhotoItem.h"
#include "Tool/PhotoBrowser.h"
#include "Tool/ScreenMessage.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/TextView.h"

namespace {

namespace writingTexts = PatientsTexts::Writing;

constexpr double kMargin = 10;
constexpr double kTextHeight = 130;

}  // namespace

// Copies the stretches between the matches and skips the matches themselves. For "p/100_100_7.jpg"
// the match is at 2, so "p/" is copied, from becomes 10 and the tail "7.jpg" completes "p/7.jpg".
std::string MedicalDeatailSecondInfoViewController::fullSizeAddress(const std::string& url) {
  // One pass, left to right: a prefix that only the removals bring together stays.
  const std::string_view prefix = writingTexts::kThumbnailPrefix;
  std::string full;
  std::size_t from = 0;
  for (auto at = url.find(prefix); at != std::string::npos; at = url.find(prefix, from)) {
    full.append(url, from, at - from);
    from = at + prefix.size();
  }
  // Without a match from is still 0 and the whole address is copied; with a match at the very end
  // from equals the length and nothing is added.
  full.append(url, from);
  return full;
}

void MedicalDeatailSecondInfoViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(writingTexts::kCourseTitle);
  view()->setBackgroundColor(ui::Color::white(0.95));
  const double width = ui::Screen::main().bounds().width();

  contentTextView_ = ui::TextView::create({kMargin, kMargin, width - 2 * kMargin, kTextHeight});
  contentTextView_->setEditable(false);
  contentTextView_->setFont(ui::Font::systemFont(15));
  view()->addSubview(contentTextView_);

  // The area starts 150 points down: the text's 130 plus a margin above and below it. Its height
  // is the one for no rows until showEntry knows the pictures.
  pictureArea_ = ui::View::create({0, kTextHeight + 2 * kMargin, width, RecordPictures::courseAreaHeight(0)});
  pictureArea_->setBackgroundColor(ui::Color::whiteColor());
  pictureArea_->setClipsToBounds(true);
  view()->addSubview(pictureArea_);
  auto layout = ui::CollectionViewFlowLayout::create();
  layout->setItemSize({kItemSide, kItemSide});
  layout->setMinimumInteritemSpacing(kSpacing);
  layout->setMinimumLineSpacing(kSpacing);
  // On a screen 320 wide the grid gets 300: five items of 40 with four gaps of 16 take 264, while
  // a sixth would need 320.
  collectionView_ = ui::CollectionView::create({kMargin, kMargin, width - 2 * kMargin, 0}, layout);
  collectionView_->setBackgroundColor(ui::Color::whiteColor());
  collectionView_->registerClass(writingTexts::kEntryCellIdentifier,
                                 [] { return PhotoSelectCollectionViewCell::create(); });
  auto self = selfAs<MedicalDeatailSecondInfoViewController>();
  // The controller owns the grid, so the grid gets only weak references back; strong ones could
  // keep both alive for good.
  collectionView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(self));
  collectionView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(self));
  pictureArea_->addSubview(collectionView_);
  getPatientsList();
}

void MedicalDeatailSecondInfoViewController::getPatientsList() {
  std::weak_ptr<MedicalDeatailSecondInfoViewController> weak = weakSelf<MedicalDeatailSecondInfoViewController>();
  PatientsApi::treatmentDetail(treatmentid_, tdid_, [weak](const ApiAnswer<PatientsApi::EntryDetail>& answer) {
    auto self = weak.lock();
    // The screen is checked first, so an answer that comes after it is gone shows no message.
    // value() is read only once the answer has been accepted.
    if (!self || ScreenMessage::showNotAccepted(answer)) return;
    self->showEntry(answer.value());
  });
}

void MedicalDeatailSecondInfoViewController::showEntry(const PatientsApi::EntryDetail& entry) {
  contentTextView_->setText(entry.content);
  photoArr_ = entry.imgs;
  // photoArr_ has to be replaced before this, because the reload takes the count and the addresses
  // from it.
  collectionView_->reloadData();
  // One row count gives both the height of the white area and that of the grid inside it, so the
  // two grow together.
  const int rows = RecordPictures::rowsFor(photoArr_.size());
  ui::Rect area = pictureArea_->frame();
  area.size.height = RecordPictures::courseAreaHeight(rows);
  pictureArea_->setFrame(area);
  ui::Rect grid = collectionView_->frame();
  grid.size.height = rows * RecordPictures::kRowHeight;
  collectionView_->setFrame(grid);
  view()->layoutIfNeeded();
}

int MedicalDeatailSecondInfoViewController::numberOfItemsInSection(ui::CollectionView&, int) {
  return static_cast<int>(photoArr_.size());
}

std::shared_ptr<ui::CollectionViewCell> MedicalDeatailSecondInfoViewController::cellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& path) {
  auto cell = view.dequeueReusableCell(writingTexts::kEntryCellIdentifier, path);
  const auto item = static_cast<std::size_t>(path.item());
  if (auto photo = std::dynamic_pointer_cast<PhotoSelectCollectionViewCell>(cell); photo && item < photoArr_.size())
    photo->loadPicture(photoArr_[item]);
  return cell;
}

void MedicalDeatailSecondInfoViewController::didSelectItemAtIndexPath(ui::CollectionView& view,
                                                                      const ui::IndexPath& path) {
  const auto item = static_cast<std::size_t>(path.item());
  if (item >= photoArr_.size()) return;
  auto browser = PhotoBrowser::create();
  browser->setFlag(PhotoBrowser::kNoRemove);
  browser->setDelegate(std::weak_ptr<PhotoBrowserDelegate>(selfAs<MedicalDeatailSecondInfoViewController>()));
  browser->arrUrl() = photoArr_;
  auto tapped = std::dynamic_pointer_cast<PhotoSelectCollectionViewCell>(view.cellForItemAtIndexPath(path));
  std::vector<std::shared_ptr<BrowserPhotoItem>> photos;
  for (const auto& url : photoArr_) {
    auto photo = std::make_shared<BrowserPhotoItem>();
    photo->url = fullSizeAddress(url);
    // Every photo gets the tapped thumbnail as its source view, not the thumbnail of its own
    // address; if no such cell is found they go without one.
    if (tapped) photo->setSrcImageView(tapped->photoImage());
    photos.push_back(photo);
  }
  // The photos were added one for each address in the order of photoArr_, so the tapped item's
  // index fits them unchanged.
  browser->setCurrentPhotoIndex(static_cast<unsigned>(item));
  browser->setPhotos(std::move(photos));
  browser->show();
}
