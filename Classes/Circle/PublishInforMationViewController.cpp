/*
 * Composes and sends one circle post: real-name or anonymous with up to nine pictures, or the
 * share of a link, as isShare_ and isRelaNmae_ decide. For a post that is no share, loading the
 * view reads the kept draft and settles the fate of an earlier send before showing it. A tap on
 * send runs a chain of callbacks: RightDown keeps a mark, getUserInfo fetches the doctor's row,
 * sendMessageButton checks the post and looks for it among his own, and post marks it gone out and
 * makes the request. checking_ and sending_ shut out further taps while that chain runs, so a path
 * that ends it has to clear them. outstanding_ remembers a send whose answer never came, and the
 * callbacks hold the screen weakly because it may be closed before they run.
 */
#include "Circle/PublishInforMationViewController.h"

#include <algorithm>

#include "Account/DoctorInfo.h"
#include "Account/PersonalInfo.h"
#include "Circle/BoolEstance.h"
#include "Circle/CircleApi.h"
#include "Circle/CircleKeys.h"
#include "Circle/CirclePostParts.h"
#include "Circle/CircleTexts.h"
#include "Circle/PublishDrafts.h"
#include "Circle/SentPosts.h"
#include "Contacts/ContactsScreens.h"
#include "Mine/MineScreens.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/HudHelper.h"
#include "Tool/NSStringZV.h"
#include "Tool/PickerBrowserViewController.h"
#include "Tool/PictureSource.h"
#include "Tool/PlaceholderTextView.h"
#include "Tool/ScreenMessage.h"
#include "Tool/UIColorExtension.h"
#include "Tool/UIImageZV.h"
#include "Tool/UIViewControllerDismissKeyboard.h"
#include "Tool/ZVNavigationController.h"
#include "base/Dispatch.h"
#include "base/Text.h"
#include "base/Value.h"
#include "media/AssetPickerController.h"
#include "media/CameraPickerController.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Device.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace {

namespace circleKeys = CircleKeys;
namespace circleTexts = CircleTexts;

constexpr const char* kSend = "发表";
constexpr const char* kShareHint = "跟小伙伴说点什么吧~";
constexpr const char* kRealNameHint = "来说点医疗相关的吧~";
constexpr const char* kAnonymousHint = "来匿名八卦吐槽下吧~";
// The numbers in these three notices, like the 140 in kCounterFormat, are written out as text, so
// a change of a limit constant has to be made here as well.
constexpr const char* kRealNameTooLong = "请输入0~2000字";
constexpr const char* kShareTooLong = "请输入0~150字";
constexpr const char* kAnonymousTooLong = "请输入0~140字";
constexpr const char* kTooManyPictures = "图片不能超过9张";
constexpr const char* kEmptyPost = "发表内容不能够为空";
constexpr const char* kSending = "发表中...";
constexpr const char* kShared = "分享成功";
constexpr const char* kShareFailed = "分享失败";
constexpr const char* kPostFailed = "发表失败";
constexpr const char* kCancelShare = "取消此次分享？";
constexpr const char* kNo = "否";
constexpr const char* kYes = "是";
constexpr const char* kKeepDraft = "是否要保存发表的内容？";
constexpr const char* kDiscard = "放弃";
constexpr const char* kKeep = "保存";
constexpr const char* kUnderstood = "我知道了";
constexpr const char* kCamera = "拍照";
constexpr const char* kAlbum = "相册";
constexpr const char* kAddPicture = "addFried";
constexpr const char* kNoPicture = "default_share_icon";
constexpr const char* kCounterFormat = "%zu/140";
constexpr double kPictureSide = 60;
// A tile of 60 and a gap of 10. areaHeight has the row heights that follow from this step, so the
// two change together.
constexpr double kPictureStep = 70;
constexpr int kColumns = 3;
// Older systems neither cut an over-long text nor show the brief notice: they alert.
constexpr double kCuttingSystem = 8.0;
// The two-button alerts here pass the way out as the cancel title and the confirming choice as the
// one other title, so index 1 is yes, save or complete the profile.
constexpr int kConfirmIndex = 1;

// A text that is no colour gives grey rather than an error.
ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::grayColor()); }

// A brief result text, hidden half a second later: a refusal or failure with the failure
// picture, a share that went out with the success picture.
void showBriefly(const std::string& text, bool success = false) {
  if (success)
    HudHelper::showSuccess(text);
  else
    HudHelper::showError(text);
  base::dispatch::after(PublishInforMationViewController::kMessageSeconds, [] { HudHelper::hideHUD(); });
}

// The picture area's height for `count` pictures.
double areaHeight(std::size_t count) {
  // The tile that adds a picture takes a place too, so 2 pictures fill one row of three and 3
  // pictures need a second. One row is 10 + 60 + 10 = 80 high, and each further row adds 70: 150,
  // then 220. Nine pictures have no add tile and still fit three rows.
  if (count <= 2) return 80;
  if (count <= 5) return 150;
  return 220;
}

}  // namespace

