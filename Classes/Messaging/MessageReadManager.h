#pragma once
// The process-wide viewer of message pictures: it feeds the pictures it is given to the
// application's full-screen photo browser (made once, shown again for every call) over the
// whole window. It also marks which voice message is playing, for the played flag that
// message extensions carry.

#include <filesystem>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "Messaging/MessageModel.h"
#include "Tool/PhotoBrowserDelegate.h"

namespace ui {
class Image;
}
class PhotoBrowser;
struct BrowserPhotoItem;

class MessageReadManager : public PhotoBrowserDelegate, public std::enable_shared_from_this<MessageReadManager> {
 public:
  // A picture at hand, or a file on the device that holds one.
  using Picture = std::variant<std::shared_ptr<const ui::Image>, std::filesystem::path>;
  // The previously playing model and the now playing one (either may be null).
  using UpdateView = std::function<void(std::shared_ptr<MessageModel> previous, std::shared_ptr<MessageModel> now)>;

  static std::shared_ptr<MessageReadManager> defaultManager();

  // Shows the pictures full screen, first one first. An empty list shows those of the call before.
  void showBrowserWithImages(const std::vector<Picture>& images);
  std::size_t numberOfPhotosInPhotoBrowser() const { return photos_.size(); }
  // The photo at `index`; null past the end.
  std::shared_ptr<BrowserPhotoItem> photoAtIndex(std::size_t index) const;
  const std::shared_ptr<PhotoBrowser>& photoBrowser();

  // Marks a voice model as playing, or stops it when it was: true when it plays now. Playing
  // marks it played, in its message's extension too ("isPlayed"), written to the IM store.
  // Any other kind of model changes nothing and returns false, without the callback.
  bool prepareMessageAudioModel(const std::shared_ptr<MessageModel>& model, const UpdateView& updateViewCompletion);
  // Stops the voice model marked as playing; it is returned when it was playing.
  std::shared_ptr<MessageModel> stopMessageAudioModel();
  const std::shared_ptr<MessageModel>& audioMessageModel() const { return audioMessageModel_; }
  // Lets go of the pictures and the voice it holds: they are the session's, and go with it.
  void forget();

 private:
  MessageReadManager() = default;

  std::shared_ptr<PhotoBrowser> photoBrowser_;
  std::vector<std::shared_ptr<BrowserPhotoItem>> photos_;
  std::shared_ptr<MessageModel> audioMessageModel_;
};
