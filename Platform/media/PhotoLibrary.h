#pragma once
// The device's photo album: the pictures the camera and the album pickers offer, the
// user's permission, and saving a picture into the album. The pictures are those a
// test supplied, or else the pictures (JPEG, PNG) of the folder named by the setting
// PicturesFolder (absolute, or relative to the resources), followed by the pictures
// saved into the album (kept as JPEG files under Library/PhotoAlbum/). Listing reads only
// the files' headers; a picture is decoded off the main thread at the size it is needed.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/AuthorizationStatus.h"
#include "media/Error.h"
#include "ui/Geometry.h"

namespace ui {
class Image;
class ImageRequests;
}  // namespace ui

namespace media {

class PhotoLibrary : public std::enable_shared_from_this<PhotoLibrary> {
 public:
  struct Picture {
    std::string name;  // the file name, or "Photo N" for a supplied picture
    // A supplied picture as given; a file's picture with its size from the header and its
    // pixels decoded only if something reads them (load() decodes off the main thread).
    std::shared_ptr<const ui::Image> image;
    std::filesystem::path file = {};  // none for a supplied picture
  };
  static constexpr const char* kErrorDomain = "media.PhotoLibrary";
  static constexpr int kErrorAccessDenied = 1;
  static constexpr int kErrorWriteFailed = 2;

  static std::shared_ptr<PhotoLibrary> shared();

  bool isAvailable() const { return available_; }
  AuthorizationStatus authorizationStatus() const { return status_; }
  // Asks the user when never asked; the answer (and the status it sets) comes on the main queue.
  void requestAuthorization(std::function<void(AuthorizationStatus)> answer);

  // Every picture, in order; files without a picture's header are left out (and logged).
  std::vector<Picture> pictures() const;
  // The picture for a view of `shownAt` points (as the pipeline takes it; kFullSize: whole)
  // through `requests`: a supplied one at once, a file's decoded off the main thread; null
  // when the file turns out to be no picture.
  static void load(const Picture& picture, ui::Size shownAt, ui::ImageRequests& requests,
                   std::function<void(std::shared_ptr<const ui::Image>)> completion);
  // The same as the centred square of `side` points at the screen's scale that a list of
  // the album shows; nothing arrives for a file that is no picture.
  static void loadSquare(const Picture& picture, double side, ui::ImageRequests& requests,
                         std::function<void(std::shared_ptr<const ui::Image>)> completion);
  // Saves a JPEG of `image` into the album. The completion comes on the main queue,
  // with an error when the user refused the album, the picture is empty or the write failed.
  void saveImage(const std::shared_ptr<const ui::Image>& image, std::function<void(std::optional<Error>)> completion);
  std::filesystem::path albumFolder() const;

  // Settable state: availability, the stored permission and the answer when asked,
  // the pictures a test supplies (replacing the folder's), and saving that fails.
  void setAvailable(bool available) { available_ = available; }
  void setAuthorizationStatus(AuthorizationStatus status) { status_ = status; }
  void setAuthorizationAnswer(bool granted) { answerGrants_ = granted; }
  void setPictures(std::vector<std::shared_ptr<const ui::Image>> pictures) { supplied_ = std::move(pictures); }
  void setSaveFails(bool fails) { saveFails_ = fails; }
  // Takes the permission from the setting "PhotoAlbumAccess" where it names one (see accessSetting).
  void readSettings();

 private:
  PhotoLibrary() = default;
  std::optional<Error> save(const ui::Image& image);

  bool available_ = true;
  AuthorizationStatus status_ = AuthorizationStatus::NotDetermined;
  bool answerGrants_ = true;
  std::optional<std::vector<std::shared_ptr<const ui::Image>>> supplied_;
  bool saveFails_ = false;
};

}  // namespace media