// The limit is in UTF-16 units. isShare_ is asked first, so a share has its own limit whatever
// isRelaNmae_ says.
std::size_t PublishInforMationViewController::limit() const {
  if (isShare_) return kShareLimit;
  return isRelaNmae_ ? kRealNameLimit : kAnonymousLimit;
}

// Builds the screen in code. A share returns before the picture area and the counter exist, so
// scrollView_ and numberLabel_ stay null for it and the methods using them test for that.
void PublishInforMationViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  UIViewControllerDismissKeyboard::setupForDismissKeyboard(*this);
  // Clears what an earlier real-name post set in postTaken. Left true, it would make comeBack
  // close the composer without asking about the draft.
  BoolEstance::sharedInstance()->setIsSend(false);
  setTitle(isRelaNmae_ ? circleTexts::kRealNamePostTitle : circleTexts::kAnonymousPostTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  view()->setBackgroundColor(ui::Color::rgba(0.95, 0.95, 0.95));
  const double width = ui::Screen::main().bounds().width();
  auto self = selfAs<PublishInforMationViewController>();

  auto paper = ui::View::create({0, 0, width, 160});
  paper->setBackgroundColor(ui::Color::whiteColor());
  view()->addSubview(paper);
  textView_ = PlaceholderTextView::create({10, 10, width - 20, 130});
  textView_->setFont(ui::Font::systemFont(14));
  textView_->setBackgroundColor(ui::Color::clearColor());
  textView_->setPlaceholder(isShare_ ? kShareHint : isRelaNmae_ ? kRealNameHint : kAnonymousHint);
  textView_->setDelegate(std::weak_ptr<ui::TextViewDelegate>(self));
  view()->addSubview(textView_);

  auto send = ui::Button::create(ui::Button::Type::Custom, {0, 0, 40, 30});
  send->setTitle(std::string(kSend));
  send->setTitleColor(ui::Color::whiteColor());
  send->setTag(kSendTag);
  // The button acts as the finger goes down, so quick repeated taps each reach RightDown, which
  // drops them while checking_ or sending_ is set.
  send->addTarget(self, &PublishInforMationViewController::RightDown, ui::Control::TouchDown);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(send));

  // Stays hidden: it is there to hold the doctor's photo that openProfileEditor loads and hands to
  // the editor.
  userIcon_ = ui::ImageView::create();
  userIcon_->setFrame({0, 0, 30, 30});
  userIcon_->setHidden(true);
  view()->addSubview(userIcon_);

  // The text view ends at 10 + 130 = 140, so this is 160, the lower edge of the white paper.
  const double below = textView_->frame().maxY() + 20;
  if (isShare_) {
    auto area = ui::View::create({0, below, width, 100});
    area->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(area);
    auto line = ui::View::create({16, 10, width, 1});
    line->setBackgroundColor(hex("#e8e8e8"));
    area->addSubview(line);
    auto card = ui::View::create({16, 25, width - 32, 61});
    card->setBackgroundColor(hex("#f2f2f2"));
    area->addSubview(card);
    cardImage_ = ui::ImageView::create(ui::Image::named(kNoPicture));
    cardImage_->setFrame({5, 5, 60, 51});
    cardImage_->setBackgroundColor(ui::Color::whiteColor());
    card->addSubview(cardImage_);
    // Without a picture address the placeholder set above stays and no load is started.
    if (!shareImageUrl_.empty()) cardLoader_.setImageWithURL(cardImage_, shareImageUrl_, ui::Image::named(kNoPicture));
    auto title = ui::Label::create({70, 5, width - 120, 50});
    title->setFont(ui::Font::systemFont(14));
    title->setTextColor(hex("#333333"));
    title->setNumberOfLines(0);
    title->setLineBreakMode(ui::LineBreakMode::CharWrap);
    title->setText(shareTitle_);
    card->addSubview(title);
    // A share neither reads nor keeps a draft.
    return;
  }
  scrollView_ = ui::View::create({0, below, width, areaHeight(0)});
  scrollView_->setBackgroundColor(ui::Color::whiteColor());
  view()->addSubview(scrollView_);
  if (!isRelaNmae_) {
    // Reaches from 130 to 170, over the top of the picture area at 160, so it is added after that
    // area to lie in front of it.
    numberLabel_ = ui::Label::create({width - 60, textView_->frame().maxY() - 10, 50, 40});
    numberLabel_->setBackgroundColor(ui::Color::clearColor());
    numberLabel_->setText(base::text::format(kCounterFormat, std::size_t{0}));
    numberLabel_->setTextColor(hex("#666666"));
    numberLabel_->setFont(ui::Font::systemFont(14));
    numberLabel_->setTextAlignment(ui::TextAlignment::Center);
    numberLabel_->setHighlighted(true);
    view()->addSubview(numberLabel_);
  }
  // Shows the add tile at once, since the draft is read away from the main thread. Pictures picked
  // before it arrives are merged in showDraft.
  reloadScrollView(arrImage_);
  restoreDraft();
}

