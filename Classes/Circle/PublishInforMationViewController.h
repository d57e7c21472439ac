#pragma once
// The circle's composer: a real-name post ("实名动态", up to 2000 characters) or an anonymous
// one ("匿名动态", up to 140, with a counter), each with up to nine pictures from the camera or
// the album and a draft of its kind kept on leaving; or, opened by the share sheet, an item
// shared into the real-name feed as a link card with a comment of up to 150 characters and
// no pictures or draft. "发表" first asks the server whether the doctor's profile allows the
// post, then sends it with its pictures; only an accepted post closes the screen, deletes
// the draft and tells the circle which feed to reload. A post leaves only once its draft's
// mark says it is on its way: a draft whose post went out without an answer is dropped when
// the doctor's own posts show the service took it, offered as before when they show it did
// not, and otherwise offered with words that it may already be published; sending that same
// post again first asks the service, so that it never holds the post twice.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Circle/PublishDrafts.h"
#include "Tool/BasicViewController.h"
#include "Tool/ImageViewLoader.h"
#include "Tool/PickerBrowserViewControllerDataSource.h"
#include "Tool/PickerBrowserViewControllerDelegate.h"
#include "media/AssetPickerControllerDelegate.h"
#include "media/CameraPickerControllerDelegate.h"
#include "ui/ActionSheetDelegate.h"
#include "ui/AlertViewDelegate.h"
#include "ui/TextViewDelegate.h"

namespace ui {
class Button;
class Image;
class ImageView;
class Label;
}  // namespace ui
class PlaceholderTextView;

class PublishInforMationViewController : public BasicViewController,
                                         public ui::TextViewDelegate,
                                         public ui::ActionSheetDelegate,
                                         public ui::AlertViewDelegate,
                                         public media::AssetPickerControllerDelegate,
                                         public media::CameraPickerControllerDelegate,
                                         public PickerBrowserViewControllerDataSource,
                                         public PickerBrowserViewControllerDelegate {
 public:
  static constexpr int kRealNameLimit = 2000;
  static constexpr int kAnonymousLimit = 140;
  static constexpr int kShareLimit = 150;
  static constexpr int kMostPictures = 9;
  static constexpr double kMessageSeconds = 0.5;
  static constexpr int kSendTag = 102;
  static constexpr int kCancelShareTag = 10002;
  static constexpr int kKeepDraftTag = 10001;
  static constexpr int kProfileTag = 100010;
  static constexpr int kLimitTag = 30001;

  // Set by the opener before the screen is shown.
  void setShareUrl(std::string url) { shareUrl_ = std::move(url); }
  void setShareTitle(std::string title) { shareTitle_ = std::move(title); }
  void setShareId(std::string id) { shareId_ = std::move(id); }
  // Kept, not shown: the card shows the picture at shareImageUrl.
  void setShareImage(std::shared_ptr<const ui::Image> image) { shareImage_ = std::move(image); }
  void setShareImageUrl(std::string url) { shareImageUrl_ = std::move(url); }
  void setIsShare(bool share) { isShare_ = share; }
  void setIsRelaNmae(bool realName) { isRelaNmae_ = realName; }
  const std::string& shareUrl() const { return shareUrl_; }
  const std::string& shareTitle() const { return shareTitle_; }
  const std::string& shareId() const { return shareId_; }
  const std::shared_ptr<const ui::Image>& shareImage() const { return shareImage_; }
  const std::string& shareImageUrl() const { return shareImageUrl_; }
  bool isShare() const { return isShare_; }
  bool isRelaNmae() const { return isRelaNmae_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  // "发表": the profile check, then the post; ignored while either is under way.
  void RightDown();
  // The back arrow: asks whether to cancel a share or keep an unsent post's draft.
  void comeBack() override;
  // The picture source sheet.
  void photoSelecte();
  // Lays the picture area out for `pictures` (the screen's own list).
  void reloadScrollView(const std::vector<std::shared_ptr<const ui::Image>>& pictures);

  bool textViewShouldBeginEditing(ui::TextView& textView) override;
  bool shouldChangeTextInRange(ui::TextView& textView, base::text::Range range, const std::string& replacement) override;
  void textViewDidChange(ui::TextView& textView) override;
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
  void assetPickerControllerDidFinishPicking(media::AssetPickerController&, const std::vector<media::Asset>&) override;
  void assetPickerControllerDidCancel(media::AssetPickerController&) override;
  void cameraPickerControllerDidTakePhoto(media::CameraPickerController&, std::shared_ptr<const ui::Image>) override;
  void cameraPickerControllerDidFinish(media::CameraPickerController&) override;
  int numberOfItemsInSection(PickerBrowserViewController&, int section) override;
  media::PickerPhoto photoAtIndexPath(PickerBrowserViewController& browser, const ui::IndexPath& path) override;
  void removePhotoAtIndexPath(PickerBrowserViewController&, const ui::IndexPath& path) override;

 private:
  // The longest text of this screen's kind.
  std::size_t limit() const;
  bool hasPictureArea() const { return !isShare_; }
  void refreshCounter();
  void getUserInfo();
  void sendMessageButton();
  void showProfileAlert();
  void openProfileEditor();
  PublishDrafts::Kind draftKind() const;
  void removeToFile();
  void writeDraft();
  void restoreDraft();
  // Shows a draft read back, saying when its post may already be published.
  void showDraft(PublishDrafts::Draft draft, bool mayBePublished);
  // Sends the post of `text` and the pictures: a share at once, a post once its mark is kept,
  // with the newest of the doctor's own posts of its kind as they were read before it.
  void post(const std::string& text, const std::optional<std::string>& newest);
  // The service holds the post: the circle reloads its feed, the draft goes and the composer
  // closes (when it still stands).
  static void postTaken(const std::weak_ptr<PublishInforMationViewController>& weak, PublishDrafts::Kind kind,
                        bool share, bool realName);
  void appendPictures(std::vector<std::shared_ptr<const ui::Image>> pictures);
  void tapBrowser(ui::Button& button);
  void close();

  std::string shareUrl_;
  std::string shareTitle_;
  std::string shareId_;
  std::shared_ptr<const ui::Image> shareImage_;
  std::string shareImageUrl_;
  bool isShare_ = false;
  bool isRelaNmae_ = false;
  // The over-long notice of typing shows once per screen.
  bool isFirstOne_ = false;
  bool checking_ = false;
  bool sending_ = false;
  std::string is_doctor_;
  // A send of this kind whose answer never said whether the service took it.
  std::optional<PublishDrafts::Sent> outstanding_;
  std::vector<std::shared_ptr<const ui::Image>> arrImage_;
  std::shared_ptr<PlaceholderTextView> textView_;
  std::shared_ptr<ui::Label> numberLabel_;
  std::shared_ptr<ui::View> scrollView_;
  std::vector<std::shared_ptr<ui::Button>> pictureButtons_;
  std::shared_ptr<ui::ImageView> cardImage_;
  ImageViewLoader cardLoader_;
  std::shared_ptr<ui::ImageView> userIcon_;
  ImageViewLoader userIconLoader_;
};
