#pragma once
// The device's photo album: the pictures the camera and the album pickers offer, the
// user's permission, and saving a picture into the album. The pictures are those a
// test supplied, or else the pictures (JPEG, PNG) of the folder named by the setting
// PicturesFolder (absolute, or relative to the resources), followed by the pictures
// saved into the album (kept as JPEG files under Library/PhotoAlbum/).

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/AuthorizationStatus.h"
#include "media/Error.h"

namespace ui {
class Image;
}

namespace media {

class PhotoLibrary : public std::enable_shared_from_this<PhotoLibrary> {
 public:
  struct Picture {
    std::string name;  // the file name, or "Photo N" for a supplied picture
    std::shared_ptr<const ui::Image> image;
  };
  static constexpr const char* kErrorDomain = "media.PhotoLibrary";
  static constexpr int kErrorAccessDenied = 1;
  static constexpr int kErrorWriteFailed = 2;

  static std::shared_ptr<PhotoLibrary> shared();

  bool isAvailable() const { return available_; }
  AuthorizationStatus authorizationStatus() const { return status_; }
  // Asks the user when never asked; the answer (and the status it sets) comes on the main queue.
  void requestAuthorization(std::function<void(AuthorizationStatus)> answer);

  // Every picture, in order; pictures that do not decode are left out (and logged).
  std::vector<Picture> pictures() const;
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