// Clears the hint again when the screen returns with text in the field, for instance from the
// profile editor.
void PublishInforMationViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  if (textView_ && !textView_->text().empty()) textView_->setPlaceholder("");
}

// ---- Typing ----

bool PublishInforMationViewController::textViewShouldBeginEditing(ui::TextView&) {
  // The hint does not come back once editing began.
  textView_->setPlaceholder("");
  return true;
}

bool PublishInforMationViewController::shouldChangeTextInRange(ui::TextView& textView, base::text::Range,
                                                                const std::string& replacement) {
  // The return key ends typing instead of adding a line: false keeps the line break out of the
  // text. The comparison is with the whole replacement, so pasted text that merely contains a line
  // break does not come this way.
  if (replacement == "\n") {
    const std::size_t longest = isRelaNmae_ ? kRealNameLimit : kAnonymousLimit;
    if (base::text::utf16Length(textView.text()) > longest) {
      textView.setText(base::text::truncatedToUtf16Length(textView.text(), longest));
      showBriefly(isRelaNmae_ ? kRealNameTooLong : kAnonymousTooLong);
    }
    refreshCounter();
    textView.resignFirstResponder();
    return false;
  }
  // A replacement that is exactly one space is refused, while longer text with spaces in it goes
  // in.
  return replacement != " ";
}

void PublishInforMationViewController::textViewDidChange(ui::TextView& textView) {
  const std::size_t length = base::text::utf16Length(textView.text());
  // An anonymous post hears of its limit on reaching it, the others on passing it.
  const std::size_t acting = isRelaNmae_ ? limit() + 1 : limit();
  // An anonymous text exactly at the limit comes in here, and the cut leaves it as it was, so the
  // notice is all that happens. A real-name text at its limit passes, and one unit more is cut
  // back.
  if (length >= acting) {
    const bool cuts = ui::Device::current().systemVersionNumber() >= kCuttingSystem;
    if (cuts) textView.setText(base::text::truncatedToUtf16Length(textView.text(), limit()));
    // Once the flag is set, later overruns in the same composer are still cut on newer systems,
    // but without another notice.
    if (!isFirstOne_) {
      isFirstOne_ = true;
      const char* notice = isShare_ ? kShareTooLong : isRelaNmae_ ? kRealNameTooLong : kAnonymousTooLong;
      if (cuts) {
        showBriefly(notice);
      } else {
        auto alert = ui::AlertView::create("", notice, std::weak_ptr<ui::AlertViewDelegate>(
                                                           selfAs<PublishInforMationViewController>()),
                                           kUnderstood);
        // No case of the alert handler has this tag, so its button just dismisses the alert.
        alert->setTag(kLimitTag);
        alert->show();
      }
    }
  }
  // Comes after the cut, so the counter shows the length that stayed.
  refreshCounter();
}

// A real-name post and a share have no counter. The length is capped because older systems leave
// an over-long text in the field: 145 units still read 140/140 when the limit is 140.
void PublishInforMationViewController::refreshCounter() {
  if (!numberLabel_) return;
  const std::size_t length = std::min(base::text::utf16Length(textView_->text()), limit());
  numberLabel_->setText(base::text::format(kCounterFormat, length));
}

// ---- Pictures ----

void PublishInforMationViewController::photoSelecte() {
  PictureSource::showSheet(*this, std::weak_ptr<ui::ActionSheetDelegate>(selfAs<PublishInforMationViewController>()),
                           kCamera, kAlbum);
}

// Goes by the button's title, not its index, so the order of the sheet's buttons does not matter
// and any other button does nothing.
void PublishInforMationViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  const std::string title = sheet.buttonTitleAtIndex(buttonIndex);
  // How many pictures the picker may still give: with 7 chosen, 2. At nine there is no room and no
  // picker opens.
  const int room = kMostPictures - static_cast<int>(arrImage_.size());
  if (room <= 0) return;
  if (title == kCamera) {
    // True means a refusal was presented in place of the camera, so the picker must not be opened
    // over it. The album branch works the same way.
    if (PictureSource::presentCameraRefusal(*this, ZVNavigationController::create)) return;
    PictureSource::openCameraPicker(
        *this, room, std::weak_ptr<media::CameraPickerControllerDelegate>(selfAs<PublishInforMationViewController>()));
  } else if (title == kAlbum) {
    if (PictureSource::presentAlbumRefusal(*this, ZVNavigationController::create)) return;
    PictureSource::openAssetPicker(
        *this, room, std::weak_ptr<media::AssetPickerControllerDelegate>(selfAs<PublishInforMationViewController>()));
  }
}

void PublishInforMationViewController::assetPickerControllerDidFinishPicking(media::AssetPickerController&,
                                                                             const std::vector<media::Asset>& assets) {
  dismissViewControllerAnimated(true);
  // Assets without a full image, or with an empty one, are left out without a notice, so fewer
  // pictures may be added than were picked.
  std::vector<std::shared_ptr<const ui::Image>> pictures;
  for (const auto& asset : assets)
    if (asset.fullImage && !asset.fullImage->isEmpty()) pictures.push_back(asset.fullImage);
  appendPictures(std::move(pictures));
}

void PublishInforMationViewController::assetPickerControllerDidCancel(media::AssetPickerController&) {
  dismissViewControllerAnimated(true);
}

// Adds each photo as it is taken and leaves the camera open; the finish callback below is what
// dismisses it.
void PublishInforMationViewController::cameraPickerControllerDidTakePhoto(media::CameraPickerController&,
                                                                          std::shared_ptr<const ui::Image> photo) {
  if (photo && !photo->isEmpty()) appendPictures({std::move(photo)});
}

void PublishInforMationViewController::cameraPickerControllerDidFinish(media::CameraPickerController&) {
  dismissViewControllerAnimated(true);
}

// May take arrImage_ past nine for a moment. reloadScrollView cuts it back, so a change of
// arrImage_ has to be followed by that call.
void PublishInforMationViewController::appendPictures(std::vector<std::shared_ptr<const ui::Image>> pictures) {
  arrImage_.insert(arrImage_.end(), pictures.begin(), pictures.end());
  reloadScrollView(arrImage_);
}

// Rebuilds all the tiles from the list rather than patching them, so that after a removal the tags
// and the order of pictureButtons_ match the picture indexes again.
void PublishInforMationViewController::reloadScrollView(const std::vector<std::shared_ptr<const ui::Image>>& pictures) {
  if (!scrollView_) return;
  // Callers pass arrImage_ itself by reference, and it is assigned below, so the work is done on a
  // copy.
  std::vector<std::shared_ptr<const ui::Image>> shown = pictures;
  if (shown.size() > static_cast<std::size_t>(kMostPictures)) {
    // More than the area holds: the first nine stay.
    showBriefly(kTooManyPictures);
    shown.resize(kMostPictures);
    arrImage_ = shown;
  }
  ui::Rect area = scrollView_->frame();
  area.size.height = areaHeight(shown.size());
  scrollView_->setFrame(area);
  for (auto& button : pictureButtons_) button->removeFromSuperview();
  pictureButtons_.clear();
  auto self = selfAs<PublishInforMationViewController>();
  // One step past the last picture makes the add tile, and the second condition drops it when the
  // area is full: 3 pictures give four tiles, 9 give nine.
  for (std::size_t i = 0; i <= shown.size() && i < static_cast<std::size_t>(kMostPictures); ++i) {
    // Tiles fill rows of three from the left: index 4 is column 1 of row 1, at x = 14 + 70 = 84
    // and y = 10 + 70 = 80.
    const double x = 14 + static_cast<double>(i % kColumns) * kPictureStep;
    const double y = 10 + static_cast<double>(i / kColumns) * kPictureStep;
    auto button = ui::Button::create(ui::Button::Type::Custom, {x, y, kPictureSide, kPictureSide});
    button->imageView()->setContentMode(ui::ContentMode::ScaleAspectFill);
    if (i < shown.size()) {
      button->setImage(shown[i]);
      button->setAccessibilityLabel(base::text::format(circleTexts::kPictureTileFormat, i + 1));
      // tapBrowser opens the browser at this index. The add tile gets no tag because its action
      // does not read one.
      button->setTag(static_cast<int>(i));
      button->addTarget(self, &PublishInforMationViewController::tapBrowser, ui::Control::TouchUpInside);
    } else {
      button->setImage(ui::Image::named(kAddPicture));
      button->addTarget(self, &PublishInforMationViewController::photoSelecte, ui::Control::TouchUpInside);
    }
    scrollView_->addSubview(button);
    pictureButtons_.push_back(std::move(button));
  }
}

// The browser gets no pictures here: it asks this screen for their number and for each photo, and
// reports a removal back, so arrImage_ stays the one list.
void PublishInforMationViewController::tapBrowser(ui::Button& button) {
  auto browser = AllocDeallocViewController::create<PickerBrowserViewController>();
  browser->setEditing(true);
  auto self = selfAs<PublishInforMationViewController>();
  browser->setDataSource(std::weak_ptr<PickerBrowserViewControllerDataSource>(self));
  browser->setDelegate(std::weak_ptr<PickerBrowserViewControllerDelegate>(self));
  browser->setCurrentIndexPath(ui::IndexPath::forItem(button.tag(), 0));
  browser->show();
}

int PublishInforMationViewController::numberOfItemsInSection(PickerBrowserViewController&, int) {
  return static_cast<int>(arrImage_.size());
}

media::PickerPhoto PublishInforMationViewController::photoAtIndexPath(PickerBrowserViewController&,
                                                                      const ui::IndexPath& path) {
  media::PickerPhoto photo;
  const auto item = static_cast<std::size_t>(path.item());
  // An index past the list gives an empty photo. The check is against arrImage_, since
  // pictureButtons_ may hold the add tile as one more entry.
  if (item >= arrImage_.size()) return photo;
  photo.image = arrImage_[item];
  if (item < pictureButtons_.size()) {
    photo.sourceView = pictureButtons_[item]->imageView();
    photo.thumbnail = pictureButtons_[item]->imageView()->image();
  }
  return photo;
}

void PublishInforMationViewController::removePhotoAtIndexPath(PickerBrowserViewController&, const ui::IndexPath& path) {
  const auto item = static_cast<std::size_t>(path.item());
  // A stale index is ignored. The rebuild after the erase moves the later pictures up one place
  // and brings the add tile back when there were nine.
  if (item >= arrImage_.size()) return;
  arrImage_.erase(arrImage_.begin() + static_cast<std::ptrdiff_t>(item));
  reloadScrollView(arrImage_);
  // The kept text stays: only the pictures' draft goes with the last picture.
  if (arrImage_.empty()) PublishDrafts::removePictures(draftKind());
}

// ---- Drafts ----

PublishDrafts::Kind PublishInforMationViewController::draftKind() const {
  return isRelaNmae_ ? PublishDrafts::Kind::RealName : PublishDrafts::Kind::Anonymous;
}

// Reads the draft and decides what to offer. Without a mark it is shown as it is; with one, the
// fate of that send comes first. The kind and the feed are taken by value, so the files are still
// settled if the composer has closed meanwhile.
void PublishInforMationViewController::restoreDraft() {
  const auto kind = draftKind();
  const auto feed = isRelaNmae_ ? CircleApi::Feed::RealName : CircleApi::Feed::Anonymous;
  auto weak = weakSelf<PublishInforMationViewController>();
  PublishDrafts::read(kind, limit(), [weak, kind, feed](PublishDrafts::Draft draft) {
    if (!draft.sent) {
      if (auto self = weak.lock()) self->showDraft(std::move(draft), false);
      return;
    }
    // Copied out before the draft is moved into settle, because the stage check and the fate
    // lookup below still need it.
    const PublishDrafts::Sent sent = *draft.sent;
    // Ends the matter for each fate: taken removes the draft, not taken offers it as unsent,
    // unknown offers it with a warning. The file steps come before the check for the composer, so
    // they do not depend on it. It is mutable because it moves the draft out.
    auto settle = [weak, kind, sent, draft = std::move(draft)](SendFate fate) mutable {
                        if (fate == SendFate::Taken) {
                          // The service holds that very post: its draft goes, as after its answer.
                          PublishDrafts::remove(kind);
                          if (weak.lock()) showBriefly(circleTexts::kPublishedBefore, true);
                          return;
                        }
                        // What the doctor sent is offered where the draft does not hold it: none
                        // was kept, or the one kept came before the send (one kept after it took
                        // a mark of other words away). Its mark stays then, the one copy of it.
                        const bool blank = base::text::trimmingBlank(draft.text.value_or(std::string())).empty() &&
                                           draft.pictures.empty();
                        // Draft "A" beside a mark of "B" that kept its pictures, even an empty
                        // list, gives "B". If the mark kept no picture list, a draft "A" that is
                        // not blank stays, and a blank one is replaced by the text "B" without
                        // pictures.
                        const bool offersSent = !draft.isSame(sent) && (blank || draft.sentPictures);
                        if (offersSent) {
                          draft.text = sent.text;
                          draft.pictures = std::move(draft.sentPictures).value_or(PublishDrafts::Images{});
                        } else if (fate == SendFate::NotTaken) {
                          PublishDrafts::unmarkSent(kind);
                        }
                        auto self = weak.lock();
                        if (!self) return;
                        // Lets a later tap on the same post be recognised, so that
                        // sendMessageButton looks for it in his list before sending it again.
                        if (fate == SendFate::Unknown) self->outstanding_ = sent;
                        self->showDraft(std::move(draft), fate == SendFate::Unknown);
    };
    // A post kept at the tap whose request never left is his unsent post, as one not taken.
    if (sent.stage == KeptSends::Stage::Kept) return settle(SendFate::NotTaken);
    // The draft of a post that went out without an answer shows only once the service said
    // whether it took the post.
    SentPosts::fateOf(feed, DoctorInfo::doctorInfo().pid, sent, std::move(settle));
  });
}

// A draft without text leaves the field alone. mayBePublished adds a message pointing him to his
// own posts, for a send whose fate is unknown.
void PublishInforMationViewController::showDraft(PublishDrafts::Draft draft, bool mayBePublished) {
  if (draft.text) {
    textView_->setText(*draft.text);
    if (!draft.text->empty()) textView_->setPlaceholder("");
  }
  refreshCounter();
  // Pictures picked while the draft was read come after the draft's.
  std::vector<std::shared_ptr<const ui::Image>> pictures = std::move(draft.pictures);
  pictures.insert(pictures.end(), arrImage_.begin(), arrImage_.end());
  // appendPictures adds to the end of arrImage_, so without this the picked pictures would stand
  // twice. The limit of nine applies to the merged list: 7 from the draft and 3 picked lose the
  // last picked one.
  arrImage_.clear();
  appendPictures(std::move(pictures));
  if (!mayBePublished) return;
  const char* own = isRelaNmae_ ? circleTexts::kMyRealNamePosts : circleTexts::kMyAnonymousPosts;
  ScreenMessage::showMessage(base::text::format(circleTexts::kMayBePublishedFormat, own));
}

// Takes the mark of a send along with the text and pictures, so nothing of the discarded post is
// offered next time.
void PublishInforMationViewController::removeToFile() {
  if (isShare_) return;
  PublishDrafts::remove(draftKind());
}

// The answer comes later, so the composer stays open until then. Writing the same words and number
// of pictures as a marked send leaves that mark in place, and the next composer still settles its
// fate.
void PublishInforMationViewController::writeDraft() {
  if (isShare_) return;
  auto weak = weakSelf<PublishInforMationViewController>();
  PublishDrafts::write(draftKind(), textView_->text(), arrImage_,
                       [weak](std::optional<base::storage::WriteFault> refused) {
    auto self = weak.lock();
    if (!self) return;
    // The composer closes once the draft is on the disk; one the device
    // refused stays here, with what was typed, and says why.
    if (!refused) return self->close();
    ui::AlertView::create(circleTexts::kAlertTitle,
                          base::storage::wordsFor(*refused, circleTexts::kDraftNotKeptFull,
                                                  circleTexts::kDraftNotKeptLasting, circleTexts::kDraftNotKeptNotNow),
                          {}, circleTexts::kOk, {})
        ->show();
  });
}

// ---- Leaving ----

void PublishInforMationViewController::comeBack() {
  // A share always asks before leaving. A post asks when it has text or pictures and no real-name
  // post has just gone out; an empty composer closes at once.
  view()->endEditing(true);
  auto delegate = std::weak_ptr<ui::AlertViewDelegate>(selfAs<PublishInforMationViewController>());
  if (isShare_) {
    auto alert = ui::AlertView::create("", kCancelShare, delegate, kNo, {kYes});
    alert->setTag(kCancelShareTag);
    return alert->show();
  }
  if (!BoolEstance::sharedInstance()->isSend() && (!textView_->text().empty() || !arrImage_.empty())) {
    auto alert = ui::AlertView::create(circleTexts::kAlertTitle, kKeepDraft, delegate, kDiscard, {kKeep});
    alert->setTag(kKeepDraftTag);
    return alert->show();
  }
  close();
}

void PublishInforMationViewController::close() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// The alerts of this screen share this handler and are told apart by their tags.
void PublishInforMationViewController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  switch (alert.tag()) {
    case kCancelShareTag:
      if (buttonIndex == kConfirmIndex) close();
      return;
    case kKeepDraftTag:
      // Returns without closing because writeDraft closes the screen itself once the draft is
      // kept; closing here would lose the text if the write were refused.
      if (buttonIndex == kConfirmIndex) return writeDraft();
      // The removal is queued before the screen closes, and file operations run in the order
      // asked, so the next composer does not read the discarded draft.
      removeToFile();
      close();
      return;
    case kProfileTag:
      if (buttonIndex == kConfirmIndex) openProfileEditor();
      return;
    default:
      return;
  }
}

// ---- Sending ----

void PublishInforMationViewController::RightDown() {
  if (checking_ || sending_) return;
  const std::string text = textView_->text();
  // What he sends is kept at the tap, before anything is read or sent for it; the same post
  // again after one whose answer never came keeps the mark of that one, gone out.
  const bool keeps = !isShare_ && !NSStringZV::empty(text) &&
                     !(outstanding_ && PublishDrafts::holds(text, arrImage_.size(), *outstanding_));
  // A share, an empty text and a repeat of the outstanding post write no mark here. The empty text
  // is turned away later, in sendMessageButton.
  if (!keeps) return getUserInfo();
  checking_ = true;
  auto weak = weakSelf<PublishInforMationViewController>();
  // This mark has no newest id, since his posts have not been read yet. post() replaces it with
  // one at the stage Out.
  PublishDrafts::markSent(draftKind(), {text, arrImage_.size(), std::nullopt, KeptSends::Stage::Kept}, arrImage_,
                          [weak](std::optional<base::storage::WriteFault> refused) {
                            auto self = weak.lock();
                            if (!self) return;
                            // Cleared for both outcomes. getUserInfo sets it again in the same run
                            // of the main queue, so no tap gets in between; after a refusal the
                            // doctor can tap again.
                            self->checking_ = false;
                            if (!refused) return self->getUserInfo();
                            showBriefly(base::storage::wordsFor(*refused, circleTexts::kPostNotMarkedFull,
                                                                circleTexts::kPostNotMarkedLasting,
                                                                circleTexts::kPostNotMarkedNotNow));
                          });
}

// Reads the doctor's row anew for each attempt, so a profile completed a moment ago counts. The
// row gives is_doctor_, which sendMessageButton tests.
void PublishInforMationViewController::getUserInfo() {
  checking_ = true;
  auto weak = weakSelf<PublishInforMationViewController>();
  ContactsScreens::doctorRow(DoctorInfo::doctorInfo().pid, [weak](const ApiAnswer<DoctorCardModel>& answer) {
    auto self = weak.lock();
    if (!self) return;
    self->checking_ = false;
    // A refused or failed check ends the attempt without a word.
    if (!answer.isAccepted()) return;
    self->is_doctor_ = answer.value().is_doctor;
    self->sendMessageButton();
  });
}

void PublishInforMationViewController::sendMessageButton() {
  view()->endEditing(true);
  // Read again rather than passed on from the tap, as the text may have changed while the row was
  // loading. What is read here is what post() marks and sends.
  const std::string text = textView_->text();
  // A share may go out without words, as the link is its content.
  if (!isShare_ && NSStringZV::empty(text)) return showBriefly(kEmptyPost);
  // The doctor check applies to real-name posting; an anonymous post goes on without it. Both
  // early returns stand before sending_ is set, so they leave nothing to clear.
  if (isRelaNmae_ && base::intValue(is_doctor_) == 0) return showProfileAlert();
  sending_ = true;
  HudHelper::showMessage(kSending);
  // A share keeps no draft to mark.
  if (isShare_) return post(text, std::nullopt);
  // His own posts are read first: the mark keeps the newest of them, and the same post again,
  // after a send whose answer never came, is looked for above the newest its mark kept, so that
  // the service never holds it twice. A post with its words that was there before is another.
  auto weak = weakSelf<PublishInforMationViewController>();
  const auto feed = isRelaNmae_ ? CircleApi::Feed::RealName : CircleApi::Feed::Anonymous;
  const auto kind = draftKind();
  const bool realName = isRelaNmae_;
  std::optional<PublishDrafts::Sent> before;
  // Set when this is the same post as the outstanding one. Changed words or another number of
  // pictures make it a new post, which is sent without a question.
  if (outstanding_ && PublishDrafts::holds(text, arrImage_.size(), *outstanding_)) before = outstanding_;
  SentPosts::look(feed, DoctorInfo::doctorInfo().pid,
                  [weak, text, kind, realName, before](std::optional<CircleApi::FeedPage> page) {
                    // The earlier send did arrive, so nothing is sent a second time and the post
                    // is treated as just taken: its draft goes and the composer closes.
                    if (page && before && SentPosts::fateIn(*page, *before) == SendFate::Taken) {
                      HudHelper::hideHUD();
                      if (auto self = weak.lock()) self->sending_ = false;
                      showBriefly(circleTexts::kPublishedBefore, true);
                      return postTaken(weak, kind, false, realName);
                    }
                    auto self = weak.lock();
                    // With the composer closed before the request was made, the send stops here;
                    // the mark kept at the tap still holds the post for the next composer.
                    if (!self) return HudHelper::hideHUD();
                    // Unread, the mark keeps no newest: the post's place is looked up at the next
                    // chance, as far as his list can tell it.
                    const std::optional<std::string> newest =
                        page ? SentPosts::newestIn(*page) : std::optional<std::string>();
                    // A first send goes straight on. A repeat that was not found, or could not be
                    // looked for, needs his consent first.
                    if (!before) return self->post(text, newest);
                    // The service may yet hold the one whose answer never came: he chooses.
                    HudHelper::hideHUD();
                    KeptSends::askAgain(circleTexts::kAskAgain, circleTexts::kCancel, kSend,
                                        [weak, text, newest](bool again) {
                                          auto self = weak.lock();
                                          if (!self) return;
                                          if (!again) {
                                            // Declining frees the button but keeps outstanding_,
                                            // so another tap on the same post goes through the
                                            // lookup and the question again.
                                            self->sending_ = false;
                                            return;
                                          }
                                          HudHelper::showMessage(kSending);
                                          self->post(text, newest);
                                        });
                  });
}

// Gathers all the request needs by value, so that once the mark is being written the send no
// longer depends on the composer. newest is the id above which a later lookup searches for this
// post, or nothing when his list could not be read.
void PublishInforMationViewController::post(const std::string& text, const std::optional<std::string>& newest) {
  CircleApi::NewPost post;
  post.feed = isRelaNmae_ ? CircleApi::Feed::RealName : CircleApi::Feed::Anonymous;
  post.content = text;
  if (isShare_)
    post.share = CircleApi::SharedLink{shareUrl_, shareImageUrl_, shareTitle_, shareId_};
  else
    post.pictures = arrImage_;
  auto weak = weakSelf<PublishInforMationViewController>();
  const bool share = isShare_;
  const bool realName = isRelaNmae_;
  const auto kind = draftKind();
  const std::string pid = DoctorInfo::doctorInfo().pid;
  const PublishDrafts::Sent sent{text, post.pictures.size(), newest, KeptSends::Stage::Out};
  // Kept as a function because a share runs it at once, while a post runs it from the callback of
  // its mark.
  auto send = [weak, share, realName, kind, pid, post, sent] {
    CircleApi::dynamicAdd(pid, post, [weak, share, realName, kind, sent, post](const ApiAnswer<bool>& answer) {
      HudHelper::hideHUD();
      auto self = weak.lock();
      // Cleared before the fate is looked at, so each outcome leaves a composer that is still open
      // ready for another tap.
      if (self) self->sending_ = false;
      const SendFate fate = sendFateOf(answer);
      if (fate == SendFate::Taken) return postTaken(weak, kind, share, realName);
      // The mark goes back from Out to Kept, so the next composer offers the post as unsent
      // without asking the service about it.
      if (!share && fate == SendFate::NotTaken) {
        // Refused: his unsent post again, kept for a resend.
        PublishDrafts::markSent(kind, {sent.text, sent.pictures, std::nullopt, KeptSends::Stage::Kept}, post.pictures,
                                {});
        // The refusal settled this post, so the next tap is treated as a first send and keeps a
        // new mark.
        if (self) self->outstanding_.reset();
      }
      if (fate == SendFate::Unknown) {
        // The mark on disk stays at Out with the same contents, so both this composer and a later
        // one look for the post before it is sent again.
        if (self && !share) self->outstanding_ = sent;
        const char* own = realName ? circleTexts::kMyRealNamePosts : circleTexts::kMyAnonymousPosts;
        ScreenMessage::showMessage(
            base::text::format(share ? circleTexts::kShareFateUnknownFormat : circleTexts::kFateUnknownFormat, own));
        return;
      }
      // What is left is a refusal, of a share or of a post: the answer's own words are shown, with
      // this text to fall back on.
      const char* own = share ? kShareFailed : kPostFailed;
      showBriefly(answer.wordsOr(own));
    });
  };
  // A share keeps no draft to mark.
  if (share) return send();
  // Marked gone out before the request leaves.
  PublishDrafts::markSent(kind, sent, post.pictures,
                         [weak, send = std::move(send)](std::optional<base::storage::WriteFault> refused) {
    // The request leaves from here, after the mark is on the disk. If the process ends in between,
    // the next composer asks the service about the post instead of taking it for unsent.
    if (!refused) return send();
    HudHelper::hideHUD();
    // The request was not made, so the composer keeps its text and pictures and the button works
    // again.
    if (auto self = weak.lock()) self->sending_ = false;
    showBriefly(base::storage::wordsFor(*refused, circleTexts::kPostNotMarkedFull, circleTexts::kPostNotMarkedLasting,
                                        circleTexts::kPostNotMarkedNotNow));
  });
}

// Takes the weak pointer and plain values because it also has to run when the composer is gone:
// the flags and the draft are settled either way, and closing the screen comes last.
void PublishInforMationViewController::postTaken(const std::weak_ptr<PublishInforMationViewController>& weak,
                                                 PublishDrafts::Kind kind, bool share, bool realName) {
  // The circle reloads the feed the post went to.
  auto flags = BoolEstance::sharedInstance();
  flags->setIsRelaNamePublic(realName);
  // Each feed has its own flag: real-name sets isSend, which comeBack reads too, and anonymous
  // sets isNISend.
  if (realName)
    flags->setIsSend(true);
  else
    flags->setIsNISend(true);
  flags->setIsPUb(true);
  if (share)
    showBriefly(kShared, true);
  else
    // The draft goes with the post, whether or not the composer still stands: it would
    // otherwise be offered again as unsent.
    PublishDrafts::remove(kind);
  // Closes directly rather than through comeBack, so the text still in the field raises no
  // question about keeping a draft.
  if (auto self = weak.lock()) self->close();
}

// Neither sending_ nor checking_ is set by now, so after cancelling, or after returning from the
// editor, a new tap starts over.
void PublishInforMationViewController::showProfileAlert() {
  auto alert =
      ui::AlertView::create("", CirclePost::profileNeededToPost(),
                            std::weak_ptr<ui::AlertViewDelegate>(selfAs<PublishInforMationViewController>()),
                            circleTexts::kCancel, {circleTexts::kCompleteProfile});
  alert->setTag(kProfileTag);
  alert->show();
}

void PublishInforMationViewController::openProfileEditor() {
  const PersonalInfo info = PersonalInfo::personalInfo();
  userIconLoader_.setImageWithURL(userIcon_, info.photo, UIImageZV::imageWithName(circleKeys::kDefaultIcon));
  // Hands over whatever the hidden image view holds at this moment, which may still be the default
  // icon if the photo has not loaded yet.
  auto editor = MineScreens::profileEditor(info, userIcon_->image());
  if (auto navigation = navigationController()) navigation->pushViewController(editor, true);
}
